// A window for the shadow map's and the low-resolution target's pixel tests, under the
// virtual clock and scripted input. Without a display the test fails in SetUp; it never skips.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "gfx/gfx.h"
#include "gfx_testing.h"

namespace vorn::native::testing {

class TargetGlTest : public ::testing::Test {
 protected:
  // The game's own starting window size.
  int width = 1100;
  int height = 760;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(width, height, "target test");
    ASSERT_EQ(GetScreenWidth(), width) << "no window: these tests need a display";
    ASSERT_EQ(GetScreenHeight(), height);
  }

  void TearDown() override {
    CloseWindow();
    gfxtest::restoreDefaults();
  }

  // How many different red levels a two-texel stretch of t shows when magnified 200 times
  // across the window, starting at texel column col of texel row row. Nearest-neighbour
  // sampling shows the two texels as two flat halves; bilinear sampling a ramp between them.
  int magnifiedShades(Texture2D t, int col, int row) {
    BeginDrawing();
    ClearBackground(BLACK);
    DrawTexturePro(t, Rectangle{float(col), float(row), 2, 1}, Rectangle{100, 100, 400, 20},
                   Vector2{0, 0}, 0, WHITE);
    std::set<int> reds;
    for (int x = 100; x < 500; ++x) reds.insert(gfxtest::windowPixel(x, 110).r);
    EndDrawing();
    return int(reds.size());
  }
};

}  // namespace vorn::native::testing
