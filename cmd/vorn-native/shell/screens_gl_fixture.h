// A game-sized window with the interface font, the virtual clock and scripted input, for the
// tests of the 2D screens. Without a display the test fails in SetUp; it never skips.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "font/ui_text.h"

namespace vorn::native::testing {

// The window clear colour of every frame.
inline constexpr Color windowClear{6, 7, 11, 255};

// What a colour with alpha drawn over an opaque background shows.
inline Color blended(Color src, Color dst) {
  auto ch = [&](unsigned char s, unsigned char d) {
    return static_cast<unsigned char>(std::lround((s * src.a + d * (255 - src.a)) / 255.0));
  };
  return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), 255};
}

// Red, green and blue within the tolerance (the window's alpha is not compared).
inline ::testing::AssertionResult rgbNear(Color a, Color b, int tolerance = 3) {
  if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
      std::abs(a.b - b.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ") vs (" << int(b.r) << ","
         << int(b.g) << "," << int(b.b) << ")";
}

class ScreensGlTest : public ::testing::Test {
 protected:
  static constexpr int width = 1100;
  static constexpr int height = 760;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(width, height, "screens test");
    ASSERT_EQ(GetScreenWidth(), width) << "no window: these tests need a display (xvfb-run)";
    ASSERT_EQ(GetScreenHeight(), height);
    SetGesturesEnabled(GESTURE_TAP);
    loadUIFont();
  }

  void TearDown() override {
    unloadUIFont();
    CloseWindow();
    gfxtest::restoreDefaults();
  }

  static void begin() {
    BeginDrawing();
    ClearBackground(windowClear);
  }

  // The number of pixels in a region whose colour is near `c`.
  static int countNear(int x0, int y0, int x1, int y1, Color c, int tolerance = 24) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++)
        if (rgbNear(gfxtest::windowPixel(x, y), c, tolerance)) n++;
    return n;
  }
};

}  // namespace vorn::native::testing
