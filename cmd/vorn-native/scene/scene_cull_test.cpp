#include "scene/scene_cull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "scene/play_views.h"

namespace vorn::native {
namespace {

// The play view's overhead camera: 40 units away at an elevation of 0.95, h units tall.
Camera3D overhead(float cx, float cz, float h) {
  return {{cx, 40 * std::sin(0.95f), cz + 40 * std::cos(0.95f)}, {cx, 0, cz}, {0, 1, 0}, h,
          CAMERA_ORTHOGRAPHIC};
}

// An eye at (x, 0.6, z) looking along yaw, pitched up (positive) or down.
Camera3D eyeLooking(float x, float z, float yaw, float pitch) {
  const Vector3 eye{x, 0.6f, z};
  return {eye,
          {eye.x + std::sin(yaw) * std::cos(pitch), eye.y + std::sin(pitch),
           eye.z + std::cos(yaw) * std::cos(pitch)},
          {0, 1, 0},
          70,
          CAMERA_PERSPECTIVE};
}

class ViewVolume : public ::testing::Test {
 protected:
  void SetUp() override {
    gfxtest::useVirtualClock();
    InitWindow(1100, 760, "view volume test");
    ASSERT_EQ(GetScreenWidth(), 1100) << "no window: these tests need a display";
  }
  void TearDown() override {
    CloseWindow();
    gfxtest::restoreDefaults();
  }
};

// Every point of a grid over and around a level that the camera puts inside the window, in
// front of its near plane, is in the volume; and the volume leaves out much of the rest.
TEST_F(ViewVolume, HoldsEveryPointThatReachesTheWindowAndLeavesOutTheRest) {
  const struct {
    const char* name;
    Camera3D cam;
  } cameras[] = {
      {"top-down", overhead(30.5f, 10.5f, 16)},
      {"top-down zoomed out", overhead(30.5f, 10.5f, 28)},
      {"crawler", crawlerCamPitch(30.5f, 10.5f, 0.7f, 0)},
      {"crawler tilted", crawlerCamPitch(12.5f, 3.5f, -2.2f, 0.16f)},
      {"looking up", eyeLooking(40.5f, 12.5f, 2.9f, 0.5f)},
      {"looking down", eyeLooking(40.5f, 12.5f, -0.4f, -0.6f)},
  };
  const float w = float(GetScreenWidth()), h = float(GetScreenHeight());
  for (const auto& c : cameras) {
    const viewVolume v = viewVolumeOf(c.cam, sceneAspect());
    int inWindow = 0, left = 0, out = 0;
    for (float x = -20; x <= 100; x += 0.5f) {
      for (float z = -20; z <= 45; z += 0.5f) {
        for (float y : {0.0f, 0.12f, 1.1f, 2.3f}) {
          const Vector3 p{x, y, z};
          const Vector3 d{p.x - c.cam.position.x, p.y - c.cam.position.y, p.z - c.cam.position.z};
          const float ahead = d.x * v.fwd.x + d.y * v.fwd.y + d.z * v.fwd.z;
          const Vector2 s = GetWorldToScreen(p, c.cam);
          const bool shown = ahead > 0.06f && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h;
          if (shown) {
            inWindow++;
            EXPECT_TRUE(v.sees(p, 0)) << c.name << ": (" << x << ", " << y << ", " << z
                                      << ") is drawn at (" << s.x << ", " << s.y << ")";
          } else {
            out++;
            if (!v.sees(p, 0)) left++;
          }
        }
      }
    }
    EXPECT_GT(inWindow, 100) << c.name;
    EXPECT_GT(left, out / 3) << c.name << ": the volume should leave out most of what is not drawn";
  }
}

// A box counts as seen when any part of it can reach the picture, not only its centre.
TEST_F(ViewVolume, ABoxReachingIntoThePictureIsSeenAndTheVolumeOfNoCameraSeesAll) {
  const Camera3D cam = overhead(30.5f, 10.5f, 16);
  const viewVolume v = viewVolumeOf(cam, sceneAspect());
  // The right edge of the picture, on the ground through the camera's target.
  const float halfW = 8 * sceneAspect();
  EXPECT_TRUE(v.seesBox({30.5f + halfW + 3.5f, 0.55f, 10.5f}, {8, 1.1f, 1}));
  EXPECT_FALSE(v.seesBox({30.5f + halfW + 6, 0.55f, 10.5f}, {1, 1.1f, 1}));
  const viewVolume all;
  EXPECT_TRUE(all.sees({1e6f, -1e6f, 1e6f}, 0));
}

// The volume read back from the 3D mode is the one of the camera it was begun with.
TEST_F(ViewVolume, TheCurrentVolumeIsTheCamerasTheModeBeganWith) {
  const struct {
    const char* name;
    Camera3D cam;
  } cameras[] = {
      {"top-down", overhead(30.5f, 10.5f, 16)},
      {"crawler tilted", crawlerCamPitch(12.5f, 3.5f, -2.2f, 0.16f)},
      {"looking up", eyeLooking(40.5f, 12.5f, 2.9f, 0.5f)},
      {"looking down", eyeLooking(-4.5f, 7.5f, -0.4f, -0.6f)},
  };
  for (const auto& c : cameras) {
    BeginDrawing();
    BeginMode3D(c.cam);
    const viewVolume got = currentViewVolume();
    EndMode3D();
    EndDrawing();
    const viewVolume want = viewVolumeOf(c.cam, sceneAspect());
    EXPECT_FALSE(got.all) << c.name;
    EXPECT_EQ(got.ortho, want.ortho) << c.name;
    const std::pair<Vector3, Vector3> vectors[] = {
        {got.eye, want.eye}, {got.fwd, want.fwd}, {got.right, want.right}, {got.up, want.up}};
    for (const auto& [g, w] : vectors) {
      EXPECT_NEAR(g.x, w.x, 1e-3f) << c.name;
      EXPECT_NEAR(g.y, w.y, 1e-3f) << c.name;
      EXPECT_NEAR(g.z, w.z, 1e-3f) << c.name;
    }
    EXPECT_NEAR(got.halfW, want.halfW, 1e-3f) << c.name;
    EXPECT_NEAR(got.halfH, want.halfH, 1e-3f) << c.name;
  }
}

}  // namespace
}  // namespace vorn::native
