// TEMPORARY: a plain stand-in level so a new run can start before the real generator
// lands; it is deleted together with the arrival of the real GenerateLevel. One open
// room inside a wall border, up stairs near the top left, down stairs near the bottom
// right, the start beside the up stairs. It draws nothing.
#include "game/levelgen.h"

namespace vorn::game {

Level GenerateLevel(int64_t w, int64_t h, int64_t depth, uint64_t runSeed) {
  Level level;
  level.Depth = depth;
  level.Tiles.assign(static_cast<size_t>(h), std::vector<Tile>(static_cast<size_t>(w), Tile{Wall}));
  for (int64_t y = 1; y + 1 < h; ++y)
    for (int64_t x = 1; x + 1 < w; ++x) level.Tiles[y][x].Type = Floor;
  if (w >= 5 && h >= 3) {
    level.StairUp = {1, 1};
    level.StairDown = {w - 2, h - 2};
    level.Tiles[1][1].Type = StairUp;
    level.Tiles[h - 2][w - 2].Type = StairDown;
    level.Start = {2, 1};
  }
  for (const auto& row : level.Tiles)
    for (const Tile& t : row) (t.Type == Wall ? level.WallCount : level.FloorCount)++;
  level.Name = depth <= 1 ? "Surface" : "Dungeon Level " + std::to_string(depth - 1);
  return level;
}

}  // namespace vorn::game
