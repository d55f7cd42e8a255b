#include "shell/views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shell/flags.h"
#include "game/fov.h"
#include "ui/controller.h"
#include "views_testing.h"

namespace vorn::native {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

using testing::levelState;

TEST(ViewMode, CycleLabelsAndFirstPerson) {
  struct Case {
    viewMode v;
    viewMode next;
    const char* label;
    bool firstPerson;
  } cases[] = {
      {viewTopDown, viewText, "Top-down", false},    {viewText, viewCrawler, "Text", false},
      {viewCrawler, viewRoam, "Crawler", true},      {viewRoam, viewTopDown, "Roam", true},
      {viewMode{7}, viewTopDown, "Top-down", false},  // an unknown value reads as top-down
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.next(), c.next) << c.label;
    EXPECT_EQ(c.v.label(), c.label);
    EXPECT_EQ(c.v.firstPersonView(), c.firstPerson) << c.label;
  }
  // Four presses of F4 come back to where they started.
  viewMode v = viewCrawler;
  for (int i = 0; i < 4; i++) v = v.next();
  EXPECT_EQ(v, viewCrawler);
}

TEST(Heading, TableYawsRotationAndLetters) {
  struct Case {
    heading h;
    float yaw;
    char32_t rune;
    int64_t dx, dz;
  } cases[] = {
      {dirN, pi, U'k', 0, -1},      {dirNE, 3 * pi / 4, U'u', 1, -1},
      {dirE, pi / 2, U'l', 1, 0},   {dirSE, pi / 4, U'n', 1, 1},
      {dirS, 0, U'j', 0, 1},        {dirSW, -pi / 4, U'b', -1, 1},
      {dirW, -pi / 2, U'h', -1, 0}, {dirNW, -3 * pi / 4, U'y', -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.h.yaw(), c.yaw, 1e-6f) << c.h.d;
    EXPECT_EQ(c.h.worldRune(), c.rune) << c.h.d;
    EXPECT_EQ(c.h.dx(), c.dx) << c.h.d;
    EXPECT_EQ(c.h.dz(), c.dz) << c.h.d;
    // The heading nearest a heading's own yaw is that heading.
    EXPECT_EQ(facingFromYaw(c.h.yaw()), c.h) << c.h.d;
  }
  EXPECT_EQ(dirN.rotated(-1), dirNW);
  EXPECT_EQ(dirNW.rotated(1), dirN);
  EXPECT_EQ(dirE.rotated(-10), dirN);
  EXPECT_EQ(dirS.rotated(12), dirN);
  EXPECT_EQ(dirW.rotated(2), dirN);
}

TEST(FieldOfView, HorizontalToVertical) {
  struct Case {
    double h, aspect, v;
  } cases[] = {
      {100, 16.0 / 9.0, 67.67275},  // the start-up angle
      {90, 1, 90},
      {90, 4.0 / 3.0, 73.7398},
      {70, 16.0 / 9.0, 42.9957},
      {130, 16.0 / 9.0, 100.68312},
      {60, 0.5, 98.2132},  // a tall window widens the vertical angle
  };
  for (const Case& c : cases)
    EXPECT_NEAR(hfovToVfov(c.h, c.aspect), c.v, 1e-3) << c.h << " at " << c.aspect;
  // The program starts with the same conversion of 100 degrees at 16:9.
  EXPECT_EQ(crawlerFovy, hfovToVfov(100, 16.0 / 9.0));
}

TEST(Angles, WrapIntoHalfOpenTurn) {
  struct Case {
    float in, out;
  } cases[] = {
      {0, 0},
      {pi, pi},
      {-pi, pi},
      {3 * pi, pi},
      {-3.5f, -3.5f + 2 * pi},
      {7.0f, 7.0f - 2 * pi},
      {-7.0f, -7.0f + 2 * pi},
  };
  for (const Case& c : cases) EXPECT_NEAR(wrapAngle(c.in), c.out, 1e-5f) << c.in;
  // Far out of range, the result is still an angle (and the call returns).
  for (float big : {1e6f, -1e6f, 3e30f, -3e30f}) {
    const float w = wrapAngle(big);
    EXPECT_GT(w, -pi - 1e-6f) << big;
    EXPECT_LE(w, pi + 1e-6f) << big;
  }
  EXPECT_NEAR(angDiff(3.1f, -3.1f), 2 * pi - 6.2f, 1e-5f);
  EXPECT_NEAR(angDiff(-3.1f, 3.1f), -(2 * pi - 6.2f), 1e-5f);
}

