// Room-and-corridor layout: rectangular rooms placed at random without touching, joined
// into one tree by corridors plus a few extra loops, and later one room may become special.
#include <algorithm>

#include "game/levelgen.h"
#include "game/monster.h"

namespace vorn::game {

namespace {

bool inGrid(const TileGrid& tiles, int64_t x, int64_t y) {
  return y >= 0 && y < static_cast<int64_t>(tiles.size()) && x >= 0 &&
         x < static_cast<int64_t>(tiles[y].size());
}

// Corridors only cut through rock: room floor and earlier corridors stay as they are.
void carveIfWall(TileGrid& tiles, int64_t x, int64_t y) {
  if (inGrid(tiles, x, y) && tiles[y][x].Type == Wall) tiles[y][x].Type = Corridor;
}

void hRun(TileGrid& tiles, int64_t y, int64_t x1, int64_t x2) {
  // Inclusive in either direction; carveIfWall leaves anything but rock alone.
  for (int64_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x) carveIfWall(tiles, x, y);
}

void vRun(TileGrid& tiles, int64_t x, int64_t y1, int64_t y2) {
  for (int64_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y) carveIfWall(tiles, x, y);
}

void carveRoom(TileGrid& tiles, const Room& r) {
  // Inclusive of both corners and clipped to the grid; it overwrites whatever was there with
  // Floor.
  for (int64_t y = r.Y1; y <= r.Y2; ++y)
    for (int64_t x = r.X1; x <= r.X2; ++x)
      if (inGrid(tiles, x, y)) tiles[y][x].Type = Floor;
}

int64_t manhattan(Position a, Position b) { return abs(a.X - b.X) + abs(a.Y - b.Y); }

}  // namespace

roomGenConfig roomConfigForDepth(int64_t depth, int64_t width, int64_t height) {
  roomGenConfig cfg;
  // Depth 2 and shallower: up to 6 rooms of 5 to 10 cells a side, and one extra link.
  if (depth <= 2) {
    cfg.maxRooms = 6;
    cfg.minRoomSize = 5;
    cfg.maxRoomSize = 10;
    cfg.extraLinks = 1;
  } else {
    // Depth 3 gives up to 10 rooms and 2 extra links. From depth 5 on the cap is 12 rooms, and
    // depth 9 gives 4 links.
    cfg.maxRooms = std::min<int64_t>(depth, 5) + 7;
    cfg.minRoomSize = 4;
    cfg.maxRoomSize = 8;
    cfg.extraLinks = depth / 3 + 1;
  }
  // A 22-high map keeps the size cap of 8, while a 10-high map cuts it to 6, and the minimum
  // follows the maximum down.
  cfg.maxRoomSize = std::min({cfg.maxRoomSize, width - 4, height - 4});
  cfg.minRoomSize = std::min(cfg.minRoomSize, cfg.maxRoomSize);
  // 90 placement attempts per wanted room.
  cfg.maxAttempts = cfg.maxRooms * 90;
  return cfg;
}

Dungeon NewDungeon(int64_t width, int64_t height) { return Dungeon{width, height, {}}; }

std::pair<TileGrid, Position> Dungeon::GenerateWithRand(RandGen& rng, int64_t depth) {
  const roomGenConfig cfg = roomConfigForDepth(depth, Width, Height);
  rooms.clear();
  // Starts as solid rock; negative sizes give an empty grid.
  TileGrid tiles(static_cast<size_t>(std::max<int64_t>(Height, 0)),
                 std::vector<Tile>(static_cast<size_t>(std::max<int64_t>(Width, 0)), Tile{Wall}));

  for (int64_t attempt = 0;
       attempt < cfg.maxAttempts && static_cast<int64_t>(rooms.size()) < cfg.maxRooms; ++attempt) {
    // Both sizes are drawn before the fit check, so even a skipped attempt uses two draws.
    const int64_t w = cfg.minRoomSize + rng.Intn(cfg.maxRoomSize - cfg.minRoomSize + 1);
    const int64_t h = cfg.minRoomSize + rng.Intn(cfg.maxRoomSize - cfg.minRoomSize + 1);
    // A map smaller than 5 cells a side leaves no room size of at least one cell; such
    // an attempt ends like one whose room would not fit.
    if (Width - w - 1 <= 1 || Height - h - 1 <= 1 || w < 1 || h < 1) continue;
    // x falls in [1, Width-w-1], so the room's right edge is at most Width-2 and the outer ring
    // stays rock; y works the same way.
    const int64_t x = rng.Intn(Width - w - 1) + 1;
    const int64_t y = rng.Intn(Height - h - 1) + 1;
    const Room room{x, y, x + w - 1, y + h - 1, RoomKindNone};
    bool clash = false;
    for (const Room& other : rooms) {
      // A room that intersects any placed one with margin 1 is dropped; the attempt still counts.
      if (room.intersects(other, 1)) {
        clash = true;
        break;
      }
    }
    if (clash) continue;
    carveRoom(tiles, room);
    rooms.push_back(room);
  }

  // If no room was placed, a fixed room from (2,2) to at most (8,7) is carved, so a first room
  // always exists.
  if (rooms.empty()) {
    const Room fallback{2, 2, std::min<int64_t>(Width - 3, 8), std::min<int64_t>(Height - 3, 7),
                        RoomKindNone};
    carveRoom(tiles, fallback);
    rooms.push_back(fallback);
  }

  connectRooms(tiles, rooms, rng);
  for (int64_t i = 0; i < cfg.extraLinks; ++i) addExtraConnection(tiles, rooms, rng);
  // The start position is the centre of the first room, which is also the root of the corridor
  // tree.
  return {std::move(tiles), rooms.front().Center()};
}

void connectRooms(TileGrid& tiles, const std::vector<Room>& rooms, RandGen& rng) {
  if (rooms.empty()) return;
  // Grows a tree from room 0. Each step joins the remaining room whose centre is nearest, by
  // Manhattan distance, to any joined room's centre, so n rooms get n-1 corridors.
  std::vector<size_t> connected{0};
  std::vector<size_t> remaining;
  for (size_t i = 1; i < rooms.size(); ++i) remaining.push_back(i);
  while (!remaining.empty()) {
    int64_t best = -1;
    size_t bestFrom = 0;
    size_t bestAt = 0;  // index into remaining
    for (size_t c : connected) {
      for (size_t k = 0; k < remaining.size(); ++k) {
        const int64_t d = manhattan(rooms[c].Center(), rooms[remaining[k]].Center());
        // Strict < keeps the first pair found on ties.
        if (best < 0 || d < best) {
          best = d;
          bestFrom = c;
          bestAt = k;
        }
      }
    }
    const size_t joined = remaining[bestAt];
    connectCorridors(tiles, rooms[bestFrom].Center(), rooms[joined].Center(), rng);
    connected.push_back(joined);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(bestAt));
  }
}

