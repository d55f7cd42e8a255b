// Click-to-move in the top-down view: the cell under the mouse, a planned walk (or a walk
// that ends in an attack on a visible monster) along a shortest 8-connected path, and the
// steps of that plan handed out one move letter at a time. The frame loop asks for the next
// step only once the player's glide has settled, so a walk is a row of ordinary turns; it
// ends by itself when a new monster comes into view, when the player is not where the plan
// expects, or when the path is used up.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "scene/click_marks.h"
#include "game/level.h"
#include "game/position.h"
#include "game/state.h"
#include "gfx/gfx.h"

namespace vorn::native {

// The neighbour order of the path search before it is sorted toward the goal: north-west,
// north, north-east, west, east, south-west, south, south-east.
inline constexpr std::array<game::Position, 8> dir8{{
    {-1, -1},
    {0, -1},
    {1, -1},
    {-1, 0},
    {1, 0},
    {-1, 1},
    {0, 1},
    {1, 1},
}};

// The controller's move letter for a step of at most one cell; 0 for no step (or a longer
// one).
char32_t dirRune(int64_t dx, int64_t dy);

// How many of the level's monsters stand on cells in view.
int64_t countVisibleMonsters(const game::GameState& gs, const visGrid& vis);

struct cellPick {
  game::Position cell{-1, -1};
  bool ok = false;
};

// The map cell under the mouse, seen through cam: where the mouse ray meets the ground
// plane y = 0, when that lies on the level.
cellPick tileUnderMouse(Camera3D cam, const game::Level& lvl);
// The same for a given screen point.
cellPick tileUnderPoint(Vector2 screen, Camera3D cam, const game::Level& lvl);

// The eight offsets in the order the path search tries them from `from`: nearest to the
// straight line toward goal first (by Chebyshev distance from the ideal step), dir8's order
// among equals.
std::array<game::Position, 8> neighborsToward(game::Position from, game::Position goal);
// How far an offset is from the ideal step.
int64_t stepRank(game::Position off, game::Position ideal);

struct pathFound {
  std::vector<game::Position> path;  // the cells after the start, up to the end
  bool found = false;
};

// Breadth-first search over the 8-connected grid from start to goal (goalAdjacent false),
// or to any cell next to goal (goalAdjacent true). Monsters do not block it, diagonal steps
// past wall corners are allowed, and there is no length limit.
pathFound bfsPath(const game::Level& lvl, game::Position start, game::Position goal,
                  bool goalAdjacent);

// A next move of a plan: the letter, or ok false when the walk is over.
struct navStep {
  char32_t letter = 0;
  bool ok = false;

  bool operator==(const navStep&) const = default;
};

struct mouseNav {
  std::vector<game::Position> path;      // still to walk, the player's own cell excluded
  std::optional<game::Position> attack;  // the monster's cell to strike at the end
  int64_t knownSeen = 0;                 // monsters in view when the plan was made

  bool active() const { return !path.empty() || attack.has_value(); }
  void cancel();

  // Plans a walk to dest, or toward and into a monster in view on dest; false (and no plan)
  // for the player's own cell, a wall, lava or a cell no path reaches.
  bool planClick(const game::GameState& gs, const visGrid& vis, game::Position dest);
  // The next move letter, or ok false (and the plan cancelled) when the walk ends.
  navStep nextStep(const game::GameState& gs, const visGrid& vis);
};

}  // namespace vorn::native
