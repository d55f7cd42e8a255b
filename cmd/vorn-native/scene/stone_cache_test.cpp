#include "scene/stone_cache.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/fov.h"
#include "game/state.h"
#include "gfx_testing.h"
#include "models/catalogue.h"
#include "part_gl_fixture.h"
#include "scene_gl_fixture.h"
#include "scene/dungeon_draw.h"
#include "scene/scene_pass.h"
#include "scene/shadow_mapper.h"
#include "views_testing.h"

namespace vorn::native {
namespace {

using testing::levelState;

// Every material of stone, a rat and the player, a torch, and (with builtWalls) a room, so
// that the walls are dressed blocks rather than cave rock.
game::GameState stoneHall(bool builtWalls) {
  game::GameState gs = levelState({
      "##########",
      "#..;;.\"\".#",
      "#.r..~~..#",
      "#...@....#",
      "##########",
  });
  game::Level& lvl = gs.CurrentLevel;
  if (builtWalls) lvl.Rooms.push_back(game::Room{1, 1, 8, 3});
  lvl.Torches.push_back({4, 0});
  game::updateFOV(gs);
  return gs;
}

class StoneCacheGlTest : public testing::SceneGlTest {
 protected:
  stoneCache cache;
  const models::ModelMap& mons = models::Monsters();
  const models::ModelMap& feats = models::Features();

  void TearDown() override {
    cache.unload();
    if (sm.rt.id != 0) sm.unload();
    SceneGlTest::TearDown();
  }

  // The key light's shadow map of the hall's walls and figures, given to both shaders.
  shadowMapper sm;
  void castShadows(game::GameState& gs, anim& an) {
    if (sm.rt.id == 0) sm = newShadowMapper();
    sm.aim({an.playerX, 0, an.playerY}, {-0.28f, 0.92f, 0.19f}, 40);
    sm.beginDepthPass();
    r.useShader(sm.depthSh);
    drawCasters(r, gs.CurrentLevel, gs, mons, an);
    r.useShader(sh);
    sm.endDepthPass();
    r.setShadow(sm.lightVP, sm.rt.texture);
    env.setShadow(sm.lightVP, sm.rt.texture);
  }

  sceneFrame frame(game::GameState& gs, anim& an, Camera3D c, bool toon, viewMode view,
                   stoneCache* stone) {
    return sceneFrame{.cam = c,
                      .r = r,
                      .env = env,
                      .toon = toon,
                      .view = view,
                      .now = GetTime(),
                      .lvl = gs.CurrentLevel,
                      .gs = gs,
                      .an = an,
                      .feats = feats,
                      .monModels = mons,
                      .navPath = navPath,
                      .stone = stone};
  }

