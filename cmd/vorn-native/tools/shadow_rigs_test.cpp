// The shadow test modes: where the validation scene's test monster stands, and on screen the
// shadows of both rigs worked out from the casters' geometry and the light: the test rig's
// floor is black exactly where a caster stands between it and the light (so the floating
// sphere's shadow is a disc beside its foot print, not under it), its depth map holds the
// three casters on white, and the scene's wall shadows start at the wall's foot on the side
// away from the light.
#include "shadow_rigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene/dungeon_draw.h"
#include "game/level.h"
#include "game/state.h"
#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "level_testing.h"

namespace vorn::native {
namespace {

using testing::levelOf;

std::vector<std::vector<bool>> noneVisible(const game::Level& lvl) {
  std::vector<std::vector<bool>> vis;
  for (const auto& row : lvl.Tiles) vis.emplace_back(row.size(), false);
  return vis;
}

TEST(RigMonster, EastOfThePlayerUnlessThatIsAWall) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    game::Position player;
    game::Position want;
  };
  const Case cases[] = {
      {"east is floor", {"#####", "#...#", "#...#", "#####"}, {1, 1}, {2, 1}},
      {"east is a wall", {"#####", "#.#.#", "#...#", "#####"}, {1, 1}, {1, 2}},
      {"east and south are walls", {"#####", "#.#.#", "###.#", "#####"}, {1, 1}, {1, 2}},
      {"south is a wall, east is not", {"#####", "#...#", "###.#", "#####"}, {1, 1}, {2, 1}},
  };
  for (const Case& c : cases) {
    game::GameState gs;
    gs.CurrentLevel = levelOf(c.rows);
    gs.visible = noneVisible(gs.CurrentLevel);
    gs.Player.Position = c.player;
    placeRigMonster(gs);
    ASSERT_EQ(gs.CurrentLevel.Monsters.size(), 1u) << c.name;
    const game::Monster& m = gs.CurrentLevel.Monsters[0];
    EXPECT_EQ(m.Position, c.want) << c.name;
    EXPECT_EQ(m.Name, "goblin");
    EXPECT_EQ(m.Glyph, U'g');
    EXPECT_EQ(m.Kind, game::MonsterKindRat);
    EXPECT_EQ(m.HitPoints, 5);
    EXPECT_EQ(m.MaxHitPoints, 5);
    EXPECT_EQ(m.Speed, 0);
    EXPECT_TRUE(gs.visible[size_t(c.want.Y)][size_t(c.want.X)]) << c.name;
  }
}

TEST(RigMonster, OutsideTheVisibleGridLeavesItAlone) {
  game::GameState gs;
  gs.CurrentLevel = levelOf({"#####", "#...#", "#####"});
  gs.Player.Position = {1, 1};
  gs.visible = {{false, false}};  // a grid smaller than the level
  placeRigMonster(gs);
  ASSERT_EQ(gs.CurrentLevel.Monsters.size(), 1u);
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].Position, (game::Position{2, 1}));
  EXPECT_EQ(gs.visible, (std::vector<std::vector<bool>>{{false, false}}));
}

