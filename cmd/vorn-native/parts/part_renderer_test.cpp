// The part renderer: its mesh cache and generators, the shader swap of the depth pass, the
// torch selection, and the part shader's lighting read back from drawn pixels.
#include "parts/part_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "part_gl_fixture.h"

namespace vorn::native {
namespace {

using testing::flatPart;
using testing::modelOf;
using testing::scaled;

class PartRendererTest : public testing::PartGlTest {};

meshKey key(std::string shape, std::array<double, 7> dims, int64_t seg = 0) {
  return meshKey{std::move(shape), dims, seg};
}

struct Extent {
  float topHalfW = 0, topHalfD = 0, botHalfW = 0, botHalfD = 0;
};

// Half widths (x) and depths (z) of a box mesh's top and bottom corners.
Extent extentOf(const Mesh& m) {
  Extent e;
  for (int i = 0; i < m.vertexCount; i++) {
    float x = std::fabs(m.vertices[3 * i]), y = m.vertices[3 * i + 1],
          z = std::fabs(m.vertices[3 * i + 2]);
    if (y > 0) {
      e.topHalfW = std::max(e.topHalfW, x);
      e.topHalfD = std::max(e.topHalfD, z);
    } else {
      e.botHalfW = std::max(e.botHalfW, x);
      e.botHalfD = std::max(e.botHalfD, z);
    }
  }
  return e;
}

// Every non-degenerate triangle of a convex mesh around `centre` turns counter-clockwise
// seen from outside, and its vertex normals lean outward with it.
void expectOutwardCCW(const Mesh& m, Vector3 centre) {
  ASSERT_NE(m.vertices, nullptr);
  ASSERT_NE(m.normals, nullptr);
  int checked = 0;
  for (int t = 0; t < m.vertexCount / 3; t++) {
    const float* a = &m.vertices[9 * t];
    const float* b = a + 3;
    const float* c = a + 6;
    float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float fn[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                   e1[0] * e2[1] - e1[1] * e2[0]};
    float len = std::sqrt(fn[0] * fn[0] + fn[1] * fn[1] + fn[2] * fn[2]);
    if (len < 1e-7f) continue;
    float mid[3] = {(a[0] + b[0] + c[0]) / 3 - centre.x, (a[1] + b[1] + c[1]) / 3 - centre.y,
                    (a[2] + b[2] + c[2]) / 3 - centre.z};
    ASSERT_GT(fn[0] * mid[0] + fn[1] * mid[1] + fn[2] * mid[2], 0) << "triangle " << t;
    const float* n = &m.normals[9 * t];
    ASSERT_GT(fn[0] * n[0] + fn[1] * n[1] + fn[2] * n[2], 0) << "normal of triangle " << t;
    checked++;
  }
  EXPECT_GT(checked, 0);
}

TEST_F(PartRendererTest, NewRendererFindsTheUniformsAndBindsMaterialMapOneToTheShadowMap) {
  int shadowLoc = GetShaderLocation(sh, "shadowMap");
  ASSERT_GE(shadowLoc, 0);
  EXPECT_EQ(sh.locs[SHADER_LOC_MAP_METALNESS], shadowLoc);
  EXPECT_EQ(r.shader.id, sh.id);
  EXPECT_EQ(r.litShader.id, sh.id);
  for (int loc : {r.locMetal, r.locRough, r.locEmis, r.locGrain, r.locView, r.locWood,
                  r.locGrainDir, r.locLightVP, r.locShadowMap, r.locShadowsOn, r.locTorchCount,
                  r.locTorchPos, r.locTorchFlick, r.locTorchRadius, r.locToon, r.locKeyLight,
                  r.locAmbient, r.locOutline, r.locOutlineWidth, r.locOutlineOrtho,
                  r.locOutlineFall}) {
    EXPECT_GE(loc, 0);
  }
  EXPECT_TRUE(r.cache.empty());
  EXPECT_FALSE(r.outline);
  EXPECT_EQ(r.shadowTex.id, 0u);
}

TEST_F(PartRendererTest, EqualKeysShareOneModelAndShapesWithoutAMeshCacheNothing) {
  auto [a, foundA] = r.model(key("box", {0.2, 0.1, 0.2}));
  auto [b, foundB] = r.model(key("box", {0.2, 0.1, 0.2}));
  ASSERT_TRUE(foundA);
  ASSERT_TRUE(foundB);
  EXPECT_EQ(a.meshes, b.meshes);
  EXPECT_EQ(a.materials[0].shader.id, sh.id);
  auto [c, foundC] = r.model(key("box", {0.2, 0.1, 0.3}));
  ASSERT_TRUE(foundC);
  EXPECT_NE(a.meshes, c.meshes);
  EXPECT_EQ(r.cache.size(), 2u);

  for (const char* shape : {"torus", "group", "pyramid", ""}) {
    EXPECT_FALSE(r.model(key(shape, {0.3, 0.1})).second) << shape;
  }
  EXPECT_EQ(r.cache.size(), 2u);
  EXPECT_TRUE(r.customMesh.empty());

  r.unload();
  EXPECT_TRUE(r.cache.empty());
}

TEST_F(PartRendererTest, ABoxWithADifferentTopIsAFrustum) {
  struct Case {
    std::array<double, 7> dims;
    bool custom;
    Extent want;
  } cases[] = {
      // The top differs by no more than 0.001: an ordinary cube.
      {{0.2, 0.1, 0.2, 0.2005}, false, {0.1f, 0.1f, 0.1f, 0.1f}},
      {{0.2, 0.1, 0.2, 0.1}, true, {0.05f, 0.1f, 0.1f, 0.1f}},
      {{0.2, 0.1, 0.2, 0, 0, 0.3}, true, {0.1f, 0.1f, 0.15f, 0.1f}},
      {{0.4, 0.2, 0.2, 0.0001, 0.0001}, true, {0.00005f, 0.00005f, 0.2f, 0.1f}},
  };
  for (const Case& c : cases) {
    meshKey k = key("box", c.dims);
    auto [mdl, found] = r.model(k);
    ASSERT_TRUE(found);
    EXPECT_EQ(r.customMesh.contains(k), c.custom) << c.dims[3];
    Extent e = extentOf(mdl.meshes[0]);
    EXPECT_NEAR(e.topHalfW, c.want.topHalfW, 1e-4) << c.dims[3];
    EXPECT_NEAR(e.topHalfD, c.want.topHalfD, 1e-4) << c.dims[3];
    EXPECT_NEAR(e.botHalfW, c.want.botHalfW, 1e-4) << c.dims[3];
    EXPECT_NEAR(e.botHalfD, c.want.botHalfD, 1e-4) << c.dims[3];
    if (c.custom) {
      EXPECT_EQ(mdl.meshes[0].vertexCount, 36);
      expectOutwardCCW(mdl.meshes[0], {0, 0, 0});
    }
  }
}

TEST_F(PartRendererTest, SegmentCountsTakeTheDefaultAndStopAtTheCap) {
  // Meshes from the library's generators match the generator called with the counts the
  // renderer is meant to use; the renderer's own frustum has twelve vertices per slice.
  auto libraryCount = [](Mesh m) {
    int n = m.vertexCount;
    UnloadMesh(m);
    return n;
  };
  struct Case {
    meshKey k;
    int want;
  } cases[] = {
      {key("cylinder", {0.1, 0.1, 0.3}), libraryCount(GenMeshCylinder(0.1f, 0.3f, 16))},
      {key("cylinder", {0.1, 0.1, 0.3}, 1000), libraryCount(GenMeshCylinder(0.1f, 0.3f, 128))},
      {key("cylinder", {0.1, 0.1, 0.3}, -3), libraryCount(GenMeshCylinder(0.1f, 0.3f, 16))},
      {key("cylinder", {0.1, 0.1, 0.3}, 5), libraryCount(GenMeshCylinder(0.1f, 0.3f, 5))},
      {key("cylinder", {0.1, 0.2, 0.3}), 12 * 16},
      {key("cylinder", {0.1, 0.2, 0.3}, 1000), 12 * 128},
      {key("cylinder", {0.1, 0.2, 0.3}, 1), 12 * 3},
      {key("cone", {0.1, 0.3}), libraryCount(GenMeshCone(0.1f, 0.3f, 12))},
      {key("cone", {0.1, 0.3}, 7), libraryCount(GenMeshCone(0.1f, 0.3f, 7))},
      {key("circle", {0.2}), libraryCount(GenMeshCylinder(0.2f, 0.01f, 20))},
      {key("sphere", {0.2}), libraryCount(GenMeshSphere(0.2f, 12, 16))},
      {key("sphere", {0.2}, 8), libraryCount(GenMeshSphere(0.2f, 6, 8))},
      {key("octa", {0.2}, 40), libraryCount(GenMeshSphere(0.2f, 4, 6))},
      {key("dodeca", {0.2}), libraryCount(GenMeshSphere(0.2f, 4, 6))},
  };
  for (const Case& c : cases) {
    auto [mdl, found] = r.model(c.k);
    ASSERT_TRUE(found) << c.k.shape;
    EXPECT_EQ(mdl.meshes[0].vertexCount, c.want) << c.k.shape << " seg " << c.k.seg;
  }
}

TEST_F(PartRendererTest, FrustumRunsFromTheFloorToItsHeightFacingOutward) {
  auto [mdl, found] = r.model(key("cylinder", {0.1, 0.3, 0.5}, 10));
  ASSERT_TRUE(found);
  const Mesh& m = mdl.meshes[0];
  float lo = 1, hi = -1, topR = 0, botR = 0;
  for (int i = 0; i < m.vertexCount; i++) {
    float x = m.vertices[3 * i], y = m.vertices[3 * i + 1], z = m.vertices[3 * i + 2];
    lo = std::min(lo, y);
    hi = std::max(hi, y);
    float rad = std::hypot(x, z);
    (y > 0.25f ? topR : botR) = std::max(y > 0.25f ? topR : botR, rad);
  }
  EXPECT_FLOAT_EQ(lo, 0);
  EXPECT_FLOAT_EQ(hi, 0.5f);
  EXPECT_NEAR(topR, 0.1f, 1e-5);
  EXPECT_NEAR(botR, 0.3f, 1e-5);
  expectOutwardCCW(m, {0, 0.25f, 0});
}

TEST_F(PartRendererTest, PartialSpheresComeFromTheArcGeneratorOnly) {
  // A full turn (or more) is the ordinary sphere.
  meshKey full = key("sphere", {0.5, 0, 6.2832, 0, 0});
  ASSERT_TRUE(r.model(full).second);
  EXPECT_FALSE(r.customMesh.contains(full));

  // Half a turn of phi: the half on +Z, 16 x 12 cells of two triangles.
  meshKey half = key("sphere", {0.5, 0, 3.1416, 0, 0});
  auto [mdl, found] = r.model(half);
  ASSERT_TRUE(found);
  EXPECT_TRUE(r.customMesh.contains(half));
  const Mesh& m = mdl.meshes[0];
  EXPECT_EQ(m.vertexCount, 6 * 16 * 12);
  EXPECT_EQ(m.texcoords, nullptr);
  for (int i = 0; i < m.vertexCount; i++) {
    float x = m.vertices[3 * i], y = m.vertices[3 * i + 1], z = m.vertices[3 * i + 2];
    ASSERT_GE(z, -1e-4f);
    ASSERT_NEAR(std::sqrt(x * x + y * y + z * z), 0.5f, 1e-5);
  }
  expectOutwardCCW(m, {0, 0, 0});

  // Only the upper half of theta: a dome over y >= 0.
  auto [dome, domeFound] = r.model(key("sphere", {0.5, 0, 0, 0, 1.5707963}, 8));
  ASSERT_TRUE(domeFound);
  EXPECT_EQ(dome.meshes[0].vertexCount, 6 * 8 * 6);
  for (int i = 0; i < dome.meshes[0].vertexCount; i++) {
    ASSERT_GE(dome.meshes[0].vertices[3 * i + 1], -1e-4f);
  }
}

TEST_F(PartRendererTest, UseShaderGivesEveryCachedModelTheShader) {
  Shader depth = LoadShaderFromMemory(nullptr, nullptr);
  ASSERT_NE(depth.id, 0u);
  meshKey a = key("box", {0.2, 0.2, 0.2}), b = key("sphere", {0.3});
  ASSERT_TRUE(r.model(a).second);

  r.useShader(depth);
  EXPECT_EQ(r.shader.id, depth.id);
  EXPECT_EQ(r.model(a).first.materials[0].shader.id, depth.id);
  EXPECT_EQ(r.model(b).first.materials[0].shader.id, depth.id);  // built during the pass

  r.useShader(sh);
  EXPECT_EQ(r.model(a).first.materials[0].shader.id, sh.id);
  EXPECT_EQ(r.model(b).first.materials[0].shader.id, sh.id);
  EXPECT_EQ(r.litShader.id, sh.id);
  UnloadShader(depth);
}

TEST_F(PartRendererTest, TorchesAreTheEightNearestInOrderOfDistance) {
  Vector3 near{0, 0, 0};

  torchSet none = r.setTorches({}, near, 1.0, true);  // steadyFirst alone changes nothing
  EXPECT_EQ(none.n, 0);
  for (float v : none.flick) EXPECT_EQ(v, 1.0f);
  for (float v : none.flat) EXPECT_EQ(v, 0.0f);

  // Twelve lights, farthest first: the nearest eight, nearest first.
  std::vector<Vector3> twelve;
  for (int i = 12; i >= 1; i--) twelve.push_back({float(i), 1, 0});
  torchSet t = r.setTorches(twelve, near, 1.0, false);
  ASSERT_EQ(t.n, 8);
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(t.flat[3 * i], float(i + 1));
    EXPECT_EQ(t.flat[3 * i + 1], 1.0f);
  }

