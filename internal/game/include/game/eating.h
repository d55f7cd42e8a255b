// Eating: corpses follow rules of their own (inedible kinds, rot, disease), every other
// food is an ordinary meal. The caller logs the text and, when the item was eaten, takes
// it and ends the turn.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/item.h"

namespace vorn::game {

struct GameState;

inline constexpr int64_t rottenSickDamage = 3;
inline constexpr int64_t diseaseChance = 35;  // percent
inline constexpr int64_t diseaseDamage = 4;
inline constexpr int64_t diseaseFeedFactor = 3;  // a diseased meal gives a third
inline constexpr int64_t toxicDamage = 8;

// The message and whether the corpse was eaten.
std::pair<std::string, bool> eatCorpse(GameState& gs, const Item& corpse);
// A corpse goes to eatCorpse; anything else is an ordinary meal and always eaten.
std::pair<std::string, bool> eatItem(GameState& gs, const Item& item);

}  // namespace vorn::game
