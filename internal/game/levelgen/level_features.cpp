// The finishing stages: stairs and the start (both level styles), floor decor, and the
// doors and wall torches of room levels.
#include <algorithm>

#include "game/levelgen.h"
#include "game/monster.h"

namespace vorn::game {

namespace {

// Checks against each row's own length, so ragged grids never index out of range.
bool inGrid(const TileGrid& tiles, int64_t x, int64_t y) {
  return y >= 0 && y < static_cast<int64_t>(tiles.size()) && x >= 0 &&
         x < static_cast<int64_t>(tiles[y].size());
}

int64_t manhattan(Position a, Position b) { return abs(a.X - b.X) + abs(a.Y - b.Y); }

// Only these two types count as free floor for stairs, the start and decor. Rubble, moss and
// fountains do not.
bool isPlainFloor(uint8_t t) { return t == Floor || t == DungeonFloor; }

// Ground a torch can shine onto.
bool isLitFloor(uint8_t t) { return t == Floor || t == DungeonFloor || t == Rubble || t == Moss; }

// Outside the map counts as rock, so a corridor along the border still reads as a passage.
bool wallOrOutside(const TileGrid& tiles, int64_t x, int64_t y) {
  // Short-circuit evaluation means tiles is only indexed after inGrid passes.
  return !inGrid(tiles, x, y) || tiles[y][x].Type == Wall;
}

}  // namespace

// Cells are listed in row-major order. pickFarFrom's tie-breaking and the start fallbacks
// therefore favour cells near the top left.
std::vector<Position> floorPosList(const TileGrid& tiles) {
  std::vector<Position> out;
  for (int64_t y = 0; y < static_cast<int64_t>(tiles.size()); ++y)
    for (int64_t x = 0; x < static_cast<int64_t>(tiles[y].size()); ++x)
      if (isPlainFloor(tiles[y][x].Type)) out.push_back({x, y});
  return out;
}

// Uses its own generator built from seed, so the stair cells do not depend on any other stage's
// draws.
std::pair<Position, Position> placeStairs(TileGrid& tiles, uint64_t seed, int64_t depth) {
  RandGen rng = NewRand(seed);
  const std::vector<Position> fps = floorPosList(tiles);
  // With fewer than two plain floor cells, both stairs are noPosition and the grid is left
  // unchanged.
  if (fps.size() < 2) return {noPosition, noPosition};
  const Position down = fps[rng.Intn(static_cast<int64_t>(fps.size()))];
  // The up stairs are chosen from the same list, at least minStairDist steps from the down stairs
  // when such cells exist.
  const Position up = pickFarFrom(fps, down, minStairDist, rng);
  tiles[down.Y][down.X].Type = StairDown;
  tiles[up.Y][up.X].Type = StairUp;
  return {down, up};
}

// Draws uniformly among cells at least minDist from ref. If there are none, it returns the
// farthest cell without drawing. An empty list gives noPosition.
Position pickFarFrom(const std::vector<Position>& floors, Position ref, int64_t minDist,
                     RandGen& rng) {
  std::vector<Position> far;
  for (Position p : floors)
    if (manhattan(p, ref) >= minDist) far.push_back(p);
  if (!far.empty()) return far[rng.Intn(static_cast<int64_t>(far.size()))];
  Position best = noPosition;
  int64_t bestDist = -1;
  for (Position p : floors) {
    const int64_t d = manhattan(p, ref);
    // The strict > keeps the earlier cell on ties. From (1,1), both (5,1) and (1,5) are 4 away,
    // and (5,1) wins because it comes first.
    if (d > bestDist) {
      bestDist = d;
      best = p;
    }
  }
  return best;
}

// Tries three sources in priority order. First, a random non-stairs floor among the eight cells
// around the up stairs. Next, the preferred cell, taken without a draw. Last, a random non-stairs
// floor.
Position chooseStartPosition(Position preferred, const std::vector<Position>& floors, Position down,
                             Position up, RandGen& rng) {
  if (floors.empty()) return noPosition;
  auto isStairs = [&](Position p) { return p == down || p == up; };

  std::vector<Position> beside;
  for (Position p : floors)
    if (!isStairs(p) && chebyshev(p, up) == 1) beside.push_back(p);
  if (!beside.empty()) return beside[rng.Intn(static_cast<int64_t>(beside.size()))];

  if (!isStairs(preferred) && std::find(floors.begin(), floors.end(), preferred) != floors.end())
    return preferred;

  const int64_t n = static_cast<int64_t>(floors.size());
  // This draw is always made. It is returned only when every floor cell is a stairs cell, as with
  // the list {down, up}.
  const Position fallback = floors[rng.Intn(n)];
  // Up to 2n random tries come before a row-order scan.
  for (int64_t i = 0; i < 2 * n; ++i) {
    const Position p = floors[rng.Intn(n)];
    if (!isStairs(p)) return p;
  }
  for (Position p : floors)
    if (!isStairs(p)) return p;
  return fallback;
}

// Makes one draw per plain floor cell in row-major order, and each draw converts the cell with
// chance 1 in oneIn. A value below 1 is raised to 1, so every plain floor turns.
void scatterDecor(TileGrid& tiles, RandGen& rng, uint8_t decor, int64_t oneIn) {
  if (oneIn < 1) oneIn = 1;
  for (auto& row : tiles) {
    for (Tile& t : row) {
      if (!isPlainFloor(t.Type)) continue;
      const int64_t roll = rng.Intn(oneIn);
      if (roll == 0) t.Type = decor;
    }
  }
}

// Places a door on a corridor cell that has rock on both sides along one axis and touches room
// floor orthogonally.
void placeDoors(TileGrid& tiles, const std::vector<Room>& rooms, RandGen* rng) {
  if (tiles.empty()) return;
  // Marks corridor cells already given a door or blocked by a nearby one.
  std::vector<std::vector<bool>> marked(tiles.size());
  for (size_t y = 0; y < tiles.size(); ++y) marked[y].assign(tiles[y].size(), false);

  static constexpr int64_t dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // E, W, S, N
  for (int64_t y = 0; y < static_cast<int64_t>(tiles.size()); ++y) {
    for (int64_t x = 0; x < static_cast<int64_t>(tiles[y].size()); ++x) {
      if (tiles[y][x].Type != Corridor || marked[y][x]) continue;
      const bool passage = (wallOrOutside(tiles, x, y - 1) && wallOrOutside(tiles, x, y + 1)) ||
                           (wallOrOutside(tiles, x - 1, y) && wallOrOutside(tiles, x + 1, y));
      if (!passage) continue;
      bool entersRoom = false;
      for (const auto& d : dirs) {
        const int64_t nx = x + d[0];
        const int64_t ny = y + d[1];
        // A floor neighbour counts only if it lies inside one of the given rooms.
        if (!inGrid(tiles, nx, ny) || tiles[ny][nx].Type != Floor) continue;
        for (const Room& r : rooms) {
          if (r.Contains({nx, ny})) {
            entersRoom = true;
            break;
          }
        }
        if (entersRoom) break;
      }
      if (!entersRoom) continue;

      bool open = false;
      // A null generator means every door is closed and nothing is drawn. Otherwise each door
      // costs one Intn(2).
      if (rng != nullptr) {
        const int64_t roll = rng->Intn(2);
        open = roll == 0;
      }
      tiles[y][x].Type = open ? DoorOpen : Door;
      marked[y][x] = true;
      // No second door within three cells along the same corridor.
      for (const auto& d : dirs) {
        for (int64_t step = 1; step <= 3; ++step) {
          const int64_t nx = x + d[0] * step;
          const int64_t ny = y + d[1] * step;
          // Marking stops at the first cell that is not corridor, so it never reaches past a room
          // or another door. Scanning runs west to east, so on a straight link of len cells the
          // door lands at x 4 and cells 5 to 7 are marked. The east end at 3+len gets a door only
          // when len is 5 or more.
          if (!inGrid(tiles, nx, ny) || tiles[ny][nx].Type != Corridor) break;
          marked[ny][nx] = true;
        }
      }
    }
  }
}

std::vector<Position> placeTorches(const TileGrid& tiles, const std::vector<Room>& rooms,
                                   RandGen& rng) {
  std::vector<Position> torches;
  if (tiles.empty()) return torches;

  // A torch fits on a wall cell with no door in its 3x3 block that has exactly one orthogonal
  // neighbour it can light.
  auto fits = [&](int64_t x, int64_t y) {
    if (!inGrid(tiles, x, y) || tiles[y][x].Type != Wall) return false;
    for (int64_t dy = -1; dy <= 1; ++dy) {
      for (int64_t dx = -1; dx <= 1; ++dx) {
        if (!inGrid(tiles, x + dx, y + dy)) continue;
        const uint8_t t = tiles[y + dy][x + dx].Type;
        if (t == Door || t == DoorOpen) return false;
      }
    }
    static constexpr int64_t orth[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int64_t lit = 0;
    for (const auto& d : orth)
      if (inGrid(tiles, x + d[0], y + d[1]) && isLitFloor(tiles[y + d[1]][x + d[0]].Type)) ++lit;
    return lit == 1;
  };

  // Tries the side's midpoint first, then alternates outward up to two cells along the wall.
  static constexpr int64_t offsets[5] = {0, 1, -1, 2, -2};
  for (const Room& r : rooms) {
    // Makes one draw per room, before any checks. Only a 0, one chance in three, gives the room
    // torches.
    const int64_t roll = rng.Intn(3);
    if (roll != 0) continue;
    const int64_t cx = (r.X1 + r.X2) / 2;
    const int64_t cy = (r.Y1 + r.Y2) / 2;
    // North, south, west, east; the offset runs along the wall.
    const struct {
      Position mid;
      bool alongX;
    } sides[4] = {{{cx, r.Y1 - 1}, true},
                  {{cx, r.Y2 + 1}, true},
                  {{r.X1 - 1, cy}, false},
                  {{r.X2 + 1, cy}, false}};
    // Sides are tried in the order north, south, west, east, with at most one torch each, so a
    // room gets up to four. The grid itself is not changed.
    for (const auto& side : sides) {
      for (int64_t off : offsets) {
        const int64_t x = side.mid.X + (side.alongX ? off : 0);
        const int64_t y = side.mid.Y + (side.alongX ? 0 : off);
        if (fits(x, y)) {
          torches.push_back({x, y});
          break;
        }
      }
    }
  }
  return torches;
}

}  // namespace vorn::game
