// Dungeon drawing: edge masks, door and torch placement, the faded front walls, the
// brightness of explored cells, the cubes of the stone pass, and a level on screen.
#include "scene/dungeon_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "scene/anim.h"
#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "level_testing.h"
#include "models/catalogue.h"
#include "parts/part_renderer.h"

namespace vorn::native {
namespace {

using testing::levelOf;

constexpr float pi = std::numbers::pi_v<float>;

std::vector<std::vector<bool>> allVisible(const game::Level& lvl) {
  std::vector<std::vector<bool>> vis;
  for (const auto& row : lvl.Tiles) vis.emplace_back(row.size(), true);
  return vis;
}

// firstPerson is program-wide: each test sets what it needs and puts it back.
class FirstPerson {
 public:
  explicit FirstPerson(bool on) : old_(firstPerson) { firstPerson = on; }
  ~FirstPerson() { firstPerson = old_; }

 private:
  bool old_;
};

TEST(DungeonMasksTest, WallEdgeMaskMarksSolidSidesAndOpenCorners) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int64_t x, y;
    uint8_t want;
  } cases[] = {
      {"walls south and east", {".....", ".....", "...#.", "..#..", "....."}, 2, 2, 3},
      {"only a diagonal wall", {".....", ".....", ".....", "...#.", "....."}, 2, 2, 16},
      {"diagonal and south", {".....", ".....", ".....", "..##.", "....."}, 2, 2, 1},
      {"every corner", {".....", ".#.#.", ".....", ".#.#.", "....."}, 2, 2, 16 | 32 | 64 | 128},
      {"closed door is solid, open is not",
       {".....", "..+..", "./.+.", ".....", "....."},
       2,
       2,
       4 | 2},
      {"map border counts as solid", {"..", ".."}, 0, 0, 4 | 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wallEdgeMask(levelOf(c.rows), c.x, c.y), c.want) << c.name;
  }
}

TEST(DungeonMasksTest, FloorEdgeMaskMarksFloorSides) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    uint8_t want;
  } cases[] = {
      {"floor all round", {"...", ".%.", "..."}, 15},
      {"stairs, corridor and dungeon floor count", {".>.", ",%:", "..."}, 15},
      {"walls, lava, moss and rubble do not", {".#.", "~%\"", ".%."}, 0},
      {"doors do not", {"./.", "+%#", "..."}, 1},
      {"south only", {"###", "#%#", "#.#"}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(floorEdgeMask(levelOf(c.rows), 1, 1), c.want) << c.name;
  // Off the map is not floor.
  EXPECT_EQ(floorEdgeMask(levelOf({"%.", ".."}), 0, 0), 1 | 2);
}

TEST(DungeonPlacementTest, DoorsTurnBetweenNorthAndSouthJambs) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    float want;
  } cases[] = {
      {"jambs north and south", {".#.", ".+.", ".#."}, pi / 2},
      {"jambs west and east", {"...", "#+#", "..."}, 0},
      {"jambs on all four sides", {".#.", "#+#", ".#."}, 0},
      {"doors and open doors are jambs", {"./.", ".+.", ".+."}, pi / 2},
      {"one jamb", {".#.", ".+.", "..."}, 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(doorYaw(levelOf(c.rows), 1, 1), c.want) << c.name;
  // The map's edge is no jamb.
  EXPECT_FLOAT_EQ(doorYaw(levelOf({"+.", "#."}), 0, 0), 0);
}

TEST(DungeonPlacementTest, TorchesHangOnTheFirstOpenFace) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    torchMountAt want;
  } cases[] = {
      {"open south and east", {"###", "##.", "#.#"}, {0, 0.52f, 0}},
      {"open north only", {"#.#", "###", "###"}, {0, -0.52f, pi}},
      {"open east and west", {"###", ".#.", "###"}, {0.52f, 0, pi / 2}},
      {"open west only", {"###", ".##", "###"}, {-0.52f, 0, -pi / 2}},
      {"doors count as open", {"###", "##+", "###"}, {0.52f, 0, pi / 2}},
      {"walled in", {"###", "###", "###"}, {0, 0.52f, 0}},
  };
  for (const Case& c : cases) {
    torchMountAt m = torchMount(levelOf(c.rows), 1, 1);
    EXPECT_FLOAT_EQ(m.ox, c.want.ox) << c.name;
    EXPECT_FLOAT_EQ(m.oz, c.want.oz) << c.name;
    EXPECT_FLOAT_EQ(m.yaw, c.want.yaw) << c.name;
  }
  // The map's edge is not open: a corner torch walled in south mounts east, not north.
  torchMountAt corner = torchMount(levelOf({"#.", "##"}), 0, 0);
  EXPECT_FLOAT_EQ(corner.ox, 0.52f);
  EXPECT_FLOAT_EQ(corner.yaw, pi / 2);

  // The flame stands 0.68 out from the cell's centre, 0.72 up.
  Vector3 f = torchFlamePos(levelOf({"###", ".#.", "###"}), 1, 1);
  EXPECT_FLOAT_EQ(f.x, 1.5f + 0.68f);
  EXPECT_FLOAT_EQ(f.y, 0.72f);
  EXPECT_FLOAT_EQ(f.z, 1.5f);
  f = torchFlamePos(levelOf({"#.#", "###", "###"}), 1, 1);
  EXPECT_FLOAT_EQ(f.z, 1.5f - 0.68f);
}

