// What the player is told on arriving at a cell: the tile's own message (stairs, fountain,
// altar, the orb picked up) and the sense of the orb when it lies near.
#pragma once

#include <cstdint>

namespace vorn::game {

struct GameState;

inline constexpr int64_t orbSenseRange = 4;  // the near-orb distance

// The message of the tile at (x, y); the orb's tile hands the quest item to the player.
void checkTileInteraction(GameState& gs, int64_t x, int64_t y);

// Tells the player once per approach that the orb is within orbSenseRange.
void senseOrb(GameState& gs);

}  // namespace vorn::game
