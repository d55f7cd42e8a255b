// What the walls hide: small maps with an eye and a thing to test, and first-person scenes
// drawn with and without leaving out what the walls hide.
#include "scene/occlusion.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/fov.h"
#include "game/state.h"
#include "level_testing.h"
#include "models/catalogue.h"
#include "part_gl_fixture.h"
#include "parts/part_draw.h"
#include "scene/dungeon_draw.h"
#include "scene/play_views.h"
#include "scene/scene_pass.h"
#include "scene_gl_fixture.h"
#include "views_testing.h"

namespace vorn::native {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float tallWalls = 2.2f;
constexpr float eyeHeight = 1.0f;
constexpr float wideView = 1.4f;  // the tangent of a first-person view's half diagonal

// The map of a case: '#' an explored wall, 'X' a wall never seen, anything else floor.
game::Level mapOf(const std::vector<std::string>& rows) {
  std::vector<std::string> plain = rows;
  for (std::string& row : plain) {
    for (char& c : row) c = c == 'X' ? '#' : c;
  }
  game::Level lvl = testing::levelOf(plain);
  for (size_t y = 0; y < rows.size(); y++) {
    for (size_t x = 0; x < rows[y].size(); x++) {
      if (rows[y][x] == 'X') lvl.Seen[y][x] = false;
    }
  }
  return lvl;
}

// An upright thing on the map: a cylinder about (x, z) from lo to hi, or with box set the
// axis-aligned box of that footprint (radius its half side) and height.
struct thing {
  float x = 0, z = 0, radius = 0, lo = 0, hi = 0;
  bool box = false;
};

TEST(WallHorizon, HidesWhatLiesWhollyBehindFullHeightWallsAndNothingElse) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    Vector3 eye;
    thing t;
    bool hidden;
  } cases[] = {
      {"a model behind a wall",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {3.5f, 0.5f, 0.3f, 0, 1.6f},
       true},
      {"a floor slab behind a wall",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {3.5f, 0.5f, 0.5f, 0, floorSlabH, true},
       true},
      {"behind the joint of two walls side by side",
       {".......", ".......", "..##...", "......."},
       {3.0f, eyeHeight, 3.5f},
       {3.0f, 0.5f, 0.2f, 0, 1.2f},
       true},
      {"behind the corner where three walls meet",
       {".......", ".......", "..##...", "..#...."},
       {4.5f, eyeHeight, 4.5f},
       {0.5f, 0.5f, 0.2f, 0, 1.2f},
       true},
      {"seen through a gap in the wall",
       {".......", ".......", "##.####", "......."},
       {2.5f, eyeHeight, 3.5f},
       {2.5f, 0.5f, 0.3f, 0, 1.2f},
       false},
      {"seen through the pinhole between walls touching at a corner",
       {"......", "..#...", ".#....", "......"},
       {3.5f, eyeHeight, 3.5f},
       {0.5f, 0.5f, 0.05f, 0.5f, 0.6f},
       false},
      {"peeking past a wall's corner",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {6.5f, 0.5f, 0.1f, 0.5f, 0.6f},
       false},
      {"on the ray grazing the sides of two walls",
       {"..#....", ".......", "...#...", "......."},
       {3.0f, eyeHeight, 3.5f},
       {3.0f, -1.5f, 0.01f, 0.5f, 0.6f},
       false},
      {"taller than the walls, just behind one",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {3.5f, 1.5f, 0.3f, 0, 3.0f},
       false},
      {"taller than the walls, far behind one",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {3.5f, -6.5f, 0.3f, 0, 3.0f},
       true},
      {"a ceiling slab just behind a wall",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {3.5f, 1.3f, 0.5f, tallWalls, tallWalls + floorSlabH, true},
       false},
      {"a ceiling slab far behind a wall",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {3.5f, -4.5f, 0.5f, tallWalls, tallWalls + floorSlabH, true},
       true},
      {"the eye above the walls",
       {".......", ".......", "...#...", "......."},
       {3.5f, tallWalls + 0.3f, 3.5f},
       {3.5f, 0.5f, 0.3f, 0, 1.2f},
       false},
      {"between the eye and the wall",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 4.5f},
       {3.5f, 3.5f, 0.1f, 0.9f, 1.1f},
       false},
      {"behind a wall never seen, which is not drawn",
       {".......", ".......", "...X...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {3.5f, 0.5f, 0.3f, 0, 1.2f},
       false},
      // Boxes whose far corner lies exactly on the edge of the wall's span (45 degrees
      // either way, or 18.4 to the side): each of its four sides decides.
      {"a slab reaching east to the edge of the wall's span",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {5.0f, 0.0f, 1.0f, 0, floorSlabH, true},
       false},
      {"a slab reaching west to the edge of the wall's span",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.5f},
       {2.0f, 0.0f, 1.0f, 0, floorSlabH, true},
       false},
      {"a slab reaching south to the edge of the wall's span",
       {"...........", ".....#.....", "..........."},
       {3.5f, eyeHeight, 1.5f},
       {9.0f, 2.0f, 1.0f, 0, floorSlabH, true},
       false},
      {"a slab reaching north to the edge of the wall's span",
       {"...........", ".....#.....", "..........."},
       {3.5f, eyeHeight, 1.5f},
       {9.0f, 1.0f, 1.0f, 0, floorSlabH, true},
       false},
      {"a slab wholly inside the wall's span",
       {"...........", ".....#.....", "..........."},
       {3.5f, eyeHeight, 1.5f},
       {9.0f, 1.5f, 0.4f, 0, floorSlabH, true},
       true},
      {"behind a wall so near the eye that the near plane could cut it",
       {".......", ".......", "...#...", "......."},
       {3.5f, eyeHeight, 3.1f},
       {3.5f, 0.5f, 0.3f, 0, 1.2f},
       false},
  };
  for (const auto& c : cases) {
    const wallHorizon h = wallHorizonOf(mapOf(c.rows), c.eye, tallWalls, wideView);
    const thing& t = c.t;
    const bool got =
        t.box ? h.hidesBox({t.x, (t.lo + t.hi) / 2, t.z}, {2 * t.radius, t.hi - t.lo, 2 * t.radius})
              : h.hidesUpright(t.x, t.z, t.radius, t.lo, t.hi);
    EXPECT_EQ(got, c.hidden) << c.name;
  }
}

