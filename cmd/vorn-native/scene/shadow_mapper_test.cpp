#include "scene/shadow_mapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx_testing.h"
#include "target_gl_fixture.h"

namespace vorn::native {
namespace {

struct vec3d {
  double x, y, z;
};
vec3d sub(vec3d a, vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(vec3d a, vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vec3d cross(vec3d a, vec3d b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
vec3d unit(vec3d a) {
  const double l = std::sqrt(dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}
vec3d d3(Vector3 v) { return {v.x, v.y, v.z}; }

// Where a world point lands in the map, worked out from the light's own axes rather than
// from the matrices: (u, v) across the map, and the stored depth 0 nearest the light.
struct mapPoint {
  double u, v, depth;
};

mapPoint expectedMapPoint(Vector3 target, Vector3 lightDir, float span, vec3d p) {
  const vec3d t = d3(target);
  const vec3d eye{t.x + 30.0 * lightDir.x, t.y + 30.0 * lightDir.y, t.z + 30.0 * lightDir.z};
  const vec3d back = unit(sub(eye, t));  // from the target towards the light
  const vec3d right = unit(cross({0, 1, 0}, back));
  const vec3d up = cross(back, right);
  const double half = span / 2.0;
  const double nearD = 30.0 - span, farD = 30.0 + span;
  const vec3d rel = sub(p, eye);
  return {dot(rel, right) / half * 0.5 + 0.5, dot(rel, up) / half * 0.5 + 0.5,
          (-dot(rel, back) - nearD) / (farD - nearD)};
}

// What the shaders compute: lightVP x (p, 1), divided by w, mapped by x 0.5 + 0.5.
mapPoint throughLightVP(const Matrix& m, vec3d p) {
  const float e[16] = {m.m0, m.m1, m.m2,  m.m3,  m.m4,  m.m5,  m.m6,  m.m7,
                       m.m8, m.m9, m.m10, m.m11, m.m12, m.m13, m.m14, m.m15};
  double c[4];
  for (int r = 0; r < 4; ++r) {  // element (row r, column c) is e[4c + r]
    c[r] = e[r] * p.x + e[4 + r] * p.y + e[8 + r] * p.z + e[12 + r];
  }
  return {c[0] / c[3] * 0.5 + 0.5, c[1] / c[3] * 0.5 + 0.5, c[2] / c[3] * 0.5 + 0.5};
}

struct rig {
  const char* name;
  Vector3 target, lightDir;
  float span;
};
const rig rigs[] = {
    {"game", {12.5f, 0, 7.5f}, {-0.28f, 0.92f, 0.19f}, 40},
    {"test rig", {6, 0, 6}, {0.2f, 0.92f, -0.22f}, 26},
    {"scene", {30.5f, 0, 10.5f}, {0.2f, 0.92f, -0.22f}, 18},
};

TEST(ShadowAim, LightCameraStandsThirtyDirectionsFromTheTarget) {
  for (const rig& r : rigs) {
    shadowMapper sm;
    sm.aim(r.target, r.lightDir, r.span);
    const Camera3D& c = sm.lightCam;
    EXPECT_FLOAT_EQ(c.position.x, r.target.x + 30 * r.lightDir.x) << r.name;
    EXPECT_FLOAT_EQ(c.position.y, r.target.y + 30 * r.lightDir.y) << r.name;
    EXPECT_FLOAT_EQ(c.position.z, r.target.z + 30 * r.lightDir.z) << r.name;
    EXPECT_FLOAT_EQ(c.target.x, r.target.x);
    EXPECT_FLOAT_EQ(c.target.z, r.target.z);
    EXPECT_FLOAT_EQ(c.up.y, 1);
    EXPECT_FLOAT_EQ(c.fovy, r.span);
    EXPECT_EQ(c.projection, CAMERA_ORTHOGRAPHIC);
  }
}

TEST(ShadowAim, LightVPMapsWorldPointsIntoTheMap) {
  for (const rig& r : rigs) {
    shadowMapper sm;
    sm.aim(r.target, r.lightDir, r.span);
    const vec3d t = d3(r.target);
    const std::vector<vec3d> points = {
        t,
        {t.x + 1, 2, t.z - 3},
        {t.x - 5, 0, t.z + 4},
        {t.x + 0.3, 1.1, t.z + 0.7},
        {t.x, 20, t.z},
    };
    for (const vec3d& p : points) {
      const mapPoint want = expectedMapPoint(r.target, r.lightDir, r.span, p);
      const mapPoint got = throughLightVP(sm.lightVP, p);
      EXPECT_NEAR(got.u, want.u, 1e-5) << r.name << " at " << p.x << "," << p.y << "," << p.z;
      EXPECT_NEAR(got.v, want.v, 1e-5) << r.name;
      EXPECT_NEAR(got.depth, want.depth, 1e-5) << r.name;
      const Vector2 texel = sm.toMap({float(p.x), float(p.y), float(p.z)});
      EXPECT_NEAR(texel.x, want.u * shadowRes, 0.05) << r.name;
      EXPECT_NEAR(texel.y, want.v * shadowRes, 0.05) << r.name;
    }
    // The target sits in the middle of the map.
    const mapPoint mid = throughLightVP(sm.lightVP, t);
    EXPECT_NEAR(mid.u, 0.5, 1e-5);
    EXPECT_NEAR(mid.v, 0.5, 1e-5);
  }
}

TEST(ShadowAim, GameLightDepthRangeAndMapEdges) {
  shadowMapper sm;
  const Vector3 target{10, 0, 10};
  const Vector3 dir{-0.28f, 0.92f, 0.19f};
  sm.aim(target, dir, 40);
  // The eye stands |30 dir| (about 29.4) from the target; depth runs from near -10 to far 70.
  const double eyeDist = 30 * std::sqrt(0.28 * 0.28 + 0.92 * 0.92 + 0.19 * 0.19);
  EXPECT_NEAR(throughLightVP(sm.lightVP, d3(target)).depth, (eyeDist + 10) / 80, 1e-5);

  // Across the light's view, span / 2 from the target is the map's edge; beyond it is
  // outside [0, 1] and the shaders treat it as lit.
  const vec3d t = d3(target);
  const vec3d eye{t.x + 30.0 * dir.x, t.y + 30.0 * dir.y, t.z + 30.0 * dir.z};
  const vec3d right = unit(cross({0, 1, 0}, unit(sub(eye, t))));
  const vec3d edge{t.x + 20 * right.x, t.y + 20 * right.y, t.z + 20 * right.z};
  EXPECT_NEAR(throughLightVP(sm.lightVP, edge).u, 1, 1e-5);
  const vec3d outside{t.x + 21 * right.x, t.y + 21 * right.y, t.z + 21 * right.z};
  EXPECT_GT(throughLightVP(sm.lightVP, outside).u, 1);

  // Far beyond the target along the light's view: past the far side (depth above 1).
  const vec3d back = unit(sub(eye, t));
  const vec3d deep{t.x - 45 * back.x, t.y - 45 * back.y, t.z - 45 * back.z};
  EXPECT_GT(throughLightVP(sm.lightVP, deep).depth, 1);
  // A little behind the eye is still inside: near is negative for this span.
  const vec3d behind{eye.x + 5 * back.x, eye.y + 5 * back.y, eye.z + 5 * back.z};
  const double d = throughLightVP(sm.lightVP, behind).depth;
  EXPECT_GT(d, 0);
  EXPECT_NEAR(d, 5.0 / 80, 1e-5);
}

// The cameras of the play views, about the light's target (12.5, 7.5) of the game rig, and
// where they cannot see. Aspect 1100 / 760.
struct reachCase {
  const char* name;
  Camera3D cam;
  // Floor points well outside the picture, whose map texels no receiver in it reads.
  std::vector<Vector3> unseen;
};
constexpr float caseAspect = 1100.0f / 760.0f;
const reachCase reachCases[] = {
    // Overhead, tilted towards -z as the top-down view is; 16 rows high.
    {"top-down",
     {{12.5f, 40 * std::sin(0.95f), 7.5f + 40 * std::cos(0.95f)},
      {12.5f, 0, 7.5f},
      {0, 1, 0},
      16,
      CAMERA_ORTHOGRAPHIC},
     {{12.5f, 0, 7.5f - 18}, {12.5f, 0, 7.5f + 18}, {12.5f - 25, 0, 7.5f}, {12.5f + 25, 0, 7.5f}}},
    // At eye height looking north (-z), a little down, as the crawler does.
    {"first person north",
     {{12.5f, 1, 7.5f}, {12.5f, 0.88f, 6.5f}, {0, 1, 0}, 60, CAMERA_PERSPECTIVE},
     {{12.5f, 0, 7.5f + 6}, {12.5f + 5, 0, 7.5f + 4}, {12.5f - 12, 0, 7.5f - 2}}},
    // Looking east.
    {"first person east",
     {{12.5f, 1, 7.5f}, {13.5f, 0.88f, 7.5f}, {0, 1, 0}, 60, CAMERA_PERSPECTIVE},
     {{12.5f - 6, 0, 7.5f}, {12.5f - 4, 0, 7.5f + 5}, {12.5f + 2, 0, 7.5f + 12}}},
    // Looking up into the dark, far from the light's target: the ceiling slab at most.
    {"first person looking up",
     {{20.5f, 1, 3.5f}, {20.5f, 8, 2.5f}, {0, 1, 0}, 60, CAMERA_PERSPECTIVE},
     {{20.5f, 0, 3.5f + 8}, {12.5f, 0, 7.5f}, {20.5f - 8, 0, 3.5f}}},
};

// Points a camera shows, between the floor and the ceiling slab of the tall walls, on the
// map: across the picture's corners, edges and middle, near and far.
std::vector<Vector3> seenPoints(const shadowMapper& sm, const Camera3D& cam) {
  const vec3d eye = d3(cam.position);
  const vec3d fwd = unit(sub(d3(cam.target), eye));
  const vec3d right = unit(cross(fwd, d3(cam.up)));
  const vec3d up = cross(right, fwd);
  const bool ortho = cam.projection == CAMERA_ORTHOGRAPHIC;
  const double halfH = ortho ? cam.fovy / 2.0 : std::tan(cam.fovy / 2.0 * 3.14159265 / 180);
  const double halfW = halfH * caseAspect;
  std::vector<Vector3> out;
  for (double a : {-1.0, -0.6, 0.0, 0.6, 1.0}) {
    for (double b : {-1.0, -0.6, 0.0, 0.6, 1.0}) {
      for (double t = 0.05; t < 120; t *= 1.03) {
        const vec3d across{a * halfW * right.x + b * halfH * up.x,
                           a * halfW * right.y + b * halfH * up.y,
                           a * halfW * right.z + b * halfH * up.z};
        const double k = ortho ? 1 : t;  // perspective: the picture widens with distance
        const Vector3 p{float(eye.x + t * fwd.x + k * across.x),
                        float(eye.y + t * fwd.y + k * across.y),
                        float(eye.z + t * fwd.z + k * across.z)};
        const Vector2 q = sm.toMap(p);
        if (p.y < 0 || p.y > 2.32f || q.x < 0 || q.y < 0 || q.x > shadowRes || q.y > shadowRes) {
          continue;
        }
        out.push_back(p);
      }
    }
  }
  return out;
}

// The part of the map a camera reads holds every texel that a point it shows reads, and no
// caster far outside the picture meets it.
TEST(ShadowReach, HoldsWhatTheCameraShowsAndLeavesOutWhatItCannot) {
  shadowMapper sm;
  sm.aim({12.5f, 0, 7.5f}, {-0.28f, 0.92f, 0.19f}, 40);
  for (const reachCase& c : reachCases) {
    const shadowReach reach = sm.reachOf(viewVolumeOf(c.cam, caseAspect));
    EXPECT_FALSE(reach.all) << c.name;
    const std::vector<Vector3> seen = seenPoints(sm, c.cam);
    ASSERT_GT(seen.size(), 20u) << c.name;
    for (const Vector3& p : seen) {
      const Vector2 q = sm.toMap(p);
      // The lookup's 3 x 3 bilinear taps read texels up to two away.
      const mapRect read{std::max(0, int(q.x) - 2), std::max(0, int(q.y) - 2),
                         std::min(shadowRes, int(q.x) + 3), std::min(shadowRes, int(q.y) + 3)};
      EXPECT_TRUE(reach.rect.contains(read))
          << c.name << ": " << p.x << "," << p.y << "," << p.z << " reads texels off the area";
      // A speck of a caster two texels beside the point still shades it through the filter.
      const Vector2 lo{q.x + 1.5f, q.y + 1.5f}, hi{q.x + 1.9f, q.y + 1.9f};
      EXPECT_TRUE(reach.meets(lo, hi)) << c.name << ": " << p.x << "," << p.y << "," << p.z;
    }
    for (const Vector3& p : c.unseen) {
      Vector2 lo, hi;
      sm.boxOnMap({p.x, 0.5f, p.z}, {1, 1, 1}, lo, hi);
      EXPECT_FALSE(reach.meets(lo, hi)) << c.name << ": a cell at " << p.x << "," << p.z;
    }
    const mapRect& r = reach.rect;
    EXPECT_LT(double(r.x1 - r.x0) * (r.y1 - r.y0), 0.9 * shadowRes * shadowRes) << c.name;
  }
  // No camera: the whole map, and everything meets it.
  const shadowReach everything = sm.reachOf(viewVolume{});
  EXPECT_TRUE(everything.all);
  EXPECT_EQ(everything.rect, wholeMap);
  EXPECT_TRUE(everything.meets({-100, -100}, {-90, -90}));
}

// A box's and a ball's outlines on the map hold every point of them, and a box's is no
// wider than its corners: a wall, a slab and a post, each side of the box counting.
TEST(ShadowReach, OutlinesOnTheMapHoldTheWholeBoxOrBall) {
  shadowMapper sm;
  sm.aim({12.5f, 0, 7.5f}, {-0.28f, 0.92f, 0.19f}, 40);
  constexpr float eps = 1e-3f;
  auto holds = [&](Vector2 lo, Vector2 hi, Vector3 p) {
    const Vector2 q = sm.toMap(p);
    return q.x >= lo.x - eps && q.x <= hi.x + eps && q.y >= lo.y - eps && q.y <= hi.y + eps;
  };
  const struct {
    const char* name;
    Vector3 centre, size;
  } boxes[] = {
      {"a wall", {10.5f, 1.1f, 6.5f}, {1, 2.2f, 1}},
      {"a slab", {14.0f, 0.06f, 9.0f}, {3, 0.12f, 0.5f}},
      {"a post", {9.0f, 1.5f, 11.0f}, {0.2f, 3, 2}},
  };
  for (const auto& b : boxes) {
    Vector2 lo, hi;
    sm.boxOnMap(b.centre, b.size, lo, hi);
    Vector2 reachedLo{1e30f, 1e30f}, reachedHi{-1e30f, -1e30f};
    for (float fx : {-0.5f, 0.0f, 0.5f}) {
      for (float fy : {-0.5f, 0.0f, 0.5f}) {
        for (float fz : {-0.5f, 0.0f, 0.5f}) {
          const Vector3 p{b.centre.x + fx * b.size.x, b.centre.y + fy * b.size.y,
                          b.centre.z + fz * b.size.z};
          EXPECT_TRUE(holds(lo, hi, p)) << b.name << " at " << fx << "," << fy << "," << fz;
          const Vector2 q = sm.toMap(p);
          reachedLo = {std::min(reachedLo.x, q.x), std::min(reachedLo.y, q.y)};
          reachedHi = {std::max(reachedHi.x, q.x), std::max(reachedHi.y, q.y)};
        }
      }
    }
    EXPECT_NEAR(lo.x, reachedLo.x, eps) << b.name;
    EXPECT_NEAR(lo.y, reachedLo.y, eps) << b.name;
    EXPECT_NEAR(hi.x, reachedHi.x, eps) << b.name;
    EXPECT_NEAR(hi.y, reachedHi.y, eps) << b.name;
  }
  const Vector3 c{11.0f, 0.7f, 8.0f};
  constexpr float radius = 0.6f;
  Vector2 lo, hi;
  sm.ballOnMap(c, radius, lo, hi);
  for (int i = 0; i < 64; i++) {
    const float a = float(i) * 0.7f, b = float(i) * 0.31f;
    const Vector3 p{c.x + radius * std::cos(a) * std::cos(b), c.y + radius * std::sin(b),
                    c.z + radius * std::sin(a) * std::cos(b)};
    EXPECT_TRUE(holds(lo, hi, p)) << "ball point " << i;
  }
}

class ShadowMapGl : public testing::TargetGlTest {
 protected:
  void SetUp() override {
    width = 320;
    height = 240;
    TargetGlTest::SetUp();
  }
};

// The grey the map stores for depth d.
int grey(double d) { return int(std::lround(d * 255)); }

TEST_F(ShadowMapGl, CastersStoreTheirDepthAsGreyOnWhite) {
  shadowMapper sm = newShadowMapper();
  ASSERT_NE(sm.depthSh.id, 0u) << "the depth shader did not build";
  ASSERT_NE(sm.rt.texture.id, 0u);
  EXPECT_EQ(sm.rt.texture.width, shadowRes);
  EXPECT_EQ(sm.rt.texture.height, shadowRes);
  EXPECT_GE(sm.locLightVP, 0);

  const Vector3 target{6, 0, 6}, dir{0.2f, 0.92f, -0.22f};
  const float span = 26;
  Model post = LoadModelFromMesh(GenMeshCube(0.6f, 3, 0.6f));
  post.materials[0].shader = sm.depthSh;

  sm.aim(target, dir, span);
  sm.beginDepthPass();
  DrawCubeV({4.5f, 1, 4.5f}, {1, 2, 1}, WHITE);                           // through the batch
  DrawModelEx(post, {8.5f, 1.5f, 8.5f}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);  // a model
  sm.endDepthPass();

  const std::vector<Color> map = gfxtest::textureTexels(sm.rt.texture);
  auto at = [&](vec3d p) {
    const mapPoint m = expectedMapPoint(target, dir, span, p);
    // The map is read at (u, v) as is: texel row v x 2048 of the stored image.
    const int col = int(m.u * shadowRes), row = int(m.v * shadowRes);
    return std::make_pair(map[size_t(row) * shadowRes + size_t(col)], m.depth);
  };
  for (vec3d top : {vec3d{4.5, 2, 4.5}, vec3d{8.5, 3, 8.5}}) {
    const auto [c, depth] = at(top);
    EXPECT_NEAR(c.r, grey(depth), 2) << "top of the caster at " << top.x << "," << top.z;
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    EXPECT_EQ(c.a, 255);
    EXPECT_LT(c.r, 200);
  }
  // Ground that no caster covers, on either side of the casters, and the map's corner.
  for (vec3d ground : {vec3d{6, 0, 6}, vec3d{2, 0, 9}, vec3d{10, 0, 2}}) {
    EXPECT_EQ(at(ground).first.r, 255) << ground.x << "," << ground.z;
  }
  EXPECT_EQ(map[0].r, 255);
  EXPECT_EQ(map[map.size() - 1].g, 255);

  // The colour texture filters bilinearly: an edge of the cube, magnified, shows a ramp.
  const mapPoint c = expectedMapPoint(target, dir, span, {4.5, 2, 4.5});
  const int row = int(c.v * shadowRes);
  int col = int(c.u * shadowRes);
  while (col < shadowRes - 2 && map[size_t(row) * shadowRes + size_t(col + 1)].r != 255) ++col;
  EXPECT_GT(magnifiedShades(sm.rt.texture, col, row), 10);

  UnloadModel(post);
  sm.unload();
  EXPECT_EQ(sm.rt.id, 0u);
}

TEST_F(ShadowMapGl, AnEmptyPassLeavesTheMapWhite) {
  shadowMapper sm = newShadowMapper();
  sm.aim({0, 0, 0}, {-0.28f, 0.92f, 0.19f}, 40);
  // Something drawn in an earlier pass is cleared by the next one.
  sm.beginDepthPass();
  DrawCubeV({0, 0.5f, 0}, {3, 1, 3}, WHITE);
  sm.endDepthPass();
  sm.beginDepthPass();
  sm.endDepthPass();
  const std::vector<Color> map = gfxtest::textureTexels(sm.rt.texture);
  size_t notWhite = 0;
  for (const Color& c : map) notWhite += (c.r != 255 || c.g != 255 || c.b != 255) ? 1 : 0;
  EXPECT_EQ(notWhite, 0u);
  sm.unload();
}

// A pass drawing part of the map leaves there what a whole pass leaves, and the rest cleared:
// the area is counted in map rows as the lookup reads them.
TEST_F(ShadowMapGl, APartPassDrawsTheSameTexelsWithinItsArea) {
  shadowMapper sm = newShadowMapper();
  sm.aim({0, 0, 0}, {-0.28f, 0.92f, 0.19f}, 40);
  auto mapOf = [&](const mapRect& area) {
    sm.beginDepthPass(area);
    for (int i = -8; i <= 8; i++) {
      for (int j = -8; j <= 8; j++) DrawCubeV({float(i) * 2, 0.5f, float(j) * 2}, {1, 1, 1}, WHITE);
    }
    sm.endDepthPass();
    return gfxtest::textureTexels(sm.rt.texture);
  };
  const std::vector<Color> whole = mapOf(wholeMap);
  // Low in the map and off its middle, so that a flipped or shifted area misses it.
  const mapRect area{700, 300, 1400, 900};
  const std::vector<Color> part = mapOf(area);
  size_t inside = 0, covered = 0;
  for (int row = 0; row < shadowRes; row++) {
    for (int col = 0; col < shadowRes; col++) {
      const size_t i = size_t(row) * shadowRes + size_t(col);
      if (col >= area.x0 && col < area.x1 && row >= area.y0 && row < area.y1) {
        inside++;
        covered += whole[i].r != 255 ? 1 : 0;
        if (part[i].r != whole[i].r) {
          ADD_FAILURE() << "texel " << col << "," << row << " inside the area";
          return;
        }
      } else if (part[i].r != 255) {
        ADD_FAILURE() << "texel " << col << "," << row << " outside the area was drawn";
        return;
      }
    }
  }
  EXPECT_GT(covered, inside / 20) << "casters fall inside the area";
  sm.unload();
}

}  // namespace
}  // namespace vorn::native
