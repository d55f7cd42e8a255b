/*
 * Computes what the player sees by recursive shadowcasting and records it both as the current view
 * and in the level's memory. updateFOV flattens the tiles into a BlockGrid with blockGridOf and
 * runs computeFOV from the player. It then copies the resulting FovSet into gs.visible, which is
 * rebuilt on every call, and into level.Seen, which keeps earlier cells unless its size no longer
 * matches. computeFOV lights the origin and casts each of the eight octants through castLight,
 * which scans rows outward and recurses past each run of blocking cells. Points off the map count
 * as blocking and are never stored.
 */
#include "game/fov.h"

#include "game/state.h"

namespace vorn::game {

namespace {

// The octants in the order they are cast, as (xx, xy, yx, yy).
constexpr int64_t octants[8][4] = {
    {1, 0, 0, 1},  {0, 1, 1, 0},   {0, -1, 1, 0}, {-1, 0, 0, 1},
    {-1, 0, 0, -1}, {0, -1, -1, 0}, {0, 1, -1, 0}, {1, 0, 0, -1},
};

}  // namespace

BlockGrid blockGridOf(const Level& level) {
  BlockGrid g;
  g.height = static_cast<int64_t>(level.Tiles.size());
  // Width comes from row 0 alone; longer rows are cut off at that width.
  g.width = g.height > 0 ? static_cast<int64_t>(level.Tiles[0].size()) : 0;
  g.cells.assign(static_cast<size_t>(g.width * g.height), 0);
  for (int64_t y = 0; y < g.height; ++y) {
    const auto& row = level.Tiles[static_cast<size_t>(y)];
    for (int64_t x = 0; x < g.width; ++x) {
      // A short row counts as rock beyond its end.
      bool blocks = x >= static_cast<int64_t>(row.size()) || row[static_cast<size_t>(x)].BlocksSight();
      g.cells[static_cast<size_t>(y * g.width + x)] = blocks ? 1 : 0;
    }
  }
  return g;
}

std::vector<Position> FovSet::list() const {
  std::vector<Position> out;
  // Cells come out row by row, left to right.
  for (int64_t y = 0; y < height; ++y)
    for (int64_t x = 0; x < width; ++x)
      if (cells[static_cast<size_t>(y * width + x)]) out.push_back(Position{x, y});
  return out;
}

size_t FovSet::size() const {
  size_t n = 0;
  for (uint8_t c : cells) n += c;
  return n;
}

FovSet computeFOV(const BlockGrid& blocks, Position origin, int64_t radius, int64_t width,
                  int64_t height) {
  FovSet set;
  // Negative dimensions give an empty set rather than a huge allocation.
  set.width = width > 0 ? width : 0;
  set.height = height > 0 ? height : 0;
  set.cells.assign(static_cast<size_t>(set.width * set.height), 0);
  // The origin is lit even if it blocks, since every scan starts one row out.
  set.insert(origin);
  for (const auto& o : octants)
    castLight(set, blocks, origin, radius, width, height, 1, 1.0, 0.0, o[0], o[1], o[2], o[3]);
  return set;
}

void castLight(FovSet& set, const BlockGrid& blocks, Position origin, int64_t radius,
               int64_t width, int64_t height, int64_t row, double start, double end, int64_t xx,
               int64_t xy, int64_t yx, int64_t yy) {
  // An empty slope window (start below end) has nothing left to light.
  if (start < end) return;
  double newStart = start;
  // j is the distance straight out along the octant's main axis, with dy = -j, from the given row
  // out to the radius.
  for (int64_t j = row; j <= radius; ++j) {
    const int64_t dy = -j;
    bool inRun = false;
    for (int64_t dx = -j; dx <= 0; ++dx) {
      // Slopes are dx/dy at the cell's outer corners, and start and end bound the window still
      // lit. At j = 1 the window 1.0 to 0.0 admits dx = -1 (slopes 3 and 1/3) and dx = 0 (slopes 1
      // and -1/3).
      const double leftSlope = (static_cast<double>(dx) - 0.5) / (static_cast<double>(dy) + 0.5);
      const double rightSlope = (static_cast<double>(dx) + 0.5) / (static_cast<double>(dy) - 0.5);
      // A cell whose right edge lies past start is in shadow and skipped; once a left edge drops
      // below end, the rest of the row is too.
      if (start < rightSlope) continue;
      if (end > leftSlope) break;
      // The octant's multipliers turn the scan offset into map coordinates.
      const int64_t X = origin.X + dx * xx + dy * xy;
      const int64_t Y = origin.Y + dx * yx + dy * yy;
      // The range test is circular and inclusive: with radius 8, offset (6,5) gives 61 ≤ 64 and is
      // lit, while (7,4) gives 65 and is not.
      const bool inside = X >= 0 && X < width && Y >= 0 && Y < height;
      // Blocking cells within range are seen too: the wall face is what the eye meets.
      if (dx * dx + dy * dy <= radius * radius && inside) set.insert(Position{X, Y});
      // Cells off the map block, so no scan passes the map edge.
      const bool cellBlocks = !inside || blocks(X, Y);
      if (inRun) {
        // Still inside a blocked run, so the next start narrows to this cell's right edge.
        if (cellBlocks) {
          newStart = rightSlope;
          continue;
        }
        // The first open cell after a run resumes the window at the run's right edge.
        inRun = false;
        start = newStart;
      } else if (cellBlocks && j < radius) {
        inRun = true;
        castLight(set, blocks, origin, radius, width, height, j + 1, start, leftSlope, xx, xy, yx,
                  yy);
        newStart = rightSlope;
      }
    }
    // A row that ends inside a blocked run leaves nothing more for this call; the recursion
    // already covered the open part.
    if (inRun) return;
  }
}

std::vector<std::vector<bool>> newBoolGrid(int64_t width, int64_t height) {
  // Negative sizes clamp to zero.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  return std::vector<std::vector<bool>>(static_cast<size_t>(height),
                                        std::vector<bool>(static_cast<size_t>(width), false));
}