// Geometry of the test rig, to predict its picture.
Vector3 sub(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 unit(Vector3 v) {
  float l = std::sqrt(dot(v, v));
  return {v.x / l, v.y / l, v.z / l};
}

// Whether the ray from o along d (t > 0) meets the box grown by g on every side.
bool rayHitsBox(Vector3 o, Vector3 d, Vector3 lo, Vector3 hi, float g) {
  float tNear = 1e-4f, tFar = 1e9f;
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  const float ls[3] = {lo.x - g, lo.y - g, lo.z - g}, hs[3] = {hi.x + g, hi.y + g, hi.z + g};
  for (int i = 0; i < 3; i++) {
    if (std::fabs(ds[i]) < 1e-9f) {
      if (os[i] < ls[i] || os[i] > hs[i]) return false;
      continue;
    }
    float t1 = (ls[i] - os[i]) / ds[i], t2 = (hs[i] - os[i]) / ds[i];
    tNear = std::max(tNear, std::min(t1, t2));
    tFar = std::min(tFar, std::max(t1, t2));
  }
  return tNear <= tFar;
}

// Whether the ray from o along the unit vector d (t > 0) meets the sphere of radius r.
bool rayHitsSphere(Vector3 o, Vector3 d, Vector3 c, float r) {
  Vector3 oc = sub(c, o);
  float t = dot(oc, d);
  if (t <= 0) return false;
  return dot(oc, oc) - t * t <= r * r;
}

// Whether the rig's casters, each grown by g (shrunk when g < 0), block the ray.
bool rigBlocks(Vector3 o, Vector3 d, float g) {
  return rayHitsBox(o, d, {4, 0, 4}, {5, 2, 5}, g) || rayHitsSphere(o, d, rigSpherePos, 1 + g) ||
         rayHitsBox(o, d, {6.35f, 0, 8.35f}, {6.65f, 3, 8.65f}, g);
}

// The texel of the retro target that world point w lands on, through camera cam.
Color targetTexel(const pixelTarget& px, const std::vector<Color>& texels, Camera3D cam,
                  Vector3 w) {
  Vector2 s = GetWorldToScreen(w, cam);
  int tx = int(s.x * float(px.w) / float(GetScreenWidth()));
  int ty = int(s.y * float(px.h) / float(GetScreenHeight()));
  tx = std::clamp(tx, 0, px.w - 1);
  ty = std::clamp(ty, 0, px.h - 1);
  // The top of the drawing lands in the highest rows of the texture.
  return texels[size_t(px.h - 1 - ty) * size_t(px.w) + size_t(tx)];
}

// The mean brightness (0..255) of the 3 by 3 texels around where w lands.
float meanBrightness(const pixelTarget& px, const std::vector<Color>& texels, Camera3D cam,
                     Vector3 w) {
  Vector2 s = GetWorldToScreen(w, cam);
  int cx = int(s.x * float(px.w) / float(GetScreenWidth()));
  int cy = int(s.y * float(px.h) / float(GetScreenHeight()));
  float sum = 0;
  for (int dy = -1; dy <= 1; dy++) {
    for (int dx = -1; dx <= 1; dx++) {
      int tx = std::clamp(cx + dx, 0, px.w - 1), ty = std::clamp(cy + dy, 0, px.h - 1);
      Color c = texels[size_t(px.h - 1 - ty) * size_t(px.w) + size_t(tx)];
      sum += (float(c.r) + float(c.g) + float(c.b)) / 3;
    }
  }
  return sum / 9;
}

// A rig window under the virtual clock. Without a display it fails in SetUp; it never skips.
class ShadowTestGl : public ::testing::Test {
 protected:
  std::unique_ptr<shadowTestMode> m;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    m = startShadowTest();
    ASSERT_EQ(GetScreenWidth(), 1100) << "no window: these tests need a display";
    ASSERT_NE(m->flat.sh.id, 0u) << "the flat shader did not build";
  }
  void TearDown() override {
    if (m) endShadowTest(*m);
    gfxtest::restoreDefaults();
  }
};