// The ink outline widens a thing by its push across the picture: a model whose body the wall
// just covers still shows a wide rim past the wall's sides.
TEST(WallHorizon, TheInkOutlineCountsAsPartOfTheThing) {
  const game::Level lvl = mapOf({".......", ".......", "...#...", "......."});
  const wallHorizon h = wallHorizonOf(lvl, {3.5f, eyeHeight, 6.5f}, tallWalls, wideView);
  // The wall spans 0.142 radians either way; the body 0.134, and with a rim of 0.005 in clip
  // space (0.007 across the picture) 0.135.
  const thing t{3.5f, 0.5f, 0.8f, 0.1f, 1.2f};
  EXPECT_TRUE(h.hidesUpright(t.x, t.z, t.radius, t.lo, t.hi));
  EXPECT_TRUE(h.hidesUpright(t.x, t.z, t.radius, t.lo, t.hi, {0.005f, 1}));
  EXPECT_FALSE(h.hidesUpright(t.x, t.z, t.radius, t.lo, t.hi, {0.05f, 1}));
  // The same width growing with the depth (about 7 here) reaches past the wall.
  EXPECT_FALSE(h.hidesUpright(t.x, t.z, t.radius, t.lo, t.hi, {0.005f, 0}));
}

// The outline the walls' test allows for is the one the part renderer draws: its width (or
// the renderer's least width when none is set), growing with the depth in perspective and
// constant in an orthographic view; none without an outline or for a plain model.
TEST(WallHorizon, TheInkIsTheRenderersOutline) {
  const struct {
    const char* name;
    bool outline, suppressed, plain, ortho;
    float width, fall;
    inkRim ink;
  } cases[] = {
      {"no outline", false, false, false, false, 0.01f, 0.3f, {0, 0}},
      {"the scene's outline", true, false, false, false, 0.01f, 0.3f, {0.01f, 0.3f}},
      {"the renderer's least width", true, false, false, false, 0, 0.3f, {0.005f, 0.3f}},
      {"an orthographic view", true, false, false, true, 0.02f, 0.3f, {0.02f, 1}},
      {"outline suppressed", true, true, false, false, 0.01f, 0.3f, {0, 0}},
      {"a plain model", true, false, true, false, 0.01f, 0.3f, {0, 0}},
  };
  for (const auto& c : cases) {
    renderer r;
    r.outline = c.outline;
    r.suppressOutline = c.suppressed;
    r.orthoCam = c.ortho;
    r.outlineW = c.width;
    r.outlineFall = c.fall;
    const inkRim got = inkOf(r, c.plain);
    EXPECT_EQ(got.width, c.ink.width) << c.name;
    EXPECT_EQ(got.fall, c.ink.fall) << c.name;
  }
}

