/*
 * Resolves melee between the player, hostile monsters and tamed companions. Every attack rolls one
 * d20 through rollToHit against the defender's armour class and then rolls damage with rollDice on
 * the shared generator. The order of draws therefore fixes the outcome for a given seed. A player
 * hit goes through damageMonster, the only path here that removes a monster from the level, along
 * with its corpse, carried item, experience and kill sound. Kills by companions and damage to
 * companions leave the victim in the list for the caller to clear. Every outcome is reported
 * through note.
 */
#include "game/melee.h"

#include "game/corpse.h"
#include "game/egg.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/progression.h"
#include "game/sound.h"
#include "game/state.h"
#include "game/theft_slime.h"

namespace vorn::game {

namespace {

// Gives a value from 1 to 20.
int64_t rollD20(GameState& gs) { return gs.rng.Intn(20) + 1; }

// Does no bounds check; only attackMonster checks the index before using it.
Monster& monsterAt(GameState& gs, int64_t index) {
  return gs.CurrentLevel.Monsters[static_cast<size_t>(index)];
}

bool validIndex(const GameState& gs, int64_t index) {
  return index >= 0 && index < static_cast<int64_t>(gs.CurrentLevel.Monsters.size());
}

}  // namespace

bool rollToHit(int64_t d20, int64_t toHit, int64_t defenderAC) {
  // Hits when the d20 plus the bonus reaches AC plus 10: a roll of 12 with +3 against AC 5 gives
  // 15 ≥ 15 and hits.
  return d20 + toHit >= defenderAC + 10;
}

int64_t playerToHit(const GameState& gs) {
  int64_t bonus = gs.Player.BaseToHit;
  if (const Item* w = gs.Player.Inventory.WeaponItem()) bonus += w->EffectiveAttack();
  return bonus;
}

int64_t playerAC(const GameState& gs) {
  int64_t ac = gs.Player.BaseAC;
  if (const Item* a = gs.Player.Inventory.ArmorItem()) ac += a->EffectiveDefense();
  return ac;
}

int64_t playerDamage(GameState& gs) {
  const Player& p = gs.Player;
  // Adds a quarter of the player's level, rounded down, so level 7 gives +1.
  int64_t bonus = p.Level / 4;
  if (const Item* w = p.Inventory.WeaponItem()) {
    bonus += w->AttackBonus + w->Enchant;
    // The acid bonus applies only while a weapon is wielded.
    if (p.AcidHits > 0) bonus += acidCoatDamage;
  }
  return rollDice(1, 6, bonus, gs.rng);
}

void attackMonster(GameState& gs, int64_t index) {
  if (!validIndex(gs, index)) return;
  // Striking a peaceful monster turns it hostile before the attack resolves.
  if (monsterAt(gs, index).Peaceful) {
    monsterAt(gs, index).Peaceful = false;
    note(gs, "The " + monsterAt(gs, index).Name + " roars in fury!");
  }
  // Name and cell are copied because damageMonster may erase the monster and leave references
  // dangling.
  const std::string name = monsterAt(gs, index).Name;
  const Position cell = monsterAt(gs, index).Position;
  const int64_t d20 = rollD20(gs);
  if (!rollToHit(d20, playerToHit(gs), monsterAt(gs, index).AC)) {
    recordAttack(gs, gs.Player.Position, cell, false);
    note(gs, "You miss the " + name + ".");
    return;
  }
  recordAttack(gs, gs.Player.Position, cell, true);
  const int64_t damage = playerDamage(gs);
  // The acid charge is spent after the damage roll, so the last charge still adds its bonus.
  if (gs.Player.AcidHits > 0) {
    gs.Player.AcidHits -= 1;
    if (gs.Player.AcidHits == 0) note(gs, "The acid on your weapon is spent.");
  }
  const bool killed =
      damageMonster(gs, index, damage, "You hit the " + name + ".", "You kill the " + name + "!");
  if (!killed) {
    // The index still names the struck monster: only a kill removes one.
    if (monsterAt(gs, index).Kind == MonsterKindSlime)
      splitMonster(gs, index, monsterAt(gs, index).HitPoints);
    else
      applyFightBack(gs, index);
  }
  // Weapon wear is checked after every hit, killing or not, but never after a miss.
  maybeWearWeapon(gs);
}

void monsterAttackPlayer(GameState& gs, int64_t index) {
  Monster& m = monsterAt(gs, index);
  // Enrage adds to both the hit roll and the damage.
  const bool enraged = m.EnragedTurns > 0;
  const int64_t d20 = rollD20(gs);
  const int64_t toHit = m.ToHitBonus + (enraged ? enrageToHitBonus : 0);
  if (!rollToHit(d20, toHit, playerAC(gs))) {
    recordAttack(gs, m.Position, gs.Player.Position, false);
    note(gs, "The " + m.Name + " misses you.");
    return;
  }
  recordAttack(gs, m.Position, gs.Player.Position, true);
  int64_t damage = rollDice(m.DamageDice, m.DamageSides, m.DamageBonus, gs.rng);
  if (enraged) damage += enrageDamageBonus;
  Player& p = gs.Player;
  p.HitPoints -= damage;
  // Hit points are clamped at 0, and deathCause gets the name with an article, such as "an orc".
  if (p.HitPoints <= 0) {
    p.HitPoints = 0;
    p.Dead = true;
    gs.deathCause = withArticle(m.Name);
    note(gs, "The " + m.Name + " kills you!");
    return;
  }
  note(gs, "The " + m.Name + " hits you.");
  // The monster's sound and armour wear follow only a hit the player survives.
  queueMonsterSound(gs, &monsterAt(gs, index));
  maybeWearArmor(gs);
}

void monsterAttackAlly(GameState& gs, int64_t index, int64_t allyIndex) {
  const Monster& m = monsterAt(gs, index);
  const std::string name = m.Name;
  const int64_t d20 = rollD20(gs);
  // A monster attacking a companion uses its plain bonuses and records no attack.
  if (!rollToHit(d20, m.ToHitBonus, monsterAt(gs, allyIndex).AC)) {
    note(gs, "The " + name + " misses your " + monsterAt(gs, allyIndex).Name + ".");
    return;
  }
  const int64_t damage = rollDice(m.DamageDice, m.DamageSides, m.DamageBonus, gs.rng);
  Monster& ally = monsterAt(gs, allyIndex);
  ally.HitPoints -= damage;
  // A fallen companion keeps its place until the phase ends; it leaves no corpse.
  if (ally.HitPoints <= 0)
    note(gs, "The " + name + " kills your " + ally.Name + "!");
  else
    note(gs, "The " + name + " wounds your " + ally.Name + ".");
}

void tamedAttack(GameState& gs, int64_t companionIndex, int64_t targetIndex) {
  // The companion is marked engaged before it rolls, whether or not it hits.
  monsterAt(gs, companionIndex).Engaged = true;
  const Monster& c = monsterAt(gs, companionIndex);
  const std::string cname = c.Name;
  const int64_t d20 = rollD20(gs);
  if (!rollToHit(d20, c.ToHitBonus, monsterAt(gs, targetIndex).AC)) {
    note(gs, "Your " + cname + " misses the " + monsterAt(gs, targetIndex).Name + ".");
    return;
  }
  const int64_t damage = rollDice(c.DamageDice, c.DamageSides, c.DamageBonus, gs.rng);
  Monster& t = monsterAt(gs, targetIndex);
  t.HitPoints -= damage;
  if (t.HitPoints > 0) {
    note(gs, "Your " + cname + " claws the " + t.Name + ".");
    return;
  }
  // The victim stays in the list until the phase ends; what it carried is lost.
  const MonsterKind kind = t.Kind;
  const Position cell = t.Position;
  const int64_t xp = t.XPValue;
  const std::string tname = t.Name;
  // The kill counts for the player: the kill tally, the corpse and the experience all go to gs.
  gs.kills += 1;
  dropCorpse(gs, kind, cell);
  gainXP(gs, xp);
  note(gs, "Your " + cname + " tears the " + tname + " apart!");
}

bool damageMonster(GameState& gs, int64_t index, int64_t damage, const std::string& hitMessage,
                   const std::string& killMessage) {
  // m is used only before the erase; everything needed afterwards is copied first.
  Monster& m = monsterAt(gs, index);
  m.HitPoints -= damage;
  if (m.HitPoints > 0) {
    note(gs, hitMessage);
    return false;
  }
  const MonsterKind kind = m.Kind;
  const Position cell = m.Position;
  const int64_t xp = m.XPValue;
  const std::optional<Item> carrying = m.Carrying;
  auto& monsters = gs.CurrentLevel.Monsters;
  // Erasing shifts later monsters down by one index, so indices held past this one no longer name
  // the same monster.
  monsters.erase(monsters.begin() + index);
  gs.kills += 1;
  dropCorpse(gs, kind, cell);
  // A carried item lands on the cell where the monster died.
  if (carrying) gs.CurrentLevel.Items.push_back(PlacedItem{*carrying, cell, 0, false});
  // The kill line is logged before anything gainXP or maybeEgg may add.
  note(gs, killMessage);
  const std::string voice = MonsterVoice(kind);
  if (!voice.empty()) gs.pendingSounds.push_back("mon_" + voice);
  gainXP(gs, xp);
  EggContext ctx;
  ctx.Trigger = EggKill;
  ctx.MonsterKind = kind;
  ctx.Depth = gs.CurrentLevel.Depth;
  // The egg hook is given the kind and depth of each kill.
  maybeEgg(gs, ctx);
  return true;
}

std::string withArticle(const std::string& name) {
  // An empty name yields an empty string.
  if (name.empty()) return "";
  switch (name[0]) {
    // Only the first letter decides: "orc" gives "an orc" and "goblin" gives "a goblin".
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case 'a': case 'e': case 'i': case 'o': case 'u':
      return "an " + name;
    default:
      return "a " + name;
  }
}

}  // namespace vorn::game
