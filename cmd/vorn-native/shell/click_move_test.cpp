#include "click_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/fov.h"
#include "ui/controller.h"
#include "views_testing.h"

namespace vorn::native {
namespace {

using game::Position;
using testing::levelState;

using Path = std::vector<Position>;

TEST(ClickMove, DirectionLetters) {
  struct Case {
    int64_t dx, dy;
    char32_t want;
  } cases[] = {
      {-1, -1, U'y'}, {1, -1, U'u'}, {-1, 1, U'b'}, {1, 1, U'n'}, {-1, 0, U'h'},
      {1, 0, U'l'},   {0, -1, U'k'}, {0, 1, U'j'},  {0, 0, 0},    {2, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(dirRune(c.dx, c.dy), c.want) << c.dx << "," << c.dy;
}

TEST(ClickMove, NeighbourOrderTowardTheGoal) {
  // Toward the east: east; north, north-east, south, south-east; north-west, west, south-west.
  EXPECT_EQ(neighborsToward({5, 5}, {9, 5}),
            (std::array<Position, 8>{
                {{1, 0}, {0, -1}, {1, -1}, {0, 1}, {1, 1}, {-1, -1}, {-1, 0}, {-1, 1}}}));
  // Toward the north-west: north-west; north, west; then the rest in dir8's order.
  EXPECT_EQ(neighborsToward({5, 5}, {1, 2}),
            (std::array<Position, 8>{
                {{-1, -1}, {0, -1}, {-1, 0}, {1, -1}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}}));
  // At the goal every offset ranks the same: dir8's own order.
  EXPECT_EQ(neighborsToward({3, 3}, {3, 3}), dir8);
}

TEST(ClickMove, BreadthFirstPaths) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Position start, goal;
    bool adjacent;
    bool found;
    Path path;
  } cases[] = {
      {"open room: one diagonal, then straight",
       {"#######", "#.....#", "#.....#", "#.....#", "#######"},
       {1, 1},
       {4, 2},
       false,
       true,
       {{2, 2}, {3, 2}, {4, 2}}},
      {"round a wall",
       {"#######", "#..#..#", "#..#..#", "#.....#", "#######"},
       {1, 1},
       {5, 1},
       false,
       true,
       {{2, 2}, {3, 3}, {4, 2}, {5, 1}}},
      {"lava blocks like a wall",
       {"#######", "#..~..#", "#..~..#", "#.....#", "#######"},
       {1, 1},
       {5, 1},
       false,
       true,
       {{2, 2}, {3, 3}, {4, 2}, {5, 1}}},
      {"a closed door is walked through",
       {"#######", "#..#..#", "#..+..#", "#..#..#", "#######"},
       {1, 2},
       {5, 2},
       false,
       true,
       {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {"diagonally past a wall corner",
       {"#####", "#.#.#", "##..#", "#####"},
       {1, 1},
       {2, 2},
       false,
       true,
       {{2, 2}}},
      {"ends beside the goal",
       {"#######", "#.....#", "#######"},
       {1, 1},
       {5, 1},
       true,
       true,
       {{2, 1}, {3, 1}, {4, 1}}},
      {"walled off", {"#######", "#..#..#", "#######"}, {1, 1}, {5, 1}, false, false, {}},
      {"the start itself is never the end",
       {"#####", "#...#", "#####"},
       {2, 1},
       {2, 1},
       false,
       false,
       {}},
      {"a goal in a wall is unreachable, next to it is not",
       {"#####", "#...#", "#####"},
       {1, 1},
       {4, 1},
       false,
       false,
       {}},
  };
  for (const Case& c : cases) {
    const game::GameState gs = levelState(c.rows);
    const pathFound got = bfsPath(gs.CurrentLevel, c.start, c.goal, c.adjacent);
    EXPECT_EQ(got.found, c.found) << c.name;
    EXPECT_EQ(got.path, c.path) << c.name;
  }
}

TEST(ClickMove, PathSearchStaysOnTheGrid) {
  game::Level empty;
  EXPECT_FALSE(bfsPath(empty, {0, 0}, {1, 1}, false).found);
  // Rows shorter than the first one end the map early, and a start off the grid finds
  // nothing.
  game::GameState gs = levelState({"......", "..", "......"});
  const pathFound p = bfsPath(gs.CurrentLevel, {0, 0}, {5, 2}, false);
  ASSERT_TRUE(p.found);
  for (const Position& c : p.path) EXPECT_TRUE(gs.CurrentLevel.InBounds(c)) << c.X << "," << c.Y;
  EXPECT_FALSE(bfsPath(gs.CurrentLevel, {9, 9}, {0, 0}, false).found);
  EXPECT_FALSE(bfsPath(gs.CurrentLevel, {-1, 0}, {0, 0}, false).found);
}

// A path that walks from `from` one cell at a time over cells a walk may cross.
::testing::AssertionResult walkable(const game::Level& lvl, Position from, const Path& path) {
  Position cur = from;
  for (const Position& p : path) {
    if (std::max(std::abs(p.X - cur.X), std::abs(p.Y - cur.Y)) != 1)
      return ::testing::AssertionFailure() << "a jump to " << p.X << "," << p.Y;
    if (!lvl.InBounds(p) || !navPassable(lvl.Tiles[p.Y][p.X].Type))
      return ::testing::AssertionFailure() << "a blocked cell " << p.X << "," << p.Y;
    cur = p;
  }
  return ::testing::AssertionSuccess();
}

TEST(ClickMove, PlanningAClick) {
  const std::vector<std::string> rows = {
      "###########", "#@..~.#..g#", "#.....#...#", "#..g..+...#", "#.....#...#", "###########",
  };
  struct Case {
    const char* name;
    Position dest;
    bool planned;
    size_t steps;  // the length of the shortest walk
    std::optional<Position> attack;
  } cases[] = {
      {"the player's own cell", {1, 1}, false, 0, {}},
      {"a wall", {0, 0}, false, 0, {}},
      {"lava", {4, 1}, false, 0, {}},
      {"off the map", {20, 1}, false, 0, {}},
      {"a closed door", {6, 3}, true, 5, {}},
      {"past the door", {8, 3}, true, 7, {}},
      {"a goblin in view two cells away", {3, 3}, true, 1, Position{3, 3}},
      {"a goblin out of view: a plain walk to its cell", {9, 1}, true, 8, {}},
  };
  for (const Case& c : cases) {
    game::GameState gs = levelState(rows);
    ASSERT_TRUE(game::inFOV(gs.visible, 3, 3));
    ASSERT_FALSE(game::inFOV(gs.visible, 9, 1));
    mouseNav nav{};
    nav.path = {{5, 5}};  // an earlier plan is always dropped
    EXPECT_EQ(nav.planClick(gs, gs.visible, c.dest), c.planned) << c.name;
    EXPECT_EQ(nav.attack, c.attack) << c.name;
    EXPECT_EQ(nav.active(), c.planned) << c.name;
    ASSERT_EQ(nav.path.size(), c.steps) << c.name;
    EXPECT_TRUE(walkable(gs.CurrentLevel, {1, 1}, nav.path)) << c.name;
    if (!c.planned) continue;
    EXPECT_EQ(nav.knownSeen, 1) << c.name;  // the goblin at (3, 3)
    if (c.attack) {
      EXPECT_EQ(std::max(std::abs(nav.path.back().X - 3), std::abs(nav.path.back().Y - 3)), 1)
          << c.name << ": the walk ends beside the goblin";
    } else {
      EXPECT_EQ(nav.path.back(), c.dest) << c.name;
    }
  }
}

// Walks a plan through the controller the way the frame loop does, one step per call.
struct Walker {
  game::GameState gs;
  ui::Controller ctl = ui::New();
  mouseNav nav{};

  // Sends the next step; false when the walk is over.
  bool step() {
    const navStep s = nav.nextStep(gs, gs.visible);
    if (!s.ok) return false;
    game::ClearLastAttacks(gs);
    ctl.Key(gs, s.letter);
    return true;
  }
};

TEST(ClickMove, WalkingAPlan) {
  Walker w{levelState({"#######", "#@....#", "#.....#", "#.....#", "#######"})};
  ASSERT_TRUE(w.nav.planClick(w.gs, w.gs.visible, {4, 2}));
  EXPECT_EQ(w.nav.nextStep(w.gs, w.gs.visible), (navStep{U'n', true}));
  w.ctl.Key(w.gs, U'n');
  EXPECT_TRUE(w.step());  // l
  EXPECT_TRUE(w.step());  // l
  EXPECT_EQ(w.gs.Player.Position, (Position{4, 2}));
  EXPECT_FALSE(w.step()) << "the path is used up";
  EXPECT_FALSE(w.nav.active());
}

TEST(ClickMove, AnAdjacentMonsterIsStruckAtOnce) {
  Walker w{levelState({"#####", "#@g.#", "#####"})};
  ASSERT_TRUE(w.nav.planClick(w.gs, w.gs.visible, {2, 1}));
  EXPECT_TRUE(w.nav.path.empty());
  EXPECT_EQ(w.nav.nextStep(w.gs, w.gs.visible), (navStep{U'l', true}));
  EXPECT_FALSE(w.nav.active()) << "one blow ends the plan";
}

TEST(ClickMove, AFarMonsterIsApproachedThenAttacked) {
  Walker w{levelState({"#######", "#@...g#", "#######"})};
  ASSERT_TRUE(w.nav.planClick(w.gs, w.gs.visible, {5, 1}));
  EXPECT_EQ(w.nav.path, (Path{{2, 1}, {3, 1}, {4, 1}}));
  std::string letters;
  for (int i = 0; i < 10; i++) {
    const navStep s = w.nav.nextStep(w.gs, w.gs.visible);
    if (!s.ok) break;
    letters += static_cast<char>(s.letter);
    // Move the player by hand so the monster cannot interfere with the plan's checks.
    int64_t dx = 0, dy = 0;
    ui::moveDir(s.letter, dx, dy);
    if (!(Position{w.gs.Player.Position.X + dx, w.gs.Player.Position.Y + dy} == Position{5, 1}))
      w.gs.Player.Position = {w.gs.Player.Position.X + dx, w.gs.Player.Position.Y + dy};
  }
  // The attack is the move into the monster once beside it.
  EXPECT_EQ(letters, "llll");
  EXPECT_EQ(w.gs.Player.Position, (Position{4, 1}));
}

TEST(ClickMove, AWalkStopsWhenAMonsterComesIntoView) {
  const std::vector<std::string> rows = {"#########", "#@......#", "#.......#", "#########"};
  {
    Walker w{levelState(rows)};
    ASSERT_TRUE(w.nav.planClick(w.gs, w.gs.visible, {7, 1}));
    ASSERT_TRUE(w.step());
    game::Monster m = game::monsterTemplate(game::MonsterKindRat);
    m.Position = {6, 2};
    w.gs.CurrentLevel.Monsters.push_back(m);
    EXPECT_FALSE(w.step()) << "a new monster in view";
    EXPECT_FALSE(w.nav.active());
    EXPECT_EQ(w.gs.Player.Position, (Position{2, 1}));
  }
  {
    // One leaving the view does not stop it.
    game::GameState gs = levelState(rows);
    game::Monster m = game::monsterTemplate(game::MonsterKindRat);
    m.Position = {6, 2};
    gs.CurrentLevel.Monsters.push_back(m);
    Walker w{gs};
    ASSERT_TRUE(w.nav.planClick(w.gs, w.gs.visible, {4, 1}));
    EXPECT_EQ(w.nav.knownSeen, 1);
    w.gs.CurrentLevel.Monsters.clear();
    int steps = 0;
    while (w.step()) steps++;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(w.gs.Player.Position, (Position{4, 1}));
  }
}

TEST(ClickMove, AStepThatDidNotMoveTheWalkerEndsTheWalk) {
  // A rat steps into the path: the next move attacks it instead of moving, so the cell after
  // it is two steps away and the walk ends.
  Walker w{levelState({"########", "#@.....#", "########"})};
  ASSERT_TRUE(w.nav.planClick(w.gs, w.gs.visible, {6, 1}));
  game::Monster rat = game::monsterTemplate(game::MonsterKindRat);
  rat.Position = {2, 1};
  rat.HitPoints = 1000;
  rat.MaxHitPoints = 1000;
  w.gs.CurrentLevel.Monsters.push_back(rat);
  // The rat came after the plan was made; counting it keeps the walk from stopping for it.
  w.nav.knownSeen = 1;
  ASSERT_TRUE(w.step());
  EXPECT_EQ(w.gs.Player.Position, (Position{1, 1}));
  EXPECT_FALSE(w.step());
  EXPECT_FALSE(w.nav.active());
}

class ClickMoveWindow : public testing::ViewWindowTest {};

// The frame loop's picking camera: orthographic, 16 world units tall, 0.95 rad above the
// ground, 40 units out, here centred on (10.5, 5.5).
Camera3D pickingCamera(float cx, float cz, float h) {
  return {{cx, 40 * std::sin(0.95f), cz + 40 * std::cos(0.95f)},
          {cx, 0, cz},
          {0, 1, 0},
          h,
          CAMERA_ORTHOGRAPHIC};
}

TEST_F(ClickMoveWindow, TheCellUnderTheMouse) {
  const game::GameState gs = levelState(std::vector<std::string>(11, std::string(20, '.')));
  const Camera3D cam = pickingCamera(10.5f, 5.5f, 16);
  // 480 pixels show 16 units: 30 pixels a unit across; up the screen the ground runs
  // 1 / sin 0.95 units north per unit.
  struct Case {
    float mx, my;
    bool ok;
    Position cell;
  } cases[] = {
      {320, 240, true, {10, 5}},   {380, 240, true, {12, 5}},  // 2 units east
      {260, 240, true, {8, 5}},                                // 2 units west
      {320, 180, true, {10, 3}},                               // 2 / sin 0.95 = 2.44 units north
      {320, 300, true, {10, 7}},                               // 2.44 units south
      {320, 30, false, {-1, -1}},                              // north of the map
      {2, 240, false, {-1, -1}},    // 10.6 units west: just off the map's left edge
      {639, 240, false, {-1, -1}},  // past the east edge
  };
  for (const Case& c : cases) {
    gfxtest::moveMouse(c.mx, c.my);
    gfxtest::poll();
    const cellPick got = tileUnderMouse(cam, gs.CurrentLevel);
    EXPECT_EQ(got.ok, c.ok) << c.mx << "," << c.my;
    EXPECT_EQ(got.cell, c.cell) << c.mx << "," << c.my;
  }

  // A perspective eye one unit up looking 45 degrees down meets the ground one unit ahead.
  const Camera3D eye{{3.5f, 1, 2.5f}, {3.5f, 0, 3.5f}, {0, 1, 0}, 60, CAMERA_PERSPECTIVE};
  const cellPick ahead = tileUnderPoint({320, 240}, eye, gs.CurrentLevel);
  EXPECT_TRUE(ahead.ok);
  EXPECT_EQ(ahead.cell, (Position{3, 3}));
  // Looking up, the ray never meets the ground.
  const Camera3D sky{{3.5f, 1, 2.5f}, {3.5f, 2, 3.5f}, {0, 1, 0}, 60, CAMERA_PERSPECTIVE};
  EXPECT_FALSE(tileUnderPoint({320, 240}, sky, gs.CurrentLevel).ok);
}

TEST_F(ClickMoveWindow, HoverRingAndPathMarks) {
  game::GameState gs = levelState({
      "##########",
      "#@.......#",
      "#....g...#",
      "#...~....#",
      "##########",
  });
  mouseNav nav{};
  ASSERT_TRUE(nav.planClick(gs, gs.visible, {8, 1}));
  // Straight down on the map, north at the top, 40 pixels a cell.
  const Camera3D down{{5, 20, 2.5f}, {5, 0, 2.5f}, {0, 0, -1}, 12, CAMERA_ORTHOGRAPHIC};
  auto blended = [](Color c) {
    const float a = c.a / 255.0f;
    return Color{static_cast<unsigned char>(std::lround(c.r * a)),
                 static_cast<unsigned char>(std::lround(c.g * a)),
                 static_cast<unsigned char>(std::lround(c.b * a)), 255};
  };
  auto px = [&](float wx, float wz) {
    Vector2 s = GetWorldToScreen({wx, 0.14f, wz}, down);
    Color c = gfxtest::windowPixel(int(s.x), int(s.y));
    c.a = 255;
    return c;
  };
  struct Case {
    Position hover;
    Color ring;
  } cases[] = {
      {{5, 2}, ringMonster},
      {{2, 3}, ringPassable},
      {{4, 3}, ringBlocked},  // lava
      {{0, 0}, ringBlocked},  // wall
  };
  for (const Case& c : cases) {
    BeginDrawing();
    ClearBackground(BLACK);
    BeginMode3D(down);
    drawMouseHover(gs, gs.CurrentLevel, c.hover, nav.path);
    EndMode3D();
    const float cx = c.hover.X + 0.5f, cz = c.hover.Y + 0.5f;
    EXPECT_TRUE(gfxtest::near(px(cx, cz - 0.42f), blended(c.ring)))
        << c.hover.X << "," << c.hover.Y;
    EXPECT_TRUE(gfxtest::near(px(cx - 0.42f, cz), blended(c.ring)))
        << c.hover.X << "," << c.hover.Y;
    EXPECT_TRUE(gfxtest::near(px(cx, cz), {0, 0, 0, 255})) << "the ring's middle is open";
    // Every cell still to walk carries a mark; the player's own cell does not.
    for (const Position& p : nav.path)
      EXPECT_TRUE(gfxtest::near(px(p.X + 0.5f, p.Y + 0.5f), blended(pathMarkColour)));
    EXPECT_TRUE(gfxtest::near(px(1.5f, 1.5f), {0, 0, 0, 255}));
    EndDrawing();
  }
  // No hover: only the marks.
  BeginDrawing();
  ClearBackground(BLACK);
  BeginMode3D(down);
  drawMouseHover(gs, gs.CurrentLevel, {-1, -1}, nav.path);
  EndMode3D();
  EXPECT_TRUE(gfxtest::near(px(8.5f, 1.5f), blended(pathMarkColour)));
  EXPECT_TRUE(gfxtest::near(px(5.5f, 2.5f - 0.42f), {0, 0, 0, 255}));
  EndDrawing();
}

}  // namespace
}  // namespace vorn::native
