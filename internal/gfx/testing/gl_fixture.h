// A test with its own window under the virtual clock and scripted input. Without a display
// the test fails (an assertion in SetUp fails the test; it never turns into a skip).
#pragma once

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "gfx_internal.h"
#include "gfx_testing.h"

class GlTest : public ::testing::Test {
 protected:
  static constexpr int width = 320;
  static constexpr int height = 240;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(width, height, "gfx test");
    ASSERT_TRUE(gfxi::windowReady()) << "no OpenGL 3.3 window: run under xvfb-run";
    ASSERT_EQ(GetScreenWidth(), width);
    ASSERT_EQ(GetScreenHeight(), height);
    BeginDrawing();
    ClearBackground(BLACK);
  }

  void TearDown() override {
    CloseWindow();
    gfxtest::restoreDefaults();
  }
};

// A perspective camera with a 45 degree field of view.
inline Camera3D cameraAt(Vector3 position, Vector3 target = {0, 0, 0}, Vector3 up = {0, 1, 0}) {
  return Camera3D{position, target, up, 45.0f, CAMERA_PERSPECTIVE};
}

// The window's pixel where a world point lands on screen.
inline Color pixelAt(Vector3 world, const Camera3D& camera) {
  Vector2 p = GetWorldToScreen(world, camera);
  return gfxtest::windowPixel(int(p.x), int(p.y));
}

// Compares colours with the layer's read-back tolerance and prints both on failure.
#define EXPECT_COLOR_NEAR(actual, expected)                                              \
  do {                                                                                   \
    Color a_ = (actual), e_ = (expected);                                                \
    EXPECT_TRUE(gfxtest::near(a_, e_))                                                   \
        << #actual << " = (" << int(a_.r) << "," << int(a_.g) << "," << int(a_.b) << "," \
        << int(a_.a) << "), expected (" << int(e_.r) << "," << int(e_.g) << ","          \
        << int(e_.b) << "," << int(e_.a) << ")";                                         \
  } while (0)
