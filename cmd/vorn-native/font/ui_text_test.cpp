// The interface font and its helpers, drawn in a real window and read back.
#include "font/ui_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gfx_testing.h"

namespace vorn::native {
namespace {

using Ink = gfxtest::PixelBox;

// The window's pixels whose red is at least half lit.
Ink inkIn(int x0, int y0, int x1, int y1) {
  return gfxtest::boxWhere(x0, y0, x1, y1,
                           [](int x, int y) { return gfxtest::windowPixel(x, y).r >= 128; });
}

class UITextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitWindow(1100, 760, "ui text test");
    ASSERT_EQ(GetScreenWidth(), 1100) << "no window: these tests need a display";
    loadUIFont();
  }
  void TearDown() override {
    unloadUIFont();
    CloseWindow();
  }
  void begin() {
    BeginDrawing();
    ClearBackground(BLACK);
  }
};

TEST_F(UITextTest, InterfaceFontLoadsFromTheEmbeddedFile) {
  EXPECT_GT(uiFontTTF().size(), 10000u);
  ASSERT_NE(uiFont.texture.id, 0u);
  EXPECT_EQ(uiFont.baseSize, fontBaseSize);
  EXPECT_EQ(uiFont.glyphCount, 95);

  // Filtered bilinearly: magnified four times, a glyph edge ramps over several pixels.
  // Point filtering would repeat each texel over a 4-pixel block, so neighbouring pixels
  // could never differ twice in a row.
  begin();
  text("H", 20, 20, 4 * fontBaseSize, WHITE);
  int ramps = 0;
  for (int y = 40; y < 300; y += 7) {
    int previous = -1, changes = 0;
    for (int x = 0; x < 300; x++) {
      int r = gfxtest::windowPixel(x, y).r;
      changes = previous >= 0 && std::abs(r - previous) > 4 ? changes + 1 : 0;
      if (changes >= 2) ramps++;
      previous = r;
    }
  }
  EndDrawing();
  EXPECT_GT(ramps, 0);
}

TEST_F(UITextTest, WidthIsTheMeasuredWidthWithASixteenthSpacingTruncated) {
  auto adv = [](int cp) { return uiFont.glyphs[GetGlyphIndex(uiFont, cp)].advanceX; };
  EXPECT_EQ(textWidth("", 32), 0);
  EXPECT_EQ(textWidth("Ab", 32), static_cast<int>(MeasureTextEx(uiFont, "Ab", 32, 2).x));
  EXPECT_EQ(textWidth("Ab", 32), (adv('A') + adv('b')) / 2 + 2);
  // 20 / 16 = 1.25 per gap; 25 / 64 of the advances; the sum truncated once.
  float want = float(adv('a') + adv('b') + adv('c')) * 25 / 64 + 2 * 25.0f / 16;
  EXPECT_EQ(textWidth("abc", 25), static_cast<int>(want));

  // Without the interface font the default font measures, at the same size and spacing.
  unloadUIFont();
  EXPECT_EQ(uiFont.texture.id, 0u);
  EXPECT_EQ(textWidth("", 20), 0);
  EXPECT_EQ(textWidth("Ab", 20), static_cast<int>(MeasureTextEx(GetFontDefault(), "Ab", 20, 1.25f).x));
}

TEST_F(UITextTest, TextStartsAtItsTopLeftAndStaysWithinItsWidth) {
  const int x = 100, y = 80, size = 64;
  begin();
  text("HIH", x, y, size, WHITE);
  Ink ink = inkIn(0, 0, 400, 200);
  EndDrawing();
  int h = GetGlyphIndex(uiFont, 'H');
  EXPECT_NEAR(ink.left, x + uiFont.glyphs[h].offsetX, 1);
  EXPECT_NEAR(ink.top, y + uiFont.glyphs[h].offsetY, 1);
  EXPECT_LE(ink.right, x + textWidth("HIH", size));

  // With no interface font the same call draws the default font there.
  unloadUIFont();
  begin();
  text("HIH", x, y, 20, WHITE);
  Ink plain = inkIn(0, 0, 400, 200);
  EndDrawing();
  EXPECT_EQ(plain.left, x);
  EXPECT_EQ(plain.top, y);
  EXPECT_LE(plain.right, x + textWidth("HIH", 20));
}

TEST(PanelLayout, CentresWithHalvesRoundedTowardZero) {
  struct Case {
    int w, lines, screenW, screenH;
    PanelLayout want;
  } cases[] = {
      {520, 9, 1100, 760, {290, 243, 520, 274, 310, 263}},
      {520, 9, 1101, 760, {290, 243, 520, 274, 310, 263}},
      {521, 9, 1100, 760, {290, 243, 521, 274, 310, 263}},
      {520, 1, 1100, 761, {290, 347, 520, 66, 310, 367}},
      {700, 30, 640, 480, {-30, -170, 700, 820, -10, -150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.lines << " in " << c.screenW << "x" << c.screenH);
    PanelLayout got = panelLayout(c.w, c.lines, c.screenW, c.screenH);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
    EXPECT_EQ(got.innerX, c.want.innerX);
    EXPECT_EQ(got.innerY, c.want.innerY);
  }
}

TEST_F(UITextTest, PanelDrawsAnOutlinedBoxCentredInTheWindow) {
  begin();
  PanelBox box = panel(520, 9);
  EXPECT_EQ(box.x, 290);
  EXPECT_EQ(box.y, 243);
  EXPECT_EQ(box.innerX, 310);
  EXPECT_EQ(box.innerY, 263);
  const Color outline{120, 128, 145, 255};
  // The fill is (16, 18, 26) at alpha 240 over the black clear.
  const Color fill{15, 17, 24, 241};  // alpha blends with the same factors
  struct Probe {
    int x, y;
    Color want;
  } probes[] = {
      {290, 243, outline},       {809, 243, outline}, {290, 516, outline}, {809, 516, outline},
      {550, 243, outline},       {290, 380, outline}, {291, 244, fill},    {550, 380, fill},
      {808, 515, fill},          {289, 243, BLACK},   {290, 242, BLACK},   {810, 380, BLACK},
      {550, 517, BLACK},
  };
  for (const auto& p : probes) {
    Color got = gfxtest::windowPixel(p.x, p.y);
    EXPECT_TRUE(gfxtest::near(got, p.want)) << "at (" << p.x << ", " << p.y << "): " << int(got.r) << ","
                                            << int(got.g) << "," << int(got.b);
  }
  EndDrawing();
}

}  // namespace
}  // namespace vorn::native
