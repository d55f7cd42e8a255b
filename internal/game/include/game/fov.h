// Field of view: recursive shadow casting over eight octants with a circular range.
// The player's view (`updateFOV`) and a monster's sight of the player both use `computeFOV`.
#pragma once

#include <cstdint>
#include <vector>

#include "game/level.h"

namespace vorn::game {

struct GameState;

// How far the player sees, in cells (inclusive, Euclidean).
inline constexpr int64_t fovRadius = 8;

// The sight-blocking test over one tile grid: a cell blocks when it lies outside the grid or
// its tile blocks sight (walls and closed doors). Built once and then asked many times.
struct BlockGrid {
  int64_t width = 0;
  int64_t height = 0;
  std::vector<uint8_t> cells;  // row-major, 1 where the tile blocks sight

  bool operator()(int64_t x, int64_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return true;
    return cells[static_cast<size_t>(y * width + x)] != 0;
  }
};

// The blocking test of a level's tiles: width is the length of row 0, height the number of rows.
BlockGrid blockGridOf(const Level& level);

// The cells one computation sees: a set of positions kept as a bitmap of the grid, which makes
// membership a single lookup. Cells outside the grid are never members.
struct FovSet {
  int64_t width = 0;
  int64_t height = 0;
  std::vector<uint8_t> cells;

  bool contains(Position p) const {
    if (p.X < 0 || p.Y < 0 || p.X >= width || p.Y >= height) return false;
    return cells[static_cast<size_t>(p.Y * width + p.X)] != 0;
  }
  void insert(Position p) {
    if (p.X < 0 || p.Y < 0 || p.X >= width || p.Y >= height) return;
    cells[static_cast<size_t>(p.Y * width + p.X)] = 1;
  }
  // The members in row order.
  std::vector<Position> list() const;
  size_t size() const;
};

FovSet computeFOV(const BlockGrid& blocks, Position origin, int64_t radius, int64_t width,
                  int64_t height);

void castLight(FovSet& set, const BlockGrid& blocks, Position origin, int64_t radius,
               int64_t width, int64_t height, int64_t row, double start, double end, int64_t xx,
               int64_t xy, int64_t yx, int64_t yy);

// Recomputes what the player sees now and adds it to the level's remembered cells.
void updateFOV(GameState& gs);

// The player's current view, one row per map row.
const std::vector<std::vector<bool>>& Visible(const GameState& gs);

// (x, y) lies inside the current view grid and is visible.
bool tileVisible(const GameState& gs, int64_t x, int64_t y);

// Row y lies within the visibility grid, column x within that row, and the cell is visible.
bool inFOV(const std::vector<std::vector<bool>>& vis, int64_t x, int64_t y);

std::vector<std::vector<bool>> newBoolGrid(int64_t width, int64_t height);
bool gridMatches(const std::vector<std::vector<bool>>& grid, int64_t width, int64_t height);

}  // namespace vorn::game
