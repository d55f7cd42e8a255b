// The hooks of the real-time mode, in which the front end moves the player continuously with
// its own collision instead of by turns: arriving on a new cell, the survival upkeep on a
// timer, and a melee swing aimed by the view. The monster phase runs on its own timer through
// AdvanceMonsters. Only SurvivalTick advances the turn counter; nothing here ends a turn.
#pragma once

#include <cstdint>

#include "game/monster_phase.h"

namespace vorn::game {

struct GameState;

// The reach of a swing, in cells from the player's position to a monster's cell centre.
inline constexpr double swingReach = 1.6;
// A monster less in front than this (cosine to the view) is not a target.
inline constexpr double swingMinFacing = 0.3;
// How much each cell of distance lowers a target's score against its facing cosine.
inline constexpr double swingDistanceWeight = 0.25;
// A view component beyond this sets the player's facing on that axis.
inline constexpr double swingFacingThreshold = 0.4;

// The player's body has entered cell (x, y): a closed door there opens, then the player
// moves in with what a step finds (room entry, items, the tile's message, the orb's sense).
void ArriveAtTile(GameState& gs, int64_t x, int64_t y);

// One tick of upkeep: turn counter, deepest depth, hunger, lava, regeneration and the chance
// of a wandering monster. No monster phase.
void SurvivalTick(GameState& gs);

// A blow at the best monster in reach ahead of the world position (px, pz) along the unit
// view direction (dirX, dirZ), or a recorded miss when none is; false only for a dead player.
bool MeleeSwing(GameState& gs, double px, double pz, double dirX, double dirZ);

}  // namespace vorn::game