  // One whole frame, readied first as the frame loop does; the picture before it is shown.
  gfxtest::Picture draw(const sceneFrame& f) {
    prepareSceneStone(f, width, height);
    BeginDrawing();
    drawing = true;
    drawScene(f);
    gfxtest::Picture p = gfxtest::windowPicture();
    finish();
    return p;
  }
};

struct pictureDiff {
  int off = 0;          // pixels with a channel more than 2 apart
  double mean = 0;      // per channel
  int stonePixels = 0;  // pixels of the first picture that are not the clear colour
};

pictureDiff compare(const gfxtest::Picture& a, const gfxtest::Picture& b) {
  pictureDiff d;
  long long sum = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i++) {
    const Color p = a.pixels[i], q = b.pixels[i];
    int worst = 0;
    for (int k : {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) {
      worst = std::max(worst, k);
      sum += k;
    }
    if (worst > 2) d.off++;
    const Color c = sceneClearColor;
    if (p.r != c.r || p.g != c.g || p.b != c.b) d.stonePixels++;
  }
  d.mean = double(sum) / (3.0 * double(std::max<size_t>(a.pixels.size(), 1)));
  return d;
}

TEST_F(StoneCacheGlTest, RelitStoneLooksAsTheStoneDrawnStraight) {
  struct tc {
    const char* name;
    bool builtWalls;
    bool toon;
    bool first;
  } cases[] = {
      {"overhead, dressed walls", true, false, false},
      {"overhead, cel, dressed walls", true, true, false},
      {"overhead, cave rock", false, false, false},
      {"first person, cel", true, true, true},
  };
  for (const tc& c : cases) {
    SCOPED_TRACE(c.name);
    firstPerson = c.first;
    game::GameState gs = stoneHall(c.builtWalls);
    anim an = newAnim(gs);
    castShadows(gs, an);
    const Camera3D overhead{{4.5f, 10, 3.5f}, {4.5f, 0, 2.5f}, {0, 1, 0}, 8, CAMERA_ORTHOGRAPHIC};
    const Camera3D eye{{4.5f, 1.1f, 3.5f}, {4.5f, 0.9f, 0.5f}, {0, 1, 0}, 70, CAMERA_PERSPECTIVE};
    const Camera3D cam = c.first ? eye : overhead;
    const viewMode view = c.first ? viewCrawler : viewTopDown;

    const gfxtest::Picture straight = draw(frame(gs, an, cam, c.toon, view, nullptr));
    stoneCache fresh;
    std::swap(cache, fresh);
    draw(frame(gs, an, cam, c.toon, view, &cache));  // the first frame is drawn straight
    EXPECT_EQ(cache.layerDraws, 0);
    const gfxtest::Picture relit = draw(frame(gs, an, cam, c.toon, view, &cache));
    EXPECT_EQ(cache.layerDraws, 1);

    const pictureDiff d = compare(straight, relit);
    // And once more after a new shadow map: the key light is worked out again.
    castShadows(gs, an);
    const pictureDiff again = compare(straight, draw(frame(gs, an, cam, c.toon, view, &cache)));
    EXPECT_EQ(cache.layerDraws, 1);
    EXPECT_EQ(cache.shadings, 2);
    EXPECT_LE(again.off, width * height / 1000);
    EXPECT_GT(d.stonePixels, width * height / 2) << "the stone fills most of the picture";
    // The layers keep the colour, the light and the torch weights in 8 bits: a level off here
    // and there, and no more than the odd pixel further.
    EXPECT_LE(d.off, width * height / 1000);
    EXPECT_LT(d.mean, 0.25);
    // Where the platform cannot copy the layers' depth into the target, the relighting gives
    // each pixel its depth itself: the same picture, the figures hidden where they were.
    cache.copyRefused = true;
    const pictureDiff uncopied =
        compare(straight, draw(frame(gs, an, cam, c.toon, view, &cache)));
    EXPECT_LE(uncopied.off, width * height / 1000);
    EXPECT_LT(uncopied.mean, 0.25);
    EXPECT_TRUE(cache.copyRefused) << "a copy the platform refused is not asked for again";
    cache.unload();
    std::swap(cache, fresh);
  }
}

TEST_F(StoneCacheGlTest, LayersAreDrawnAgainOnlyWhenTheStoneChanges) {
  game::GameState gs = stoneHall(true);
  anim an = newAnim(gs);
  Camera3D cam{{4.5f, 10, 3.5f}, {4.5f, 0, 2.5f}, {0, 1, 0}, 8, CAMERA_ORTHOGRAPHIC};
  bool toon = false;
  int w = width, h = height;
  auto ready = [&] {
    prepareSceneStone(frame(gs, an, cam, toon, viewTopDown, &cache), w, h);
    return cache.ready;
  };
  ASSERT_FALSE(ready()) << "a first frame is drawn straight";
  ASSERT_TRUE(ready());
  ASSERT_EQ(cache.layerDraws, 1);

  struct change {
    const char* what;
    std::function<void()> apply;
    bool redraw;
    bool shade = false;  // the key light worked out again, the layers kept
  } changes[] = {
      {"the clock (torch flicker, idle motion)", [&] { gfxtest::advance(0.5); }, false},
      {"a creature moves", [&] { gs.CurrentLevel.Monsters[0].Position.X++; }, false},
      {"the shadow map kept", [&] { env.setShadow(env.shadowVP, env.shadowTex, false); }, false},
      {"a shadow map drawn anew", [&] { env.setShadow(env.shadowVP, env.shadowTex, true); }, false,
       true},
      {"the light moved", [&] {
         Matrix vp = env.shadowVP;
         vp.m12 += 0.5f;
         env.setShadow(vp, env.shadowTex, false);
       }, false, true},
      {"another torch lights the stone", [&] { gs.CurrentLevel.Torches[0].X = 6; }, false, true},
      {"the camera moves", [&] { cam.position.x += 0.01f; }, true},
      {"a cell's fog", [&] { gs.visible[1][1] = false; }, true},
      {"the cel look", [&] { toon = true; }, true},
      {"the texture parameters", [&] { env.setTexParams(DefaultTexParams()); }, true},
      {"the target's size", [&] { w = width / 2; }, true},
  };
  int64_t draws = cache.layerDraws, shadings = cache.shadings;
  for (const change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    if (c.redraw) {
      EXPECT_FALSE(ready()) << "the frame the stone changes is drawn straight";
      EXPECT_TRUE(ready());
      draws++;
    } else {
      EXPECT_TRUE(ready());
      EXPECT_TRUE(ready());
    }
    if (c.redraw || c.shade) shadings++;
    EXPECT_EQ(cache.layerDraws, draws);
    EXPECT_EQ(cache.shadings, shadings);
  }

  EXPECT_EQ(cache.targetW, width / 2);

  // A frame that moves every time is always drawn straight and never draws the layers.
  for (int i = 0; i < 4; i++) {
    cam.position.z += (i % 2 == 0 ? 0.05f : -0.05f);
    EXPECT_FALSE(ready()) << i;
  }
  EXPECT_EQ(cache.layerDraws, draws);

  // A size the platform cannot give is drawn straight, and not asked for again.
  w = 100000;
  EXPECT_FALSE(ready());
  EXPECT_EQ(cache.refusedW, 100000);
  EXPECT_EQ(cache.target.id, 0u);
  while (glGetError() != GL_NO_ERROR) {
  }
  EXPECT_FALSE(ready());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the refused size was asked for again";
  w = width;
  EXPECT_FALSE(ready());
  EXPECT_TRUE(ready()) << "a size that can be made is made";

  // Without the shader the stone is never kept.
  envShader none;
  std::swap(env, none);
  EXPECT_FALSE(ready());
  EXPECT_FALSE(ready());
  std::swap(env, none);
}

// A long hall with one torch at its west end: overhead, its reach covers a part of the
// picture only.
game::GameState longHall() {
  game::GameState gs = levelState({
      "################################",
      "#..............................#",
      "#...r..........;;.....\"\".......#",
      "#.@............................#",
      "#..............................#",
      "#.........~~...................#",
      "#..............................#",
      "#..............................#",
      "#..............;;..............#",
      "#..............................#",
      "#..............................#",
      "################################",
  });
  game::Level& lvl = gs.CurrentLevel;
  lvl.Rooms.push_back(game::Room{1, 1, 30, 10});
  lvl.Torches.push_back({3, 0});
  game::updateFOV(gs);
  for (auto& row : gs.visible) row.assign(row.size(), true);
  for (auto& row : lvl.Seen) row.assign(row.size(), true);
  return gs;
}

// Each frame the kept stone is copied and only the torch's reach relit: the picture is the one
// the whole stone relit at that moment gives, pixel for pixel, though the flicker has moved.
TEST_F(StoneCacheGlTest, TheKeptStoneRelitWhereTheTorchesReachLooksAsTheWholeStoneRelit) {
  game::GameState gs = longHall();
  anim an = newAnim(gs);
  castShadows(gs, an);
  const Camera3D overhead{{16, 20, 7}, {16, 0, 6}, {0, 1, 0}, 24, CAMERA_ORTHOGRAPHIC};
  // Drawn straight, then the layers and the whole stone relit, then once more with the light
  // as it was: that frame's relit stone is kept.
  for (int i = 0; i < 3; i++) draw(frame(gs, an, overhead, false, viewTopDown, &cache));
  ASSERT_EQ(cache.litDraws, 1);
  EXPECT_EQ(cache.reachRelit, -1);
  const gfxtest::Picture before = draw(frame(gs, an, overhead, false, viewTopDown, &cache));
  ASSERT_EQ(cache.reachRelit, 1);
  gfxtest::advance(0.37);
  const gfxtest::Picture reach = draw(frame(gs, an, overhead, false, viewTopDown, &cache));
  EXPECT_EQ(cache.reachRelit, 1);
  EXPECT_EQ(cache.litDraws, 1);

  stoneCache whole;
  std::swap(cache, whole);
  draw(frame(gs, an, overhead, false, viewTopDown, &cache));
  const gfxtest::Picture relit = draw(frame(gs, an, overhead, false, viewTopDown, &cache));
  EXPECT_EQ(cache.reachRelit, -1) << "a light just worked out relights the whole stone";
  cache.unload();
  std::swap(cache, whole);

  auto differing = [](const gfxtest::Picture& a, const gfxtest::Picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) {
      const Color p = a.pixels[i], q = b.pixels[i];
      if (p.r != q.r || p.g != q.g || p.b != q.b) n++;
    }
    return n;
  };
  ASSERT_GT(differing(before, reach), 0) << "the flicker changed the torch's stone";
  EXPECT_EQ(differing(reach, relit), 0);
  EXPECT_GT(compare(reach, relit).stonePixels, width * height / 4);