TEST(DungeonPlacementTest, HashesAreFixedPerCell) {
  // Worked out apart from the code, in 32-bit unsigned arithmetic.
  EXPECT_EQ(tileVarSeed(0, 0), 0);
  EXPECT_EQ(tileVarSeed(1, 0), 0x82);
  EXPECT_EQ(tileVarSeed(0, 1), 0xC4);
  EXPECT_EQ(tileVarSeed(79, 21), 0x83);
  for (int64_t y = 0; y < 22; y++) {
    for (int64_t x = 0; x < 80; x++) {
      float yaw = rubbleYaw(x, y);
      ASSERT_GE(yaw, 0) << x << "," << y;
      ASSERT_LE(yaw, 2 * pi) << x << "," << y;
    }
  }
  EXPECT_FLOAT_EQ(rubbleYaw(0, 0), 0);
  EXPECT_NEAR(rubbleYaw(3, 5), 0x6A953E9Cu * 0x1p-32 * 2 * std::numbers::pi, 1e-5);
}

TEST(DungeonFadeTest, FrontWallsSouthOfThePlayerFade) {
  // The player at (5, 2); a straight wall one row south, a second wall row behind it.
  game::Level lvl = levelOf({
      "...........",
      "...........",
      "...........",
      "###########",
      "###########",
  });
  std::set<std::pair<int64_t, int64_t>> want;
  for (int64_t x = 2; x <= 8; x++) want.insert({x, 3});
  // Up to three cells each side; row 4's walls have walls north of them and never fade.
  EXPECT_EQ(wallFadeSet(lvl, 5, 2), want);
  // Two rows south is still in front of the player.
  want.clear();
  for (int64_t x = 2; x <= 8; x++) want.insert({x, 3});
  EXPECT_EQ(wallFadeSet(lvl, 5, 1), want);
  EXPECT_TRUE(wallFadeSet(lvl, 5, 0).empty()) << "three rows south is too far";

  // A run stops at the first cell that is no front wall; the rows are looked at apart.
  lvl = levelOf({
      "...........",
      "...........",
      "#######.###",
      "###########",
  });
  want = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}};
  EXPECT_EQ(wallFadeSet(lvl, 5, 1), want) << "(7, 3) is a front wall, but not in a run from x = 5";

  // Off the map nothing fades.
  EXPECT_TRUE(wallFadeSet(lvl, 5, 10).empty());
}