bool gridMatches(const std::vector<std::vector<bool>>& grid, int64_t width, int64_t height) {
  if (static_cast<int64_t>(grid.size()) != height) return false;
  // With height 0 any width matches.
  if (height == 0) return true;
  return static_cast<int64_t>(grid[0].size()) == width;
}

void updateFOV(GameState& gs) {
  Level& level = gs.CurrentLevel;
  if (level.Tiles.empty()) return;
  const int64_t width = static_cast<int64_t>(level.Tiles[0].size());
  const int64_t height = static_cast<int64_t>(level.Tiles.size());
  // A Seen grid of a different size is discarded whole, so everything it remembered is lost.
  if (!gridMatches(level.Seen, width, height)) level.Seen = newBoolGrid(width, height);
  // visible starts empty on each call; only the cells lit now are set.
  gs.visible = newBoolGrid(width, height);
  const BlockGrid blocks = blockGridOf(level);
  const FovSet cells = computeFOV(blocks, gs.Player.Position, fovRadius, width, height);
  for (int64_t y = 0; y < height; ++y) {
    for (int64_t x = 0; x < width; ++x) {
      if (!cells.cells[static_cast<size_t>(y * width + x)]) continue;
      gs.visible[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
      // A Seen row shorter than row 0 is only possible for a malformed grid; guard the write.
      auto& seenRow = level.Seen[static_cast<size_t>(y)];
      if (x < static_cast<int64_t>(seenRow.size())) seenRow[static_cast<size_t>(x)] = true;
    }
  }
}

const std::vector<std::vector<bool>>& Visible(const GameState& gs) { return gs.visible; }

bool tileVisible(const GameState& gs, int64_t x, int64_t y) { return inFOV(gs.visible, x, y); }

bool inFOV(const std::vector<std::vector<bool>>& vis, int64_t x, int64_t y) {
  if (y < 0 || y >= static_cast<int64_t>(vis.size())) return false;
  const auto& row = vis[static_cast<size_t>(y)];
  // Each row is bounds-checked by its own length, so a short row reads as not visible.
  if (x < 0 || x >= static_cast<int64_t>(row.size())) return false;
  return row[static_cast<size_t>(x)];
}

}  // namespace vorn::game
