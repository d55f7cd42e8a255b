// The marks of click-to-move that the scene draws, and the two questions they ask of a cell:
// can a walk cross it, and does a monster in view stand on it.
#pragma once

#include <cstdint>
#include <vector>

#include "game/level.h"
#include "game/position.h"
#include "game/state.h"
#include "gfx/gfx.h"

namespace vorn::native {

using visGrid = std::vector<std::vector<bool>>;  // [y][x]: the cells the player sees now

// A walk may cross any tile but walls, lava and unknown kinds; a closed door is crossed by
// stepping into it, which opens it.
bool navPassable(uint8_t kind);

// The index in the level's monster list of the first monster on p, when p is in view; -1
// otherwise.
int64_t monsterAt(const game::GameState& gs, const visGrid& vis, game::Position p);

// The marks of click-to-move, drawn inside the 3D scene every frame: a small tile on every
// cell still to walk and a coloured ring on the cell under the mouse ((-1, -1): none).
void drawMouseHover(const game::GameState& gs, const game::Level& lvl, game::Position hover,
                    const std::vector<game::Position>& path);
// A square ring of four flat bars around (cx, cz) at height y, r from the centre to each bar.
void drawTileRing(float cx, float cz, float y, float r, Color colour);

inline constexpr float hoverHeight = 0.14f;
inline constexpr float hoverRingRadius = 0.42f;
inline constexpr Color pathMarkColour{120, 200, 220, 160};
inline constexpr Color ringMonster{230, 90, 80, 220};
inline constexpr Color ringPassable{110, 200, 220, 200};
inline constexpr Color ringBlocked{120, 120, 130, 120};

}  // namespace vorn::native
