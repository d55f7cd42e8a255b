#include "game/fov.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::makeState;

// An open 21 by 21 room with the player in the middle, walls around.
std::vector<std::string> openRoom() {
  std::vector<std::string> rows(23, std::string(23, '.'));
  rows.front() = rows.back() = std::string(23, '#');
  for (auto& r : rows) r.front() = r.back() = '#';
  rows[11][11] = '@';
  return rows;
}

TEST(Fov, RadiusIsCircularAndInclusive) {
  GameState gs = makeState(openRoom());
  struct Case {
    int64_t dx, dy;
    bool visible;
  } cases[] = {
      {0, 0, true},  {8, 0, true},  {-8, 0, true}, {0, 8, true},  {0, -8, true},
      {6, 5, true},  {-5, -6, true}, {7, 4, false}, {-4, 7, false}, {9, 0, false},
      {6, 6, false}, {1, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tileVisible(gs, 11 + c.dx, 11 + c.dy), c.visible) << c.dx << "," << c.dy;
  }
}

TEST(Fov, WallsAndClosedDoorsBlockButAreSeen) {
  GameState gs = makeState({
      "###########",
      "#....#....#",
      "#.@..+....#",
      "#....'....#",
      "###########",
  });
  EXPECT_TRUE(tileVisible(gs, 5, 1));   // the wall face
  EXPECT_FALSE(tileVisible(gs, 7, 1));  // behind the wall
  EXPECT_TRUE(tileVisible(gs, 5, 2));   // the closed door itself
  EXPECT_FALSE(tileVisible(gs, 6, 2));  // behind the closed door
  EXPECT_TRUE(tileVisible(gs, 5, 3));   // the open door
  EXPECT_TRUE(tileVisible(gs, 8, 3));   // straight through the open door
}

TEST(Fov, PillarCastsAShadow) {
  GameState gs = makeState({
      "#############",
      "#...........#",
      "#...........#",
      "#...........#",
      "#.@.#.......#",
      "#...........#",
      "#...........#",
      "#...........#",
      "#############",
  });
  // Straight behind the pillar and the cells just beside that line are hidden; farther
  // off the line the room shows again.
  for (Position p : {Position{5, 4}, Position{6, 4}, Position{9, 4}, Position{8, 3}, Position{8, 5}})
    EXPECT_FALSE(tileVisible(gs, p.X, p.Y)) << p.X << "," << p.Y;
  for (Position p : {Position{4, 4}, Position{7, 3}, Position{7, 5}, Position{9, 2}, Position{9, 6}})
    EXPECT_TRUE(tileVisible(gs, p.X, p.Y)) << p.X << "," << p.Y;
}

TEST(Fov, MapEdgeBlocksAndNothingOutsideIsVisible) {
  GameState gs = makeState({
      "@....",
      ".....",
  });
  const FovSet set = computeFOV(blockGridOf(gs.CurrentLevel), {0, 0}, fovRadius, 5, 2);
  EXPECT_EQ(set.size(), 10u);
  EXPECT_FALSE(set.contains({-1, 0}));
  EXPECT_FALSE(set.contains({0, -1}));
  EXPECT_FALSE(tileVisible(gs, -1, 0));
  EXPECT_FALSE(tileVisible(gs, 0, 5));
  EXPECT_FALSE(inFOV({}, 0, 0));
  EXPECT_FALSE(inFOV({{true}, {}}, 0, 1));  // a short row ends the grid there
  EXPECT_TRUE(inFOV({{true}, {}}, 0, 0));
}

TEST(Fov, SeenCellsAreRememberedAfterMovingAway) {
  GameState gs = makeState({
      "####################",
      "#@.................#",
      "##########.#########",
      "#..................#",
      "####################",
  });
  EXPECT_TRUE(gs.CurrentLevel.Seen[1][5]);
  EXPECT_FALSE(gs.CurrentLevel.Seen[3][3]);
  gs.Player.Position = {10, 3};
  updateFOV(gs);
  EXPECT_TRUE(gs.CurrentLevel.Seen[1][5]);   // remembered
  EXPECT_FALSE(tileVisible(gs, 5, 1));       // but no longer in view
  EXPECT_TRUE(gs.CurrentLevel.Seen[3][3]);
}

TEST(Fov, MismatchedSeenGridIsReplaced) {
  GameState gs = makeState({
      "#########",
      "#.@.#...#",
      "#########",
  });
  gs.CurrentLevel.Seen = newBoolGrid(9, 4);
  gs.CurrentLevel.Seen[1][6] = true;  // remembered behind the wall
  updateFOV(gs);
  ASSERT_TRUE(gridMatches(gs.CurrentLevel.Seen, 9, 3));
  EXPECT_FALSE(gs.CurrentLevel.Seen[1][6]);  // the old memory is gone
  EXPECT_TRUE(gs.CurrentLevel.Seen[1][2]);
}

TEST(Fov, MonsterSightUsesItsOwnRadius) {
  GameState gs = makeState(openRoom());
  const BlockGrid blocks = blockGridOf(gs.CurrentLevel);
  const FovSet six = computeFOV(blocks, {11, 11}, 6, 23, 23);
  EXPECT_TRUE(six.contains({17, 11}));
  EXPECT_FALSE(six.contains({18, 11}));
}

}  // namespace
}  // namespace vorn::game