TEST(DungeonBrightnessTest, ViewAndExploredFrontier) {
  game::Level lvl = levelOf(std::vector<std::string>(9, std::string(9, '.')));
  auto vis = allVisible(lvl);
  // Deep inside: every neighbour within two explored.
  EXPECT_FLOAT_EQ(tileBrightness(lvl, vis, 4, 4), 1.0f);
  auto notVisible = vis;
  notVisible[4][4] = false;
  EXPECT_FLOAT_EQ(tileBrightness(lvl, notVisible, 4, 4), 0.4f);
  // A visibility grid too short for the cell counts as not visible.
  EXPECT_FLOAT_EQ(tileBrightness(lvl, {}, 4, 4), 0.4f);

  // The map's corner, every other neighbour explored: the off-map ones still darken it.
  float total = 0, dark = 0;
  for (int dy = -2; dy <= 2; dy++) {
    for (int dx = -2; dx <= 2; dx++) {
      if (dx == 0 && dy == 0) continue;
      float w = 1.0f / float(dx * dx + dy * dy);
      total += w;
      if (dx < 0 || dy < 0) dark += w;
    }
  }
  float f = dark / total;
  EXPECT_NEAR(tileBrightness(lvl, vis, 0, 0), 1 - 0.85f * f * f * (3 - 2 * f), 1e-6);

  // Next to an unexplored column the cell dims, but not to 15 %.
  lvl.Seen[4][3] = false;
  float b = tileBrightness(lvl, vis, 4, 4);
  EXPECT_LT(b, 1.0f);
  EXPECT_GT(b, 0.9f);
}

TEST(DungeonCubesTest, OverheadCubes) {
  FirstPerson fp(false);
  game::Level lvl = levelOf({
      "#####",
      "#.~%#",
      "#\">+#",
      "#####",
      "?????",
  });
  auto vis = allVisible(lvl);
  cubeBatches b = dungeonCubes(lvl, vis, 1, 0);

  // Walls 1.1 high, in row order; no front wall lies in a run south of the player.
  ASSERT_EQ(b.byMat[envWall].size(), 14u);
  const envCube& w0 = b.byMat[envWall][0];
  EXPECT_FLOAT_EQ(w0.pos.x, 0.5f);
  EXPECT_FLOAT_EQ(w0.pos.y, 0.55f);
  EXPECT_FLOAT_EQ(w0.pos.z, 0.5f);
  EXPECT_FLOAT_EQ(w0.size.y, 1.1f);
  EXPECT_EQ(w0.tint.g, tileVarSeed(0, 0));
  EXPECT_EQ(w0.tint.b, w0.tint.r);
  EXPECT_EQ(w0.tint.a, 255);

  // One slab per floor-like cell; none under the stairs down; none for unexplored cells.
  ASSERT_EQ(b.byMat[envFloor].size(), 2u);  // (1, 1) and the closed door (3, 2)
  const envCube& f0 = b.byMat[envFloor][0];
  EXPECT_FLOAT_EQ(f0.pos.y, 0.06f);
  EXPECT_FLOAT_EQ(f0.size.y, 0.12f);
  EXPECT_EQ(f0.tint.b, wallEdgeMask(lvl, 1, 1));
  ASSERT_EQ(b.byMat[envLava].size(), 1u);
  EXPECT_EQ(b.byMat[envLava][0].tint.r, 255);
  EXPECT_EQ(b.byMat[envLava][0].tint.g, 255);
  ASSERT_EQ(b.byMat[envRubble].size(), 1u);
  EXPECT_EQ(b.byMat[envRubble][0].tint.b, floorEdgeMask(lvl, 3, 1));
  ASSERT_EQ(b.byMat[envMoss].size(), 1u);
  EXPECT_EQ(b.byMat[envMoss][0].tint.b, wallEdgeMask(lvl, 1, 2));
  EXPECT_TRUE(b.faded.empty());

  // Lava out of view is as bright as lava in view; stone is not.
  auto dark = vis;
  for (auto& row : dark) row.assign(row.size(), false);
  cubeBatches d = dungeonCubes(lvl, dark, 1, 0);
  EXPECT_EQ(d.byMat[envLava][0].tint.r, 255);
  EXPECT_LT(d.byMat[envFloor][0].tint.r, b.byMat[envFloor][0].tint.r);
}

TEST(DungeonCubesTest, FadedWallsLeaveTheWallBatch) {
  FirstPerson fp(false);
  game::Level lvl = levelOf({
      ".......",
      ".......",
      "#######",
  });
  cubeBatches b = dungeonCubes(lvl, allVisible(lvl), 3, 0);
  ASSERT_EQ(b.faded.size(), 7u);
  EXPECT_TRUE(b.byMat[envWall].empty());
  for (const envCube& c : b.faded) {
    EXPECT_EQ(c.tint.a, 90);
    EXPECT_FLOAT_EQ(c.pos.z, 2.5f);
  }
  // In first person nothing fades.
  FirstPerson on(true);
  b = dungeonCubes(lvl, allVisible(lvl), 3, 0);
  EXPECT_TRUE(b.faded.empty());
  EXPECT_EQ(b.byMat[envWall].size(), 7u + 14u);  // the walls and a ceiling over each open cell
}