// The scene's horizon is made afresh when the walls, the eye or the view change, even on the
// same level, and hides nothing outside first person.
TEST(WallHorizon, TheScenesHorizonFollowsTheWallsAndTheEye) {
  game::Level lvl = mapOf({".......", ".......", "...X...", "......."});
  const Camera3D north = crawlerCamPitch(3.5f, 5.5f, pi, 0);
  const Camera3D south = crawlerCamPitch(3.5f, 5.5f, 0, 0);
  const thing t{3.5f, 0.5f, 0.3f, 0, 1.2f};
  auto hides = [&](const Camera3D& cam) {
    return sceneHorizon(lvl, viewVolumeOf(cam, 16.0f / 9.0f))
        .hidesUpright(t.x, t.z, t.radius, t.lo, t.hi);
  };
  firstPerson = true;
  EXPECT_FALSE(hides(north)) << "the wall is not explored yet";
  lvl.Seen[2][3] = true;
  EXPECT_TRUE(hides(north)) << "explored now";
  EXPECT_FALSE(hides(south)) << "out of view: nothing tested there is drawn";
  EXPECT_FALSE(hides(crawlerCamPitch(6.5f, 5.5f, pi, 0))) << "the eye stepped aside";
  EXPECT_TRUE(hides(north));
  lvl.Tiles[2][3].Type = game::Floor;
  EXPECT_FALSE(hides(north)) << "the wall is gone";
  lvl.Tiles[2][3].Type = game::Wall;
  EXPECT_TRUE(hides(north));
  firstPerson = false;
  EXPECT_FALSE(hides(north)) << "outside first person";
}

// ---- with a window ----

// A first-person frame drawn by the scene pass, read back whole.
class HiddenSceneGlTest : public testing::SceneGlTest {
 protected:
  void TearDown() override {
    skipWallHidden = true;
    SceneGlTest::TearDown();
  }

