#include "scene/stone_cache.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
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
    // The layers keep the colour as half floats: a level off here and there, and no more than
    // the odd pixel further.
    EXPECT_LE(d.off, width * height / 1000);
    EXPECT_LT(d.mean, 0.05);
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

}  // namespace
}  // namespace vorn::native
