// Whole levels: properties that hold for every seed and depth, a golden hash that pins the
// exact levels of a few seeds, and the generation entry's own rules.
#include "game/levelgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <deque>
#include <set>
#include <sstream>

#include "game/item.h"
#include "game/monster.h"
#include "levelgen_fixture.h"

namespace vorn::game {
namespace {

using testing::levelText;

// Sum of the horizontal and vertical distances: (1,2) to (4,0) gives 3 + 2 = 5. The stair check
// compares this against minStairDist.
int64_t manhattan(Position a, Position b) { return abs(a.X - b.X) + abs(a.Y - b.Y); }

// True only on the one-cell frame around the room: for X1..X2 = 3..5, columns 2 and 6 qualify
// inside the frame's rows, while Contains excludes the interior. Torches are counted against this
// frame.
bool inRoomRing(const Room& r, Position p) {
  return p.X >= r.X1 - 1 && p.X <= r.X2 + 1 && p.Y >= r.Y1 - 1 && p.Y <= r.Y2 + 1 && !r.Contains(p);
}

// Collects every broken rule of one level; empty when the level is sound.
std::vector<std::string> levelFaults(const Level& lv, int64_t depth) {
  // Faults are gathered rather than stopping at the first, so one failing level reports everything
  // wrong with it at once.
  std::vector<std::string> faults;
  auto fault = [&](const std::string& s) { faults.push_back(s); };
  const int64_t W = MapWidth;
  const int64_t H = MapHeight;
  // Depths 1 to 6 are checked as room levels and deeper ones as caverns. This one flag picks the
  // allowed tile kinds, the floor kinds, and whether rooms and torches may exist.
  const bool rooms = depth <= 6;

  // The shape checks return at once because every later lookup through at, seen and Tiles indexes
  // rows and columns directly, and would go out of range on a short or ragged grid.
  if (static_cast<int64_t>(lv.Tiles.size()) != H) return {"wrong row count"};
  for (const auto& row : lv.Tiles)
    if (static_cast<int64_t>(row.size()) != W) return {"wrong row length"};
  auto at = [&](Position p) { return lv.Tiles[p.Y][p.X].Type; };
  auto inside = [&](Position p) { return p.X >= 0 && p.X < W && p.Y >= 0 && p.Y < H; };

  if (lv.Depth != depth) fault("depth field");
  int64_t walls = 0;
  int64_t ups = 0;
  int64_t downs = 0;
  int64_t orbs = 0;
  // Room levels and caverns use different floor kinds. Lava joins the cavern set only below depth
  // 10 and Orb only on the bottom level, so either one appearing anywhere else is reported.
  std::set<uint8_t> allowed =
      rooms ? std::set<uint8_t>{Floor,    Wall,  StairDown, StairUp,  Corridor,
                                Fountain, Altar, Door,      DoorOpen, Rubble}
            : std::set<uint8_t>{Floor, Wall, StairDown, StairUp, DungeonFloor, Moss};
  if (!rooms && depth > 10) allowed.insert(Lava);
  if (depth == bottomDepth) allowed.insert(Orb);
  for (int64_t y = 0; y < H; ++y) {
    for (int64_t x = 0; x < W; ++x) {
      const uint8_t t = lv.Tiles[y][x].Type;
      const bool border = x == 0 || y == 0 || x == W - 1 || y == H - 1;
      if (border && t != Wall)
        fault("open border cell " + std::to_string(x) + "," + std::to_string(y));
      if (!allowed.count(t))
        fault("tile kind " + std::to_string(t) + " at " + std::to_string(x) + "," +
              std::to_string(y));
      // Lava must keep a distance from the top and left edges: any lava cell with x or y below 2
      // is reported.
      if (t == Lava && (x < 2 || y < 2)) fault("lava next to the border");
      // Each bool adds 0 or 1, so one pass tallies the wall, stair and orb cells.
      walls += t == Wall;
      ups += t == StairUp;
      downs += t == StairDown;
      orbs += t == Orb;
    }
  }
  // Every cell must be counted once as wall or floor, so the two counters sum to the grid area;
  // WallCount alone must also match the tally.
  if (lv.WallCount + lv.FloorCount != W * H) fault("WallCount + FloorCount");
  if (lv.WallCount != walls) fault("WallCount");

  // Stairs and the orb.
  if (ups != 1 || !inside(lv.StairUp) || at(lv.StairUp) != StairUp) fault("up stairs");
  // There must be exactly one up stair, and StairUp must point at it. Above the bottom there must
  // also be exactly one down stair and no orb. On the bottom level StairDown must be noPosition,
  // and a single Orb tile must agree with HasOrb.
  if (depth < bottomDepth) {
    if (downs != 1 || !inside(lv.StairDown) || at(lv.StairDown) != StairDown) fault("down stairs");
    if (lv.HasOrb || orbs != 0) fault("orb above the bottom");
  } else {
    if (downs != 0 || lv.StairDown != noPosition) fault("down stairs at the bottom");
    if (!lv.HasOrb || orbs != 1) fault("orb at the bottom");
  }
  // Stairs nearer than minStairDist pass only when no cell of a kind that was floor at stair time
  // lies that far from the down stair. Decor kinds count here because they are made from floor
  // later. One fault is added per such far cell.
  if (depth < bottomDepth && manhattan(lv.StairDown, lv.StairUp) < minStairDist) {
    // Allowed only when no cell that was floor when the stairs were set lay that far.
    const std::set<uint8_t> wasFloor = rooms ? std::set<uint8_t>{Floor, Fountain, Altar, Rubble}
                                             : std::set<uint8_t>{Floor, DungeonFloor};
    for (int64_t y = 0; y < H; ++y)
      for (int64_t x = 0; x < W; ++x)
        if (wasFloor.count(lv.Tiles[y][x].Type) && manhattan({x, y}, lv.StairDown) >= minStairDist)
          fault("stairs too close although a far cell existed");
  }

  // Start and reachability.
  if (!inside(lv.Start)) {
    // Without a start inside the grid the flood fill has no seed, so the remaining checks are
    // skipped.
    fault("no start");
    return faults;
  }
  if (lv.Start == lv.StairUp || lv.Start == lv.StairDown ||
      !lv.Tiles[lv.Start.Y][lv.Start.X].IsPassable())
    fault("start on stairs or on closed ground");
  // Breadth-first fill from the start over the four orthogonal neighbours, through passable tiles
  // only. Diagonal steps do not join areas, so a cell touching the fill only at a corner is
  // reported as unreachable.
  std::vector<std::vector<bool>> seen(H, std::vector<bool>(W, false));
  std::deque<Position> queue{lv.Start};
  seen[lv.Start.Y][lv.Start.X] = true;
  while (!queue.empty()) {
    const Position p = queue.front();
    queue.pop_front();
    const Position next[4] = {{p.X, p.Y - 1}, {p.X, p.Y + 1}, {p.X - 1, p.Y}, {p.X + 1, p.Y}};
    for (Position q : next) {
      if (!inside(q) || seen[q.Y][q.X] || !lv.Tiles[q.Y][q.X].IsPassable()) continue;
      seen[q.Y][q.X] = true;
      queue.push_back(q);
    }
  }
  for (int64_t y = 0; y < H; ++y)
    for (int64_t x = 0; x < W; ++x)
      if (lv.Tiles[y][x].IsPassable() && !seen[y][x])
        fault("unreachable cell " + std::to_string(x) + "," + std::to_string(y));

  // Rooms, special rooms, doors and torches.
  int64_t special = 0;
  // The same config the generator uses supplies the room size limits for this depth.
  const roomGenConfig cfg = roomConfigForDepth(depth, W, H);
  if (!rooms && (!lv.Rooms.empty() || !lv.Torches.empty())) fault("cavern with rooms or torches");
  if (rooms && lv.Rooms.empty()) fault("room level without rooms");
  for (size_t i = 0; i < lv.Rooms.size(); ++i) {
    const Room& r = lv.Rooms[i];
    // A room needs at least one cell of margin on every side, leaving space for the outer wall.
    if (r.X1 < 1 || r.Y1 < 1 || r.X2 > W - 2 || r.Y2 > H - 2) fault("room touches the border");
    // Bounds are inclusive: X1 = 3 and X2 = 7 give a width of 5.
    const int64_t rw = r.X2 - r.X1 + 1;
    const int64_t rh = r.Y2 - r.Y1 + 1;
    if (rw < cfg.minRoomSize || rw > cfg.maxRoomSize || rh < cfg.minRoomSize ||
        rh > cfg.maxRoomSize)
      fault("room size");
    // Starting j at i + 1 checks each unordered pair once.
    for (size_t j = i + 1; j < lv.Rooms.size(); ++j)
      if (r.intersects(lv.Rooms[j], 1)) fault("rooms closer than two walls");
    // A special room must be allowed at this depth and must hold neither the start nor a stair.
    // The counter caps special rooms at one per level.
    if (r.Kind != RoomKindNone) {
      ++special;
      if (!kindEligibleAtDepth(r.Kind, depth)) fault("special room kind not allowed here");
      if (r.Contains(lv.Start) || r.Contains(lv.StairUp) || r.Contains(lv.StairDown))
        fault("special room holds the start or stairs");
    }
    // Counts the torches on this room's frame through inRoomRing.
    int64_t torches = 0;
    for (Position t : lv.Torches) torches += inRoomRing(r, t);
    if (torches > 4) fault("more than four torches on a room");
  }
  if (special > 1) fault("more than one special room");
  // The scan skips the border so the four neighbour reads stay inside the grid. A door needs walls
  // on both sides along one axis, plus an orthogonal neighbour inside some room.
  for (int64_t y = 1; y < H - 1; ++y) {
    for (int64_t x = 1; x < W - 1; ++x) {
      const uint8_t t = lv.Tiles[y][x].Type;
      if (t != Door && t != DoorOpen) continue;
      const bool ns = lv.Tiles[y - 1][x].Type == Wall && lv.Tiles[y + 1][x].Type == Wall;
      const bool we = lv.Tiles[y][x - 1].Type == Wall && lv.Tiles[y][x + 1].Type == Wall;
      bool besideRoom = false;
      for (Position q :
           {Position{x, y - 1}, Position{x, y + 1}, Position{x - 1, y}, Position{x + 1, y}})
        for (const Room& r : lv.Rooms) besideRoom = besideRoom || r.Contains(q);
      if (!(ns || we) || !besideRoom) fault("door not between walls beside a room");
    }
  }
  // A torch must be a wall cell facing exactly one floor-kind cell orthogonally. Corridor,
  // Fountain and Altar do not count as lit floor here.
  for (Position t : lv.Torches) {
    if (!inside(t) || at(t) != Wall) {
      fault("torch off a wall");
      continue;
    }
    int64_t lit = 0;
    for (Position q : {Position{t.X, t.Y - 1}, Position{t.X, t.Y + 1}, Position{t.X - 1, t.Y},
                       Position{t.X + 1, t.Y}}) {
      if (!inside(q)) continue;
      const uint8_t k = at(q);
      lit += k == Floor || k == DungeonFloor || k == Rubble || k == Moss;
    }
    if (lit != 1) fault("torch without exactly one floor neighbour");
    // The 3x3 block around the torch, diagonals included, must hold no door, open or closed.
    for (int64_t dy = -1; dy <= 1; ++dy)
      for (int64_t dx = -1; dx <= 1; ++dx)
        if (inside({t.X + dx, t.Y + dy}) &&
            (at({t.X + dx, t.Y + dy}) == Door || at({t.X + dx, t.Y + dy}) == DoorOpen))
          fault("torch beside a door");
  }

  // Items and monsters.
  const Room* shop = nullptr;
  // Only one special room may pass the earlier cap, so at most one shop is expected; the loop
  // keeps the last match.
  for (const Room& r : lv.Rooms)
    if (r.Kind == RoomKindShop) shop = &r;
  // Item cells are remembered so that duplicate items and monsters standing on items can be found.
  std::set<std::pair<int64_t, int64_t>> taken;
  // Applies the same exclusions as the placement code: off-grid cells, cells that are not item
  // floor, the start, and the stair cells.
  auto badCell = [&](Position p) {
    return !inside(p) || !isItemFloor(at(p)) || p == lv.Start || p == lv.StairUp ||
           p == lv.StairDown;
  };
  int64_t loose = 0;
  int64_t stock = 0;
  for (const PlacedItem& it : lv.Items) {
    if (badCell(it.Position)) fault("item on a bad cell");
    // insert returns false in second when the cell is already present, which marks a second item
    // there.
    if (!taken.insert({it.Position.X, it.Position.Y}).second) fault("two items on one cell");
    if (it.Shop) {
      if (!shop || !shop->Contains(it.Position)) fault("shop goods outside the shop");
      if (it.Item.Kind == ItemKindGold) fault("gold for sale");
      // The price is recomputed with priceOf, so any pricing change must go through that function
      // for this check to agree.
      if (it.Price != priceOf(it.Item, depth) || it.Price <= 0) fault("shop price");
    } else if (it.Price != 0) {
      fault("price on loose item");
    }
    (it.Shop ? stock : loose)++;
  }
  // depth + 2 random items and three treasures per vault at most; 3 to 5 goods for sale.
  int64_t vaults = 0;
  for (const Room& r : lv.Rooms) vaults += r.Kind == RoomKindVault;
  // Loose items are capped at depth + 2 plus three treasures per vault: depth 4 with one vault
  // allows 4 + 2 + 3 = 9. Placement can drop items, so fewer is fine.
  if (loose > depth + 2 + 3 * vaults) fault("too many items");
  if (stock > 5) fault("too many goods for sale");

  // Walkable area, counted the way scaleToArea counts it, gives the same cap the generator uses to
  // scale the monster count.
  int64_t area = 0;
  for (const auto& row : lv.Tiles)
    for (const Tile& t : row) area += t.IsWalkable();
  const int64_t maxBase = depth <= 3 ? 3 : 5;
  // Integer division with a floor of one: with maxBase 5 and an area twice referenceFloorArea, 10
  // wild monsters are allowed.
  const int64_t maxWild = std::max<int64_t>(1, maxBase * area / referenceFloorArea);
  int64_t wild = 0;
  int64_t keepers = 0;
  std::set<std::pair<int64_t, int64_t>> standing;
  // Each monster is sorted as shopkeeper, guardian or wild; only wild ones count against maxWild.
  for (const Monster& m : lv.Monsters) {
    if (badCell(m.Position)) fault("monster on a bad cell");
    if (taken.count({m.Position.X, m.Position.Y})) fault("monster on an item");
    if (!standing.insert({m.Position.X, m.Position.Y}).second) fault("two monsters on one cell");
    if (m.Kind == MonsterKindShopkeeper) {
      ++keepers;
      if (!shop || !shop->Contains(m.Position) || m.Home != m.Position || !m.Peaceful)
        fault("shopkeeper");
    } else if (m.Guardian) {
      bool inVault = false;
      for (const Room& r : lv.Rooms)
        inVault = inVault || (r.Kind == RoomKindVault && r.Contains(m.Position));
      if (!inVault || m.Kind != MonsterKindGolem || m.Name != "vault guardian") fault("guardian");
    } else {
      ++wild;
      // Golems and turtles appear in no roll table, so a wild monster of either kind cannot come
      // from the roll.
      if (m.Kind == MonsterKindGolem || m.Kind == MonsterKindTurtle) fault("kind never rolled");
    }
  }
  if (wild > maxWild) fault("too many monsters");
  // Each vault needs exactly one guardian inside it.
  for (const Room& r : lv.Rooms) {
    if (r.Kind != RoomKindVault) continue;
    int64_t guards = 0;
    for (const Monster& m : lv.Monsters) guards += m.Guardian && r.Contains(m.Position);
    if (guards != 1) fault("vault without exactly one guardian");
  }
  if (shop) {
    // The keeper takes the first shop cell in row order left free by the start, the stairs,
    // the loose items and the other monsters; the goods take up to 3 to 5 of the rest.
    std::vector<Position> free;
    // Rebuilds decorateShop's free list in the same row order. Shop goods and the keeper are not
    // excluded because they stand on cells taken from this list, so free[0] is the keeper's cell.
    for (int64_t y = shop->Y1; y <= shop->Y2; ++y) {
      for (int64_t x = shop->X1; x <= shop->X2; ++x) {
        const Position p{x, y};
        bool held = !isItemFloor(at(p)) || p == lv.Start || p == lv.StairUp || p == lv.StairDown;
        for (const PlacedItem& it : lv.Items) held = held || (!it.Shop && it.Position == p);
        for (const Monster& m : lv.Monsters)
          held = held || (m.Kind != MonsterKindShopkeeper && m.Position == p);
        if (!held) free.push_back(p);
      }
    }
    // The number of cells left for goods after the keeper takes one.
    const int64_t spare = static_cast<int64_t>(free.size()) - 1;
    if (free.size() < 2) {
      if (keepers != 0 || stock != 0) fault("shop furnished without two free cells");
    } else {
      if (keepers != 1) fault("shopkeeper count");
      for (const Monster& m : lv.Monsters)
        if (m.Kind == MonsterKindShopkeeper && m.Position != free[0])
          fault("shopkeeper not on the first free shop cell");
      // Stock must lie between min(3, spare) and min(5, spare): with 4 free cells, spare is 3, so
      // exactly 3 goods are required.
      if (stock < std::min<int64_t>(3, spare) || stock > std::min<int64_t>(5, spare))
        fault("shop stock count");
    }
  } else if (keepers != 0 || stock != 0) {
    fault("shopkeeper or goods without a shop");
  }
  return faults;
}

// Each of the 204 seeds is generated at every depth. The first bad level stops the test and prints
// all its faults along with a drawing of the level.
TEST(GenerateLevelTest, EverySeedAndDepthGivesASoundLevel) {
  // 200 consecutive seeds plus a few with high bits set, every depth.
  std::vector<uint64_t> seeds;
  for (uint64_t s = 1; s <= 200; ++s) seeds.push_back(s);
  for (uint64_t s : {0ULL, 0xffffffffffffffffULL, 0x8000000000000000ULL, 0x123456789abcdef0ULL})
    seeds.push_back(s);
  int64_t specialRooms = 0;
  int64_t lavaLevels = 0;
  for (uint64_t seed : seeds) {
    for (int64_t depth = 1; depth <= bottomDepth; ++depth) {
      const Level lv = GenerateLevel(MapWidth, MapHeight, depth, seed);
      const std::vector<std::string> faults = levelFaults(lv, depth);
      if (!faults.empty()) {
        std::string all;
        for (const std::string& f : faults) all += "  " + f + "\n";
        FAIL() << "seed " << seed << " depth " << depth << ":\n" << all << levelText(lv);
      }
      // Counted across all levels to show that the rare features are actually produced, not just
      // permitted.
      for (const Room& r : lv.Rooms) specialRooms += r.Kind != RoomKindNone;
      bool lava = false;
      for (const auto& row : lv.Tiles)
        for (const Tile& t : row) lava = lava || t.Type == Lava;
      lavaLevels += lava;
    }
  }
  // The rare features do turn up across this many levels.
  EXPECT_GT(specialRooms, 100);
  EXPECT_GT(lavaLevels, 100);
}

// FNV-1a over everything a level is made of.
struct Hasher {
  // The fixed starting value of the hash. Changing it, the multiplier, or any field order in
  // hashLevel changes every golden value.
  uint64_t h = 0xcbf29ce484222325ULL;
  // XOR the byte in, then multiply; the product wraps modulo 2^64.
  void byte(uint8_t b) {
    h ^= b;
    h *= 0x100000001b3ULL;
  }
  // Feeds eight bytes, lowest first, through an unsigned cast. Negative numbers therefore hash by
  // their two's-complement bits, and the result does not depend on the platform's byte order.
  void num(int64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
  }
  // The length goes in first so that differently split strings, such as "ab" then "c" versus "a"
  // then "bc", hash differently.
  void str(const std::string& s) {
    num(static_cast<int64_t>(s.size()));
    for (char c : s) byte(static_cast<uint8_t>(c));
  }
  void pos(Position p) {
    num(p.X);
    num(p.Y);
  }
};

// Takes the hasher by value and returns the new state, so a caller chains levels by storing the
// result back into its own hasher's h. The field order here is part of the golden values.
uint64_t hashLevel(const Level& lv, Hasher hs) {
  for (const auto& row : lv.Tiles)
    for (const Tile& t : row) hs.byte(t.Type);
  hs.pos(lv.Start);
  hs.pos(lv.StairDown);
  hs.pos(lv.StairUp);
  hs.num(lv.WallCount);
  hs.num(lv.FloorCount);
  hs.str(lv.Name);
  for (const Room& r : lv.Rooms) {
    hs.pos({r.X1, r.Y1});
    hs.pos({r.X2, r.Y2});
    hs.num(r.Kind);
  }
  for (Position t : lv.Torches) hs.pos(t);
  for (const PlacedItem& it : lv.Items) {
    hs.pos(it.Position);
    hs.num(it.Price);
    hs.num(it.Shop);
    hs.num(it.Item.Kind);
    hs.num(it.Item.Effect);
    hs.str(it.Item.Name);
    hs.num(it.Item.HealAmount);
    hs.num(it.Item.AttackBonus);
    hs.num(it.Item.DefenseBonus);
    hs.num(it.Item.Enchant);
    hs.num(it.Item.Nutrition);
    hs.num(it.Item.Amount);
  }
  for (const Monster& m : lv.Monsters) {
    hs.pos(m.Position);
    hs.num(m.Kind);
    hs.str(m.Name);
    hs.num(m.HitPoints);
    hs.num(m.MaxHitPoints);
    hs.num(m.AC);
    hs.num(m.ToHitBonus);
    hs.num(m.DamageBonus);
    hs.num(m.XPValue);
    hs.str(m.Color);
    hs.num(m.Brave);
    hs.num(m.Guardian);
    hs.num(m.Peaceful);
    hs.pos(m.Home);
  }
  return hs.h;
}

// The exact levels of three runs. A failure here means the levels of every existing run
// changed: a stage drew in a different order or a different number of times. When that
// change is intended, replace the values with the ones this test prints.
TEST(GenerateLevelTest, GoldenLevelsOfFixedSeeds) {
  struct Case {
    uint64_t seed;
    uint64_t want;
  };
  const Case cases[] = {
      {1, 0xeee883ac4871f8a5ULL},
      {20261212, 0x60a1d540b6ae78edULL},
      {0xdeadbeefcafef00dULL, 0x97748d18a211de51ULL},
  };
  for (const Case& c : cases) {
    Hasher hs;
    // Each depth continues from the previous depth's state, so one value pins the whole run from
    // depth 1 to bottomDepth.
    for (int64_t depth = 1; depth <= bottomDepth; ++depth)
      hs.h = hashLevel(GenerateLevel(MapWidth, MapHeight, depth, c.seed), hs);
    char got[32];
    // Prints the value in a form ready to paste into the table above.
    std::snprintf(got, sizeof got, "0x%016" PRIx64 "ULL", hs.h);
    EXPECT_EQ(hs.h, c.want) << "seed " << c.seed << ": levels now hash to " << got;
  }
}

TEST(GenerateLevelTest, SameArgumentsGiveTheSameLevel) {
  // The depths cover both room and cavern styles and the bottom level. A neighbouring seed must
  // change the tiles, not just the monsters or items.
  for (int64_t depth : {1, 4, 6, 7, 12, 15}) {
    const Level a = GenerateLevel(MapWidth, MapHeight, depth, 777);
    const Level b = GenerateLevel(MapWidth, MapHeight, depth, 777);
    EXPECT_TRUE(a == b) << "depth " << depth;
    const Level other = GenerateLevel(MapWidth, MapHeight, depth, 778);
    EXPECT_FALSE(a.Tiles == other.Tiles) << "depth " << depth;
  }
}

TEST(GenerateLevelTest, StyleAndNameByDepth) {
  struct Case {
    int64_t depth;
    bool rooms;
    std::string name;
  };
  const Case cases[] = {
      {1, true, "Surface"},           {2, true, "Dungeon Level 1"},  {6, true, "Dungeon Level 5"},
      {7, false, "Cavern Level 6"},   {10, false, "Cavern Level 9"}, {11, false, "Depths of Earth"},
      {15, false, "Depths of Earth"},
  };
  for (const Case& c : cases) {
    // A single seed is used for every case.
    const Level lv = GenerateLevel(MapWidth, MapHeight, c.depth, 99);
    EXPECT_EQ(lv.Name, c.name);
    EXPECT_EQ(!lv.Rooms.empty(), c.rooms) << "depth " << c.depth;
    bool caveFloor = false;
    for (const auto& row : lv.Tiles)
      for (const Tile& t : row) caveFloor = caveFloor || t.Type == DungeonFloor;
    // DungeonFloor must appear on cavern levels and nowhere else.
    EXPECT_EQ(caveFloor, !c.rooms) << "depth " << c.depth;
  }
}

TEST(GenerateLevelTest, BottomLevelHasTheOrbAndNoWayDown) {
  for (uint64_t seed : {3ULL, 4ULL, 5ULL}) {
    const Level bottom = GenerateLevel(MapWidth, MapHeight, bottomDepth, seed);
    EXPECT_TRUE(bottom.HasOrb);
    EXPECT_EQ(bottom.StairDown, noPosition);
    const Level above = GenerateLevel(MapWidth, MapHeight, bottomDepth - 1, seed);
    EXPECT_FALSE(above.HasOrb);
    EXPECT_NE(above.StairDown, noPosition);
  }
}

// The start of a room level comes from a generator seeded by the depth alone: among the
// cells beside the up stairs it takes the one that generator's first draw names, whatever
// the run.
TEST(GenerateLevelTest, RoomStartIsSeededFromTheDepthAlone) {
  int64_t checked = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    for (int64_t depth = 1; depth <= 6; ++depth) {
      const Level lv = GenerateLevel(MapWidth, MapHeight, depth, seed);
      // The floor list of the start stage: later stages only turn floor into decor.
      std::vector<Position> beside;
      // Gathers, in row order, the eight cells around the up stairs whose kind could have been
      // floor when the start was chosen.
      for (int64_t y = 0; y < MapHeight; ++y)
        for (int64_t x = 0; x < MapWidth; ++x) {
          const uint8_t t = lv.Tiles[y][x].Type;
          if ((t == Floor || t == Rubble || t == Fountain || t == Altar) &&
              chebyshev({x, y}, lv.StairUp) == 1)
            beside.push_back({x, y});
        }
      // Levels with no such cell are skipped and not counted.
      if (beside.empty()) continue;
      // A fresh generator seeded only from depth XOR startSeedMix. Its first Intn draw must name
      // the start's index whatever the run seed.
      RandGen rng = NewRand(static_cast<uint64_t>(depth) ^ startSeedMix);
      EXPECT_EQ(lv.Start, beside[rng.Intn(static_cast<int64_t>(beside.size()))])
          << "seed " << seed << " depth " << depth;
      ++checked;
    }
  }
  // At least 200 of the 240 seed and depth pairs must have been checkable.
  EXPECT_GT(checked, 200);
}

TEST(GenerateLevelTest, SmallAndEmptyMapsDoNotReadOutsideTheGrid) {
  for (int64_t depth : {1, 6, 7, 12, 15}) {
    for (auto [w, h] :
         {std::pair<int64_t, int64_t>{0, 0}, {1, 1}, {3, 3}, {5, 4}, {8, 8}, {12, 9}}) {
      // Degenerate sizes, including 0x0, must still give h rows and wall plus floor counts equal
      // to w * h: 5x4 gives 20.
      const Level lv = GenerateLevel(w, h, depth, 5);
      EXPECT_EQ(static_cast<int64_t>(lv.Tiles.size()), h);
      EXPECT_EQ(lv.WallCount + lv.FloorCount, w * h);
    }
  }
}

}  // namespace
}  // namespace vorn::game