TEST(DungeonCubesTest, FirstPersonWallsCeilingsAndLintels) {
  FirstPerson fp(true);
  EXPECT_FLOAT_EQ(curWallH(), 2.2f);
  game::Level lvl = levelOf({"#/>"});
  cubeBatches b = dungeonCubes(lvl, allVisible(lvl), 0, 0);
  // The wall, then the open door's ceiling and lintel, then the stairs' ceiling.
  ASSERT_EQ(b.byMat[envWall].size(), 4u);
  EXPECT_FLOAT_EQ(b.byMat[envWall][0].pos.y, 1.1f);
  EXPECT_FLOAT_EQ(b.byMat[envWall][0].size.y, 2.2f);
  EXPECT_FLOAT_EQ(b.byMat[envWall][1].pos.y, 2.26f);
  EXPECT_FLOAT_EQ(b.byMat[envWall][1].size.y, 0.12f);
  EXPECT_FLOAT_EQ(b.byMat[envWall][1].pos.x, 1.5f);
  EXPECT_NEAR(b.byMat[envWall][2].pos.y, 1.735f, 1e-6);
  EXPECT_NEAR(b.byMat[envWall][2].size.y, 0.93f, 1e-6);
  EXPECT_FLOAT_EQ(b.byMat[envWall][3].pos.x, 2.5f);
  EXPECT_FLOAT_EQ(b.byMat[envWall][3].pos.y, 2.26f);
  // The door has its floor slab; the stairs down have none.
  ASSERT_EQ(b.byMat[envFloor].size(), 1u);
  EXPECT_FLOAT_EQ(b.byMat[envFloor][0].pos.x, 1.5f);

  FirstPerson off(false);
  EXPECT_FLOAT_EQ(curWallH(), 1.1f);
}

// A window with both shaders and an overhead orthographic camera over a small level.
class DungeonGlTest : public ::testing::Test {
 protected:
  static constexpr int width = 320;
  static constexpr int height = 240;

  Shader partSh{};
  renderer r;
  envShader env;
  anim an;
  bool drawing = false;
  // Straight down on (cx, cz), 60 pixels per world unit; world -z at the top.
  Camera3D cam{{3.5f, 10, 2.5f}, {3.5f, 0, 2.5f}, {0, 0, -1}, 4, CAMERA_ORTHOGRAPHIC};

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(width, height, "dungeon test");
    ASSERT_EQ(GetScreenWidth(), width) << "no window: these tests need a display";
    partSh = loadPartShader({-0.28f, 0.92f, 0.19f}, 0.5f);
    r = newRenderer(partSh);
    env = loadEnvShader();
    ASSERT_NE(env.sh.id, 0u);
    // Light straight down: tops fully lit.
    float down[3] = {0, 1, 0};
    SetShaderValue(env.sh, env.locLight, down, SHADER_UNIFORM_VEC3);
  }
  void TearDown() override {
    if (drawing) EndDrawing();
    env.unload();
    r.unload();
    UnloadShader(partSh);
    CloseWindow();
    gfxtest::restoreDefaults();
  }
  void begin(Color bg) {
    BeginDrawing();
    ClearBackground(bg);
    BeginMode3D(cam);
    r.setView(cam.position);
    drawing = true;
  }
  void finish() {
    EndMode3D();
    EndDrawing();
    drawing = false;
  }
  Color at(Vector3 w) {
    Vector2 s = GetWorldToScreen(w, cam);
    return gfxtest::windowPixel(int(std::floor(s.x)), int(std::floor(s.y)));
  }
};

int sum(Color c) { return c.r + c.g + c.b; }

