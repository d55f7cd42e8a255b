/*
 * Holds the rules for throwing. An item's weight comes from its bonuses, and that weight shortens
 * its range and worsens the to-hit roll together with distance. A thrown item, except a potion,
 * lands as a floor item marked Thrown. tryThrowback lets certain monsters pick up such a weapon
 * within one cell of them and hurl it at the player.
 */
#include "game/throwing.h"

#include <algorithm>

#include "game/log.h"
#include "game/melee.h"
#include "game/monster.h"
#include "game/state.h"
#include "game/turn.h"

namespace vorn::game {

int64_t throwWeight(const Item& item) {
  // A weapon weighs half its attack bonus, clamped to 0..5, so a bonus of 7 gives 3. Armour weighs
  // its defence bonus, clamped to 1..6. Every other kind weighs 0.
  if (item.Kind == ItemKindWeapon) return std::clamp<int64_t>(item.AttackBonus / 2, 0, 5);
  if (item.Kind == ItemKindArmor) return std::clamp<int64_t>(item.DefenseBonus, 1, 6);
  return 0;
}

int64_t throwRange(const Item& item) {
  // Range is maxThrowRange less the weight, kept within 2..10.
  return std::clamp<int64_t>(maxThrowRange - throwWeight(item), 2, 10);
}

char32_t throwGlyph(const Item& item) {
  if (item.Kind == ItemKindWeapon && item.Glyph != 0) return item.Glyph;
  return U'*';
}

// Distance costs one point per two cells, with integer halving, so distance 5 costs 2. The total
// must reach defenderAC + 10.
bool throwToHit(int64_t d20, int64_t bonus, int64_t defenderAC, int64_t distance, int64_t weight) {
  return d20 + bonus + throwAccuracyBonus - distance / 2 - weight >= defenderAC + 10;
}

void landThrown(GameState& gs, const Item& item, Position cell) {
  // A potion leaves nothing behind. Other items land as a copy marked Thrown, which is what
  // thrownWeaponNear looks for.
  if (item.Kind == ItemKindPotion) return;
  Item copy = item;
  copy.Thrown = true;
  gs.CurrentLevel.Items.push_back(PlacedItem{copy, cell, 0, false});
}

// Returns the first match in floor-list order, or -1. Chebyshev distance at most 1 covers the cell
// itself and its eight neighbours.
int64_t thrownWeaponNear(const GameState& gs, Position cell) {
  const auto& items = gs.CurrentLevel.Items;
  for (size_t i = 0; i < items.size(); ++i) {
    const PlacedItem& pi = items[i];
    if (pi.Item.Thrown && pi.Item.Kind == ItemKindWeapon && chebyshev(pi.Position, cell) <= 1)
      return static_cast<int64_t>(i);
  }
  return -1;
}

bool canThrowBack(MonsterKind kind) {
  return kind == MonsterKindGoblin || kind == MonsterKindOrc || kind == MonsterKindOgre ||
         kind == MonsterKindTroll;
}

// The kind and the nearby weapon are checked before any roll, so the generator is drawn only when
// both pass; seeded outcomes depend on this order.
bool tryThrowback(GameState& gs, int64_t index) {
  const Monster& m = gs.CurrentLevel.Monsters[static_cast<size_t>(index)];
  if (!canThrowBack(m.Kind)) return false;
  const int64_t itemIndex = thrownWeaponNear(gs, m.Position);
  if (itemIndex < 0) return false;
  const int64_t roll = gs.rng.Intn(100);
  if (roll >= throwbackChancePercent) return false;
  auto& items = gs.CurrentLevel.Items;
  // The weapon is copied out before erase, because erasing invalidates references into Items.
  const Item weapon = items[static_cast<size_t>(itemIndex)].Item;
  items.erase(items.begin() + itemIndex);
  note(gs, "The " + m.Name + " snatches up the " + weapon.Name + " and hurls it back!");
  const int64_t distance = chebyshev(m.Position, gs.Player.Position);
  const int64_t d20 = gs.rng.Intn(20) + 1;
  if (throwToHit(d20, m.ToHitBonus, playerAC(gs), distance, throwWeight(weapon))) {
    // Damage is 1d4 plus the weapon's attack bonus and enchantment.
    const int64_t damage = rollDice(1, 4, weapon.AttackBonus + weapon.Enchant, gs.rng);
    // The weapon is spent on the throw: it does not land again.
    hurtPlayer(gs, damage, "a hurled " + weapon.Name);
    if (!gs.Player.Dead) note(gs, "The " + weapon.Name + " strikes you!");
  } else {
    note(gs, "The " + weapon.Name + " whistles past you.");
    // A miss drops the weapon, still marked Thrown, on the player's cell, where a thrower may find
    // it again.
    landThrown(gs, weapon, gs.Player.Position);
  }
  return true;
}

}  // namespace vorn::game
