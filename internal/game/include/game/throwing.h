// Thrown items: their weight, range and accuracy, where they land, and the throw-back of
// goblins, orcs, ogres and trolls that find a thrown weapon beside them.
#pragma once

#include <cstdint>

#include "game/item.h"
#include "game/monster_kind.h"
#include "game/position.h"

namespace vorn::game {

struct GameState;

inline constexpr int64_t maxThrowRange = 10;
inline constexpr int64_t throwAccuracyBonus = 4;
inline constexpr int64_t tameWithCorpseChance = 45;
inline constexpr int64_t throwbackChancePercent = 18;

// Weapons: AttackBonus / 2 in [0, 5]; armour: DefenseBonus in [1, 6]; anything else 0.
int64_t throwWeight(const Item& item);
// maxThrowRange - weight, in [2, 10].
int64_t throwRange(const Item& item);
char32_t throwGlyph(const Item& item);
// d20 + bonus + 4 - distance / 2 - weight >= defenderAC + 10.
bool throwToHit(int64_t d20, int64_t bonus, int64_t defenderAC, int64_t distance, int64_t weight);

// Throws one item from a pack slot in the direction (sign(dx), sign(dy)). A refusal logs
// its message, keeps the item and returns false; a throw ends the turn itself and returns
// true. Each throw replaces lastThrow with its flight.
bool ThrowItem(GameState& gs, int64_t slot, int64_t dx, int64_t dy);

// What an item that hit the monster at this index does to it; cell is the monster's cell.
void resolveThrowHit(GameState& gs, const Item& item, int64_t monsterIndex, Position cell);

// Unless the item is a potion, a copy marked thrown lies on the cell afterwards.
void landThrown(GameState& gs, const Item& item, Position cell);

// The first thrown weapon lying within one cell of cell (the cell itself included), or -1.
int64_t thrownWeaponNear(const GameState& gs, Position cell);
bool canThrowBack(MonsterKind kind);

// The monster at this index, seeing the player, may hurl a thrown weapon back at him;
// true when its action was spent on that.
bool tryThrowback(GameState& gs, int64_t index);

}  // namespace vorn::game