TEST_F(ShadowTestGl, FloorIsBlackExactlyWhereACasterHidesTheLight) {
  shadowTestFrame(*m);
  ASSERT_EQ(m->px.h, pixelHeight);
  const std::vector<Color> texels = gfxtest::textureTexels(m->px.tex.texture);

  const Vector3 toLight = unit(rigLightDir);
  const Vector3 toCamera = unit(sub(m->cam.position, m->cam.target));
  const float margin = 0.12f;  // a few texels either side of a shadow's or caster's edge
  const float ndotl = toLight.y;
  const float diffuse = 0.35f + 0.65f * ndotl;
  const Color lit{uint8_t(150 * diffuse), uint8_t(150 * diffuse), uint8_t(158 * diffuse), 255};

  int dark = 0, bright = 0, sphereDisc = 0, underSphereLit = 0;
  for (float z = 0.3f; z < 11.8f; z += 0.1f) {
    for (float x = 0.3f; x < 11.8f; x += 0.1f) {
      const Vector3 p{x, 0, z};
      // Points the camera cannot see for sure, or near the unlit axis bars, tell nothing.
      if (rigBlocks(p, toCamera, margin)) continue;
      if (x < 4.4f && z > 0.5f && z < 1.5f) continue;
      if (z < 4.4f && x > 0.5f && x < 1.5f) continue;
      const bool surelyShadowed = rigBlocks(p, toLight, -margin);
      const bool maybeShadowed = rigBlocks(p, toLight, margin);
      if (surelyShadowed != maybeShadowed) continue;

      const Color c = targetTexel(m->px, texels, m->cam, p);
      if (surelyShadowed) {
        dark++;
        EXPECT_TRUE(c.r < 12 && c.g < 12 && c.b < 12)
            << "shadow expected at (" << x << ", " << z << "): " << int(c.r) << "," << int(c.g)
            << "," << int(c.b);
        if (rayHitsSphere(p, toLight, rigSpherePos, 1 - margin)) sphereDisc++;
      } else {
        bright++;
        EXPECT_TRUE(gfxtest::near(c, lit, 4))
            << "light expected at (" << x << ", " << z << "): " << int(c.r) << "," << int(c.g)
            << "," << int(c.b);
        // Lit floor straight below the floating sphere: its shadow is not beneath it.
        const float dx = x - rigSpherePos.x, dz = z - rigSpherePos.z;
        if (dx * dx + dz * dz < 0.8f) underSphereLit++;
      }
    }
  }
  // The samples covered both kinds of floor, the sphere's disc, and lit floor under the sphere
  // on the side away from the light.
  EXPECT_GT(dark, 150);
  EXPECT_GT(bright, 2000);
  EXPECT_GT(sphereDisc, 100);
  EXPECT_GT(underSphereLit, 0);
}

TEST_F(ShadowTestGl, DepthMapHoldsTheThreeCastersOnWhite) {
  shadowTestFrame(*m);
  const Texture2D map = m->sm.rt.texture;
  ASSERT_EQ(map.width, shadowRes);
  const std::vector<Color> texels = gfxtest::textureTexels(map);
  auto depthAt = [&](Vector3 w) {
    const Matrix& v = m->sm.lightVP;
    // Column vectors: element (row r, column c) is m[4c + r].
    float x = v.m0 * w.x + v.m4 * w.y + v.m8 * w.z + v.m12;
    float y = v.m1 * w.x + v.m5 * w.y + v.m9 * w.z + v.m13;
    float ww = v.m3 * w.x + v.m7 * w.y + v.m11 * w.z + v.m15;
    int tx = int((x / ww * 0.5f + 0.5f) * shadowRes);
    int row = int((y / ww * 0.5f + 0.5f) * shadowRes);  // no vertical flip
    return texels[size_t(row) * shadowRes + size_t(tx)];
  };
  // The top centre of each caster, the part nearest the light, is dark; the floor and the map's
  // corners hold no caster.
  for (Vector3 top : {Vector3{4.5f, 2, 4.5f}, Vector3{8.5f, 2.5f, 4.5f}, Vector3{6.5f, 3, 8.5f}}) {
    Color c = depthAt(top);
    EXPECT_LT(c.r, 200) << top.x << "," << top.z;
    EXPECT_EQ(c.r, c.g);
  }
  for (Vector3 floor : {Vector3{1, 0, 10}, Vector3{11, 0, 1}, Vector3{2, 0, 7}}) {
    EXPECT_EQ(depthAt(floor).r, 255) << floor.x << "," << floor.z;
  }
  EXPECT_EQ(texels[0].r, 255);
  EXPECT_EQ(texels.back().r, 255);
}

