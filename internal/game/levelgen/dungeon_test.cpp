// The room-and-corridor builder: room configuration, corridors and special rooms.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "game/levelgen.h"
#include "levelgen_fixture.h"

namespace vorn::game {
namespace {

using testing::gridFromRows;
using testing::gridText;

// Pins the configuration for depths 1 to 6 on the standard map. In every row the attempt budget is
// 90 times the room cap: 6 rooms give 540, 10 give 900, 11 give 990 and 12 give 1080. Extra links
// rise from 1 to 3 over the same depths.
TEST(DungeonTest, RoomConfigByDepthOnTheStandardMap) {
  struct Case {
    int64_t depth, maxRooms, minSide, maxSide, attempts, links;
  };
  const Case cases[] = {
      {1, 6, 5, 10, 540, 1}, {2, 6, 5, 10, 540, 1},  {3, 10, 4, 8, 900, 2},
      {4, 11, 4, 8, 990, 2}, {5, 12, 4, 8, 1080, 2}, {6, 12, 4, 8, 1080, 3},
  };
  for (const Case& c : cases) {
    const roomGenConfig cfg = roomConfigForDepth(c.depth, MapWidth, MapHeight);
    EXPECT_EQ(cfg.maxRooms, c.maxRooms) << c.depth;
    EXPECT_EQ(cfg.minRoomSize, c.minSide) << c.depth;
    EXPECT_EQ(cfg.maxRoomSize, c.maxSide) << c.depth;
    EXPECT_EQ(cfg.maxAttempts, c.attempts) << c.depth;
    EXPECT_EQ(cfg.extraLinks, c.links) << c.depth;
  }
  // A narrow map caps the room side, and the minimum follows it down.
  const roomGenConfig small = roomConfigForDepth(1, 12, 30);
  EXPECT_EQ(small.maxRoomSize, 8);
  EXPECT_EQ(small.minRoomSize, 5);
  // At depth 4 the table's minimum side is 4, but a 7-high map caps the side at 3, so the minimum
  // is pulled down to 3 and never exceeds the maximum.
  const roomGenConfig tiny = roomConfigForDepth(4, 30, 7);
  EXPECT_EQ(tiny.maxRoomSize, 3);
  EXPECT_EQ(tiny.minRoomSize, 3);
}

// Each size here is too small for the normal builder. The test expects exactly one room anchored
// at (2,2), with corners clamped to w-3 and h-3 but no further than 8 and 7. The start is that
// room's centre and the grid has h rows.
TEST(DungeonTest, MapTooSmallForAnyRoomGetsTheFallbackRoom) {
  for (auto [w, h] : {std::pair<int64_t, int64_t>{20, 4}, {4, 20}, {3, 3}}) {
    Dungeon d = NewDungeon(w, h);
    RandGen rng = NewRand(1);
    const auto [tiles, start] = d.GenerateWithRand(rng, 1);
    ASSERT_EQ(d.GetRooms().size(), 1u);
    const Room want{2, 2, std::min<int64_t>(w - 3, 8), std::min<int64_t>(h - 3, 7), RoomKindNone};
    EXPECT_EQ(d.GetRooms()[0], want);
    EXPECT_EQ(start, want.Center());
    EXPECT_EQ(static_cast<int64_t>(tiles.size()), h);
  }
}

// Cells reachable from `from` over anything but rock, by orthogonal steps.
bool joined(const TileGrid& g, Position from, Position to) {
  // Breadth-first search. The start is put into seen before the loop so it is never queued a
  // second time.
  std::set<std::pair<int64_t, int64_t>> seen{{from.X, from.Y}};
  std::deque<Position> q{from};
  while (!q.empty()) {
    const Position p = q.front();
    q.pop_front();
    if (p == to) return true;
    for (Position n : {Position{p.X + 1, p.Y}, Position{p.X - 1, p.Y}, Position{p.X, p.Y + 1},
                       Position{p.X, p.Y - 1}}) {
      // Bounds use each row's own length. The insert into seen comes last, so only in-bounds cells
      // that are not rock get marked and queued.
      if (n.Y < 0 || n.Y >= static_cast<int64_t>(g.size()) || n.X < 0 ||
          n.X >= static_cast<int64_t>(g[n.Y].size()) || g[n.Y][n.X].Type == Wall ||
          !seen.insert({n.X, n.Y}).second)
        continue;
      q.push_back(n);
    }
  }
  return false;
}

TEST(DungeonTest, CorridorsJoinTheirEndsAndLeaveRoomFloorAlone) {
  // A room lies across the way between the two ends.
  const std::vector<std::string> rows = {
      "##############################", "##############################",
      "##############################", "###########......#############",
      "###########......#############", "###########......#############",
      "###########......#############", "##############################",
      "##############################", "##############################",
  };
  // Counts how often each of the three corridor shapes occurs across the seeds.
  int64_t shapes[3] = {0, 0, 0};
  for (uint64_t seed = 0; seed < 60; ++seed) {
    TileGrid g = gridFromRows(rows);
    RandGen rng = NewRand(seed);
    // A second generator with the same seed replays the draws the test expects connectCorridors to
    // make first. Intn(4) == 0 picks one shape; otherwise a following Intn(2) chooses between the
    // other two.
    RandGen peek = NewRand(seed);
    const int64_t first = peek.Intn(4);
    shapes[first == 0 ? 0 : 1 + peek.Intn(2)]++;
    connectCorridors(g, {3, 1}, {26, 8}, rng);
    EXPECT_TRUE(joined(g, {3, 1}, {26, 8})) << gridText(g);
    // The room spans rows 3 to 6 and columns 11 to 16. Its cells must still be Floor after
    // carving, whether or not the corridor crossed it.
    for (int64_t y = 3; y <= 6; ++y)
      for (int64_t x = 11; x <= 16; ++x) EXPECT_EQ(g[y][x].Type, Floor) << gridText(g);
    // Only rock was carved, and only into corridor.
    const TileGrid before = gridFromRows(rows);
    // Checked cell by cell against a fresh copy of the drawn map.
    for (size_t y = 0; y < g.size(); ++y)
      for (size_t x = 0; x < g[y].size(); ++x)
        if (g[y][x] != before[y][x]) {
          EXPECT_TRUE(before[y][x].Type == Wall && g[y][x].Type == Corridor) << gridText(g);
        }
  }
  for (int64_t n : shapes) EXPECT_GT(n, 0);  // all three shapes were seen
}

TEST(DungeonTest, BendsGetTheirInnerDiagonal) {
  // Horizontal first from (1,1) to (5,4): the bend at (5,1) is cut toward (1,4) at (4,2).
  for (uint64_t seed = 0;; ++seed) {
    RandGen peek = NewRand(seed);
    // When the first draw is 0 the second is never drawn, which matches a generator that stops
    // after the first choice.
    if (peek.Intn(4) == 0 || peek.Intn(2) != 0) continue;
    TileGrid g = gridFromRows(std::vector<std::string>(6, "#######"));
    RandGen rng = NewRand(seed);
    connectCorridors(g, {1, 1}, {5, 4}, rng);
    // Row 1 is carved from x 1 to 5, then column 5 down to row 4. The extra cell at (4,2) cuts the
    // inside of the bend.
    EXPECT_EQ(testing::rowsFromGrid(g), (std::vector<std::string>{
                                            "#######",
                                            "#,,,,,#",
                                            "####,,#",
                                            "#####,#",
                                            "#####,#",
                                            "#######",
                                        }));
    break;
  }
}

TEST(DungeonTest, ExtraConnectionNeedsThreeRooms) {
  const std::vector<Room> two = {{1, 1, 3, 3, RoomKindNone}, {8, 1, 10, 3, RoomKindNone}};
  TileGrid g = gridFromRows(std::vector<std::string>(6, "############"));
  const TileGrid before = g;
  RandGen rng = NewRand(4);
  // Saved copy of the generator, so the next output can show whether addExtraConnection drew
  // anything.
  const RandGen untouched = rng;
  addExtraConnection(g, two, rng);
  EXPECT_EQ(g, before);
  EXPECT_EQ(rng.next(), RandGen(untouched).next());  // nothing was drawn
  // Two rooms get exactly the one corridor of the tree; a single room none.
  connectRooms(g, {two[0]}, rng);
  EXPECT_EQ(g, before);
  // With two rooms, their centres must end up connected through carved cells.
  connectRooms(g, two, rng);
  EXPECT_TRUE(joined(g, two[0].Center(), two[1].Center()));
}

TEST(DungeonTest, TreeJoinsTheNearestRoomFirst) {
  // Room 2 is nearest to room 0 and joins first; room 1 is then nearer to room 2 than to
  // room 0, so no corridor ever leaves room 0 downward toward room 1.
  const std::vector<Room> rooms = {
      {1, 1, 2, 2, RoomKindNone}, {30, 8, 31, 9, RoomKindNone}, {10, 1, 11, 2, RoomKindNone}};
  for (uint64_t seed = 0; seed < 40; ++seed) {
    TileGrid g = gridFromRows(std::vector<std::string>(12, std::string(34, '#')));
    RandGen rng = NewRand(seed);
    connectRooms(g, rooms, rng);
    EXPECT_TRUE(joined(g, rooms[0].Center(), rooms[1].Center())) << gridText(g);
    // No corridor runs down column 1 from row 2 to row 9, because room 0 only ever links rightward
    // to room 2.
    for (int64_t y = 2; y <= 9; ++y) EXPECT_EQ(g[y][1].Type, Wall) << gridText(g);
  }
}

TEST(DungeonTest, SpecialRoomAvoidsStartAndStairs) {
  Dungeon d = NewDungeon(30, 10);
  // Rooms are assigned directly so that their positions are known. The loop below carves them to
  // floor.
  d.rooms = {{1, 1, 5, 5, RoomKindNone}, {10, 1, 14, 5, RoomKindNone}};
  TileGrid g = gridFromRows(std::vector<std::string>(10, std::string(30, '#')));
  for (const Room& r : d.rooms)
    for (int64_t y = r.Y1; y <= r.Y2; ++y)
      for (int64_t x = r.X1; x <= r.X2; ++x) g[y][x].Type = Floor;
  // Every room holds an avoided cell (a corner counts): never a special room.
  for (uint64_t seed = 0; seed < 50; ++seed) {
    RandGen rng = NewRand(seed);
    // (1,1) is a corner of room 0, (14,5) is a corner of room 1, and (-1,-1) lies off the map.
    // Every room therefore holds an avoided cell.
    EXPECT_EQ(placeSpecialRoom(d, g, 6, {{1, 1}, {14, 5}, {-1, -1}}, rng), RoomKindNone);
  }
  for (const Room& r : d.rooms) EXPECT_EQ(r.Kind, RoomKindNone);
  // With one room free, whatever is placed lands there.
  int64_t placed = 0;
  for (uint64_t seed = 0; seed < 50; ++seed) {
    Dungeon dd = d;
    TileGrid gg = g;
    RandGen rng = NewRand(seed);
    // All three avoided cells lie inside room 0, so only room 1 can receive a kind.
    const RoomKind k = placeSpecialRoom(dd, gg, 6, {{3, 3}, {3, 4}, {3, 5}}, rng);
    EXPECT_EQ(dd.rooms[0].Kind, RoomKindNone);
    EXPECT_EQ(dd.rooms[1].Kind, k);
    // The comparison adds 1 when a kind was placed and 0 otherwise.
    placed += k != RoomKindNone;
  }
  // More than 10 of the 50 seeds must place something, so placement is not vanishingly rare.
  EXPECT_GT(placed, 10);
  Dungeon empty = NewDungeon(30, 10);
  RandGen rng = NewRand(1);
  // A dungeon with no rooms yields no kind.
  EXPECT_EQ(placeSpecialRoom(empty, g, 6, {}, rng), RoomKindNone);
}

TEST(DungeonTest, SpecialRoomKindsAndChanceByDepth) {
  struct Case {
    int64_t depth, chance;
    bool vault, shop;
  };
  const Case cases[] = {{1, 38, false, false}, {2, 41, false, false}, {3, 44, false, true},
                        {4, 47, false, true},  {5, 50, true, true},   {6, 53, true, true},
                        {9, 60, false, false}};
  for (const Case& c : cases) {
    // Depths 1 to 6 expect 35 plus 3 per depth, for example 38 at depth 1 and 53 at depth 6. At
    // depth 9 the test expects 60 rather than the 62 the same step would reach.
    EXPECT_EQ(specialRoomChance(c.depth), c.chance) << c.depth;
    EXPECT_EQ(kindEligibleAtDepth(RoomKindVault, c.depth), c.vault) << c.depth;
    EXPECT_EQ(kindEligibleAtDepth(RoomKindShop, c.depth), c.shop) << c.depth;
    EXPECT_TRUE(kindEligibleAtDepth(RoomKindWater, c.depth));
    EXPECT_TRUE(kindEligibleAtDepth(RoomKindTemple, c.depth));
  }
  // Over many levels: depths 1-2 never show vaults or shops, 3-4 never vaults.
  for (uint64_t seed = 1; seed <= 150; ++seed) {
    for (int64_t depth = 1; depth <= 4; ++depth) {
      // Full levels on the standard map, built with seeds 1 to 150, must show no vault at depths 1
      // to 4 and no shop at depths 1 and 2.
      for (const Room& r : GenerateLevel(MapWidth, MapHeight, depth, seed).Rooms) {
        EXPECT_NE(r.Kind, RoomKindVault) << seed << " " << depth;
        if (depth <= 2) {
          EXPECT_NE(r.Kind, RoomKindShop) << seed << " " << depth;
        }
      }
    }
  }
}

TEST(DungeonTest, DecoratingWaterAndTempleRooms) {
  const std::vector<std::string> rows = {
      "#######", "#.....#", "#..{..#", "#.....#", "#######",
  };
  const Room water{1, 1, 5, 3, RoomKindWater};
  for (uint64_t seed = 0; seed < 30; ++seed) {
    // Each seed starts from a fresh map that already holds one fountain at (3,2).
    TileGrid g = gridFromRows(rows);
    RandGen rng = NewRand(seed);
    decorateSpecialRoom(water, g, rng);
    int64_t fountains = 0;
    for (const auto& row : g)
      for (const Tile& t : row) fountains += t.Type == Fountain;
    EXPECT_GE(fountains, 1 + 1);  // the old one plus 1 to 3 new ones
    EXPECT_LE(fountains, 1 + 3);
  }
  TileGrid g = gridFromRows(rows);
  RandGen rng = NewRand(1);
  decorateSpecialRoom({1, 1, 5, 3, RoomKindTemple}, g, rng);
  EXPECT_EQ(g[2][3].Type, Fountain);  // the centre was not plain floor: no altar
  // This 3x3 temple has its centre at (2,2), which is still plain floor, so an altar is placed
  // there.
  decorateSpecialRoom({1, 1, 3, 3, RoomKindTemple}, g, rng);
  EXPECT_EQ(g[2][2].Type, Altar);
}

}  // namespace
}  // namespace vorn::game
