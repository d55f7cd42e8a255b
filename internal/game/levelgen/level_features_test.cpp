// Stairs, the start, floor decor, doors and torches on small drawn maps.
#include <gtest/gtest.h>

#include "game/levelgen.h"
#include "levelgen_fixture.h"

namespace vorn::game {
namespace {

using testing::gridFromRows;
using testing::gridText;
using testing::rowsFromGrid;

// Whether a generator draws nothing more: compares its next output with an untouched copy.
bool sameState(RandGen a, RandGen b) { return a.next() == b.next(); }

TEST(StairsTest, FewerThanTwoFloorCellsGetNoStairs) {
  for (const auto& rows : {std::vector<std::string>{"#####", "#,,;#", "#####"},
                           std::vector<std::string>{"#####", "#,.,#", "#####"}}) {
    TileGrid g = gridFromRows(rows);
    const auto [down, up] = placeStairs(g, 7, 1);
    EXPECT_EQ(down, noPosition);
    EXPECT_EQ(up, noPosition);
    EXPECT_EQ(rowsFromGrid(g), rows);
  }
}

TEST(StairsTest, UpStairsGoFarFromTheDownStairs) {
  // A long row: most cells lie 24 or more steps from any down cell.
  TileGrid g =
      gridFromRows({std::string(60, '#'), "#" + std::string(58, '.') + "#", std::string(60, '#')});
  for (uint64_t seed = 0; seed < 40; ++seed) {
    TileGrid t = g;
    const auto [down, up] = placeStairs(t, seed, 1);
    const int64_t d = abs(down.X - up.X) + abs(down.Y - up.Y);
    EXPECT_GE(d, minStairDist);
    EXPECT_EQ(t[down.Y][down.X].Type, StairDown);
    EXPECT_EQ(t[up.Y][up.X].Type, StairUp);
  }
}

TEST(StairsTest, PickFarFromFallsBackToTheFarthestWithoutADraw) {
  const std::vector<Position> floors = {{1, 1}, {5, 1}, {2, 1}, {1, 5}, {3, 2}};
  RandGen rng = NewRand(3);
  const RandGen before = rng;
  // (5,1) and (1,5) are both 4 away from (1,1): the first in list order wins.
  EXPECT_EQ(pickFarFrom(floors, {1, 1}, 24, rng), (Position{5, 1}));
  EXPECT_TRUE(sameState(rng, before));
  // With far cells the pick is among them only.
  for (uint64_t seed = 0; seed < 20; ++seed) {
    RandGen r = NewRand(seed);
    const Position p = pickFarFrom(floors, {1, 1}, 4, r);
    EXPECT_TRUE(p == (Position{5, 1}) || p == (Position{1, 5}));
  }
}

TEST(StartTest, ChoosingTheStartCell) {
  const Position down{1, 1};
  const Position up{5, 5};
  RandGen rng = NewRand(1);
  // No floors: none.
  EXPECT_EQ(chooseStartPosition({2, 2}, {}, down, up, rng), noPosition);

  // Cells beside the up stairs win over the preferred cell.
  const std::vector<Position> floors = {{1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 5}, {9, 9}};
  for (uint64_t seed = 0; seed < 20; ++seed) {
    RandGen r = NewRand(seed);
    const Position p = chooseStartPosition({9, 9}, floors, down, up, r);
    EXPECT_TRUE(p == (Position{4, 4}) || p == (Position{6, 5})) << p.X << "," << p.Y;
  }

  // Nothing beside the stairs: the preferred cell when it is a floor and not stairs, no draw.
  const std::vector<Position> apart = {{1, 1}, {2, 2}, {5, 5}, {9, 9}};
  RandGen r = NewRand(2);
  const RandGen before = r;
  EXPECT_EQ(chooseStartPosition({9, 9}, apart, down, up, r), (Position{9, 9}));
  EXPECT_TRUE(sameState(r, before));

  // A preferred cell on the stairs or off the list: a random floor that is no stairs cell.
  for (uint64_t seed = 0; seed < 20; ++seed) {
    RandGen rr = NewRand(seed);
    const Position p = chooseStartPosition(down, apart, down, up, rr);
    EXPECT_TRUE(p == (Position{2, 2}) || p == (Position{9, 9}));
    RandGen r2 = NewRand(seed);
    const Position q = chooseStartPosition({40, 40}, apart, down, up, r2);
    EXPECT_TRUE(q == (Position{2, 2}) || q == (Position{9, 9}));
  }

  // Only stairs cells: the first random draw is returned after all.
  RandGen r3 = NewRand(5);
  const Position s = chooseStartPosition(noPosition, {down, up}, down, up, r3);
  EXPECT_TRUE(s == down || s == up);
}

TEST(DecorTest, ScatterDrawsOncePerFloorCellAndTouchesOnlyFloor) {
  const std::vector<std::string> rows = {"#####", "#.:,#", "#'.\"#", "#####"};
  TileGrid g = gridFromRows(rows);
  RandGen rng = NewRand(11);
  scatterDecor(g, rng, Rubble, 0);  // below 1 counts as 1: every floor cell turns
  EXPECT_EQ(rowsFromGrid(g), (std::vector<std::string>{"#####", "#;;,#", "#';\"#", "#####"}));

  TileGrid g2 = gridFromRows(rows);
  RandGen a = NewRand(12);
  RandGen b = NewRand(12);
  scatterDecor(g2, a, Moss, 24);
  for (int i = 0; i < 3; ++i) b.Intn(24);  // three floor cells
  EXPECT_TRUE(sameState(a, b));
}

TEST(DoorTest, DoorsWhereCorridorsEnterRooms) {
  // A corridor entering the room from the east gets one door on its first cell next to the
  // room; the corridor running along the room's top has no walls on both sides there and
  // gets none.
  TileGrid g = gridFromRows({
      "###############",
      "#,,,,,,########",
      "#.....#########",
      "#.....,,,,,,,,#",
      "#.....#########",
      "###############",
  });
  const std::vector<Room> rooms = {{1, 2, 5, 4, RoomKindNone}};
  placeDoors(g, rooms, nullptr);
  EXPECT_EQ(rowsFromGrid(g), (std::vector<std::string>{
                                 "###############",
                                 "#,,,,,,########",
                                 "#.....#########",
                                 "#.....+,,,,,,,#",
                                 "#.....#########",
                                 "###############",
                             }))
      << gridText(g);
}

TEST(DoorTest, ShortCorridorBetweenTwoRoomsGetsOneDoorAtTheWestEnd) {
  // Rooms at x 1..3 and beyond a straight corridor of len cells through both walls.
  for (int64_t len = 1; len <= 6; ++len) {
    const std::string corridor(static_cast<size_t>(len), ',');
    const std::string rock(static_cast<size_t>(len), '#');
    TileGrid g =
        gridFromRows({"####" + rock + "####", "#..." + rock + "...#", "#..." + corridor + "...#",
                      "#..." + rock + "...#", "####" + rock + "####"});
    const std::vector<Room> rooms = {{1, 1, 3, 3, RoomKindNone},
                                     {4 + len, 1, 6 + len, 3, RoomKindNone}};
    placeDoors(g, rooms, nullptr);
    std::vector<int64_t> doors;
    for (int64_t x = 0; x < static_cast<int64_t>(g[2].size()); ++x)
      if (g[2][x].Type == Door) doors.push_back(x);
    const std::vector<int64_t> want =
        len <= 4 ? std::vector<int64_t>{4} : std::vector<int64_t>{4, 3 + len};
    EXPECT_EQ(doors, want) << gridText(g);
  }
}

TEST(DoorTest, OpenOrClosedByOneDrawPerDoor) {
  int64_t open = 0;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    TileGrid g = gridFromRows({"#######", "#...,,#", "#######"});
    RandGen rng = NewRand(seed);
    RandGen copy = NewRand(seed);
    placeDoors(g, {{1, 1, 3, 1, RoomKindNone}}, &rng);
    const int64_t roll = copy.Intn(2);
    EXPECT_EQ(g[1][4].Type, roll == 0 ? DoorOpen : Door);
    EXPECT_TRUE(sameState(rng, copy));
    open += g[1][4].Type == DoorOpen;
  }
  EXPECT_GT(open, 5);
  EXPECT_LT(open, 35);
}

// The first seed whose generator's first Intn(3) is 0, so the room gets its torches.
uint64_t torchSeed() {
  for (uint64_t s = 0;; ++s)
    if (NewRand(s).Intn(3) == 0) return s;
}

TEST(TorchTest, OnePerSideAwayFromDoorsWithOneFloorNeighbour) {
  // Room (2..7, 2..4): midpoints north (4,1), south (4,5), west (1,3), east (8,3).
  // North: (4,1) is beside the door and (5,1) is the door; offset -1 gives (3,1).
  // South and west take their midpoints. East: (8,3) and (8,2) see floor on one side and
  // rubble on the other, (8,4) is rubble itself; offset +2 gives (8,5), lit by (8,4) only.
  TileGrid g = gridFromRows({
      "###########",
      "#####+#####",
      "##......#;#",
      "##......#;#",
      "##......;;#",
      "###########",
  });
  const std::vector<Room> rooms = {{2, 2, 7, 4, RoomKindNone}};
  RandGen rng = NewRand(torchSeed());
  const std::vector<Position> torches = placeTorches(g, rooms, rng);
  EXPECT_EQ(torches, (std::vector<Position>{{3, 1}, {4, 5}, {1, 3}, {8, 5}})) << gridText(g);

  // A room whose draw is not 0 gets none.
  for (uint64_t s = 0; s < 20; ++s) {
    RandGen r = NewRand(s);
    RandGen peek = NewRand(s);
    if (peek.Intn(3) != 0) {
      EXPECT_TRUE(placeTorches(g, rooms, r).empty());
    }
  }
  RandGen r = NewRand(1);
  EXPECT_TRUE(placeTorches({}, rooms, r).empty());
}

}  // namespace
}  // namespace vorn::game
