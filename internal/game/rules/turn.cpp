/*
 * Runs the per-turn upkeep and the rules for hunger, lava, regeneration, eating, healing and
 * damage. endTurn first runs upkeep, in this order: turn count, deepest depth, hunger, lava,
 * regeneration and the wandering spawn. It then runs the monster phase. hurtPlayer is where this
 * file sets Dead and deathCause, and the hunger and lava ticks return early for a dead player.
 */
#include "game/turn.h"

#include "game/egg.h"
#include "game/levelgen.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/monster_phase.h"
#include "game/state.h"

namespace vorn::game {

// Ranks the labels from Satiated (0) to Fainting (4), so a larger number means hungrier. An
// unknown label counts as 0.
int64_t hungerSeverity(const std::string& label) {
  if (label == "Satiated") return 0;
  if (label == "Fed") return 1;
  if (label == "Hungry") return 2;
  if (label == "Starving") return 3;
  if (label == "Fainting") return 4;
  return 0;
}

void turnUpkeep(GameState& gs) {
  gs.turns += 1;
  // Tracks the greatest depth reached so far.
  if (gs.CurrentLevel.Depth > gs.deepestDepth) gs.deepestDepth = gs.CurrentLevel.Depth;
  // The upkeep steps leave a dead player alone themselves; the spawn still runs.
  tickHunger(gs);
  tickLava(gs);
  // tickRegen does not check Dead itself, so the guard here keeps a dead player from healing.
  if (!gs.Player.Dead) tickRegen(gs);
  tickWanderingSpawn(gs);
}

void endTurn(GameState& gs) {
  turnUpkeep(gs);
  // The monster phase runs even when the player died during the turn.
  advanceMonsters(gs);
}

void tickHunger(GameState& gs) {
  Player& p = gs.Player;
  if (p.Dead) return;
  const std::string before = hungerLabel(p.Hunger);
  // Hunger stops at 0. From then on every tick costs 1 HP. For example, Hunger 1 drops to 0 and
  // deals starvation damage in the same tick.
  if (p.Hunger > 0) p.Hunger -= 1;
  if (p.Hunger <= 0) {
    hurtPlayer(gs, 1, "starvation");
    return;
  }
  const std::string after = hungerLabel(p.Hunger);
  // Only a move into a worse band posts a message: 300 to 299 enters Hungry and 100 to 99 enters
  // Starving. Moving from Satiated to Fed posts nothing.
  if (hungerSeverity(after) > hungerSeverity(before)) {
    if (after == "Hungry") note(gs, "You are getting hungry.");
    if (after == "Starving") note(gs, "You are starving! Find food.");
  }
}

void tickLava(GameState& gs) {
  const Player& p = gs.Player;
  if (p.Dead) return;
  const Level& level = gs.CurrentLevel;
  if (!level.InBounds(p.Position)) return;
  if (level.Tiles[p.Position.Y][p.Position.X].Type != Lava) return;
  note(gs, "The lava sears you!");
  hurtPlayer(gs, lavaBurnDamage, "molten lava");
}

void tickRegen(GameState& gs) {
  Player& p = gs.Player;
  // At full health the counter resets, so each new wound must wait through a full regenTurns run.
  if (p.HitPoints >= p.MaxHitPoints) {
    p.regenCounter = 0;
    return;
  }
  // While starving to nothing the counter neither grows nor resets.
  if (p.Hunger <= 0) return;
  p.regenCounter += 1;
  // The heal comes on the regenTurns-th counted tick after a wound, and the counter then starts
  // again.
  if (p.regenCounter >= regenTurns) {
    p.regenCounter = 0;
    healPlayer(gs, 1);
  }
}

std::string eatFood(GameState& gs, const Item& item) {
  const std::string before = hungerLabel(gs.Player.Hunger);
  EggContext ctx;
  ctx.Trigger = EggEat;
  ctx.ItemName = item.Name;
  ctx.Depth = gs.CurrentLevel.Depth;
  // AlreadyFull is judged before the meal is added.
  ctx.AlreadyFull = before == "Satiated";
  // The flavour-event check runs before the food is added and before the heal roll, so any draw it
  // makes comes first in the rng stream.
  maybeEgg(gs, ctx);
  feed(gs, item.Nutrition);
  std::string msg = "You eat the " + item.Name + ".";
  // The heal roll draws from rng only when the player is wounded, so eating at full health leaves
  // the play stream as it was.
  if (gs.Player.HitPoints < gs.Player.MaxHitPoints) {
    const int64_t roll = gs.rng.Intn(100);
    if (roll < hungerHealChance) {
      // Heals 1d4, capped at MaxHitPoints by healPlayer.
      const int64_t heal = rollDice(1, 4, 0, gs.rng);
      healPlayer(gs, heal);
      msg += " The meal restores you a little.";
    }
  }
  // "satisfied" is added only when this meal moves the player into Satiated.
  if (before != "Satiated" && hungerLabel(gs.Player.Hunger) == "Satiated")
    msg += " You feel satisfied.";
  return msg;
}

void feed(GameState& gs, int64_t nutrition) {
  int64_t h = gs.Player.Hunger + nutrition;
  // Keeps Hunger between 0 and maxHunger, so a negative nutrition value cannot push it below zero.
  if (h < 0) h = 0;
  if (h > maxHunger) h = maxHunger;
  gs.Player.Hunger = h;
}

void healPlayer(GameState& gs, int64_t amount) {
  Player& p = gs.Player;
  p.HitPoints += amount;
  if (p.HitPoints > p.MaxHitPoints) p.HitPoints = p.MaxHitPoints;
}

void hurtPlayer(GameState& gs, int64_t amount, const std::string& cause) {
  Player& p = gs.Player;
  p.HitPoints -= amount;
  // On death HP is set to exactly 0, and the cause is stored for DeathCause and the log.
  if (p.HitPoints <= 0) {
    p.HitPoints = 0;
    p.Dead = true;
    gs.deathCause = cause;
    note(gs, "You die from " + cause + ".");
  }
}

}  // namespace vorn::game