  // A new shadow map: the light is worked out again and the whole stone relit; once the light
  // stays, its relit stone is kept in place of the old one.
  castShadows(gs, an);
  for (int i = 0; i < 2; i++) draw(frame(gs, an, overhead, false, viewTopDown, &cache));
  EXPECT_EQ(cache.litDraws, 2);
  draw(frame(gs, an, overhead, false, viewTopDown, &cache));
  EXPECT_EQ(cache.reachRelit, 1);

  // The camera moves on and stays: the stone kept from the old view is never copied in.
  const Camera3D moved{{18, 20, 7}, {18, 0, 6}, {0, 1, 0}, 24, CAMERA_ORTHOGRAPHIC};
  const gfxtest::Picture straight = draw(frame(gs, an, moved, false, viewTopDown, &cache));
  const gfxtest::Picture fromLayers = draw(frame(gs, an, moved, false, viewTopDown, &cache));
  EXPECT_EQ(cache.reachRelit, -1);
  EXPECT_LT(compare(straight, fromLayers).mean, 0.25);

  // In first person the carried light's reach holds the camera: the whole stone is relit.
  firstPerson = true;
  const Camera3D eye{{2.5f, 1.1f, 3.5f}, {8.5f, 0.9f, 2.5f}, {0, 1, 0}, 70, CAMERA_PERSPECTIVE};
  for (int i = 0; i < 4; i++) draw(frame(gs, an, eye, false, viewCrawler, &cache));
  EXPECT_EQ(cache.reachRelit, -1);
  EXPECT_TRUE(cache.reachWide);
  EXPECT_EQ(cache.lit.id, 0u) << "no relit stone is kept where it would never be used";
  const int64_t kept = cache.litDraws;
  // Back overhead, the stone is kept again and only the torch's reach relit.
  firstPerson = false;
  for (int i = 0; i < 4; i++) draw(frame(gs, an, overhead, false, viewTopDown, &cache));
  EXPECT_NE(cache.lit.id, 0u);
  EXPECT_EQ(cache.litDraws, kept + 1);
  EXPECT_EQ(cache.reachRelit, 1);
}

TEST(ReachRects, CoverEachBallThatShowsAndTheWholeTargetFromInside) {
  constexpr int w = 200, h = 100;
  // An overhead orthographic camera showing x -10..10 and z -5..5 (y up the picture is -z).
  const Matrix ortho = MatrixMultiply(MatrixLookAt({0, 10, 0}, {0, 0, 0}, {0, 0, -1}),
                                      MatrixOrtho(-10, 10, -5, 5, 0.01, 100));
  // A camera at (0, 1, 0) looking down -z, 1.2 radians high, twice as wide, as 3D mode sets one.
  Matrix frustum{};
  const float n = 0.01f, f = 100, t = n * std::tan(0.6f), r = 2 * t;
  frustum.m0 = n / r;
  frustum.m5 = n / t;
  frustum.m10 = -(f + n) / (f - n);
  frustum.m11 = -1;
  frustum.m14 = -2 * f * n / (f - n);
  const Matrix eye = MatrixMultiply(MatrixLookAt({0, 1, 0}, {0, 1, -5}, {0, 1, 0}), frustum);
  struct tc {
    const char* name;
    Matrix mvp;
    std::vector<Vector3> centres;
    std::vector<pixelRect> want;
  } cases[] = {
      // The ball of radius 2 at the centre spans x 80..120 and y 30..70, and a pixel more.
      {"one ball in the middle", ortho, {{0, 0, 0}}, {{79, 29, 121, 71}}},
      {"cut at the target's edge", ortho, {{9, 0, 0}}, {{169, 29, 200, 71}}},
      {"outside the picture", ortho, {{30, 0, 0}}, {}},
      {"two balls, one each", ortho, {{-5, 0, 0}, {30, 0, 0}, {5, 0, 0}},
       {{29, 29, 71, 71}, {129, 29, 171, 71}}},
      {"none", ortho, {}, {}},
      {"a ball around the camera", eye, {{0, 1, -5}, {0, 1, 1}}, {{0, 0, w, h}}},
  };
  for (const tc& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<pixelRect> got = reachRects(c.mvp, w, h, c.centres, 2);
    ASSERT_EQ(got.size(), c.want.size());
    // Within a pixel: an outline on a pixel's edge may round either way.
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_NEAR(got[i].x0, c.want[i].x0, 1) << i;
      EXPECT_NEAR(got[i].y0, c.want[i].y0, 1) << i;
      EXPECT_NEAR(got[i].x1, c.want[i].x1, 1) << i;
      EXPECT_NEAR(got[i].y1, c.want[i].y1, 1) << i;
    }
  }
}

}  // namespace
}  // namespace vorn::native
