// The dungeon features used in place: drinking from a fountain (which then runs dry) and
// laying corpses on an altar, which accepts three offerings.
#pragma once

#include <cstdint>

#include "game/position.h"

namespace vorn::game {

struct GameState;

inline constexpr int64_t fountainHealPct = 55;
inline constexpr int64_t fountainFeedPct = 30;
inline constexpr int64_t fountainNothingPct = 12;
inline constexpr int64_t fountainFeed = 250;
inline constexpr int64_t altarStartingUses = 3;
inline constexpr int64_t altarHealPct = 45;
inline constexpr int64_t altarBlessPct = 35;

// Drinks from the fountain on the player's cell; true when a turn was taken.
bool QuaffFountain(GameState& gs);
// A snapping turtle climbs out beside the player, if there is room.
void spawnFountainTurtle(GameState& gs);

// Offers the first corpse in the pack; true when a turn was taken.
bool OfferAtAltar(GameState& gs);
// Offers the corpse in a pack slot; true when a turn was taken.
bool OfferCorpseAt(GameState& gs, int64_t slot);

// The cell lies inside the map and is an altar.
bool onAltar(const GameState& gs, Position pos);
// Offerings the altar at pos still accepts.
int64_t altarRemaining(const GameState& gs, Position pos);
// One offering fewer: the altar's entry loses one, or a first entry is made.
void consumeAltarUse(GameState& gs, Position pos);
// The first pack slot holding a corpse, or -1.
int64_t firstCorpseSlot(const GameState& gs);

}  // namespace vorn::game