TEST_F(DungeonGlTest, FloorAndWallLandOnTheirCells) {
  FirstPerson fp(false);
  game::Level lvl = levelOf({
      "???????",
      "?.....?",
      "?..#..?",
      "?.....?",
      "???????",
  });
  lvl.Depth = 12;
  env.setDepth(lvl.Depth);
  TexParams flat = DefaultTexParams();
  flat.WallDark = flat.WallLite = 1;
  flat.BlockVary = flat.HueJitter = 0;
  env.setTexParams(flat);
  float noCracks = 0;
  SetShaderValue(env.sh, env.locCrack, &noCracks, SHADER_UNIFORM_FLOAT);
  auto vis = allVisible(lvl);

  const Color bg{0, 0, 200, 255};
  begin(bg);
  auto faded = drawDungeon(r, env, lvl, vis, models::Features(), 3, 3, an, 100.0);
  EXPECT_TRUE(faded.empty());
  // The wall's top: cell (3, 2), 1.1 up, the deep band's rust red; its brightness R is the
  // fog of a cell whose neighbours within two are not all explored.
  float fog = tileBrightness(lvl, vis, 3, 2);
  bandColors band = depthBand(12);
  float lum = 0.299f * band.wall.x + 0.587f * band.wall.y + 0.114f * band.wall.z;
  auto chan = [&](float v, float warm) {
    float s = std::max(0.0f, lum + (v - lum) * 1.5f) * warm * (float(uint8_t(fog * 255)) / 255);
    return int(std::lround(s * 255));
  };
  Color top = at({3.5f, 1.1f, 2.5f});
  EXPECT_NEAR(top.r, chan(band.wall.x, 1.03f), 4);
  EXPECT_NEAR(top.g, chan(band.wall.y, 1.0f), 4);
  EXPECT_NEAR(top.b, chan(band.wall.z, 0.9f), 4);
  // The floor around it: dark, warm, and never the backdrop.
  for (Vector3 p :
       {Vector3{2.5f, 0.12f, 2.5f}, Vector3{4.5f, 0.12f, 2.5f}, Vector3{3.5f, 0.12f, 1.5f}}) {
    Color c = at(p);
    EXPECT_LT(sum(c), sum(top)) << p.x << "," << p.z;
    EXPECT_GE(c.r, c.b) << p.x << "," << p.z;
    EXPECT_LT(c.b, 100) << p.x << "," << p.z;
  }
  // Unexplored cells draw nothing.
  Color outside = at({3.5f, 0, 0.6f});
  EXPECT_EQ(outside.b, 200);
  EXPECT_EQ(outside.r, 0);
  finish();
}

TEST_F(DungeonGlTest, TorchGlowIsAdditiveAndHidesNothing) {
  FirstPerson fp(false);
  game::Level lvl = levelOf({"###", "#.#", "#.#"});
  lvl.Torches.push_back({1, 0});
  Vector3 flame = torchFlamePos(lvl, 1, 0);
  cam = {{flame.x, 10, flame.z}, {flame.x, 0, flame.z}, {0, 0, -1}, 4, CAMERA_ORTHOGRAPHIC};

  // Over grey, the halo only adds: every channel at least the grey, red most.
  const Color grey{120, 120, 120, 255};
  begin(grey);
  drawTorchGlows(lvl, 100.0);
  Color mid = at({flame.x, flame.y, flame.z});
  EXPECT_GE(mid.r, 200);
  EXPECT_GE(mid.g, grey.g);
  EXPECT_GE(mid.b, grey.b);
  Color rim = at({flame.x + 0.45f, 0, flame.z});
  EXPECT_GE(rim.b, grey.b);
  EXPECT_GT(rim.r, rim.b) << "the faint outer halo still warms the grey";
  // Depth writes stay off: a block drawn afterwards below the flame is not hidden by it.
  DrawCubeV({flame.x, 0.2f, flame.z}, {0.4f, 0.4f, 0.4f}, {0, 255, 0, 255});
  Color after = at({flame.x, 0.4f, flame.z});
  EXPECT_EQ(after.r, 0);
  EXPECT_EQ(after.g, 255);
  finish();
}