// The validation scene over a room with one wall pillar, the player well away from it.
class ShadowSceneGl : public ::testing::Test {
 protected:
  std::unique_ptr<shadowSceneMode> m;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    game::GameState gs = game::NewGameStateFromSeed(7);
    gs.CurrentLevel = levelOf({
        "############",
        "#..........#",
        "#..........#",
        "#..........#",
        "#..........#",
        "#....#.....#",
        "#..........#",
        "#..........#",
        "#..........#",
        "#..........#",
        "#..........#",
        "############",
    });
    // The light's map is centred on the player; the pillar lies well off its middle row, so a
    // lookup mirrored in the map would miss it.
    gs.Player.Position = {2, 8};
    gs.visible.clear();
    for (const auto& row : gs.CurrentLevel.Tiles) gs.visible.emplace_back(row.size(), true);
    m = startShadowScene(std::move(gs));
    ASSERT_EQ(GetScreenWidth(), 1100) << "no window: these tests need a display";
    ASSERT_NE(m->sh.id, 0u) << "the scene shader did not build";
  }
  void TearDown() override {
    if (m) endShadowScene(*m);
    gfxtest::restoreDefaults();
  }
};

TEST_F(ShadowSceneGl, WallShadowsStartAtTheWallFoot) {
  ASSERT_EQ(m->gs.CurrentLevel.Monsters.size(), 1u);
  EXPECT_EQ(m->gs.CurrentLevel.Monsters[0].Position, (game::Position{3, 8}));
  shadowSceneFrame(*m);
  EXPECT_FLOAT_EQ(m->cam.target.x, 2.5f);
  EXPECT_FLOAT_EQ(m->cam.target.z, 8.5f);
  const std::vector<Color> texels = gfxtest::textureTexels(m->px.tex.texture);
  auto at = [&](float x, float z) {
    return meanBrightness(m->px, texels, m->cam, {x, floorSlabH, z});
  };
  // The pillar fills x 5..6, z 5..6 and rises 1.1; its shadow on the floor reaches about
  // 0.21 toward -x and 0.23 toward +z, away from the light.
  const float westFoot = at(4.93f, 5.5f), westClear = at(4.45f, 5.5f);
  const float southFoot = at(5.5f, 6.07f), southClear = at(5.5f, 6.55f);
  const float eastFoot = at(6.07f, 5.5f);
  EXPECT_LT(westFoot, 0.75f * westClear) << westFoot << " vs " << westClear;
  EXPECT_LT(southFoot, 0.75f * southClear) << southFoot << " vs " << southClear;
  // The side facing the light has no shadow: not mirrored across the wall.
  EXPECT_GT(eastFoot, 1.3f * westFoot) << eastFoot << " vs " << westFoot;
  EXPECT_GT(westClear, 20.0f) << "the floor is drawn";

  // The wall itself through the scene shader: its top faces the light, its south face is
  // turned away and lies behind the top as the light sees it, so it is shaded and shadowed.
  const Vector3 toLight = unit(rigLightDir);
  auto shaded = [](Color base, float k) {
    return Color{uint8_t(float(base.r) * k), uint8_t(float(base.g) * k), uint8_t(float(base.b) * k),
                 255};
  };
  const Color top = targetTexel(m->px, texels, m->cam, {5.5f, 1.1f, 5.5f});
  const Color south = targetTexel(m->px, texels, m->cam, {5.5f, 0.55f, 6.0f});
  const Color wantTop = shaded(sceneWallTint, 0.4f + 0.6f * toLight.y);
  const Color wantSouth = shaded(sceneWallTint, 0.4f * 0.35f);
  EXPECT_TRUE(gfxtest::near(top, wantTop, 4))
      << int(top.r) << "," << int(top.g) << "," << int(top.b);
  EXPECT_TRUE(gfxtest::near(south, wantSouth, 4))
      << int(south.r) << "," << int(south.g) << "," << int(south.b);
}

}  // namespace
}  // namespace vorn::native