TEST(Angles, FacingFromYawPicksTheNearestHeading) {
  struct Case {
    float yaw;
    heading want;
  } cases[] = {
      {0.3f, dirS},
      {-0.3f, dirS},
      {pi / 8, dirSE},  // half-way between S and SE: SE comes first in the table
      {-pi / 8, dirS},  // half-way between S and SW: S comes first
      {3.0f, dirN},
      {-3.0f, dirN},
      {pi + 0.3f, dirN},  // unwrapped yaws count the same
      {2 * pi + pi / 2, dirE},
      {-pi / 2 - 0.2f, dirW},
  };
  for (const Case& c : cases) EXPECT_EQ(facingFromYaw(c.yaw), c.want) << c.yaw;
}

TEST(Angles, EaseYawTakesTheShortWayAndSnaps) {
  // From 3.1 to -3.1 the short way runs through pi, 0.083 rad in all.
  float y = 3.1f;
  for (int i = 0; i < 40; i++) {
    y = easeYaw(y, -3.1f, 1.0f / 60);
    EXPECT_TRUE(y >= 3.1f || y <= -3.1f) << "frame " << i << " yaw " << y;
  }
  EXPECT_EQ(y, -3.1f) << "ends exactly on the target";

  // One step of 0.045 s closes 1 - 1/e of the turn.
  EXPECT_NEAR(easeYaw(0, 1, 0.045f), 1 - std::exp(-1.0f), 1e-5f);
  // Independent of the frame rate: two half steps land where one whole step does.
  const float half = easeYaw(easeYaw(0, 1, 0.01f), 1, 0.01f);
  EXPECT_NEAR(half, easeYaw(0, 1, 0.02f), 1e-5f);
  // Within 0.01 rad it snaps onto the target, as given.
  EXPECT_EQ(easeYaw(1.0f, 1.005f, 0.001f), 1.005f);
  EXPECT_EQ(easeYaw(1.0f, 1.0f + 2 * pi, 0.001f), 1.0f + 2 * pi);
  // No time, no movement (outside the snap distance).
  EXPECT_EQ(easeYaw(0.5f, 2.0f, 0), 0.5f);
}