void addExtraConnection(TileGrid& tiles, const std::vector<Room>& rooms, RandGen& rng) {
  const int64_t n = static_cast<int64_t>(rooms.size());
  // Needs at least three rooms, and only then draws.
  if (n < 3) return;
  const int64_t a = rng.Intn(n);
  // b is drawn from n-1 values and shifted past a, so it never equals a. With n = 5 and a = 2,
  // draws of 2 and 3 become 3 and 4.
  int64_t b = rng.Intn(n - 1);
  if (b >= a) ++b;
  connectCorridors(tiles, rooms[a].Center(), rooms[b].Center(), rng);
}

void connectCorridors(TileGrid& tiles, Position from, Position to, RandGen& rng) {
  // One shape in four bends twice through the middle row. Otherwise it is an L, with each leg
  // first half of the time.
  const int64_t shape = rng.Intn(4);
  if (shape == 0) {
    // Three segments bending through the middle row.
    const int64_t midY = from.Y + (to.Y - from.Y) / 2;
    vRun(tiles, from.X, from.Y, midY);
    hRun(tiles, midY, from.X, to.X);
    vRun(tiles, to.X, midY, to.Y);
    // Each bend gets its inner diagonal cut.
    chamferCorner(tiles, {from.X, midY}, {to.X, from.Y});
    chamferCorner(tiles, {to.X, midY}, {from.X, to.Y});
    return;
  }
  const int64_t firstLeg = rng.Intn(2);  // 0: horizontal first, 1: vertical first
  if (firstLeg == 0) {
    hRun(tiles, from.Y, from.X, to.X);
    vRun(tiles, to.X, from.Y, to.Y);
    chamferCorner(tiles, {to.X, from.Y}, {from.X, to.Y});
  } else {
    vRun(tiles, from.X, from.Y, to.Y);
    hRun(tiles, to.Y, from.X, to.X);
    chamferCorner(tiles, {from.X, to.Y}, {to.X, from.Y});
  }
}

