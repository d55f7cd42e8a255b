#include "parts/pixel_target.h"

#include <gtest/gtest.h>

#include "gfx_testing.h"
#include "target_gl_fixture.h"

namespace vorn::native {
namespace {

TEST(PixelTargetSize, RetroIs480TallAtTheWindowsAspect) {
  struct Case {
    int sw, sh;
    bool retro;
    int w, h;
  };
  const Case cases[] = {
      {1100, 760, true, 694, 480}, {1920, 1080, true, 853, 480},  {640, 480, true, 640, 480},
      {480, 960, true, 240, 480},  {1100, 760, false, 1100, 760}, {640, 480, false, 640, 480},
  };
  for (const Case& c : cases) {
    const auto [w, h] = pixelTargetSize(c.sw, c.sh, c.retro);
    EXPECT_EQ(w, c.w) << c.sw << "x" << c.sh << (c.retro ? " retro" : "");
    EXPECT_EQ(h, c.h) << c.sw << "x" << c.sh << (c.retro ? " retro" : "");
  }
}

TEST(PixelTargetSize, AWindowWithNoHeightLeavesTheTargetAlone) {
  // No window is open here, so the window reports 0 by 0, as a minimised one may.
  pixelTarget t;
  t.w = 694;
  t.h = 480;
  t.retro = true;
  t.resizeToWindow(false);
  EXPECT_EQ(t.w, 694);
  EXPECT_EQ(t.h, 480);
  EXPECT_TRUE(t.retro);
  EXPECT_EQ(t.tex.texture.id, 0u);
}

using PixelTargetGl = testing::TargetGlTest;

TEST_F(PixelTargetGl, FollowsTheWindowAndTheLook) {
  pixelTarget t = newPixelTarget(true);
  ASSERT_NE(t.tex.texture.id, 0u);
  EXPECT_EQ(t.w, 694);
  EXPECT_EQ(t.h, 480);
  EXPECT_TRUE(t.retro);
  EXPECT_EQ(t.tex.texture.width, 694);
  EXPECT_EQ(t.tex.texture.height, 480);

  // Nothing changed: the same texture stays.
  const unsigned id = t.tex.id;
  t.resizeToWindow(true);
  EXPECT_EQ(t.tex.id, id);

  // Retro off: window-sized. (Ids may be reused once the old one is released, so only the
  // size and the flag tell.)
  t.resizeToWindow(false);
  EXPECT_EQ(t.w, 1100);
  EXPECT_EQ(t.h, 760);
  EXPECT_FALSE(t.retro);
  EXPECT_EQ(t.tex.texture.width, 1100);
  EXPECT_EQ(t.tex.texture.height, 760);

  t.resizeToWindow(true);
  EXPECT_EQ(t.tex.texture.width, 694);
  t.unload();
  EXPECT_EQ(t.tex.texture.id, 0u);
  t.unload();  // a second release does nothing

  // Released, it is made again for the same window and look.
  t.resizeToWindow(true);
  ASSERT_NE(t.tex.texture.id, 0u);
  EXPECT_EQ(t.tex.texture.width, 694);
  EXPECT_EQ(t.tex.texture.height, 480);
  t.unload();
}

constexpr Color blue{0, 0, 255, 255};

// Red, green and blue within 3; the window's alpha is not compared.
bool sameRGB(Color a, Color b) {
  return gfxtest::near({a.r, a.g, a.b, 255}, {b.r, b.g, b.b, 255}, 3);
}

// Fills a target with red on its left half and blue on its right.
void splitRedBlue(const pixelTarget& t) {
  BeginTextureMode(t.tex);
  ClearBackground(blue);
  DrawRectangle(0, 0, t.w / 2, t.h, RED);
  EndTextureMode();
}

TEST_F(PixelTargetGl, RetroSamplesPointOtherwiseBilinear) {
  pixelTarget t = newPixelTarget(true);
  splitRedBlue(t);
  // The two texels either side of the red-blue edge, magnified.
  EXPECT_LE(magnifiedShades(t.tex.texture, t.w / 2 - 1, t.h / 2), 2);
  t.resizeToWindow(false);
  splitRedBlue(t);
  EXPECT_GT(magnifiedShades(t.tex.texture, t.w / 2 - 1, t.h / 2), 10);
  t.unload();
}

TEST_F(PixelTargetGl, BlitFillsTheWindowUpright) {
  for (bool retro : {true, false}) {
    pixelTarget t = newPixelTarget(retro);
    // In the target's own drawing space: a red band along the top, a green square in the
    // top-left corner, blue elsewhere.
    BeginTextureMode(t.tex);
    ClearBackground(blue);
    DrawRectangle(0, 0, t.w, t.h / 4, RED);
    DrawRectangle(0, 0, t.h / 8, t.h / 8, GREEN);
    EndTextureMode();

    BeginDrawing();
    ClearBackground(BLACK);
    t.blit();
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(5, 5), GREEN)) << retro;
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(1090, 10), RED)) << retro;
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(550, 150), RED)) << retro;
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(550, 700), blue)) << retro;
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(5, 750), blue)) << retro;
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(1095, 755), blue)) << retro;
    EndDrawing();
    t.unload();
  }
}

}  // namespace
}  // namespace vorn::native
