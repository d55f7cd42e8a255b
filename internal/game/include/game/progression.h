// Experience and levels, and the wear that melee puts on the wielded weapon and worn armour.
#pragma once

#include <cstdint>

namespace vorn::game {

struct GameState;

inline constexpr int64_t maxLevel = 50;
inline constexpr int64_t hpPerLevel = 5;
inline constexpr int64_t toHitEveryN = 2;      // BaseToHit rises at every even level
inline constexpr int64_t acImproveEveryN = 3;  // BaseAC rises at every third level
inline constexpr int64_t levelUpHealPct = 35;  // percent of the new maximum healed
inline constexpr int64_t wearChancePercent = 5;
inline constexpr int64_t wearFloor = -2;  // wear never takes an enchantment below this

// Total experience needed to reach level n: 10 n (n - 1), 0 for n <= 1.
int64_t xpForLevel(int64_t n);

// Adds experience and gives every level it earns, each with its own message.
void gainXP(GameState& gs, int64_t amount);
void levelUp(GameState& gs);

// A 5% chance that the wielded weapon (or worn armour) loses a point of enchantment.
// No draw when nothing is equipped.
void maybeWearWeapon(GameState& gs);
void maybeWearArmor(GameState& gs);

}  // namespace vorn::game