// The inner diagonal of a bend, so corridors turn with a cut corner.
void chamferCorner(TileGrid& tiles, Position corner, Position toward) {
  // Steps off the corner by the sign of the difference on each axis. Only rock is carved, so room
  // floor and earlier corridors are untouched.
  carveIfWall(tiles, corner.X + sign(toward.X - corner.X), corner.Y + sign(toward.Y - corner.Y));
}

// Depth 5 gives a 50 percent chance; from depth 9 (35 + 27 = 62) it is capped at 60.
int64_t specialRoomChance(int64_t depth) { return std::min<int64_t>(35 + 3 * depth, 60); }

// Vaults and shops are eligible only inside their depth windows, water and temple rooms at any
// depth, and any other kind never.
bool kindEligibleAtDepth(RoomKind kind, int64_t depth) {
  switch (kind) {
    case RoomKindVault:
      return depth >= vaultMinDepth && depth <= vaultMaxDepth;
    case RoomKindShop:
      return depth >= shopMinDepth && depth <= shopMaxDepth;
    case RoomKindWater:
    case RoomKindTemple:
      return true;
    default:
      return false;
  }
}

RoomKind placeSpecialRoom(Dungeon& dungeon, TileGrid& tiles, int64_t depth,
                          const std::vector<Position>& avoid, RandGen& rng) {
  if (dungeon.rooms.empty()) return RoomKindNone;
  const int64_t roll = rng.Intn(100);
  // No special room when the roll in 0..99 reaches the depth's chance.
  if (roll >= specialRoomChance(depth)) return RoomKindNone;
  std::vector<RoomKind> kinds;
  for (RoomKind k : specialKinds)
    if (kindEligibleAtDepth(k, depth)) kinds.push_back(k);
  // Rooms are tried in a random order. The first that holds none of the avoided positions gets a
  // kind drawn from the eligible ones.
  const std::vector<int64_t> order = rng.Perm(static_cast<int64_t>(dungeon.rooms.size()));
  for (int64_t idx : order) {
    // A reference, so the kind is written into the dungeon's own room list.
    Room& room = dungeon.rooms[idx];
    bool holdsAvoided = false;
    for (Position p : avoid) {
      if (room.Contains(p)) {
        holdsAvoided = true;
        break;
      }
    }
    if (holdsAvoided) continue;
    const RoomKind kind = kinds[rng.Intn(static_cast<int64_t>(kinds.size()))];
    room.Kind = kind;
    decorateSpecialRoom(room, tiles, rng);
    return kind;
  }
  // Reached when every room holds an avoided position.
  return RoomKindNone;
}

void decorateSpecialRoom(const Room& room, TileGrid& tiles, RandGen& rng) {
  switch (room.Kind) {
    case RoomKindWater: {
      // Water: 1 to 3 distinct floor cells of the room, picked through a permutation, become
      // fountains. A room with fewer floor cells gets fewer.
      std::vector<Position> cells;
      for (int64_t y = room.Y1; y <= room.Y2; ++y)
        for (int64_t x = room.X1; x <= room.X2; ++x)
          if (inGrid(tiles, x, y) && tiles[y][x].Type == Floor) cells.push_back({x, y});
      const int64_t n = rng.Intn(3) + 1;
      const std::vector<int64_t> p = rng.Perm(static_cast<int64_t>(cells.size()));
      for (int64_t i = 0; i < n && i < static_cast<int64_t>(p.size()); ++i) {
        const Position c = cells[p[i]];
        tiles[c.Y][c.X].Type = Fountain;
      }
      break;
    }
    case RoomKindTemple: {
      // Temple: the centre becomes an altar only if it is plain floor.
      const Position c = room.Center();
      if (inGrid(tiles, c.X, c.Y) && tiles[c.Y][c.X].Type == Floor) tiles[c.Y][c.X].Type = Altar;
      break;
    }
    default:
      break;  // vault and shop are furnished by the population stages
  }
}

}  // namespace vorn::game
