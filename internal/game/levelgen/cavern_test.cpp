// Cavern shaping: the cellular passes, seeds and chambers, connectivity and lava pools.
#include <gtest/gtest.h>

#include "game/levelgen.h"
#include "levelgen_fixture.h"

namespace vorn::game {
namespace {

using testing::gridFromRows;
using testing::gridText;
using testing::rowsFromGrid;

OpenGrid openFromRows(const std::vector<std::string>& rows) {
  OpenGrid g;
  for (const std::string& r : rows) {
    std::vector<uint8_t> line;
    for (char c : r) line.push_back(c == 'o');
    g.push_back(line);
  }
  return g;
}

std::vector<std::string> rowsFromOpen(const OpenGrid& g) {
  std::vector<std::string> rows;
  for (const auto& line : g) {
    std::string r;
    for (bool b : line) r += b ? 'o' : '-';
    rows.push_back(r);
  }
  return rows;
}

TEST(CavernTest, SmoothingRules) {
  struct Case {
    std::vector<std::string> in, want;
  };
  const Case cases[] = {
      // A fully open map: every interior cell has eight open neighbours and closes, and the
      // outer ring is closed by every pass.
      {{"ooooo", "ooooo", "ooooo", "ooooo"}, {"-----", "-----", "-----", "-----"}},
      // The block's centre closes (8 neighbours), its rim stays (3 to 5), the lone cell
      // closes (0); closed cells with fewer than 4 open neighbours stay closed.
      {{"--------", "-ooo----", "-ooo--o-", "-ooo----", "--------"},
       {"--------", "-ooo----", "-o-o----", "-ooo----", "--------"}},
      // A closed cell with exactly four open neighbours opens; the four, with none, close.
      {{"-----", "-o-o-", "-----", "-o-o-", "-----"},
       {"-----", "-----", "--o--", "-----", "-----"}},
  };
  for (const Case& c : cases) EXPECT_EQ(rowsFromOpen(smoothCaves(openFromRows(c.in))), c.want);
}

TEST(CavernTest, ErosionRules) {
  // Fewer than 3 open neighbours close, more than 6 open; otherwise the cell keeps its state.
  const OpenGrid in = openFromRows({
      "-------",
      "-ooo-o-",
      "-o-o---",
      "-ooo---",
      "-------",
  });
  EXPECT_EQ(rowsFromOpen(erodeCaves(in)), (std::vector<std::string>{
                                              "-------",
                                              "--o----",
                                              "-ooo---",
                                              "--o----",
                                              "-------",
                                          }));
}

TEST(CavernTest, PassCountsByDepth) {
  EXPECT_EQ(smoothingPasses(7), 7);
  EXPECT_EQ(smoothingPasses(8), 8);
  EXPECT_EQ(smoothingPasses(11), 8);
  EXPECT_EQ(smoothingPasses(12), 9);
  EXPECT_EQ(smoothingPasses(15), 9);
  EXPECT_EQ(erosionPasses(7), 1);
  EXPECT_EQ(erosionPasses(8), 2);
  EXPECT_EQ(erosionPasses(15), 2);
  EXPECT_EQ(caveSeedCount(80, 22, 7), 758);
  EXPECT_EQ(caveSeedCount(80, 22, 10), 758);
  EXPECT_EQ(caveSeedCount(80, 22, 11), 568);
  EXPECT_EQ(caveSeedCount(5, 5, 7), 28);
}

TEST(CavernTest, SeedsAndChambersKeepOffTheOuterTwoRings) {
  for (uint64_t seed = 0; seed < 100; ++seed) {
    for (int64_t depth : {7, 10, 11, 15}) {
      OpenGrid cells(MapHeight, std::vector<uint8_t>(MapWidth, 0));
      RandGen rng = NewRand(seed);
      seedCaves(cells, rng, caveSeedCount(MapWidth, MapHeight, depth), depth);
      carveCaveChambers(cells, rng, depth);
      for (int64_t y = 0; y < MapHeight; ++y)
        for (int64_t x = 0; x < MapWidth; ++x)
          if (x < 2 || y < 2 || x > MapWidth - 2 || y > MapHeight - 2) {
            ASSERT_FALSE(cells[y][x]) << x << "," << y << " seed " << seed << " depth " << depth;
          }
    }
  }
}

TEST(CavernTest, ConnectivityCountsDoorsAndNotLava) {
  EXPECT_TRUE(isConnected(gridFromRows({"#####", "#.+:#", "#####"})));
  EXPECT_FALSE(isConnected(gridFromRows({"#####", "#.~:#", "#####"})));
  EXPECT_TRUE(isConnected(gridFromRows({"#####", "#####"})));
}

TEST(CavernTest, EnsureConnectivityJoinsRegionsWithPlainFloor) {
  TileGrid g = gridFromRows({
      "####################",
      "#::::#######::::####",
      "#::::#######::::####",
      "#::::###########::::",
      "##########~#########",
      "##########:::#######",
      "####################",
  });
  ensureConnectivity(g);
  EXPECT_TRUE(isConnected(g)) << gridText(g);
  int64_t carved = 0;
  for (const auto& row : g)
    for (const Tile& t : row) {
      carved += t.Type == Floor;
      EXPECT_NE(t.Type, Corridor);
    }
  EXPECT_GT(carved, 0);
  EXPECT_EQ(g[4][10].Type, Lava);  // lava is walkable: the carving leaves it alone
  // A connected map is left as it is.
  const TileGrid done = g;
  ensureConnectivity(g);
  EXPECT_EQ(g, done);
}

TEST(CavernTest, CarveCorridorTurnsOnlyRockAndDoorsIntoFloor) {
  TileGrid g = gridFromRows({
      "#######",
      "#:#\"+##",
      "#####~#",
      "#######",
  });
  carveCorridor(g, {1, 1}, {5, 3});
  EXPECT_EQ(rowsFromGrid(g), (std::vector<std::string>{
                                 "#######",
                                 "#:.\"..#",
                                 "#####~#",
                                 "#####.#",
                             }));
  // From right to left and bottom to top the same cells are covered.
  TileGrid h = gridFromRows({"#####", "#####", "#####"});
  carveCorridor(h, {3, 2}, {1, 0});
  EXPECT_EQ(rowsFromGrid(h), (std::vector<std::string>{"#.###", "#.###", "#...#"}));
}

TEST(CavernTest, LavaPoolThatWouldSplitTheCavernIsTakenBack) {
  // A band three cells high with a pocket above each end (row 1 never takes lava): a pool
  // centred in the middle row, where the scores are highest, cuts the band in two or cuts
  // a pocket off.
  const std::vector<std::string> rows = {
      "####################", "##:##############:##", "##::::::::::::::::##",
      "##::::::::::::::::##", "##::::::::::::::::##", "####################",
      "####################",
  };
  for (uint64_t seed = 0; seed < 30; ++seed) {
    TileGrid g = gridFromRows(rows);
    RandGen rng = NewRand(seed);
    addDeepLavaPools(g, rng, 11);
    EXPECT_EQ(rowsFromGrid(g), rows) << "seed " << seed;
  }
}

TEST(CavernTest, LavaPoolsStayInsideAndKeepTheCavernWhole) {
  std::vector<std::string> rows(MapHeight, std::string(MapWidth, '#'));
  for (int64_t y = 1; y < MapHeight - 1; ++y)
    for (int64_t x = 1; x < MapWidth - 1; ++x) rows[y][x] = ':';
  for (int64_t depth : {11, 13, 14, 15}) {
    for (uint64_t seed = 0; seed < 10; ++seed) {
      TileGrid g = gridFromRows(rows);
      RandGen rng = NewRand(seed);
      addDeepLavaPools(g, rng, depth);
      EXPECT_TRUE(isConnected(g));
      int64_t lava = 0;
      for (int64_t y = 0; y < MapHeight; ++y)
        for (int64_t x = 0; x < MapWidth; ++x) {
          if (g[y][x].Type != Lava) continue;
          ++lava;
          EXPECT_TRUE(x >= 2 && y >= 2 && x <= MapWidth - 2 && y <= MapHeight - 2);
        }
      // One pool of radius at most 2 (13 cells) above depth 14, two at depth 14 and 15.
      EXPECT_GT(lava, 0);
      EXPECT_LE(lava, depth < 14 ? 13 : 26) << "depth " << depth;
    }
  }
}

TEST(CavernTest, LavaCentreSkipsStairsAndTakesTheFirstBest) {
  // Depth 13: score = 10 x passable neighbours + a draw below 5, no wider count. The
  // stairs cell in the middle of the block is skipped (though it counts as a neighbour),
  // leaving its two neighbours in the middle row with eight passable neighbours each.
  TileGrid g = gridFromRows({
      "#########",
      "#########",
      "##:::::##",
      "##::>::##",
      "##:::::##",
      "#########",
      "#########",
  });
  for (uint64_t seed = 0; seed < 20; ++seed) {
    RandGen rng = NewRand(seed);
    const auto [pos, score] = bestLavaCenter(g, rng, 13);
    EXPECT_TRUE(pos == (Position{3, 3}) || pos == (Position{5, 3})) << pos.X << "," << pos.Y;
    EXPECT_GE(score, 80);
    EXPECT_LT(score, 85);
  }
  RandGen rng = NewRand(1);
  EXPECT_EQ(bestLavaCenter(gridFromRows(std::vector<std::string>(7, "#########")), rng, 13).first,
            noPosition);
}

TEST(CavernTest, PruningOnlyBelowDepthTen) {
  std::vector<std::string> rows(12, std::string(30, '#'));
  for (int64_t y = 1; y < 11; ++y)
    for (int64_t x = 1; x < 29; ++x) rows[y][x] = ':';
  TileGrid g = gridFromRows(rows);
  RandGen rng = NewRand(3);
  const RandGen before = rng;
  pruneDeepOpenSpace(g, rng, 10);
  EXPECT_EQ(rowsFromGrid(g), rows);
  EXPECT_EQ(rng.next(), RandGen(before).next());
  pruneDeepOpenSpace(g, rng, 11);
  int64_t walls = 0;
  for (const auto& row : g)
    for (const Tile& t : row) walls += t.Type == Wall;
  EXPECT_GT(walls, 12 * 30 - 10 * 28);
  // The outer two rings are never touched.
  for (int64_t x = 1; x < 29; ++x) EXPECT_EQ(g[1][x].Type, DungeonFloor);
}

}  // namespace
}  // namespace vorn::game
