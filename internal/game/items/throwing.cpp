/*
 * Throws inventory items along one of eight directions, works out where they land and what they
 * hit, and lets some monsters hurl a thrown weapon back at the player. ThrowItem takes one item
 * from a slot and records its path in gs.lastThrow. It then flies the item cell by cell, checking
 * each monster it meets with throwToHit. A hit goes to resolveThrowHit, and a miss or a clear
 * flight lands the item through landThrown. Landed items are marked Thrown, which is what
 * thrownWeaponNear and tryThrowback look for on the level's item list.
 */
#include "game/throwing.h"

#include <algorithm>

#include "game/egg.h"
#include "game/log.h"
#include "game/melee.h"
#include "game/monster.h"
#include "game/monster_phase.h"
#include "game/state.h"
#include "game/theft_slime.h"
#include "game/turn.h"

namespace vorn::game {

// Weapons weigh half their attack bonus, so a bonus of 7 gives 3 and a negative bonus gives 0.
// Armour weighs its defence bonus, but never less than 1. Everything else weighs nothing.
int64_t throwWeight(const Item& item) {
  if (item.Kind == ItemKindWeapon) return std::clamp<int64_t>(item.AttackBonus / 2, 0, 5);
  if (item.Kind == ItemKindArmor) return std::clamp<int64_t>(item.DefenseBonus, 1, 6);
  return 0;
}

int64_t throwRange(const Item& item) {
  // Each point of weight takes one cell off maxThrowRange, and the result is held between 2 and 10
  // cells.
  return std::clamp<int64_t>(maxThrowRange - throwWeight(item), 2, 10);
}

char32_t throwGlyph(const Item& item) {
  if (item.Kind == ItemKindWeapon && item.Glyph != 0) return item.Glyph;
  return U'*';
}

bool throwToHit(int64_t d20, int64_t bonus, int64_t defenderAC, int64_t distance, int64_t weight) {
  // Distance costs one point per two cells, by integer division: 1 cell costs nothing, while 2 and
  // 3 cells cost 1. For example, d20 12, bonus 2, distance 5 and weight 3 give 9 +
  // throwAccuracyBonus, which must reach the defender's AC + 10.
  return d20 + bonus + throwAccuracyBonus - distance / 2 - weight >= defenderAC + 10;
}

void landThrown(GameState& gs, const Item& item, Position cell) {
  // Potions never land, because they shatter. Other items land as a marked copy with price 0 and
  // no shop flag.
  if (item.Kind == ItemKindPotion) return;
  Item copy = item;
  copy.Thrown = true;
  gs.CurrentLevel.Items.push_back(PlacedItem{copy, cell, 0, false});
}

// Returns the index in the level's item list of the first thrown weapon on the cell or on any of
// its eight neighbours, or -1 if there is none.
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

namespace {

// A green slime's leaving: no kind of its own, only the acid it carries.
bool isSlimeGlob(const Item& item) {
  return item.Kind == ItemKindNone && item.Effect == EffectAcidCoat;
}

Position offset(Position p, int64_t dx, int64_t dy) { return Position{p.X + dx, p.Y + dy}; }

// The cell stops a flight: off the map, or a wall or closed door.
bool stopsFlight(const Level& level, Position cell) {
  return !level.InBounds(cell) || level.Tiles[cell.Y][cell.X].BlocksSight();
}

}  // namespace

void resolveThrowHit(GameState& gs, const Item& item, int64_t monsterIndex, Position cell) {
  Monster& m = gs.CurrentLevel.Monsters[static_cast<size_t>(monsterIndex)];
  // Taken now: a kill removes the monster from the list.
  const std::string name = m.Name;
  // The rat-and-cat case is tested before any other, so the rat corpse never bounces off an
  // untamed cat. The corpse lands whatever the taming roll gives.
  if (item.IsCorpse && item.CorpseKind == MonsterKindRat && m.Kind == MonsterKindCat && !m.Tame) {
    landThrown(gs, item, cell);
    const int64_t roll = gs.rng.Intn(100);
    if (roll < tameWithCorpseChance) {
      m.Tame = true;
      m.Fleeing = false;
      m.Color = tamedCatColor;
      note(gs, "The " + name + " sniffs the rat, purrs, and decides you're a friend!");
    } else {
      note(gs, "The " + name + " bats the rat corpse around, unimpressed.");
    }
    return;
  }
  if (isSlimeGlob(item)) {
    throwSlimeGlob(gs, monsterIndex, cell);
    return;
  }
  if (item.Kind == ItemKindPotion) {
    if (item.Effect == EffectPoison) {
      // A poison potion's HealAmount is added to 1d4 as its strength.
      const int64_t damage = rollDice(1, 4, item.HealAmount, gs.rng);
      note(gs, "The " + item.Name + " shatters on the " + name + " -- poison!");
      damageMonster(gs, monsterIndex, damage, "", "The " + name + " succumbs to the poison!");
    } else {
      note(gs, "The " + item.Name + " shatters on the " + name + ", wasted.");
    }
    return;
  }
  if (item.Kind == ItemKindWeapon) {
    const int64_t damage = rollDice(1, 4, item.AttackBonus + item.Enchant, gs.rng);
    note(gs, "You hurl the " + DisplayName(item) + " at the " + name + ".");
    damageMonster(gs, monsterIndex, damage, "", "The " + name + " is slain!");
    // The weapon lies where it struck, whether the monster fell or not.
    landThrown(gs, item, cell);
    return;
  }
  // Any other item, including other corpses, does no damage and lands in the monster's cell.
  note(gs, "The " + item.Name + " bounces off the " + name + ".");
  landThrown(gs, item, cell);
}

bool ThrowItem(GameState& gs, int64_t slot, int64_t dx, int64_t dy) {
  if (slot < 0 || slot >= inventorySlots) {
    note(gs, "Throw what?");
    return false;
  }
  Inventory& inv = gs.Player.Inventory;
  if (inv.at(slot) == nullptr) {
    note(gs, "You have nothing in that slot to throw.");
    return false;
  }
  // Only the sign of each component counts, so (5, 0) flies east exactly like (1, 0).
  const int64_t sx = sign(dx);
  const int64_t sy = sign(dy);
  if (sx == 0 && sy == 0) {
    note(gs, "You can't throw in no direction.");
    return false;
  }
  Item item;
  Item& held = *inv.at(slot);
  if (held.quantity() > 1 && !stackable(held)) {
    // A wielded stack (wielded whole when the pack had no room to split it): one dagger
    // flies and the rest stays in hand, rather than the whole stack leaving with it.
    item = held;
    held.Count = held.quantity() - 1;
  } else {
    // A single item, or a stack that can be split, comes out through Consume. This frees the slot
    // and clears a wielded or worn reference, as the tests show.
    item = *inv.Consume(slot);
  }
  // Both branches reset the flying copy's Count and equipped flag the same way.
  item.Count = 0;
  item.IsEquipped = false;

  // The record is reset only after every refusal check has passed, so a refused throw leaves the
  // previous flight in place.
  gs.lastThrow = ThrowPath{};
  gs.lastThrow.Glyph = throwGlyph(item);
  gs.lastThrow.ItemGlyph = item.Glyph;
  gs.lastThrow.Name = item.Name;

  const int64_t weight = throwWeight(item);
  const int64_t range = throwRange(item);
  const Level& level = gs.CurrentLevel;
  Position current = gs.Player.Position;
  Position landing = current;
  bool landed = false;
  // A blocking cell ends the flight before it is entered, so the item comes down in the last free
  // cell.
  for (int64_t i = 1; i <= range && !landed; ++i) {
    const Position next = offset(current, sx, sy);
    if (stopsFlight(level, next)) break;
    gs.lastThrow.Tiles.push_back(next);
    const int64_t target = monsterIndexAt(gs, next);
    if (target < 0) {
      current = next;
      continue;
    }
    const Monster& m = level.Monsters[static_cast<size_t>(target)];
    const int64_t d20 = gs.rng.Intn(20) + 1;
    // The step count i serves as the distance. A hit resolves everything itself and skips both the
    // ground landing and the egg check.
    if (throwToHit(d20, gs.Player.BaseToHit, m.AC, i, weight)) {
      resolveThrowHit(gs, item, target, next);
      endTurn(gs);
      return true;
    }
    note(gs, "The " + item.Name + " flies past the " + m.Name + ".");
    // Only a wall stops the item one cell past the monster: it may come down on a door.
    const Position beyond = offset(next, sx, sy);
    if (level.InBounds(beyond) && level.Tiles[beyond.Y][beyond.X].Type != Wall &&
        monsterIndexAt(gs, beyond) < 0) {
      gs.lastThrow.Tiles.push_back(beyond);
      landing = beyond;
    } else {
      // When the cell beyond is a wall, off the map or occupied, the item drops in the monster's
      // own cell. For example, with the player at (1,1) and a monster at (3,1), a free cell at
      // (4,1) receives the item and is added to the path.
      landing = next;
    }
    landed = true;
  }
  // After a clear flight, current is the last cell entered, or the player's own cell when the
  // first step was blocked.
  if (!landed) landing = current;

  if (isSlimeGlob(item)) {
    note(gs, "The slime glob bursts, spraying acid.");
    // The glob is used up when it bursts: nothing lands and no egg check runs.
    splashAcid(gs, landing, -1);
    endTurn(gs);
    return true;
  }
  if (item.Kind == ItemKindPotion) {
    note(gs, "The " + item.Name + " shatters on the ground.");
  } else {
    note(gs, "The " + DisplayName(item) + " clatters to the ground.");
    landThrown(gs, item, landing);
  }
  EggContext ctx;
  ctx.Depth = gs.CurrentLevel.Depth;
  // HitWall is true when the cell one step past the landing would stop a flight.
  ctx.HitWall = stopsFlight(gs.CurrentLevel, offset(landing, sx, sy));
  if (item.IsCorpse) {
    ctx.Trigger = EggThrowCorpse;
    ctx.MonsterKind = item.CorpseKind;
    ctx.ItemName = item.Name;
  } else {
    ctx.Trigger = EggThrowAtWall;
    ctx.ItemName = DisplayName(item);
  }
  maybeEgg(gs, ctx);
  endTurn(gs);
  return true;
}

bool tryThrowback(GameState& gs, int64_t index) {
  const Monster& m = gs.CurrentLevel.Monsters[static_cast<size_t>(index)];
  if (!canThrowBack(m.Kind)) return false;
  // The weapon must lie on the monster's cell or next to it, and the chance roll is drawn only
  // after that check.
  const int64_t itemIndex = thrownWeaponNear(gs, m.Position);
  if (itemIndex < 0) return false;
  const int64_t roll = gs.rng.Intn(100);
  if (roll >= throwbackChancePercent) return false;
  auto& items = gs.CurrentLevel.Items;
  // The item is copied before the erase, because the erase removes it from the vector.
  const Item weapon = items[static_cast<size_t>(itemIndex)].Item;
  items.erase(items.begin() + itemIndex);
  note(gs, "The " + m.Name + " snatches up the " + weapon.Name + " and hurls it back!");
  const int64_t distance = chebyshev(m.Position, gs.Player.Position);
  const int64_t d20 = gs.rng.Intn(20) + 1;
  // Distance is measured in Chebyshev cells from the monster to the player.
  if (throwToHit(d20, m.ToHitBonus, playerAC(gs), distance, throwWeight(weapon))) {
    const int64_t damage = rollDice(1, 4, weapon.AttackBonus + weapon.Enchant, gs.rng);
    // The weapon is spent on the throw: it does not land again.
    hurtPlayer(gs, damage, "a hurled " + weapon.Name);
    if (!gs.Player.Dead) note(gs, "The " + weapon.Name + " strikes you!");
  } else {
    note(gs, "The " + weapon.Name + " whistles past you.");
    // A miss drops the weapon at the player's feet, still marked Thrown, so a monster can pick it
    // up and throw it again.
    landThrown(gs, weapon, gs.Player.Position);
  }
  return true;
}

}  // namespace vorn::game
