#include "scene/scene_pass.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/dungeon_draw.h"
#include "scene/shadow_mapper.h"
#include "game/fov.h"
#include "game/state.h"
#include "models/catalogue.h"
#include "part_gl_fixture.h"
#include "scene_gl_fixture.h"
#include "views_testing.h"

namespace vorn::native {
namespace {

using testing::levelState;

// A 20 by 5 room walled in, with a torch on every wall cell of the top row from x = 1 to
// x = 18: eighteen torches hanging over the room, all on explored cells.
game::GameState torchHall() {
  std::vector<std::string> rows = {
      "####################", "#..................#", "#..................#",
      "#..................#", "####################",
  };
  game::GameState gs = levelState(rows);
  game::Level& lvl = gs.CurrentLevel;
  lvl.Seen = game::newBoolGrid(20, 5);
  for (auto& row : lvl.Seen) row.assign(row.size(), true);
  for (int64_t x = 1; x <= 18; x++) lvl.Torches.push_back({x, 0});
  gs.Player.Position = {3, 2};
  return gs;
}

float dist2(Vector3 a, Vector3 b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

std::vector<Vector3> uploaded(const torchSet& t) {
  std::vector<Vector3> out;
  for (int64_t i = 0; i < t.n; i++)
    out.push_back({t.flat[3 * i], t.flat[3 * i + 1], t.flat[3 * i + 2]});
  return out;
}

class TorchChoice : public ::testing::Test {
 protected:
  void TearDown() override { firstPerson = false; }
  // Without a window the shaders take no uniforms, but the choice is the same.
  renderer r;
  envShader env;
};

TEST_F(TorchChoice, ExploredTorchesInTheLevelsOrderWhetherInViewOrNot) {
  game::GameState gs = torchHall();
  game::Level& lvl = gs.CurrentLevel;
  lvl.Seen[0][5] = false;                 // torch 5 unexplored
  gs.visible = game::newBoolGrid(20, 5);  // nothing in view: explored is enough
  std::vector<Vector3> lights = visibleTorchLights(lvl);
  ASSERT_EQ(lights.size(), 17u);
  for (size_t i = 0, t = 0; t < lvl.Torches.size(); t++) {
    const game::Position p = lvl.Torches[t];
    if (p.X == 5) continue;
    Vector3 want = torchFlamePos(lvl, p.X, p.Y);
    EXPECT_FLOAT_EQ(lights[i].x, want.x) << t;
    EXPECT_FLOAT_EQ(lights[i].y, want.y) << t;
    EXPECT_FLOAT_EQ(lights[i].z, want.z) << t;
    i++;
  }
  // Hung on the room's side of the wall, 0.68 out from the cell centre.
  EXPECT_FLOAT_EQ(lights[0].x, 1.5f);
  EXPECT_FLOAT_EQ(lights[0].z, 0.5f + 0.68f);
}

TEST_F(TorchChoice, NoExploredTorch) {
  game::GameState gs = torchHall();
  gs.CurrentLevel.Torches.clear();
  anim an = newAnim(gs);

  firstPerson = false;
  EXPECT_EQ(setSceneTorches(r, env, gs.CurrentLevel, an, 2.0).n, 0);

  // In first person the carried light is the only one, steady, in slot 0.
  firstPerson = true;
  torchSet t = setSceneTorches(r, env, gs.CurrentLevel, an, 2.0);
  ASSERT_EQ(t.n, 1);
  EXPECT_FLOAT_EQ(t.flat[0], 3.5f);
  EXPECT_FLOAT_EQ(t.flat[1], carriedLightHeight);
  EXPECT_FLOAT_EQ(t.flat[2], 2.5f);
  EXPECT_FLOAT_EQ(t.flick[0], float(0.94 + 0.06 * std::sin(5.0 * 2.0)));
}

TEST_F(TorchChoice, AtMostEightNearestThePlayerNearestFirst) {
  game::GameState gs = torchHall();
  anim an = newAnim(gs);
  an.playerX = 12.25f;  // the displayed position decides, not the cell
  an.playerY = 2.5f;
  const Vector3 centre{12.25f, torchChoiceHeight, 2.5f};

  for (bool fp : {false, true}) {
    firstPerson = fp;
    torchSet t = setSceneTorches(r, env, gs.CurrentLevel, an, 1.0);
    ASSERT_EQ(t.n, maxTorchLights) << fp;
    std::vector<Vector3> got = uploaded(t);

    std::vector<Vector3> all = sceneLights(gs.CurrentLevel, fp, an.playerX, an.playerY);
    ASSERT_EQ(all.size(), fp ? 19u : 18u);
    // Every light left out is at least as far as every light kept, and the kept ones come
    // nearest first.
    for (size_t i = 1; i < got.size(); i++) {
      EXPECT_LE(dist2(got[i - 1], centre), dist2(got[i], centre)) << i;
    }
    float farthestKept = dist2(got.back(), centre);
    size_t left = 0;
    for (const Vector3& l : all) {
      bool kept = false;
      for (const Vector3& g : got) kept = kept || (g.x == l.x && g.y == l.y && g.z == l.z);
      if (!kept) {
        left++;
        EXPECT_GE(dist2(l, centre), farthestKept);
      }
    }
    EXPECT_EQ(left, all.size() - 8);
    if (fp) {
      EXPECT_FLOAT_EQ(got[0].y, carriedLightHeight) << "the carried light leads";
      EXPECT_FLOAT_EQ(t.flick[0], float(0.94 + 0.06 * std::sin(5.0)));
    } else {
      // Torches at x + 0.5 for x = 9..16 are the eight nearest 12.25.
      EXPECT_FLOAT_EQ(got[0].x, 12.5f);
      EXPECT_FLOAT_EQ(got[1].x, 11.5f);
    }
  }
}

TEST_F(TorchChoice, UpToEightKeepTheLevelsOrder) {
  game::GameState gs = torchHall();
  gs.CurrentLevel.Torches = {{15, 0}, {2, 0}, {9, 0}};
  anim an = newAnim(gs);
  firstPerson = true;
  std::vector<Vector3> got = uploaded(setSceneTorches(r, env, gs.CurrentLevel, an, 0));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_FLOAT_EQ(got[0].y, carriedLightHeight);
  EXPECT_FLOAT_EQ(got[1].x, 15.5f);
  EXPECT_FLOAT_EQ(got[2].x, 2.5f);
  EXPECT_FLOAT_EQ(got[3].x, 9.5f);
}

// ---- with a window ----

using testing::nearRGB;

class ScenePassGlTest : public testing::SceneGlTest {
 protected:
  // Draws one overhead-view frame of gs as c sees it and reads the pixel where `look` lands.
  Color sceneAt(Camera3D c, game::GameState& gs, anim& an, double now,
                const models::ModelMap& monModels, Vector3 look) {
    cam = c;
    BeginDrawing();
    drawing = true;
    drawScene(sceneFrame{.cam = cam,
                         .r = r,
                         .env = env,
                         .view = viewTopDown,
                         .now = now,
                         .lvl = gs.CurrentLevel,
                         .gs = gs,
                         .an = an,
                         .feats = models::Features(),
                         .monModels = monModels,
                         .navPath = navPath});
    Color px = at(look);
    finish();
    return px;
  }

  int uniformInt(unsigned prog, const char* name) {
    int v = -1;
    glGetUniformiv(prog, glGetUniformLocation(prog, name), &v);
    return v;
  }
  std::vector<float> uniformFloats(unsigned prog, const char* name, int n) {
    std::vector<float> out(size_t(n), 0.0f);
    glGetUniformfv(prog, glGetUniformLocation(prog, name), out.data());
    return out;
  }
};

TEST_F(ScenePassGlTest, BothShadersGetTheSameLights) {
  game::GameState gs = torchHall();
  anim an = newAnim(gs);
  for (bool fp : {false, true}) {
    firstPerson = fp;
    torchSet t = setSceneTorches(r, env, gs.CurrentLevel, an, 3.0);
    ASSERT_EQ(t.n, 8);
    const unsigned part = r.litShader.id, stone = env.sh.id;
    EXPECT_EQ(uniformInt(part, "torchCount"), 8);
    EXPECT_EQ(uniformInt(stone, "torchCount"), 8);
    for (int i = 0; i < 8; i++) {
      std::string pos = "torchPos[" + std::to_string(i) + "]";
      std::string flick = "torchFlick[" + std::to_string(i) + "]";
      EXPECT_EQ(uniformFloats(part, pos.c_str(), 3), uniformFloats(stone, pos.c_str(), 3)) << i;
      EXPECT_EQ(uniformFloats(part, pos.c_str(), 3)[0], t.flat[3 * size_t(i)]) << i;
      EXPECT_EQ(uniformFloats(part, flick.c_str(), 1), uniformFloats(stone, flick.c_str(), 1)) << i;
    }
  }
  gs.CurrentLevel.Torches.clear();
  firstPerson = false;
  setSceneTorches(r, env, gs.CurrentLevel, an, 3.0);
  EXPECT_EQ(uniformInt(r.litShader.id, "torchCount"), 0);
  EXPECT_EQ(uniformInt(env.sh.id, "torchCount"), 0);
}

TEST_F(ScenePassGlTest, CastersAreExploredWallsAndFigures) {
  game::GameState gs = levelState({"#####", "#.r.#", "#.@.#", "#####"});
  game::Level& lvl = gs.CurrentLevel;
  lvl.Seen = game::newBoolGrid(5, 4);
  for (auto& row : lvl.Seen) row.assign(row.size(), true);
  lvl.Seen[3][0] = false;
  gs.visible = lvl.Seen;
  anim an = newAnim(gs);
  models::ModelMap mons;
  mons["rat"] =
      testing::modelOf({testing::flatPart("box", {0.3, 0.3, 0.3}, "#ffffff", {0, 0.15, 0})});

  begin(Camera3D{{2.5f, 10, 2}, {2.5f, 0, 2}, {0, 0, -1}, 4, CAMERA_ORTHOGRAPHIC});
  drawCasters(r, lvl, gs, mons, an);
  end();
  EXPECT_COLOR_NEAR(at({0.5f, 1.1f, 0.5f}), WHITE);                  // explored wall
  EXPECT_TRUE(nearRGB(at({0.5f, 1.1f, 3.5f}), testing::backdrop));   // unexplored wall
  EXPECT_TRUE(nearRGB(at({1.5f, 0, 1.5f}), testing::backdrop));      // floor casts nothing
  EXPECT_FALSE(nearRGB(at({2.5f, 0.3f, 1.5f}), testing::backdrop));  // the rat
  EXPECT_FALSE(nearRGB(at({2.5f, 0.5f, 2.5f}), testing::backdrop));  // the player
  finish();

  // From the side, an explored wall's caster stands from the floor to the walls' top.
  const float h = curWallH();
  begin(Camera3D{{0.5f, h / 2, 10}, {0.5f, h / 2, 0}, {0, 1, 0}, 4, CAMERA_ORTHOGRAPHIC});
  drawCasters(r, lvl, gs, mons, an);
  end();
  EXPECT_COLOR_NEAR(at({0.5f, 0.05f, 2.5f}), WHITE);
  EXPECT_COLOR_NEAR(at({0.5f, h - 0.05f, 2.5f}), WHITE);
  EXPECT_TRUE(nearRGB(at({0.5f, h + 0.05f, 2.5f}), testing::backdrop));
  EXPECT_TRUE(nearRGB(at({0.5f, -0.05f, 2.5f}), testing::backdrop));
  finish();
}

// The item of a throw still in flight is not on its landing cell yet; once the flight is
// over it lies there.
TEST_F(ScenePassGlTest, ThrownItemAppearsOnItsCellOnlyAfterTheFlight) {
  game::GameState gs = levelState({"#######", "#.....#", "#.@...#", "#.....#", "#######"});
  game::updateFOV(gs);
  const Vector3 landing{4.5f, 0.1f, 2.5f};
  const double t0 = GetTime();

  const Camera3D above{{3.5f, 10, 2.5f}, {3.5f, 0, 2.5f}, {0, 0, -1}, 5.4f, CAMERA_ORTHOGRAPHIC};
  auto frameAt = [&](anim& an, double now) { return sceneAt(above, gs, an, now, {}, landing); };

  anim an = newAnim(gs);
  const Color bare = frameAt(an, t0);
  game::PlacedItem potion;
  potion.Item.Glyph = U'!';
  potion.Item.Name = "Murky Potion";
  potion.Position = {4, 2};
  gs.CurrentLevel.Items.push_back(potion);
  // Thrown one cell east of the player: the shortest flight, 0.2 s in the air.
  an.throw_ = throwFlight{{{3, 2}, {4, 2}}, U'!', "Murky Potion", t0, throwMinDur};
  const Color inFlight = frameAt(an, t0 + 0.01);
  an.update(t0 + throwMinDur);
  ASSERT_FALSE(an.throw_.has_value());
  const Color landed = frameAt(an, t0 + throwMinDur);

  EXPECT_COLOR_NEAR(inFlight, bare);
  EXPECT_FALSE(nearRGB(landed, bare, 10));
}

// A whole frame of a small level from above: the dungeon, a rat, an item and the player.
TEST_F(ScenePassGlTest, DrawsTheLevelAndEverythingOnIt) {
  game::GameState gs = levelState({"#######", "#.....#", "#.r.@.#", "#.....#", "#######"});
  game::Level& lvl = gs.CurrentLevel;
  lvl.Torches.push_back({3, 0});
  game::PlacedItem gold;
  gold.Item.Glyph = U'$';
  gold.Item.Name = "12 gold pieces";
  gold.Position = {5, 3};
  lvl.Items.push_back(gold);
  game::updateFOV(gs);
  anim an = newAnim(gs);
  const models::ModelMap& mons = models::Monsters();
  const models::ModelMap& feats = models::Features();

  struct tc {
    viewMode view;
    bool toon;
    bool outline;
  } cases[] = {
      {viewTopDown, true, false},
      {viewCrawler, true, true},  // the crawler's whole-map view keeps its outline
      {viewRoam, false, false},
  };
  for (const tc& c : cases) {
    Camera3D cam{{3.5f, 10, 2.5f}, {3.5f, 0, 2.5f}, {0, 0, -1}, 5.4f, CAMERA_ORTHOGRAPHIC};
    this->cam = cam;
    sceneFrame f{.cam = cam,
                 .r = r,
                 .env = env,
                 .toon = c.toon,
                 .retro = false,
                 .view = c.view,
                 .now = GetTime(),
                 .lvl = lvl,
                 .gs = gs,
                 .an = an,
                 .feats = feats,
                 .monModels = mons,
                 .crawlerYaw = 0,
                 .roamYaw = 0,
                 .hover = {-1, -1},
                 .navPath = navPath};
    BeginDrawing();
    drawing = true;
    drawScene(f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(r.outline, c.outline) << c.view.label();
    if (c.outline) {
      EXPECT_FLOAT_EQ(r.outlineW, sceneOutlineWidth);
      EXPECT_FALSE(r.orthoCam);
      EXPECT_FLOAT_EQ(r.outlineFall, 1);
    }
    const Color clear = sceneClearColor;
    EXPECT_FALSE(nearRGB(at({1.5f, 0.12f, 1.5f}), clear)) << "floor";
    EXPECT_FALSE(nearRGB(at({0.5f, 1.1f, 0.5f}), clear)) << "wall";
    Color rat = at({2.5f, 0.2f, 2.5f});
    Color player = at({4.5f, 0.5f, 2.5f});
    Color floorNear = at({2.5f, 0.12f, 1.5f});
    EXPECT_FALSE(nearRGB(rat, floorNear, 10)) << "the rat stands on its cell";
    EXPECT_FALSE(nearRGB(player, at({4.5f, 0.12f, 1.5f}), 10)) << "the player";
    finish();
  }
}

// What lies over what: the figures come after the stone, the torch glows (additive, writing
// no depth) after the figures, and the faded front walls (translucent, writing no depth) after
// everything, so each shines or shows over what is behind it instead of being painted over.
TEST_F(ScenePassGlTest, EachLayerLiesOverWhatIsBehindIt) {
  // One row of room between two walls: the rat at (2, 1) under a torch on the wall to its
  // north, the wall row to the south in front of the overhead camera and so faded.
  game::GameState gs = levelState({"#######", "#.r@..#", "#######"});
  game::Level& lvl = gs.CurrentLevel;
  lvl.Seen = game::newBoolGrid(7, 3);
  for (auto& row : lvl.Seen) row.assign(row.size(), true);
  gs.visible = lvl.Seen;
  ASSERT_EQ(lvl.Monsters.size(), 1u);
  ASSERT_EQ(wallFadeSet(lvl, 3, 1).size(), 5u);
  anim an = newAnim(gs);
  // A rat that glows pure green whatever the light: nothing but what is drawn over it can
  // add red or take green away.
  models::Part body = testing::flatPart("box", {0.8, 0.5, 0.8}, "#000000", {0, 0.25, 0});
  body.Emissive = "#00ff00";
  models::ModelMap mons;
  mons["rat"] = testing::modelOf({body});
  auto frame = [&](Camera3D c, Vector3 look) { return sceneAt(c, gs, an, 3.5, mons, look); };

  // Straight down on the rat's back, just south of the torch's flame.
  const Camera3D above{{3.5f, 10, 1.5f}, {3.5f, 0, 1.5f}, {0, 0, -1}, 5.4f, CAMERA_ORTHOGRAPHIC};
  const Vector3 back{2.5f, 0.5f, 1.3f};
  Color bare = frame(above, back);
  EXPECT_TRUE(nearRGB(bare, Color{0, 255, 0, 255})) << "no torch: the rat's own green";
  lvl.Torches.push_back({2, 0});
  Color glowing = frame(above, back);
  lvl.Torches.clear();
  EXPECT_GT(int(glowing.r), 20) << "the torch's glow lies over the rat";
  EXPECT_GT(int(glowing.b), 8);
  EXPECT_EQ(int(glowing.g), 255);

  // From the south and above, the faded wall row stands between the camera and the rat's
  // south face: the rat shows through it, tinted by the stone (alpha 90 of 255 of wall).
  const Camera3D fromSouth{{3.5f, 10, 7.5f}, {3.5f, 0, 1.5f}, {0, 1, 0}, 5.4f, CAMERA_ORTHOGRAPHIC};
  const Vector3 southFace{2.3f, 0.25f, 1.9f};
  Color throughWall = frame(fromSouth, southFace);
  EXPECT_GT(int(throughWall.r), 8) << "the wall's stone over the rat";
  EXPECT_LT(int(throughWall.g), 250);
  EXPECT_GT(int(throughWall.g), 255 * (255 - fadedWallAlpha) / 255 - 4)
      << "the rat under the stone";

  // The figures come after the stone: a see-through rat (half opaque, writing no depth) is
  // blended over the floor beneath it rather than painted over by the floor.
  body.Opacity = 0.5;
  mons["rat"] = testing::modelOf({body});
  const Vector3 middle{2.5f, 0.5f, 1.5f};
  Color ghost = frame(above, middle);
  Color floorOnly = sceneAt(above, gs, an, 3.5, {}, {middle.x, 0.12f, middle.z});
  EXPECT_NEAR(int(ghost.r), int(floorOnly.r) / 2, 3);
  EXPECT_NEAR(int(ghost.g), (255 + int(floorOnly.g)) / 2, 3);
  EXPECT_NEAR(int(ghost.b), int(floorOnly.b) / 2, 3);
}

}  // namespace
}  // namespace vorn::native

namespace vorn::native {
namespace {

// Walls drawn a run at a time, runs with the same ends in rows one after another as one box,
// leave the same depth map as walls drawn one box each, but for the odd texel where a box
// edge meets the next box's exactly and the rounding falls the other way.
TEST_F(ScenePassGlTest, WallRunsCastTheSameMapAsSingleWalls) {
  std::vector<Vector3> walls;
  auto row = [&](float z, std::initializer_list<int> xs) {
    for (int x : xs) walls.push_back({float(x) + 0.5f, 0.55f, z + 0.5f});
  };
  row(2, {1, 2, 3, 4, 5, 6, 9, 10});  // a run, a gap, a pair
  row(3, {1, 3, 7});                  // singles only
  row(4, {2, 3, 4, 5});               // a run under the first
  row(5, {7, 8});
  row(6, {9, 10});                    // starts one past where the row above ends
  row(8, {12});
  row(10, {2, 3, 4, 8});              // a block three rows deep, and a column beside it
  row(11, {2, 3, 4, 8});
  row(12, {2, 3, 4, 8});
  row(13, {2, 3, 4, 5});              // wider than the block above
  row(15, {8});                       // the column again, after a row without it
  row(16, {8, 9});
  row(18, {8, 9});                    // the same ends after a row without walls
  shadowMapper sm = newShadowMapper();
  auto mapOf = [&](const std::function<void()>& draw) {
    sm.aim({6, 0, 10}, {-0.28f, 0.92f, 0.19f}, 26);
    sm.beginDepthPass();
    draw();
    sm.endDepthPass();
    return gfxtest::textureTexels(sm.rt.texture);
  };
  const std::vector<Color> single = mapOf([&] {
    for (const Vector3& w : walls) DrawCubeV(w, {1, 1.1f, 1}, WHITE);
  });
  const std::vector<Color> runs = mapOf([&] { drawWallCasters(walls, 1.1f); });
  ASSERT_EQ(single.size(), runs.size());
  size_t covered = 0, differ = 0;
  for (size_t i = 0; i < single.size(); i++) {
    if (single[i].r != 255) covered++;
    if (std::abs(single[i].r - runs[i].r) > 1) differ++;
  }
  EXPECT_GT(covered, single.size() / 50) << "the walls cover part of the map";
  EXPECT_LE(differ, 16u);
  sm.unload();
}

}  // namespace
}  // namespace vorn::native

namespace vorn::native {
namespace {

// A kept light map is reused only while the casters are the same: every wall in the same
// place, along each axis, and the walls as tall.
TEST(SameCasters, EveryWallAndTheWallsHeightCount) {
  casterSet kept;
  kept.wallH = 2.2f;
  kept.walls = {{1.5f, 1.1f, 2.5f}, {2.5f, 1.1f, 2.5f}};
  const struct {
    const char* name;
    float dx, dy, dz, wallH;
    bool extraWall, same;
  } cases[] = {
      {"unchanged", 0, 0, 0, 2.2f, false, true},
      {"a wall moved along x", 1, 0, 0, 2.2f, false, false},
      {"a wall moved along y", 0, 1, 0, 2.2f, false, false},
      {"a wall moved along z", 0, 0, 1, 2.2f, false, false},
      {"the walls lower", 0, 0, 0, 1.0f, false, false},
      {"one wall more", 0, 0, 0, 2.2f, true, false},
  };
  for (const auto& c : cases) {
    casterSet now = kept;
    now.wallH = c.wallH;
    now.walls[1] = {now.walls[1].x + c.dx, now.walls[1].y + c.dy, now.walls[1].z + c.dz};
    if (c.extraWall) now.walls.push_back({3.5f, 1.1f, 2.5f});
    EXPECT_EQ(sameCasters(now, kept), c.same) << c.name;
    EXPECT_EQ(sameCasters(kept, now), c.same) << c.name;
  }
}

// The casters kept for a first-person camera are the ones that can shade what it shows,
// whether or not they are in the picture themselves.
TEST(CastersWithin, KeepWhatCanShadeThePictureWhereverItStands) {
  const Camera3D cam{{10.5f, 1, 10.5f}, {10.5f, 0.88f, 9.5f}, {0, 1, 0}, 60, CAMERA_PERSPECTIVE};
  const float aspect = 1100.0f / 760.0f;
  const Vector3 light{-0.28f, 0.92f, 0.19f};
  shadowMapper sm;
  sm.aim({10.5f, 0, 10.5f}, light, 40);
  const viewVolume seen = viewVolumeOf(cam, aspect);
  const shadowReach reach = sm.reachOf(seen);

  // Something flying five high over the spot of floor (9.5, 6.5) that the camera shows,
  // along the light: far above the picture, its shadow falls on that spot. Its box sits in a
  // stretched group, as nested models do, far from the figure's place behind the camera.
  const Vector3 spot{9.5f, 0, 6.5f};
  const float along = 5 / light.y;
  const Vector3 flyer{spot.x + along * light.x, 5, spot.z + along * light.z};
  const Vector3 flyerPlace{flyer.x + 4, 0, flyer.z + 8};
  ASSERT_TRUE(seen.sees(spot, 0));
  ASSERT_FALSE(seen.seesBox(flyer, {0.6f, 0.6f, 0.6f})) << "the flyer is out of the picture";
  models::Part group;
  group.Shape = std::string(models::shapeGroup);
  group.Scale = models::Vec3{4, 5, 8};
  group.Child =
      testing::modelOf({testing::flatPart("box", {0.15, 0.12, 0.075}, "#ffffff", {-1, 1, -1})});
  const models::Model flying = testing::modelOf({group});
  const models::Model low =
      testing::modelOf({testing::flatPart("box", {0.5, 0.5, 0.5}, "#ffffff", {0, 0.25, 0})});

  struct caster {
    const char* name;
    bool wall;
    Vector3 at;  // a wall's centre, or a figure's place on the floor
    const models::Model* model;
    bool kept;
  };
  const caster cases[] = {
      {"wall ahead", true, {10.5f, 1.1f, 6.5f}, nullptr, true},
      {"wall behind the camera", true, {10.5f, 1.1f, 14.5f}, nullptr, false},
      {"wall far off to the left", true, {1.5f, 1.1f, 12.5f}, nullptr, false},
      {"figure ahead", false, {11.5f, 0, 7.5f}, &low, true},
      {"figure beside the camera, out of the picture", false, {17.5f, 0, 10.5f}, &low, false},
      {"figure behind the camera", false, {10.5f, 0, 13.5f}, &low, false},
      {"flyer out of the picture shading it", false, flyerPlace, &flying, true},
  };
  for (const caster& c : cases) {
    casterSet all;
    all.wallH = 2.2f;
    if (c.wall) {
      all.walls.push_back(c.at);
    } else {
      all.figures.monsters.push_back({c.model, c.at.x, c.at.z, 0, 0});
    }
    const casterSet kept = castersWithin(all, sm, reach);
    EXPECT_EQ(kept.walls.size() + kept.figures.monsters.size(), c.kept ? 1u : 0u) << c.name;
    EXPECT_EQ(kept.wallH, all.wallH);
  }

  // A burst of a kill counts as its ball.
  casterSet bursts;
  bursts.figures.bursts = {{11.5f, 7.5f, 1}, {10.5f, 14.5f, 1}};
  const casterSet keptBursts = castersWithin(bursts, sm, reach);
  ASSERT_EQ(keptBursts.figures.bursts.size(), 1u);
  EXPECT_EQ(keptBursts.figures.bursts[0].cz, 7.5f);

  // Without a camera, every caster counts.
  casterSet everything;
  everything.walls = {{10.5f, 1.1f, 14.5f}};
  EXPECT_EQ(castersWithin(everything, sm, sm.reachOf(viewVolume{})).walls.size(), 1u);
}

}  // namespace
}  // namespace vorn::native

namespace vorn::native {
namespace {

// The ink outline's shells are the back faces of the surfaces already drawn: in the light's
// map they add nothing, so the depth pass leaves them out. Every monster of the catalogue
// and the player, each with weapon and armour, turned every way.
TEST_F(ScenePassGlTest, InkShellsAddNothingToTheLightsMap) {
  shadowMapper sm = newShadowMapper();
  std::vector<const models::Model*> figures;
  for (const auto& [name, m] : models::Monsters()) figures.push_back(&m);
  const models::Model player = playerComposed(true, "sword", true, "plate", 0.4);
  figures.push_back(&player);
  auto mapOf = [&](bool inked) {
    sm.aim({0, 0, 0}, {-0.28f, 0.92f, 0.19f}, 40);
    sm.beginDepthPass();
    r.useShader(sm.depthSh);
    r.outline = inked;
    r.outlineW = sceneOutlineWidth;
    for (size_t i = 0; i < figures.size(); i++) {
      const float x = float(i % 12) * 3 - 16.5f, z = float(i / 12) * 3 - 16.5f;
      placeModelYaw(r, *figures[i], x, z, float(i) * 0.7f);
    }
    r.outline = false;
    r.useShader(sh);
    sm.endDepthPass();
    return gfxtest::textureTexels(sm.rt.texture);
  };
  const std::vector<Color> plain = mapOf(false), inked = mapOf(true);
  size_t covered = 0, differ = 0;
  for (size_t i = 0; i < plain.size(); i++) {
    covered += plain[i].r != 255 ? 1 : 0;
    differ += plain[i].r != inked[i].r ? 1 : 0;
  }
  EXPECT_GT(covered, 5000u);
  EXPECT_EQ(differ, 0u) << "of " << covered << " texels the figures cover";
  sm.unload();
}

}  // namespace
}  // namespace vorn::native
