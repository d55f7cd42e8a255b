/*
 * Monster actions for theft, acid and slime splitting, plus the morale roll of a wounded monster.
 * Every function addresses monsters by their index in the current level's Monsters vector.
 * damageMonster may shrink that vector and splitMonster grows it, so names are copied and monsters
 * are re-fetched rather than held by reference across such calls. Random draws come from gs.rng in
 * a fixed order, and the seeded tests replay that order.
 */
#include "game/theft_slime.h"

#include <vector>

#include "game/corpse.h"
#include "game/log.h"
#include "game/melee.h"
#include "game/monster.h"
#include "game/monster_phase.h"
#include "game/state.h"

namespace vorn::game {

namespace {

Monster& monsterAt(GameState& gs, int64_t index) {
  return gs.CurrentLevel.Monsters[static_cast<size_t>(index)];
}

}  // namespace

// One roll is drawn up front. Equipped items are candidates only when that roll is under 30, while
// unequipped ones always are. With no candidate the kobold takes 5 to 24 gold, capped at the
// purse, so a purse of 10 and a draw of 12 yields 10. It returns false and changes nothing only
// when there is no candidate and no gold. On success the monster flees uncowed and its Carrying is
// overwritten.
bool koboldSteal(GameState& gs, int64_t index) {
  Inventory& inv = gs.Player.Inventory;
  const int64_t r = gs.rng.Intn(100);
  std::vector<int64_t> candidates;
  for (int64_t slot = 0; slot < inventorySlots; ++slot) {
    const Item* it = inv.at(slot);
    if (it == nullptr) continue;
    if (it->IsEquipped && r >= 30) continue;
    candidates.push_back(slot);
  }
  const std::string name = monsterAt(gs, index).Name;
  if (candidates.empty()) {
    if (inv.Gold <= 0) return false;
    int64_t amount = gs.rng.Intn(20) + 5;
    if (amount > inv.Gold) amount = inv.Gold;
    inv.Gold -= amount;
    monsterAt(gs, index).Carrying = goldItem(amount);
    note(gs, "The " + name + " snatches " + std::to_string(amount) + " gold!");
  } else {
    const int64_t pick = gs.rng.Intn(static_cast<int64_t>(candidates.size()));
    // Remove takes the whole stack and clears the equipment reference with IsEquipped.
    std::optional<Item> taken = inv.Remove(candidates[static_cast<size_t>(pick)]);
    // Cleared on the carried copy so it is not flagged equipped while the monster holds it.
    taken->IsEquipped = false;
    const std::string itemName = taken->Name;
    monsterAt(gs, index).Carrying = std::move(taken);
    note(gs, "The " + name + " snatches your " + itemName + "!");
  }
  Monster& k = monsterAt(gs, index);
  k.Fleeing = true;
  k.Cowed = false;
  return true;
}

// Resets the player's acid hit count rather than adding to it; the weapon is read only for its
// name. The bool tells the caller whether the slime was used up.
std::pair<std::string, bool> applyAcidCoat(GameState& gs) {
  const Item* w = gs.Player.Inventory.WeaponItem();
  if (w == nullptr) return {"You have no weapon to coat with the slime.", false};
  gs.Player.AcidHits = acidCoatHits;
  return {"You smear the slime over your " + w->Name + "; it hisses with acid.", true};
}

// The name is copied first because damageMonster may remove the target. The splash excludes no
// index (-1), yet the target still escapes it, because a monster standing on the centre cell is
// not counted as adjacent to it.
void throwSlimeGlob(GameState& gs, int64_t index, Position cell) {
  const std::string name = monsterAt(gs, index).Name;
  note(gs, "The slime glob bursts on the " + name + ", searing it with acid!");
  damageMonster(gs, index, acidBurstDamage, "", "The " + name + " dissolves!");
  splashAcid(gs, cell, -1);
}

// An exceptIndex of -1 skips nobody. Only monsters on the eight cells around centre are hit; one
// standing on centre itself is spared.
void splashAcid(GameState& gs, Position centre, int64_t exceptIndex) {
  // Backward, so a splashed monster that dies and leaves the list moves none still to come.
  for (int64_t i = static_cast<int64_t>(gs.CurrentLevel.Monsters.size()) - 1; i >= 0; --i) {
    if (i == exceptIndex) continue;
    const Monster& m = monsterAt(gs, i);
    if (!adjacent(m.Position, centre)) continue;
    // Copied because m may dangle once damageMonster removes this monster.
    const std::string name = m.Name;
    damageMonster(gs, i, acidSplashDamage, "Acid splashes the " + name + ".",
                  "The " + name + " dissolves in the acid!");
  }
}

// Does nothing, leaving hit points untouched, when remaining is under 2 or no free neighbour
// exists. Otherwise the struck monster keeps the larger half and the clone gets the smaller:
// remaining 5 gives keep 3 and half 2. Both maxima are lowered to match.
void splitMonster(GameState& gs, int64_t index, int64_t remaining) {
  if (remaining < 2) return;
  const auto [cell, found] = freeTileNear(gs, monsterAt(gs, index).Position);
  if (!found) return;
  const int64_t half = remaining / 2;
  const int64_t keep = remaining - half;
  Monster& struck = monsterAt(gs, index);
  struck.HitPoints = keep;
  struck.MaxHitPoints = keep;
  // The clone copies every other field, Fleeing and Tame included, but starts with no rage, no
  // energy and no loot, so carried items are never duplicated.
  Monster clone = struck;
  clone.Position = cell;
  clone.HitPoints = half;
  clone.MaxHitPoints = half;
  clone.EnragedTurns = 0;
  clone.energy = 0;
  clone.Carrying.reset();
  const std::string name = clone.Name;
  // struck is not touched after this push_back, which may reallocate the vector and invalidate
  // references into it.
  gs.CurrentLevel.Monsters.push_back(std::move(clone));
  note(gs, "The " + name + " splits in two!");
}

// Returns the first neighbour, in neighbor8 order, that is in bounds, walkable by the tile's own
// test, and free of the player and of monsters. Returns Position{} with false when there is none.
std::pair<Position, bool> freeTileNear(const GameState& gs, Position origin) {
  const Level& level = gs.CurrentLevel;
  for (const Position& d : neighbor8) {
    const Position n{origin.X + d.X, origin.Y + d.Y};
    if (!level.InBounds(n)) continue;
    if (n == gs.Player.Position) continue;
    if (monsterIndexAt(gs, n) != -1) continue;
    if (!level.Tiles[n.Y][n.X].IsWalkable()) continue;
    return {n, true};
  }
  return {Position{}, false};
}

// Every refusal comes before the draw, so ineligible monsters consume no randomness. A monster at
// or below its moraleThreshold fraction of maximum hit points draws once: under shatterChance its
// nerve shatters, in the next secondWindChance band it gets a second wind, and otherwise it is
// cowed. The MaxHitPoints guard keeps the division defined.
fightBackResult rollFightBack(GameState& gs, int64_t index) {
  const Monster& m = monsterAt(gs, index);
  if (!canBreakMorale(m)) return fightBackNone;
  if (m.EnragedTurns > 0) return fightBackNone;
  if (m.MaxHitPoints <= 0) return fightBackNone;
  const double frac = static_cast<double>(m.HitPoints) / static_cast<double>(m.MaxHitPoints);
  if (frac > moraleThreshold(m)) return fightBackNone;
  const int64_t r = gs.rng.Intn(100);
  if (r < shatterChance) return fightBackShatter;
  if (r < shatterChance + secondWindChance) return fightBackSecondWind;
  return fightBackCowed;
}

// The cowed outcome changes nothing and logs nothing here. A second wind sets EnragedTurns, which
// makes rollFightBack return fightBackNone while it stays above zero.
void applyFightBack(GameState& gs, int64_t index) {
  switch (rollFightBack(gs, index)) {
    case fightBackShatter: {
      Monster& m = monsterAt(gs, index);
      m.Fleeing = true;
      m.Cowed = true;
      note(gs, "The " + m.Name + "'s nerve shatters!");
      break;
    }
    case fightBackSecondWind: {
      Monster& m = monsterAt(gs, index);
      m.Fleeing = false;
      m.EnragedTurns = enrageTurns;
      note(gs, "The " + m.Name + " rallies with a second wind!");
      break;
    }
    default:
      break;
  }
}

}  // namespace vorn::game
