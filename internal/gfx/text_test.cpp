// Fonts and text under a real window: glyph tables checked against the font file itself,
// drawn text checked by reading the frame back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx_testing.h"
#include <epoxy/gl.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

constexpr int screenW = 400;
constexpr int screenH = 240;

std::vector<unsigned char> readSourceFile(const std::string& path) {
  const char* root = std::getenv("VORN_SOURCE_DIR");
  std::string base = root != nullptr ? root : std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/internal/gfx"));
  std::ifstream in(base + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<unsigned char>& pixelify() {
  static const std::vector<unsigned char> bytes = readSourceFile("cmd/vorn-native/font/data/PixelifySans-Regular.ttf");
  return bytes;
}

// The whole window read back at once, top-left origin.
struct Frame {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // bottom row first, as GL reads it
  Color at(int x, int y) const {
    const unsigned char* p = &rgba[(size_t(height - 1 - y) * width + x) * 4];
    return Color{p[0], p[1], p[2], p[3]};
  }
};

Frame readFrame() {
  rlDrawRenderBatchActive();
  Frame f;
  f.width = GetRenderWidth();
  f.height = GetRenderHeight();
  f.rgba.resize(size_t(f.width) * f.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
  return f;
}

// The lit pixels of a frame read back, top-left origin.
using Ink = gfxtest::PixelBox;

Ink inkOf(const Frame& f, int x0 = 0, int y0 = 0, int x1 = screenW, int y1 = screenH) {
  return gfxtest::boxWhere(x0, y0, x1, y1, [&f](int x, int y) {
    const Color c = f.at(x, y);
    return std::max({c.r, c.g, c.b}) >= 128;
  });
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitWindow(screenW, screenH, "text test");
    ASSERT_EQ(GetScreenWidth(), screenW) << "no window: the text tests need a display";
  }
  void TearDown() override { CloseWindow(); }

  // Draws with `draw` on black and returns the frame.
  template <typename Draw>
  Frame drawn(Draw draw) {
    BeginDrawing();
    ClearBackground(BLACK);
    draw();
    Frame f = readFrame();
    EndDrawing();
    return f;
  }

  Font loadPixelify(int size, const int* cps = nullptr, int n = 0) {
    const auto& ttf = pixelify();
    return LoadFontFromMemory(".ttf", ttf.data(), static_cast<int>(ttf.size()), size, cps, n);
  }
};

TEST_F(TextTest, PixelifyGlyphTablesFollowTheFontFile) {
  ASSERT_FALSE(pixelify().empty()) << "the interface font file is missing";
  Font font = loadPixelify(64);
  ASSERT_NE(font.texture.id, 0u);
  EXPECT_EQ(font.baseSize, 64);
  EXPECT_EQ(font.glyphPadding, 4);
  EXPECT_EQ(font.glyphCount, 95);

  stbtt_fontinfo info;
  ASSERT_TRUE(stbtt_InitFont(&info, pixelify().data(), 0));
  float scale = stbtt_ScaleForPixelHeight(&info, 64);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  for (int cp : {'A', 'g', 'j', 'W', '1', '.', '?', '~', ' '}) {
    SCOPED_TRACE(std::string(1, char(cp)));
    int i = GetGlyphIndex(font, cp);
    ASSERT_EQ(font.glyphs[i].value, cp);
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    EXPECT_EQ(font.glyphs[i].advanceX, int(advance * scale));
    if (cp == ' ') {
      EXPECT_EQ(font.recs[i].width, float(font.glyphs[i].advanceX));
      EXPECT_EQ(font.recs[i].height, 64.0f);
      continue;
    }
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
    EXPECT_EQ(font.glyphs[i].offsetX, x0);
    EXPECT_EQ(font.glyphs[i].offsetY, y0 + int(ascent * scale));
    EXPECT_EQ(font.recs[i].width, float(x1 - x0));
    EXPECT_EQ(font.recs[i].height, float(y1 - y0));
    // Four free texels on every side of every glyph rectangle, inside the atlas.
    EXPECT_GE(font.recs[i].x, 4.0f);
    EXPECT_GE(font.recs[i].y, 4.0f);
    EXPECT_LE(font.recs[i].x + font.recs[i].width + 4, float(font.texture.width));
    EXPECT_LE(font.recs[i].y + font.recs[i].height + 4, float(font.texture.height));
  }
  for (int i = 0; i < font.glyphCount; i++) {
    for (int j = 0; j < i; j++) {
      const Rectangle& a = font.recs[i];
      const Rectangle& b = font.recs[j];
      bool apart = a.x + a.width + 8 <= b.x || b.x + b.width + 8 <= a.x || a.y + a.height + 8 <= b.y ||
                   b.y + b.height + 8 <= a.y;
      ASSERT_TRUE(apart) << "glyphs " << font.glyphs[i].value << " and " << font.glyphs[j].value
                         << " share their padding";
    }
  }
  UnloadFont(font);
}

TEST_F(TextTest, PixelifyTextLandsAtItsTopLeftWithinItsMeasuredBox) {
  Font font = loadPixelify(64);
  ASSERT_NE(font.texture.id, 0u);
  const float size = 32, spacing = 2;
  const Vector2 pos{40, 50};
  Vector2 box = MeasureTextEx(font, "HiH", size, spacing);
  Frame f = drawn([&] { DrawTextEx(font, "HiH", pos, size, spacing, WHITE); });
  Ink ink = inkOf(f);
  ASSERT_TRUE(ink.any());

  // 'H' has no side bearing to speak of in this pixel font: its ink starts where the glyph
  // table says, half the 64-pixel offsets at size 32, below and right of the position.
  const float k = size / 64;
  int h = GetGlyphIndex(font, 'H');
  EXPECT_NEAR(ink.left, pos.x + font.glyphs[h].offsetX * k, 1);
  EXPECT_NEAR(ink.top, pos.y + font.glyphs[h].offsetY * k, 1);
  // The last 'H' ends one advance, minus its right bearing, short of the box.
  float lastPen = pos.x + box.x - font.glyphs[h].advanceX * k;
  EXPECT_NEAR(ink.right + 1, lastPen + (font.glyphs[h].offsetX + font.recs[h].width) * k, 1);
  EXPECT_NEAR(ink.bottom + 1, pos.y + (font.glyphs[h].offsetY + font.recs[h].height) * k, 1);
  // Nothing outside the measured box.
  EXPECT_GE(ink.left, pos.x);
  EXPECT_GE(ink.top, pos.y);
  EXPECT_LE(ink.right, pos.x + box.x);
  EXPECT_LE(ink.bottom, pos.y + box.y);
  // Glyph edges are white with full alpha over black: the tint reaches the screen as is.
  Color mid = f.at(ink.left + 1, ink.top + 1);
  EXPECT_NEAR(mid.r, 255, 3);
  EXPECT_NEAR(mid.g, 255, 3);
  EXPECT_NEAR(mid.b, 255, 3);

  // A second line starts size + 2 lower at the same left edge (at the atlas size, where
  // glyph edges fall on whole pixels).
  Frame two = drawn([&] { DrawTextEx(font, "H\nH", pos, 64, 4, WHITE); });
  Ink first = inkOf(two, 0, 0, screenW, int(pos.y) + 65);
  Ink second = inkOf(two, 0, int(pos.y) + 65, screenW, screenH);
  ASSERT_TRUE(first.any());
  ASSERT_TRUE(second.any());
  EXPECT_EQ(first.top, int(pos.y) + font.glyphs[h].offsetY);
  EXPECT_EQ(second.top - first.top, 64 + 2);
  EXPECT_EQ(second.left, first.left);
  UnloadFont(font);
}

TEST_F(TextTest, MeasureSumsAdvancesOfTheWidestLineAndGapsOfTheLongest) {
  Font font = loadPixelify(64);
  ASSERT_NE(font.texture.id, 0u);
  auto adv = [&](int cp) { return float(font.glyphs[GetGlyphIndex(font, cp)].advanceX); };
  Font def = GetFontDefault();
  auto wid = [&](int cp) { return def.recs[GetGlyphIndex(def, cp)].width; };
  struct Case {
    const char* name;
    Font font;
    const char* s;
    float size, spacing;
    Vector2 want;
  } cases[] = {
      {"empty", font, "", 32, 2, {0, 0}},
      {"Ab at 32", font, "Ab", 32, 2, {(adv('A') + adv('b')) / 2 + 2, 32}},
      {"one glyph has no gap", font, "W", 64, 5, {adv('W'), 64}},
      {"two lines", font, "ab\nabc", 32, 3, {(adv('a') + adv('b') + adv('c')) / 2 + 2 * 3, 32 + 34}},
      {"trailing newline", font, "a\n", 20, 1, {adv('a') * 20 / 64, 20 + 22}},
      {"only newlines", font, "\n\n", 10, 4, {0, 10 + 2 * 12}},
      // The widest line and the line with the most code points are taken apart.
      {"widest vs longest", def, "@@\n.....", 10, 1, {2 * wid('@') + 4 * 1, 22}},
      {"default font scales widths", def, "AB", 30, 3, {(wid('A') + wid('B')) * 3 + 3, 30}},
      {"UTF-8 is one code point", def, "\xc3\xa9", 10, 1, {wid('?'), 10}},
      {"a bad byte is one '?'", def, "a\xff", 10, 1, {wid('a') + wid('?') + 1, 10}},
      {"no font", Font{}, "abc", 10, 1, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vector2 got = MeasureTextEx(c.font, c.s, c.size, c.spacing);
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
  }
  UnloadFont(font);
}

TEST_F(TextTest, GlyphIndexFallsBackToQuestionMarkThenToTheFirstGlyph) {
  Font font = loadPixelify(32);
  ASSERT_NE(font.texture.id, 0u);
  int question = GetGlyphIndex(font, '?');
  ASSERT_EQ(font.glyphs[question].value, '?');
  EXPECT_EQ(font.glyphs[GetGlyphIndex(font, 'Z')].value, 'Z');
  EXPECT_EQ(GetGlyphIndex(font, 0x263A), question);  // not loaded
  EXPECT_EQ(GetGlyphIndex(font, 0xB0), question);    // "°" is outside the default set
  EXPECT_EQ(GetGlyphIndex(font, '\t'), question);
  UnloadFont(font);

  // A chosen set; code points the font lacks are not stored, and with no '?' the
  // fallback is the first glyph.
  const int cps[] = {'B', 0x4E00, 'A'};
  Font small = loadPixelify(32, cps, 3);
  ASSERT_NE(small.texture.id, 0u);
  ASSERT_EQ(small.glyphCount, 2);
  EXPECT_EQ(small.glyphs[0].value, 'B');
  EXPECT_EQ(small.glyphs[1].value, 'A');
  EXPECT_EQ(GetGlyphIndex(small, 'A'), 1);
  EXPECT_EQ(GetGlyphIndex(small, '?'), 0);
  EXPECT_EQ(GetGlyphIndex(small, 0x4E00), 0);
  UnloadFont(small);
}

TEST_F(TextTest, UnreadableFontsLoadEmptyAndDrawWithTheDefaultFont) {
  const auto& ttf = pixelify();
  std::vector<unsigned char> junk(4096, 0x41);
  std::vector<unsigned char> cut(ttf.begin(), ttf.begin() + 200);
  struct Case {
    const char* name;
    const char* type;
    const std::vector<unsigned char>* bytes;
    int size;
  } cases[] = {
      {"junk", ".ttf", &junk, 32},
      {"cut short", ".ttf", &cut, 32},
      {"not a font type", ".png", &ttf, 32},
      {"size 0", ".ttf", &ttf, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Font f = LoadFontFromMemory(c.type, c.bytes->data(), static_cast<int>(c.bytes->size()), c.size, nullptr, 0);
    EXPECT_EQ(f.texture.id, 0u);
    EXPECT_EQ(f.glyphCount, 0);
    UnloadFont(f);
  }
  Font upper = LoadFontFromMemory(".TTF", ttf.data(), static_cast<int>(ttf.size()), 16, nullptr, 0);
  EXPECT_NE(upper.texture.id, 0u) << "the file type is matched in any case";
  UnloadFont(upper);

  Frame f = drawn([] { DrawTextEx(Font{}, "EE", Vector2{10, 10}, 20, 2, WHITE); });
  Frame d = drawn([] { DrawTextEx(GetFontDefault(), "EE", Vector2{10, 10}, 20, 2, WHITE); });
  Ink a = inkOf(f), b = inkOf(d);
  ASSERT_TRUE(a.any());
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
  EXPECT_EQ(a.count, b.count);
}

TEST_F(TextTest, DefaultFontHasTheClassicShape) {
  Font def = GetFontDefault();
  ASSERT_NE(def.texture.id, 0u);
  EXPECT_EQ(def.baseSize, 10);
  EXPECT_EQ(def.glyphPadding, 0);
  ASSERT_EQ(def.glyphCount, 95);
  for (int i = 0; i < def.glyphCount; i++) {
    EXPECT_EQ(def.glyphs[i].value, 32 + i);
    EXPECT_EQ(def.glyphs[i].offsetX, 0);
    EXPECT_EQ(def.glyphs[i].offsetY, 0);
    EXPECT_EQ(def.glyphs[i].advanceX, 0);
    EXPECT_EQ(def.recs[i].height, 10.0f);
    EXPECT_GT(def.recs[i].width, 0.0f);
  }
  // It is never freed, and it survives its window: a new window gets a fresh atlas.
  UnloadFont(def);
  Ink before = inkOf(drawn([] { DrawText("Vorn", 10, 10, 20, WHITE); }));
  CloseWindow();
  InitWindow(screenW, screenH, "text test again");
  ASSERT_EQ(GetScreenWidth(), screenW);
  Ink after = inkOf(drawn([] { DrawText("Vorn", 10, 10, 20, WHITE); }));
  ASSERT_TRUE(before.any());
  EXPECT_EQ(after.count, before.count);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, before.right);
}

// DrawText: default font, sizes under 10 drawn at 10, spacing size / 10 in whole pixels.
// '|' is one ink column at the left of a two-wide cell, so two of them show the pen step.
TEST_F(TextTest, DrawTextScalesTheDefaultFontWithWholePixelSpacing) {
  Font def = GetFontDefault();
  ASSERT_NE(def.texture.id, 0u);
  float bar = def.recs[GetGlyphIndex(def, '|')].width;
  struct Case {
    int size;
    int drawnSize;
    int spacing;
  } cases[] = {{5, 10, 1}, {10, 10, 1}, {20, 20, 2}, {25, 25, 2}, {30, 30, 3}};
  for (auto c : cases) {
    SCOPED_TRACE(c.size);
    const int x = 30, y = 40;
    Frame f = drawn([&] { DrawText("||", x, y, c.size, WHITE); });
    float k = c.drawnSize / 10.0f;
    int secondLeft = x + int(std::lround(bar * k)) + c.spacing;
    Ink one = inkOf(f, 0, 0, secondLeft, screenH);
    Ink two = inkOf(f, secondLeft, 0, screenW, screenH);
    ASSERT_TRUE(one.any());
    ASSERT_TRUE(two.any());
    EXPECT_EQ(one.left, x);
    EXPECT_EQ(two.left, secondLeft);
    EXPECT_GE(one.top, y);
    EXPECT_LE(one.bottom, y + c.drawnSize - 1);
    EXPECT_GT(one.bottom - one.top + 1, c.drawnSize / 2) << "the bar is drawn at the wrong size";
  }
}

// The frame-rate counter: "%2i FPS" in the default font at 20, coloured by the rate.
TEST_F(TextTest, FrameRateCounterIsColouredByTheRate) {
  gfxtest::useVirtualClock();
  struct Case {
    int fps;  // 0: before the first frame
    Color want;
    const char* label;
  } cases[] = {{0, RED, " 0 FPS"}, {60, LIME, "60 FPS"}, {30, LIME, "30 FPS"},
               {29, ORANGE, "29 FPS"}, {15, ORANGE, "15 FPS"}, {10, RED, "10 FPS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    if (c.fps > 0) {
      SetTargetFPS(c.fps);
      for (int i = 0; i < 40; i++) drawn([] {});
      ASSERT_EQ(GetFPS(), c.fps);
    }
    Frame f = drawn([] { DrawFPS(10, 10); });
    Frame label = drawn([&] { DrawText(c.label, 10, 10, 20, WHITE); });
    Ink ink = inkOf(f);
    Ink expected = inkOf(label);
    ASSERT_TRUE(ink.any());
    EXPECT_EQ(ink.left, expected.left);
    EXPECT_EQ(ink.right, expected.right);
    EXPECT_EQ(ink.count, expected.count);
    Color lit = BLACK;
    for (int y = ink.top; y <= ink.bottom; y++) {
      for (int x = ink.left; x <= ink.right; x++) {
        if (f.at(x, y).g > lit.g || f.at(x, y).r > lit.r) lit = f.at(x, y);
      }
    }
    EXPECT_NEAR(lit.r, c.want.r, 3);
    EXPECT_NEAR(lit.g, c.want.g, 3);
    EXPECT_NEAR(lit.b, c.want.b, 3);
  }
  gfxtest::restoreDefaults();
}

}  // namespace