TEST(Crawler, StepTable) {
  struct Case {
    char32_t key;
    heading facing;
    bool strafe;
    crawlerMove want;
  } cases[] = {
      {U'k', dirN, false, {0, U'k'}}, {U'j', dirN, false, {0, U'j'}},
      {U'k', dirE, false, {0, U'l'}}, {U'j', dirE, false, {0, U'h'}},
      {U'k', dirSW, true, {0, U'b'}}, {U'j', dirNE, true, {0, U'b'}},
      {U'h', dirN, false, {-1, 0}},   {U'l', dirN, false, {1, 0}},
      {U'h', dirE, true, {-1, 0}},    {U'l', dirE, true, {1, 0}},
      {U'y', dirE, false, {0, 0}},    {U'u', dirE, false, {0, 0}},
      {U'b', dirE, false, {0, 0}},    {U'n', dirE, false, {0, 0}},
      {U'y', dirE, true, {0, U'u'}},  {U'u', dirE, true, {0, U'n'}},
      {U'b', dirE, true, {0, U'y'}},  {U'n', dirE, true, {0, U'b'}},
      {U'y', dirN, true, {0, U'y'}},  {U'b', dirN, true, {0, U'b'}},
      {U'x', dirN, true, {0, 0}},     {U'K', dirN, false, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(crawlerStep(c.key, c.facing, c.strafe), c.want)
        << char(c.key) << " facing " << c.facing.d << (c.strafe ? " strafing" : "");
  }
}

// Walking a corridor in the crawler view: turns change only the facing, steps go through
// the controller relative to it.
TEST(Crawler, TurnsAndStepsThroughTheController) {
  game::GameState gs = levelState({
      "#######",
      "#@....#",
      "#.#####",
      "#.....#",
      "#######",
  });
  ui::Controller ctl = ui::New();
  heading facing = dirN;
  auto press = [&](char32_t key, bool strafe = false) {
    const crawlerMove m = crawlerStep(key, facing, strafe);
    if (m.rotate != 0) facing = facing.rotated(m.rotate);
    if (m.moveRune != 0) {
      game::ClearLastAttacks(gs);
      ctl.Key(gs, m.moveRune);
    }
  };
  press(U'l');
  press(U'l');  // facing east
  EXPECT_EQ(facing, dirE);
  EXPECT_EQ(gs.Player.Position, (game::Position{1, 1}));
  press(U'k');
  press(U'k');
  EXPECT_EQ(gs.Player.Position, (game::Position{3, 1}));
  press(U'j');  // back a step, still facing east
  EXPECT_EQ(gs.Player.Position, (game::Position{2, 1}));
  EXPECT_EQ(facing, dirE);
  press(U'n', true);  // back-right of east is south-west
  EXPECT_EQ(gs.Player.Position, (game::Position{1, 2}));
  for (int i = 0; i < 2; i++) press(U'l');  // facing south
  press(U'k');
  EXPECT_EQ(gs.Player.Position, (game::Position{1, 3}));
}

TEST(Crawler, CameraLooksOneCellAheadSlightlyDown) {
  crawlerFovy = 70;
  const Camera3D c = crawlerCamPitch(3.5f, 4.5f, pi / 2, 0.16f);
  EXPECT_EQ(c.projection, CAMERA_PERSPECTIVE);
  EXPECT_FLOAT_EQ(c.position.x, 3.5f);
  EXPECT_FLOAT_EQ(c.position.y, 1.0f);
  EXPECT_FLOAT_EQ(c.position.z, 4.5f);
  EXPECT_NEAR(c.target.x, 4.5f, 1e-6f);
  EXPECT_NEAR(c.target.y, 0.88f - 0.16f, 1e-6f);
  EXPECT_NEAR(c.target.z, 4.5f, 1e-6f);
  EXPECT_EQ(c.up.y, 1.0f);
  EXPECT_EQ(c.fovy, 70.0f);
  const Camera3D s = crawlerCamPitch(0, 0, 0, 0);  // yaw 0 faces south, +z
  EXPECT_NEAR(s.target.z, 1.0f, 1e-6f);
  EXPECT_NEAR(s.target.y, 0.88f, 1e-6f);
  crawlerFovy = hfovToVfov(100, 16.0 / 9.0);
}

TEST(Minimap, TileColoursAndLayout) {
  struct Case {
    uint8_t kind;
    Color want;
  } cases[] = {
      {game::Wall, {120, 128, 145, 255}},
      {game::StairDown, {120, 230, 140, 255}},
      {game::StairUp, {230, 230, 255, 255}},
      {game::Lava, {220, 80, 40, 255}},
      {game::Fountain, {70, 130, 200, 255}},
      {game::DriedFountain, {70, 130, 200, 255}},
      {game::Orb, {200, 120, 220, 255}},
      {game::Altar, {200, 120, 220, 255}},
      {game::Floor, {48, 54, 66, 255}},
      {game::Door, {48, 54, 66, 255}},
      {game::DoorOpen, {48, 54, 66, 255}},
      {game::Moss, {48, 54, 66, 255}},
      {game::Rubble, {48, 54, 66, 255}},
      {game::Corridor, {48, 54, 66, 255}},
      {200, {48, 54, 66, 255}},
  };
  for (const Case& c : cases) {
    const tileColour tc = minimapTileColor(c.kind);
    EXPECT_TRUE(tc.ok) << int(c.kind);
    EXPECT_TRUE(gfxtest::near(tc.colour, c.want, 0)) << int(c.kind);
  }

  // An 80 x 22 map: 4.25 pixels a cell, a panel of 356 x 109.5 pixels.
  const minimapLayout m = minimapLayoutFor(22, 80, 1100);
  EXPECT_FLOAT_EQ(m.cell, 4.25f);
  EXPECT_FLOAT_EQ(m.panelW, 356.0f);
  EXPECT_FLOAT_EQ(m.panelH, 109.5f);
  EXPECT_FLOAT_EQ(m.x0, 1100 - 340 - 26);
  EXPECT_FLOAT_EQ(m.y0, 10);
  EXPECT_FLOAT_EQ(m.panelX, 1100 - 340 - 26 - 8);
  EXPECT_FLOAT_EQ(m.panelY, 2);
  // A map larger than 340 cells across still gets a cell of one pixel.
  EXPECT_FLOAT_EQ(minimapLayoutFor(10, 500, 1100).cell, 1.0f);
}

class MinimapDraw : public testing::ViewWindowTest {};

TEST_F(MinimapDraw, ExploredCellsMonstersAndTheArrow) {
  // 20 x 10 cells: 17 pixels a cell at x0 = 640 - 340 - 26 = 274, y0 = 10.
  game::GameState gs = levelState({
      "####################",
      "#.........#........#",
      "#.........#........#",
      "#....@....#........#",
      "#.........#...g....#",
      "#......>..#........#",
      "#.........#........#",
      "#.......g.#........#",
      "#.........#........#",
      "####################",
  });
  // The right-hand room was seen earlier but is out of view now.
  for (int64_t y = 0; y < 10; y++)
    for (int64_t x = 10; x < 20; x++) gs.CurrentLevel.Seen[y][x] = true;
  ASSERT_FALSE(game::inFOV(gs.visible, 14, 4));
  ASSERT_TRUE(game::inFOV(gs.visible, 8, 7));

  BeginDrawing();
  ClearBackground(BLACK);
  drawMinimap(gs, pi / 2);  // looking east
  auto centre = [](int64_t x, int64_t y) {
    return gfxtest::windowPixel(274 + int(x * 17 + 8), 10 + int(y * 17 + 8));
  };
  auto corner = [](int64_t x, int64_t y) {  // a pixel inside the cell away from any disc
    return gfxtest::windowPixel(274 + int(x * 17 + 1), 10 + int(y * 17 + 1));
  };
  EXPECT_TRUE(gfxtest::near(centre(0, 0), {120, 128, 145, 255}));  // a wall in view
  EXPECT_TRUE(gfxtest::near(centre(7, 5), {120, 230, 140, 255}));  // stairs down
  EXPECT_TRUE(gfxtest::near(centre(2, 2), {48, 54, 66, 255}));     // floor in view
  EXPECT_TRUE(gfxtest::near(centre(19, 9), {60, 64, 72, 255}));    // remembered wall, halved
  EXPECT_TRUE(gfxtest::near(centre(12, 2), {24, 27, 33, 255}));    // remembered floor, halved
  // The goblin in view is a red disc; the one in the remembered room is not drawn.
  EXPECT_TRUE(gfxtest::near(centre(8, 7), {230, 70, 60, 255}));
  EXPECT_TRUE(gfxtest::near(corner(8, 7), {48, 54, 66, 255}));
  EXPECT_TRUE(gfxtest::near(centre(14, 4), {24, 27, 33, 255}));
  // The arrow's gold tip lies east of the player's cell centre, not west of it.
  const int px = 274 + 5 * 17 + 8, py = 10 + 3 * 17 + 8;
  const int r = 15;  // 0.9 x 17
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(px + r - 3, py), {240, 200, 90, 255}));
  EXPECT_FALSE(gfxtest::near(gfxtest::windowPixel(px - r + 3, py), {240, 200, 90, 255}, 40));
  // The panel: outline at its corner, the panel colour blended over black beside the map.
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(266, 2), {90, 98, 112, 255}));
  Color panel = gfxtest::windowPixel(268, 100);
  panel.a = 255;  // the window's alpha is not compared
  EXPECT_TRUE(gfxtest::near(panel, {9, 10, 16, 255}))
      << int(panel.r) << "," << int(panel.g) << "," << int(panel.b);
  // Left of the panel nothing is drawn.
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(260, 100), {0, 0, 0, 255}));
  EndDrawing();
}

TEST_F(MinimapDraw, SetFOVKeepsTheHorizontalAngleOfTheWindow) {
  setFOV(90);  // 640 x 480 is 4:3
  EXPECT_NEAR(crawlerFovy, 73.7398f, 1e-3f);
  setFOV(100);
  EXPECT_NEAR(crawlerFovy, hfovToVfov(100, 4.0 / 3.0), 1e-5f);
  crawlerFovy = hfovToVfov(100, 16.0 / 9.0);
}

}  // namespace
}  // namespace vorn::native