// A torch whose flame is out of the picture still warms the picture's edge with its halo;
// one far out of it draws nothing.
TEST_F(DungeonGlTest, ATorchJustOutOfViewStillGlowsIntoIt) {
  FirstPerson fp(false);
  game::Level lvl = levelOf({"###", "#.#", "#.#"});
  lvl.Torches.push_back({1, 0});
  const Vector3 flame = torchFlamePos(lvl, 1, 0);
  const Color grey{120, 120, 120, 255};
  // Looking down on a picture 2 units wide, with the flame 0.5 beyond its left edge: the
  // widest halo (about 0.85 across at this moment) reaches 0.35 into it.
  cam = {{flame.x + 1.5f, 10, flame.z}, {flame.x + 1.5f, 0, flame.z}, {0, 0, -1}, 1.5f,
         CAMERA_ORTHOGRAPHIC};
  begin(grey);
  drawTorchGlows(lvl, 100.0, viewVolumeOf(cam, float(width) / float(height)));
  EXPECT_GT(gfxtest::windowPixel(0, height / 2).r, grey.r) << "the halo reaches in";
  finish();

  cam.position.x += 10;
  cam.target.x += 10;
  begin(grey);
  drawTorchGlows(lvl, 100.0, viewVolumeOf(cam, float(width) / float(height)));
  EXPECT_EQ(gfxtest::windowPixel(0, height / 2).r, grey.r);
  finish();
}

TEST_F(DungeonGlTest, FadedWallsShowWhatIsBehindAndHideNothing) {
  FirstPerson fp(false);
  env.setDepth(1);
  std::vector<envCube> walls = {
      {{3.5f, 0.55f, 2.5f}, {1, 1.1f, 1}, {255, 20, 255, fadedWallAlpha}}};
  auto sample = [&](const std::vector<envCube>& w) {
    begin({0, 0, 0, 255});
    DrawCubeV({3.5f, 0.1f, 2.5f}, {1, 0.2f, 1}, {255, 0, 0, 255});
    drawFadedWalls(env, w);
    Color c = at({3.6f, 1.1f, 2.6f});
    // Drawn after the faded wall and below it, this block still shows through it.
    DrawCubeV({3.5f, 0.3f, 2.2f}, {0.2f, 0.2f, 0.2f}, {0, 255, 0, 255});
    Color late = at({3.5f, 1.1f, 2.2f});
    finish();
    return std::pair{c, late};
  };
  auto [through, late] = sample(walls);
  begin({0, 0, 0, 255});
  env.begin();
  env.setMat(envWall);
  env.cube(walls[0].pos, walls[0].size, {255, 20, 255, 255});
  env.end();
  Color stone = at({3.6f, 1.1f, 2.6f});
  finish();
  EXPECT_NEAR(through.r, 0.647 * 255 + 0.353 * stone.r, 4);
  EXPECT_NEAR(through.g, 0.353 * stone.g, 3);
  EXPECT_EQ(late.g, 255);
  EXPECT_EQ(late.r, 0);
  // An empty list draws nothing at all.
  begin({0, 0, 0, 255});
  drawFadedWalls(env, {});
  EXPECT_EQ(sum(at({3.6f, 1.1f, 2.6f})), 0);
  finish();
}

TEST_F(DungeonGlTest, FeaturesDoorsAndTorchesAreDrawn) {
  FirstPerson fp(false);
  // Stairs down (no slab of their own), a closed door between walls, a wall torch.
  game::Level lvl = levelOf({
      "#######",
      "#..>..#",
      "###+###",
      "#.....#",
      "#######",
  });
  lvl.Torches.push_back({1, 0});
  env.setDepth(1);
  auto vis = allVisible(lvl);
  const Color bg{0, 0, 200, 255};
  begin(bg);
  drawDungeon(r, env, lvl, vis, models::Features(), 3, 3, an, 100.0);
  // Where the stairs stand no floor slab was drawn, yet the model covers the cell.
  Color stairs = at({3.5f, 0.3f, 1.5f});
  EXPECT_FALSE(stairs.r == bg.r && stairs.g == bg.g && stairs.b == bg.b);
  finish();
  // Without the feature models the stairs cell is empty: only the backdrop shows there.
  begin(bg);
  drawDungeon(r, env, lvl, vis, models::ModelMap{}, 3, 3, an, 100.0);
  Color bare = at({3.5f, 0.0f, 1.5f});
  EXPECT_EQ(bare.b, 200);
  finish();
}

}  // namespace
}  // namespace vorn::native
