/*
 * Holds a fixed, ordered table of rare flavour events and fires at most one of them per call. Each
 * event is tied to a trigger and has a percent chance, an optional condition and an action.
 * Callers describe what just happened in an EggContext and call maybeEgg, which enforces a global
 * cooldown kept in GameState's lastEggTurn and eggEverFired.
 */
#include "game/egg.h"

#include "game/log.h"
#include "game/state.h"

namespace vorn::game {

namespace {

// Wraps fixed text as an action that only logs it.
std::function<void(GameState&, const EggContext&)> say(std::string text) {
  return [text](GameState& gs, const EggContext&) { note(gs, text); };
}

// Order matters: for a given context the earlier eligible row rolls first, so the conditional
// deep-milestone and big-kill-quip precede their catch-alls. A null condition matches every
// context with that trigger, and a chance of 100 always fires.
std::vector<Egg> buildRegistry() {
  std::vector<Egg> r;
  r.push_back({"rat-ballistics", EggThrowCorpse, 100,
               [](const EggContext& c) { return c.MonsterKind == MonsterKindRat && c.HitWall; },
               say("The rat corpse smacks the wall with a wet thud and slides down. Magnificent.")});
  r.push_back({"splat", EggThrowAtWall, 20, nullptr, [](GameState& gs, const EggContext& c) {
                 note(gs, "The " + c.ItemName + " bounces off the stone with an unsatisfying clack.");
               }});
  r.push_back({"deep-milestone", EggDescend, 60,
               [](const EggContext& c) { return c.Depth == 7 || c.Depth == 12; },
               say("The air changes -- colder, older. Fewer things down here remember the sun.")});
  r.push_back({"descent-echoes", EggDescend, 8, nullptr,
               say("Your footsteps echo a moment too long, as if something below is counting them.")});
  r.push_back({"overfed", EggEat, 25, [](const EggContext& c) { return c.AlreadyFull; },
               say("You force it down. You really didn't need to. The dungeon judges you.")});
  // Costs a second draw after the row's own roll and adds 3 to 7 gold.
  r.push_back({"lucky-coin", EggPickup, 6, nullptr, [](GameState& gs, const EggContext&) {
                 const int64_t amount = gs.rng.Intn(5) + 3;
                 gs.Player.Inventory.Gold += amount;
                 note(gs, "A stray coin glints in the dust -- heads. Lucky. (+" +
                              std::to_string(amount) + " gold)");
               }});
  r.push_back({"big-kill-quip", EggKill, 30,
               [](const EggContext& c) {
                 return c.MonsterKind == MonsterKindOgre || c.MonsterKind == MonsterKindTroll;
               },
               say("It falls like a dropped wardrobe. The floor complains. So do your arms.")});
  r.push_back({"kill-quip", EggKill, 5, nullptr,
               say("Something skitters away in the dark, having seen enough.")});
  r.push_back({"fountain-reflection", EggDrinkFountain, 30, nullptr,
               say("For a heartbeat the water shows a face that isn't quite yours. Then it's still.")});
  r.push_back({"altar-silence", EggAltarOffer, 25, nullptr,
               say("The stone is warm where the corpse lay. It remembers being asked.")});
  return r;
}

}  // namespace

// Built once on first use; C++ runs a function-local static's initialisation only once, even when
// first calls happen at the same time.
const std::vector<Egg>& eggRegistry() {
  static const std::vector<Egg> registry = buildRegistry();
  return registry;
}

void maybeEgg(GameState& gs, const EggContext& ctx) {
  // Before any event has fired the cooldown is ignored, so turn 0 qualifies. After that, events
  // wait until eggCooldownTurns have passed since the last one.
  if (gs.eggEverFired && gs.turns - gs.lastEggTurn < eggCooldownTurns) return;
  for (const Egg& egg : eggRegistry()) {
    if (egg.On != ctx.Trigger) continue;
    if (egg.When && !egg.When(ctx)) continue;
    // Each eligible row costs one draw even when it misses, so the number of draws depends on how
    // many rows answer the context before one fires.
    const int64_t roll = gs.rng.Intn(100);
    if (roll < egg.Chance) {
      egg.Do(gs, ctx);
      gs.lastEggTurn = gs.turns;
      gs.eggEverFired = true;
      return;
    }
  }
}

}  // namespace vorn::game