  // Exactly eight keep their list order.
  std::vector<Vector3> eight;
  for (int i = 8; i >= 1; i--) eight.push_back({float(i), 0, 0});
  t = r.setTorches(eight, near, 1.0, false);
  ASSERT_EQ(t.n, 8);
  for (int i = 0; i < 8; i++) EXPECT_EQ(t.flat[3 * i], float(8 - i));

  // Equally near: the earlier light comes first.
  std::vector<Vector3> ties{{9, 0, 0}, {0, 0, 2}, {2, 0, 0}};
  for (int i = 0; i < 7; i++) ties.push_back({20, 0, float(i)});
  t = r.setTorches(ties, near, 1.0, false);
  EXPECT_EQ(t.flat[2], 2.0f);  // (0, 0, 2) first
  EXPECT_EQ(t.flat[3], 2.0f);  // then (2, 0, 0)
  EXPECT_EQ(t.flat[6], 9.0f);
}

TEST_F(PartRendererTest, TorchFlickerFollowsTimeAndPlace) {
  std::vector<Vector3> lights{{3, 1, 4}, {-2, 1, 7}};
  for (double now : {0.0, 1.25, 17.5, 3601.75}) {
    torchSet t = r.setTorches(lights, {0, 0, 0}, now, false);
    ASSERT_EQ(t.n, 2);
    for (int i = 0; i < 2; i++) {
      float ph = lights[i].x * 7.13f + lights[i].z * 13.7f;
      double want = 0.72 + 0.28 * std::sin(double(float(11 * now + ph))) +
                    0.12 * std::sin(double(float(27 * now + 1.7 * ph)));
      EXPECT_NEAR(t.flick[i], want, 1e-5) << now;
      EXPECT_GE(t.flick[i], 0.32f - 1e-5f);
      EXPECT_LE(t.flick[i], 1.12f + 1e-5f);
    }
    for (int i = 2; i < 8; i++) EXPECT_EQ(t.flick[i], 1.0f);

    // The carried light barely flickers; the others are as before.
    torchSet steady = r.setTorches(lights, {0, 0, 0}, now, true);
    EXPECT_NEAR(steady.flick[0], 0.94 + 0.06 * std::sin(5 * now), 1e-6);
    EXPECT_EQ(steady.flick[1], t.flick[1]);
  }
}

// A white top face half a unit above the floor, lit by the ambient term and torches only.
TEST_F(PartRendererTest, ATorchLightsAFaceByDistanceAndFlicker) {
  setUniform("ambient", 0.0f);
  models::Model box = modelOf({flatPart("box", {1, 1, 1}, "#ffffff")});
  // One light a unit over the face's centre, one out of reach.
  std::vector<Vector3> lights{{0, 1.5f, 0}, {6, 1.5f, 0}};
  torchSet t = r.setTorches(lights, {0, 0, 0}, 2.0, false);
  begin(testing::topDown());
  placeModelAt(r, box, 0, 0);
  end();
  double atten = std::pow(1 - 1 / 4.5, 2) * t.flick[0];
  EXPECT_COLOR_NEAR(at({0, 0.5f, 0}), scaled(Color{255, 158, 71, 255}, atten));

  // No lights: black.
  finish();
  r.setTorches({}, {0, 0, 0}, 2.0, false);
  begin();
  placeModelAt(r, box, 0, 0);
  end();
  EXPECT_COLOR_NEAR(at({0, 0.5f, 0}), (Color{0, 0, 0, 255}));
}

// Key light, ambient, cel bands and the shadow lookup on a top face lit straight from above.
TEST_F(PartRendererTest, KeyLightAmbientCelBandsAndShadows) {
  const Color base{200, 160, 120, 255};
  models::Model box = modelOf({flatPart("box", {1, 1, 1}, "#c8a078")});

  // 4 x 4 depth maps: nearest everywhere (all in shadow), and farthest (all lit).
  std::vector<unsigned char> black(4 * 4 * 4, 0), white(4 * 4 * 4, 255);
  for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  Texture2D dark = LoadTextureFromImage({black.data(), 4, 4, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8});
  Texture2D clear = LoadTextureFromImage({white.data(), 4, 4, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8});
  ASSERT_NE(dark.id, 0u);
  // Light space = world space: the face maps inside the map at depth 0.75.
  const Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  struct Case {
    const char* name;
    Vector3 lightDir;
    bool firstPerson, toon;
    Texture2D* shadow;
    double lit;
  } cases[] = {
      {"overhead, facing the light", {0, 1, 0}, false, false, nullptr, 1.0},
      {"first person: no key light", {0, 1, 0}, true, false, nullptr, 0.16},
      {"light along the face", {1, 0, 0}, false, false, nullptr, 0.45},
      {"cel bands round to quarters", {1, 0, 0}, false, true, nullptr, 0.5},
      {"in shadow", {0, 1, 0}, false, false, &dark, 0.45},
      {"shadow map sees the face", {0, 1, 0}, false, false, &clear, 1.0},
      {"cel bands in shadow", {0, 1, 0}, false, true, &dark, 0.5},
  };
  for (const Case& c : cases) {
    setUniform("lightDir", c.lightDir);
    r.setLighting(c.firstPerson);
    r.setToon(c.toon);
    if (c.shadow) r.setShadow(identity, *c.shadow);
    begin(testing::topDown());
    placeModelAt(r, box, 0, 0);
    end();
    EXPECT_COLOR_NEAR(at({0.1f, 0.5f, 0.1f}), scaled(base, c.lit)) << c.name;
    finish();
    // Shadows off again for the next case.
    float off = 0;
    SetShaderValue(sh, r.locShadowsOn, &off, SHADER_UNIFORM_FLOAT);
    r.shadowTex = Texture2D{};
  }
  UnloadTexture(dark);
  UnloadTexture(clear);
}

}  // namespace
}  // namespace vorn::native
