// Cavern layout: a cellular automaton grows cave regions from seeded clusters, round
// chambers are cut in, deep levels get their wide open ground broken up, every region is
// joined into one, and deep levels get lava pools where they do not cut the cavern apart.
#include <algorithm>

#include "game/levelgen.h"
#include "game/monster.h"

namespace vorn::game {

namespace {

int64_t gridH(const TileGrid& t) { return static_cast<int64_t>(t.size()); }
// Width comes from row 0 alone; an empty grid reports width 0.
int64_t gridW(const TileGrid& t) { return t.empty() ? 0 : static_cast<int64_t>(t[0].size()); }
int64_t gridH(const OpenGrid& g) { return static_cast<int64_t>(g.size()); }
int64_t gridW(const OpenGrid& g) { return g.empty() ? 0 : static_cast<int64_t>(g[0].size()); }

bool inGrid(const TileGrid& tiles, int64_t x, int64_t y) {
  // Checks x against the length of row y itself, so rows of differing length are still
  // bounds-checked.
  return y >= 0 && y < gridH(tiles) && x >= 0 && x < static_cast<int64_t>(tiles[y].size());
}

bool inCells(const OpenGrid& g, int64_t x, int64_t y) {
  return y >= 0 && y < gridH(g) && x >= 0 && x < static_cast<int64_t>(g[y].size());
}

int64_t manhattan(Position a, Position b) { return abs(a.X - b.X) + abs(a.Y - b.Y); }

// Only called for interior cells, whose eight neighbours all lie on the grid.
int64_t openNeighbours(const OpenGrid& g, int64_t x, int64_t y) {
  // Cells hold 0 or 1 as this file writes them, so the eight-term sum is the open-neighbour count,
  // from 0 to 8.
  const uint8_t* above = g[y - 1].data();
  const uint8_t* row = g[y].data();
  const uint8_t* below = g[y + 1].data();
  return above[x - 1] + above[x] + above[x + 1] + row[x - 1] + row[x + 1] + below[x - 1] +
         below[x] + below[x + 1];
}

// A cellular pass: a fresh grid, closed outer ring, interior cells ruled by `rule`.
template <typename Rule>
OpenGrid cellularPass(const OpenGrid& cells, Rule rule) {
  // The rule reads only the old grid, so every cell updates at once. The fresh zeroed grid is what
  // closes the outer ring, since the loops below skip it.
  OpenGrid out(cells.size());
  for (size_t y = 0; y < cells.size(); ++y) out[y].assign(cells[y].size(), 0);
  const int64_t h = gridH(cells);
  const int64_t w = gridW(cells);
  // Interior only: a grid under 3 cells high or wide comes back fully closed.
  for (int64_t y = 1; y <= h - 2; ++y)
    for (int64_t x = 1; x <= w - 2; ++x) out[y][x] = rule(cells[y][x], openNeighbours(cells, x, y));
  return out;
}

// Counts passable tiles in the square of side 2r+1 around p, leaving out the centre. Off-grid
// cells are not counted, so radius 1 gives 0 to 8 and radius 2 gives 0 to 24.
int64_t countPassableAround(const TileGrid& tiles, Position p, int64_t radius) {
  int64_t n = 0;
  for (int64_t dy = -radius; dy <= radius; ++dy)
    for (int64_t dx = -radius; dx <= radius; ++dx)
      if ((dx != 0 || dy != 0) && inGrid(tiles, p.X + dx, p.Y + dy) &&
          tiles[p.Y + dy][p.X + dx].IsPassable())
        ++n;
  return n;
}

OpenGrid visitGrid(const TileGrid& tiles) {
  // A zeroed visited mask shaped row by row like the tile grid, as bfsComponent indexes it.
  OpenGrid v(tiles.size());
  for (size_t y = 0; y < tiles.size(); ++y) v[y].assign(tiles[y].size(), 0);
  return v;
}

}  // namespace

int64_t caveSeedCount(int64_t w, int64_t h, int64_t depth) {
  // Truncated toward zero: an 80 by 22 map gives 1760 x 0.4312 = 758.9, so 758, and above depth 10
  // three quarters of that, 568. A 5 by 5 map gives 10, which is raised to 28.
  int64_t n = static_cast<int64_t>(static_cast<double>(w * h) * 0.4312);
  if (n < 20) n = 28;
  if (depth > 10) n = n * 3 / 4;
  return n;
}

void seedCaves(OpenGrid& cells, RandGen& rng, int64_t numSeeds, int64_t depth) {
  const int64_t h = gridH(cells);
  const int64_t w = gridW(cells);
  // Depth 7 gives 4 clusters of 758/4 = 189 seeds each, scattered up to 4 cells either way from a
  // centre drawn in [3, w-4]. The clamps keep 3 to 8 clusters, at least 4 seeds each and a spread
  // of at most 6.
  const int64_t clusters = std::clamp<int64_t>(depth / 4 + 3, 3, 8);
  const int64_t perCluster = std::max<int64_t>(numSeeds / clusters, 4);
  const int64_t spread = std::min<int64_t>(depth / 3 + 2, 6);
  for (int64_t c = 0; c < clusters; ++c) {
    const int64_t cx = rng.Intn(w - 6) + 3;
    const int64_t cy = rng.Intn(h - 6) + 3;
    for (int64_t i = 0; i < perCluster; ++i) {
      // Both offsets are drawn even when the point is then dropped, so the draw count per cluster
      // is fixed.
      const int64_t dx = rng.Intn(2 * spread + 1) - spread;
      const int64_t dy = rng.Intn(2 * spread + 1) - spread;
      const int64_t x = cx + dx;
      const int64_t y = cy + dy;
      // Points landing in the outer two rows or columns are dropped, not moved.
      if (x >= 2 && x <= w - 2 && y >= 2 && y <= h - 2) cells[y][x] = 1;
    }
  }
  // A further third of the seed count goes to single cells scattered over [3, w-4] by [3, h-4].
  for (int64_t i = 0; i < numSeeds / 3; ++i) {
    const int64_t x = rng.Intn(w - 6) + 3;
    const int64_t y = rng.Intn(h - 6) + 3;
    // Only a map narrower than 7 cells could put (x, y) outside the grid.
    if (inCells(cells, x, y)) cells[y][x] = 1;
  }
}

OpenGrid smoothCaves(const OpenGrid& cells) {
  // A closed cell opens with at least 4 open neighbours. An open one closes when isolated (under
  // 2) or fully surrounded (8), which hollows out solid blocks.
  return cellularPass(cells, [](bool open, int64_t n) {
    if (!open) return n >= 4;
    return !(n < 2 || n == 8);
  });
}

OpenGrid erodeCaves(const OpenGrid& cells) {
  // Fewer than 3 open neighbours always closes and more than 6 always opens, whatever the cell
  // was; 3 to 6 keeps it.
  return cellularPass(cells, [](bool open, int64_t n) {
    if (n < 3) return false;
    if (n > 6) return true;
    return open;
  });
}

// Depth 7 gives 7 smoothing passes and 1 erosion pass; depth 12 gives 9 and 2.
int64_t smoothingPasses(int64_t depth) { return depth / 4 + 6; }
int64_t erosionPasses(int64_t depth) { return depth / 8 + 1; }

void carveCaveChambers(OpenGrid& cells, RandGen& rng, int64_t depth) {
  const int64_t h = gridH(cells);
  const int64_t w = gridW(cells);
  // Depth 7 gives 3 chambers. Above depth 10 the count becomes depth/8 + 1, so depth 15 gives 2,
  // and it is never more than 5.
  int64_t chambers = depth / 5 + 2;
  if (depth > 10) chambers = depth / 8 + 1;
  chambers = std::min<int64_t>(chambers, 5);
  for (int64_t c = 0; c < chambers; ++c) {
    // After the +4 below, centres land in [4, w-5] by [4, h-5].
    const int64_t cx = rng.Intn(w - 8);
    const int64_t cy = rng.Intn(h - 8);
    // k is drawn at every depth, so the draw order is the same whether or not the deep radius
    // replaces it.
    const int64_t k = rng.Intn(3);
    // Depth 7 gives a radius of 2 to 4; above depth 10 it is 2 or 3.
    int64_t radius = depth / 10 + k + 2;
    if (depth > 10) radius = rng.Intn(2) + 2;
    radius = std::min<int64_t>(radius, 6);
    const Position centre{cx + 4, cy + 4};
    for (int64_t y = centre.Y - radius; y <= centre.Y + radius; ++y) {
      for (int64_t x = centre.X - radius; x <= centre.X + radius; ++x) {
        // Skipping cells instead of clamping the disc keeps chambers off the outer two rings, as
        // seeding does.
        if (x < 2 || x > w - 2 || y < 2 || y > h - 2) continue;
        const int64_t dx = x - centre.X;
        const int64_t dy = y - centre.Y;
        // A disc: radius 2 covers 13 cells when whole.
        if (dx * dx + dy * dy <= radius * radius) cells[y][x] = 1;
      }
    }
  }
}

int64_t countWalkableNeighbors(const TileGrid& tiles, Position p) {
  return countPassableAround(tiles, p, 1);
}

int64_t countWalkableNeighbors2(const TileGrid& tiles, Position p) {
  return countPassableAround(tiles, p, 2);
}

void pruneDeepOpenSpace(TileGrid& tiles, RandGen& rng, int64_t depth) {
  // Returns before any draw, so shallow levels leave the generator's sequence untouched.
  if (depth <= 10) return;
  // A cell is walled with chance one in 4 at depth 11 to 14, one in 3 at 15 to 18 and one in 2
  // deeper.
  int64_t pruneChance = 4;
  if (depth > 14) pruneChance = 3;
  if (depth > 18) pruneChance = 2;
  const int64_t h = gridH(tiles);
  const int64_t w = gridW(tiles);
  // In place: later cells see the walls set by earlier ones.
  for (int64_t y = 2; y <= h - 3; ++y) {
    for (int64_t x = 2; x <= w - 3; ++x) {
      // Only non-wall cells with at least 6 of their 8 neighbours passable are rolled, and only
      // they draw. The loop bounds leave the outer two rings as they are.
      if (tiles[y][x].Type == Wall || countWalkableNeighbors(tiles, {x, y}) < 6) continue;
      const int64_t roll = rng.Intn(pruneChance);
      if (roll == 0) tiles[y][x].Type = Wall;
    }
  }
}

std::vector<Position> bfsComponent(const TileGrid& tiles, Position pos, OpenGrid& visited) {
  // Four-way moves only, so cells touching diagonally do not join regions.
  static constexpr int64_t dirs[4][2] = {
      {0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // up, down, left, right
  std::vector<Position> out;
  // pos is marked and returned without a passability check; the callers here pass a passable cell.
  visited[pos.Y][pos.X] = 1;
  out.push_back(pos);
  // out doubles as the queue: head walks it while new cells are appended. Marking on enqueue keeps
  // each cell in it once.
  for (size_t head = 0; head < out.size(); ++head) {
    const Position p = out[head];
    for (const auto& d : dirs) {
      const int64_t nx = p.X + d[0];
      const int64_t ny = p.Y + d[1];
      if (!inGrid(tiles, nx, ny) || visited[ny][nx] || !tiles[ny][nx].IsPassable()) continue;
      visited[ny][nx] = 1;
      out.push_back({nx, ny});
    }
  }
  return out;
}

bool isConnected(const TileGrid& tiles) {
  int64_t passable = 0;
  // start ends up as the first passable cell in row-major order.
  Position start = noPosition;
  for (int64_t y = 0; y < gridH(tiles); ++y) {
    for (int64_t x = 0; x < static_cast<int64_t>(tiles[y].size()); ++x) {
      if (!tiles[y][x].IsPassable()) continue;
      if (passable == 0) start = {x, y};
      ++passable;
    }
  }
  // A map with no passable cell counts as connected.
  if (passable == 0) return true;
  OpenGrid visited = visitGrid(tiles);
  // Connected exactly when the component of the first passable cell holds every passable cell.
  return static_cast<int64_t>(bfsComponent(tiles, start, visited).size()) == passable;
}

Position closestTo(Position target, const std::vector<Position>& candidates) {
  // An empty list returns noPosition; on ties the strict comparison keeps the earliest candidate.
  Position best = noPosition;
  int64_t bestDist = -1;
  for (Position p : candidates) {
    const int64_t d = manhattan(p, target);
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = p;
    }
  }
  return best;
}

void carveCorridor(TileGrid& tiles, Position p1, Position p2) {
  auto carve = [&](int64_t x, int64_t y) {
    // Only cells that are not already walkable become Floor, so walkable ones keep their type.
    if (inGrid(tiles, x, y) && !tiles[y][x].IsWalkable()) tiles[y][x].Type = Floor;
  };
  // The horizontal leg runs along p1's row, then the vertical leg along p2's column. Both run from
  // min to max, so the argument order changes which corner is used but the two ends are always
  // joined.
  for (int64_t x = std::min(p1.X, p2.X); x <= std::max(p1.X, p2.X); ++x) carve(x, p1.Y);
  for (int64_t y = std::min(p1.Y, p2.Y); y <= std::max(p1.Y, p2.Y); ++y) carve(p2.X, y);
}

void ensureConnectivity(TileGrid& tiles) {
  // Each round rebuilds the components, joins the closest pair with one corridor and starts over.
  // After 50 rounds it returns whether or not the map is whole.
  for (int attempt = 0; attempt < 50; ++attempt) {
    // The map is connected exactly when it has fewer than two components.
    std::vector<std::vector<Position>> comps;
    OpenGrid visited = visitGrid(tiles);
    for (int64_t y = 0; y < gridH(tiles); ++y)
      for (int64_t x = 0; x < static_cast<int64_t>(tiles[y].size()); ++x)
        if (tiles[y][x].IsPassable() && !visited[y][x])
          comps.push_back(bfsComponent(tiles, {x, y}, visited));
    if (comps.size() < 2) return;

    std::vector<Position> centroids;
    for (const auto& comp : comps) {
      int64_t sx = 0;
      int64_t sy = 0;
      for (Position p : comp) {
        sx += p.X;
        sy += p.Y;
      }
      const int64_t n = static_cast<int64_t>(comp.size());
      // Integer means, truncated. The centroid need not lie inside its component, which is why
      // closestTo picks a real member below.
      centroids.push_back({sx / n, sy / n});
    }
    size_t bi = 0;
    size_t bj = 1;
    int64_t best = -1;
    // The closest pair is judged by centroid distance; the first pair found wins ties.
    for (size_t i = 0; i < comps.size(); ++i) {
      for (size_t j = i + 1; j < comps.size(); ++j) {
        const int64_t d = manhattan(centroids[i], centroids[j]);
        if (best < 0 || d < best) {
          best = d;
          bi = i;
          bj = j;
        }
      }
    }
    const Position p1 = closestTo(centroids[bi], comps[bi]);
    const Position p2 = closestTo(centroids[bj], comps[bj]);
    carveCorridor(tiles, p1, p2);
  }
}

std::pair<Position, int64_t> bestLavaCenter(const TileGrid& tiles, RandGen& rng, int64_t depth) {
  const int64_t h = gridH(tiles);
  const int64_t w = gridW(tiles);
  // Above depth 14 the scan keeps two more cells away from every edge.
  const int64_t edgeBias = depth > 14 ? 2 : 0;
  Position best = noPosition;
  int64_t bestScore = -1;
  // Scans from 2 + edgeBias up to w - edgeBias - 3 across, and likewise down.
  for (int64_t y = 2 + edgeBias; y < h - edgeBias - 2; ++y) {
    for (int64_t x = 2 + edgeBias; x < w - edgeBias - 2; ++x) {
      const uint8_t t = tiles[y][x].Type;
      // Walls and both stair kinds are never centres.
      if (t == Wall || t == StairDown || t == StairUp) continue;
      // One draw per candidate cell, so the number of draws depends on the map.
      const int64_t jitter = rng.Intn(5);
      // Passable neighbours dominate: a jitter of 0 to 4 only reorders cells with equal counts.
      // Above depth 13 the 5 by 5 count of up to 24 is added, and it can outweigh one neighbour.
      int64_t score = 10 * countWalkableNeighbors(tiles, {x, y}) + jitter;
      if (depth > 13) score += countWalkableNeighbors2(tiles, {x, y});
      // Strict > keeps the first cell in row-major order among equal scores. With no candidate the
      // result is noPosition and -1.
      if (score > bestScore) {
        bestScore = score;
        best = {x, y};
      }
    }
  }
  return {best, bestScore};
}

void addDeepLavaPools(TileGrid& tiles, RandGen& rng, int64_t depth) {
  if (depth <= 10) return;
  const int64_t h = gridH(tiles);
  const int64_t w = gridW(tiles);
  // Depth 11 gives 1 pool, 14 gives 2, 17 gives 3, and 20 or deeper gives 4.
  const int64_t pools = std::clamp<int64_t>((depth - 11) / 3 + 1, 1, 4);
  for (int64_t pool = 0; pool < pools; ++pool) {
    const auto [centre, score] = bestLavaCenter(tiles, rng, depth);
    // Stops all further pools once the best centre is too weak. At depth 13 or less a score of 18
    // needs at least two passable neighbours, since one gives at most 14.
    if (centre == noPosition || score < 18) return;
    int64_t r = rng.Intn(2) + 1;
    // The radius draw happens at every depth, keeping the draw order fixed.
    if (depth > 16) r = 2;
    std::vector<std::pair<Position, uint8_t>> changed;
    // The disc is clipped to rows 2 through h-2 and columns 2 through w-2, and walls inside it
    // stay walls.
    for (int64_t y = std::max<int64_t>(2, centre.Y - r); y <= std::min(h - 2, centre.Y + r); ++y) {
      for (int64_t x = std::max<int64_t>(2, centre.X - r); x <= std::min(w - 2, centre.X + r);
           ++x) {
        const int64_t dx = x - centre.X;
        const int64_t dy = y - centre.Y;
        if (dx * dx + dy * dy > r * r || tiles[y][x].Type == Wall) continue;
        // Old types are saved so the pool can be undone below. A pool that is taken back still
        // uses up one of the pool count.
        changed.push_back({{x, y}, tiles[y][x].Type});
        tiles[y][x].Type = Lava;
      }
    }
    // Lava is not passable: a pool that splits the cavern is taken back.
    if (!isConnected(tiles))
      for (const auto& [p, old] : changed) tiles[p.Y][p.X].Type = old;
  }
}

}  // namespace vorn::game
