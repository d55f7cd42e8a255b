// The end of every turn-taking action and its upkeep: hunger, lava, regeneration, the
// chance of a wandering monster and the monster phase. Also eating ordinary food and the
// one way the rules (other than a monster's blow) hurt the player.
#pragma once

#include <cstdint>
#include <string>

#include "game/item.h"

namespace vorn::game {

struct GameState;

inline constexpr int64_t satiatedThreshold = 800;
inline constexpr int64_t fedThreshold = 300;
inline constexpr int64_t hungryThreshold = 100;
inline constexpr int64_t hungerHealChance = 40;  // percent chance that a meal heals
inline constexpr int64_t regenTurns = 8;         // counted turns per regenerated hit point
inline constexpr int64_t lavaBurnDamage = 8;

// 0 for "Satiated" up to 4 for "Fainting"; any other text 0.
int64_t hungerSeverity(const std::string& label);

// Turn counter, deepest depth, hunger, lava, regeneration, wandering spawn, monster phase.
void endTurn(GameState& gs);
// All of endTurn but the monster phase: the upkeep a real-time survival tick runs too.
void turnUpkeep(GameState& gs);

void tickHunger(GameState& gs);
void tickLava(GameState& gs);
void tickRegen(GameState& gs);

// Applies an ordinary food item and returns the message; the caller logs it, takes the
// item and ends the turn.
std::string eatFood(GameState& gs, const Item& item);

// Hunger += nutrition, clamped to [0, maxHunger].
void feed(GameState& gs, int64_t nutrition);
// Hit points += amount, capped at the maximum.
void healPlayer(GameState& gs, int64_t amount);

// Damages the player; at 0 or less he dies of the cause ("You die from <cause>.").
void hurtPlayer(GameState& gs, int64_t amount, const std::string& cause);

}  // namespace vorn::game