  std::vector<unsigned char> frame(game::GameState& gs, anim& an, bool toon) {
    BeginDrawing();
    drawing = true;
    drawScene(sceneFrame{.cam = cam,
                         .r = r,
                         .env = env,
                         .toon = toon,
                         .view = viewCrawler,
                         .now = 2.5,
                         .lvl = gs.CurrentLevel,
                         .gs = gs,
                         .an = an,
                         .feats = models::Features(),
                         .monModels = models::Monsters(),
                         .navPath = navPath});
    std::vector<unsigned char> px(size_t(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    finish();
    return px;
  }
};

// An eye at (x, eye height, z) looking along yaw (0 is +z), pitched up (positive) or down.
Camera3D lookFrom(float x, float z, float yaw, float pitch) {
  const Vector3 eye{x, crawlerEyeHeight, z};
  return {eye,
          {eye.x + std::sin(yaw) * std::cos(pitch), eye.y + std::sin(pitch),
           eye.z + std::cos(yaw) * std::cos(pitch)},
          {0, 1, 0},
          crawlerFovy,
          CAMERA_PERSPECTIVE};
}

// Monsters, items, features and torches behind walls with gaps and a pinhole: whatever is
// left out, the picture is the same to the pixel, from eyes that look level, up, down and
// through the gaps, with the ink outline and without.
TEST_F(HiddenSceneGlTest, LeavingOutWhatTheWallsHideKeepsThePicture) {
  game::GameState gs = testing::levelState({
      "###############",
      "#g.;..T..{..o.#",
      "#....\"..._....#",
      "#..#.##.#.##..#",
      "#...#.<.#..k..#",
      "#.r....>......#",
      "#####.###.#####",
      "#...b..@...s..#",
      "###############",
  });
  game::Level& lvl = gs.CurrentLevel;
  for (auto& row : lvl.Seen) row.assign(row.size(), true);
  gs.visible = lvl.Seen;
  for (int64_t x : {2, 6, 10, 13}) lvl.Torches.push_back({x, 0});
  lvl.Torches.push_back({4, 3});
  auto item = [&](int64_t x, int64_t y, char32_t glyph, const char* name, bool shop) {
    game::PlacedItem p;
    p.Item.Glyph = glyph;
    p.Item.Name = name;
    p.Position = {x, y};
    p.Shop = shop;
    lvl.Items.push_back(p);
  };
  item(2, 2, U'!', "Murky Potion", false);
  item(7, 1, U')', "Rusty Sword", true);
  item(11, 2, U'%', "Apple", false);
  item(5, 4, U'$', "gold", false);
  item(12, 5, U'[', "Leather Armor", false);
  anim an = newAnim(gs);
  firstPerson = true;

  // Eyes in the open cells, turned every way, a few of them pitched up or down.
  std::vector<std::pair<std::string, Camera3D>> eyes;
  const std::pair<float, float> spots[] = {{7.5f, 7.5f}, {5.5f, 7.5f},  {9.5f, 7.2f},
                                           {2.5f, 5.5f}, {11.5f, 4.5f}, {5.5f, 3.5f}};
  for (const auto& [x, z] : spots) {
    for (int k = 0; k < 8; k++) {
      const float yaw = 0.35f + float(k) * pi / 4;
      const float pitch = k % 3 == 0 ? 0.5f : (k % 3 == 1 ? -0.45f : 0.0f);
      eyes.push_back({"from (" + std::to_string(x) + ", " + std::to_string(z) + ") turned " +
                          std::to_string(yaw) + " pitched " + std::to_string(pitch),
                      lookFrom(x, z, yaw, pitch)});
    }
  }
  eyes.push_back({"the crawler looking north", crawlerCamPitch(7.5f, 7.5f, pi, 0)});
  int left = 0;
  for (const auto& [name, eye] : eyes) {
    cam = eye;
    skipWallHidden = true;
    const wallHorizon h = sceneHorizon(lvl, viewVolumeOf(cam, sceneAspect()));
    for (const entityPose& m : entitiesOf(gs, models::Monsters(), an, 2.5).monsters) {
      const uprightReach u = modelUpright(*m.model);
      left += h.hidesUpright(m.x, m.z, u.radius, u.lo, u.hi);
    }
    for (bool toon : {false, true}) {
      skipWallHidden = true;
      const std::vector<unsigned char> skipping = frame(gs, an, toon);
      skipWallHidden = false;
      const std::vector<unsigned char> all = frame(gs, an, toon);
      size_t differ = 0;
      for (size_t i = 0; i < all.size(); i++) differ += all[i] != skipping[i];
      EXPECT_EQ(differ, 0u) << name << (toon ? ", inked" : "");
    }
  }
  EXPECT_GT(left, 50) << "the scene should hide many monsters from these eyes";
}

}  // namespace
}  // namespace vorn::native
