// The text view: the frame read back into cells, the monitor's layout, and whole frames drawn
// in a real window and read back.
#include "textview/text_view.h"

#include <epoxy/gl.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/log.h"
#include "game/state.h"
#include "gfx_testing.h"
#include "render/frame.h"
#include "font/ui_text.h"

namespace vorn::native {
namespace {

constexpr Color grey200{200, 200, 200, 255};

std::string colours(Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

#define EXPECT_COLOR_EQ(actual, expected) \
  EXPECT_PRED2(same, actual, expected) << colours(actual) << " vs " << colours(expected)

std::u32string textOf(const std::vector<ansiCell>& line) {
  std::u32string s;
  for (const ansiCell& c : line) s += c.ch;
  return s;
}

// ---------------------------------------------------------------------------------------------
// Reading the frame back

TEST(ParseANSI, PlainTextKeepsLinesOfEveryLengthInTheDefaultGrey) {
  ansiGrid g = parseANSI("ab\n\nlonger line\nx");
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(textOf(g[0]), U"ab");
  EXPECT_TRUE(g[1].empty());  // an empty line still counts
  EXPECT_EQ(textOf(g[2]), U"longer line");
  EXPECT_EQ(textOf(g[3]), U"x");  // the unterminated last line is kept
  for (const auto& line : g) {
    for (const ansiCell& c : line) EXPECT_COLOR_EQ(c.col, grey200);
  }

  EXPECT_EQ(parseANSI("one\ntwo\n").size(), 2u);  // as many lines as "\n"
  EXPECT_TRUE(parseANSI("").empty());
  EXPECT_EQ(parseANSI("\n").size(), 1u);
}

TEST(ParseANSI, EachEscapeFormColoursWhatFollowsAndResetGoesBackToGrey) {
  std::string frame = "\x1b[38;5;196mR\x1b[0mn\x1b[1;38;5;226m@\x1b[38;5;39m==\n"
                      "still\x1b[0m.";
  ansiGrid g = parseANSI(frame);
  ASSERT_EQ(g.size(), 2u);
  ASSERT_EQ(textOf(g[0]), U"Rn@==");
  EXPECT_COLOR_EQ(g[0][0].col, (Color{255, 0, 0, 255}));
  EXPECT_COLOR_EQ(g[0][1].col, grey200);
  EXPECT_COLOR_EQ(g[0][2].col, (Color{255, 255, 0, 255}));
  EXPECT_COLOR_EQ(g[0][3].col, (Color{0, 175, 255, 255}));
  // A colour carries over the end of a line until a reset.
  ASSERT_EQ(textOf(g[1]), U"still.");
  EXPECT_COLOR_EQ(g[1][0].col, (Color{0, 175, 255, 255}));
  EXPECT_COLOR_EQ(g[1][5].col, grey200);
}

TEST(ParseANSI, OtherEscapesVanishAndBrokenOnesShowAsText) {
  // The screen-clear prefix (final letters J and H) takes no cells.
  ansiGrid g = parseANSI(std::string(render::clearPrefix) + "ab\x1b[5Aq");
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(textOf(g[0]), U"abq");

  // No final letter before the end: only the escape character is dropped.
  g = parseANSI("ab\x1b[38;5;");
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(textOf(g[0]), U"ab[38;5;");
  for (const ansiCell& c : g[0]) EXPECT_COLOR_EQ(c.col, grey200);

  // An escape character not followed by "[" is an ordinary character.
  g = parseANSI("\x1bx");
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(textOf(g[0]), U"\x1b" U"x");

  // A lone carriage return takes no cell.
  g = parseANSI("a\rb\r\n");
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(textOf(g[0]), U"ab");
}

TEST(ParseANSI, MultiByteCharactersAreOneCellEach) {
  ansiGrid g = parseANSI("\xc3\xa9\x1b[38;5;2m\xe2\x82\xac\xf0\x9d\x84\x9e!");
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(textOf(g[0]), U"\u00e9\u20ac\U0001D11E!");
  EXPECT_COLOR_EQ(g[0][1].col, (Color{0, 205, 0, 255}));

  // Malformed bytes become one replacement character each and never run past the end.
  g = parseANSI("a\xff\xe2\x82");
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].size(), 4u);
  EXPECT_EQ(g[0][1].ch, U'\ufffd');
}

TEST(ParseANSI, AWholeFrameOfANewRunIsThirtyLinesWithTheYellowPlayer) {
  game::GameState gs = game::NewGameStateFromSeed(7);
  ansiGrid g = parseANSI(render::Render(gs));
  ASSERT_EQ(g.size(), size_t(render::FrameHeight));
  EXPECT_EQ(g[0].size(), size_t(render::FrameWidth));  // the header
  const ansiCell& player = g[size_t(gs.Player.Position.Y) + 1][size_t(gs.Player.Position.X)];
  EXPECT_EQ(player.ch, U'@');
  EXPECT_COLOR_EQ(player.col, (Color{255, 255, 0, 255}));
}

TEST(ApplySGR, ParameterListsGiveTheirColours) {
  const Color cur{1, 2, 3, 255};
  struct Case {
    const char* params;
    Color want;
  } cases[] = {
      {"0", grey200},
      {"", grey200},
      {";", grey200},
      {"0;38;5;9", grey200},           // a leading 0 resets whatever follows
      {"1;38;5;3", {255, 255, 0, 255}},  // bold lifts a standard colour to its bright twin
      {"38;5;3;1", {205, 205, 0, 255}},  // bold after the colour is too late
      {"1;38;5;9", {255, 0, 0, 255}},    // bright colours stay
      {"38;5;22", {0, 95, 0, 255}},
      {"38;5;240", {88, 88, 88, 255}},
      {"38;;5;;196", {255, 0, 0, 255}},  // empty fields add nothing
      {"38;5;1;38;5;2", {205, 0, 0, 255}},  // the first triple decides
      {"1", cur},
      {"38;5", cur},
      {"38;2;1;2;3", cur},
      {"4;38;5;x7", {229, 229, 229, 255}},  // the x is skipped: colour 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    EXPECT_COLOR_EQ(applySGR(c.params, cur), c.want);
  }
}

TEST(ApplySGR, HugeNumbersDoNotFail) {
  std::vector<int64_t> n = splitInts("99999999999999999999999999;5");
  ASSERT_EQ(n.size(), 2u);
  EXPECT_GT(n[0], 0);
  EXPECT_EQ(n[1], 5);
  EXPECT_EQ(applySGR("38;5;99999999999999999999999", grey200).a, 255);
}

TEST(Xterm256, StandardCubeAndGreyRamp) {
  struct Case {
    int64_t n;
    Color want;
  } cases[] = {
      {0, {0, 0, 0, 255}},        {1, {205, 0, 0, 255}},       {4, {0, 0, 238, 255}},
      {7, {229, 229, 229, 255}},  {8, {127, 127, 127, 255}},   {12, {92, 92, 255, 255}},
      {15, {255, 255, 255, 255}}, {16, {0, 0, 0, 255}},        {22, {0, 95, 0, 255}},
      {101, {135, 135, 95, 255}}, {130, {175, 95, 0, 255}},    {201, {255, 0, 255, 255}},
      {231, {255, 255, 255, 255}}, {232, {8, 8, 8, 255}},      {240, {88, 88, 88, 255}},
      {255, {238, 238, 238, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_COLOR_EQ(xterm256(c.n), c.want);
  }
  for (int64_t n : {int64_t(-1), int64_t(256), INT64_MAX}) EXPECT_EQ(xterm256(n).a, 255);
}

TEST(Brighten, LiftsTowardWhiteAndSinksTheDimGrey) {
  struct Case {
    Color in, want;
  } cases[] = {
      {{200, 200, 200, 255}, {224, 224, 224, 255}},  // the plain grey, f = 0.45
      {{88, 88, 88, 255}, {48, 48, 52, 255}},        // colour 240 goes darker
      {{88, 88, 88, 7}, {48, 48, 52, 7}},
      {{255, 255, 255, 255}, {255, 255, 255, 255}},
      {{0, 95, 0, 255}, {71, 139, 71, 255}},  // f = 0.28
      {{181, 0, 0, 255}, {214, 114, 114, 255}},
      {{180, 180, 180, 9}, {201, 201, 201, 9}},  // 180 is not above 180
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(colours(c.in));
    EXPECT_COLOR_EQ(brighten(c.in), c.want);
  }
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST(MonitorScreenRect, EdgeAndChinFollowTheShorterSide) {
  struct Case {
    float sw, sh;
    Rectangle want;
  } cases[] = {
      {1100, 760, {41.8f, 41.8f, 1016.4f, 617.88f}},
      {640, 480, {26.4f, 26.4f, 587.2f, 390.24f}},
      {480, 800, {26.4f, 26.4f, 427.2f, 710.24f}},  // portrait: the width decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh));
    Rectangle r = monitorScreenRect(c.sw, c.sh);
    EXPECT_NEAR(r.x, c.want.x, 1e-3);
    EXPECT_NEAR(r.y, c.want.y, 1e-3);
    EXPECT_NEAR(r.width, c.want.width, 1e-3);
    EXPECT_NEAR(r.height, c.want.height, 1e-3);
  }
}

TEST(GridLayout, GlyphSizeFitsTheLineOrTheCell) {
  // 80 by 30 in the 1100 by 760 window's tube: the line height decides.
  textGridLayout l = gridLayout(80, 30, 1016.4f, 617.88f);
  EXPECT_NEAR(l.cellW, 924.4f / 80, 1e-3);
  EXPECT_NEAR(l.lineH, 545.88f / 30, 1e-3);
  EXPECT_NEAR(l.fontSize, 0.95f * 545.88f / 30, 1e-3);
  EXPECT_NEAR(l.left, 46, 1e-3);
  EXPECT_NEAR(l.top, 36, 1e-3);

  // A narrow portrait window: the cell width decides.
  l = gridLayout(80, 30, 427.2f, 710.24f);
  EXPECT_NEAR(l.fontSize, 1.7f * (427.2f - 92) / 80, 1e-3);

  EXPECT_EQ(gridLayout(0, 30, 500, 500).fontSize, 0);
}

// ---------------------------------------------------------------------------------------------
// Drawing in a window

using Box = gfxtest::PixelBox;

class TextViewGL : public ::testing::Test {
 protected:
  void SetUp() override {
    InitWindow(1100, 760, "text view test");
    ASSERT_EQ(GetScreenWidth(), 1100) << "no window: these tests need a display";
    loadUIFont();
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    releaseTextView();
    unloadUIFont();
    CloseWindow();
  }

  // Resizes the real window and waits (a bounded number of event rounds) until the layer
  // has seen the new size.
  void resizeTo(int w, int h) {
    glfwSetWindowSize(glfwGetCurrentContext(), w, h);
    for (int i = 0; i < 100 && (GetScreenWidth() != w || GetScreenHeight() != h); i++) {
      glfwWaitEventsTimeout(0.05);
    }
    ASSERT_EQ(GetScreenWidth(), w);
    ASSERT_EQ(GetScreenHeight(), h);
  }

  void drawFrame(const game::GameState& gs) {
    BeginDrawing();
    ClearBackground(Color{6, 7, 11, 255});
    drawTextMode(gs);
    rlDrawRenderBatchActive();
  }

  template <typename Pred>
  Box pixelsWhere(int x0, int y0, int x1, int y1, Pred pred) {
    return gfxtest::boxWhere(x0, y0, x1, y1,
                             [&pred](int x, int y) { return pred(gfxtest::windowPixel(x, y)); });
  }
};

// The case's vertical gradient at row y of a window sh high.
Color caseAt(int y, int sh) {
  auto mix = [](Color a, Color b, float t) {
    return Color{static_cast<unsigned char>(a.r + (b.r - a.r) * t),
                 static_cast<unsigned char>(a.g + (b.g - a.g) * t),
                 static_cast<unsigned char>(a.b + (b.b - a.b) * t), 255};
  };
  float half = float(sh / 2);
  if (float(y) + 0.5f < half) return mix({190, 188, 178, 255}, {168, 165, 152, 255}, (y + 0.5f) / half);
  return mix({168, 165, 152, 255}, {128, 126, 114, 255}, (y + 0.5f - half) / float(sh - sh / 2));
}

bool lit(Color c) { return c.r > 120 || c.g > 120 || c.b > 120; }

// Red, green and blue within the tolerance; the window's alpha is not compared.
bool rgbNear(Color got, Color want, int tolerance = 3) {
  want.a = got.a;
  return gfxtest::near(got, want, tolerance);
}

TEST_F(TextViewGL, DrawsTheCaseAroundAGlowingTubeWithoutErrors) {
  game::GameState gs = game::NewGameStateFromSeed(11);
  drawFrame(gs);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  Rectangle screen = monitorScreenRect(1100, 760);
  EXPECT_EQ(textRT.texture.width, 1016);
  EXPECT_EQ(textRT.texture.height, 617);
  EXPECT_EQ(bloomRT.texture.width, 1016);
  EXPECT_EQ(bloomRT.texture.height, 617);
  EXPECT_NE(crtSh.id, 0u);
  EXPECT_NE(caseSh.id, 0u);

  // The case: above the tube, in the chin below it, and beside it, past the side shading,
  // the recess and the outer glow.
  for (auto [x, y] : {std::pair{550, 12}, std::pair{300, 745}, std::pair{16, 380},
                      std::pair{1084, 500}, std::pair{700, 700}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    Color got = gfxtest::windowPixel(x, y);
    Color want = caseAt(y, 760);
    EXPECT_TRUE(gfxtest::near(got, want, 6)) << colours(got) << " vs " << colours(want);
  }
  // The window's corners outside the rounded case keep the clear colour.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{1099, 0}, std::pair{0, 759}, std::pair{1099, 759}}) {
    EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(x, y), Color{6, 7, 11, 255}, 3)) << x << "," << y;
  }

  // The tube is dark glass with lit text on it.
  int x0 = int(screen.x), y0 = int(screen.y);
  int x1 = int(screen.x + screen.width), y1 = int(screen.y + screen.height);
  Box text = pixelsWhere(x0, y0, x1, y1, lit);
  int area = (x1 - x0) * (y1 - y0);
  EXPECT_GT(text.count, 1000);
  EXPECT_LT(text.count, area / 3);
  Box dark = pixelsWhere(x0, y0, x1, y1, [](Color c) { return c.r < 60 && c.g < 60 && c.b < 60; });
  EXPECT_GT(dark.count, area / 2);

  // Upright: the magenta title of the header is near the top of the tube, not the bottom.
  auto magenta = [](Color c) { return c.r > 150 && c.b > 150 && c.g < 130; };
  Box title = pixelsWhere(x0, y0, x1, y1, magenta);
  ASSERT_GT(title.count, 20);
  EXPECT_LT(title.bottom, y0 + int(screen.height * 0.15f));

  // The yellow player shows somewhere on the map.
  Box player = pixelsWhere(x0, y0, x1, y1, [](Color c) { return c.r > 180 && c.g > 180 && c.b < 150; });
  EXPECT_GT(player.count, 10);
  EndDrawing();
}

TEST_F(TextViewGL, TheCaseShowsInTheTubesCornersOnFramesThatKeepIt) {
  // The first frame draws the case whole; later frames copy the kept case around the tube's
  // inside only. In the tube's rounded corners the case and its recess show through, on
  // every frame, whatever the text.
  game::GameState gs = game::NewGameStateFromSeed(11);
  Rectangle screen = monitorScreenRect(1100, 760);
  const int x0 = int(screen.x), y0 = int(screen.y);
  const int x1 = int(screen.x + screen.width) - 1, y1 = int(screen.y + screen.height) - 1;
  const std::pair<int, int> corners[] = {{x0 + 1, y0 + 1}, {x1 - 1, y0 + 1}, {x0 + 1, y1 - 1},
                                         {x1 - 1, y1 - 1}, {x0 + 4, y0 + 2}, {x1 - 2, y1 - 4}};
  drawFrame(gs);
  std::vector<Color> first;
  for (auto [x, y] : corners) first.push_back(gfxtest::windowPixel(x, y));
  EndDrawing();
  for (int frame = 1; frame < 4; frame++) {
    game::Log(gs, "Frame " + std::to_string(frame) + " of a changing text.");
    drawFrame(gs);
    for (size_t i = 0; i < first.size(); i++) {
      SCOPED_TRACE(std::to_string(frame) + ": " + std::to_string(corners[i].first) + "," +
                   std::to_string(corners[i].second));
      Color got = gfxtest::windowPixel(corners[i].first, corners[i].second);
      EXPECT_TRUE(rgbNear(got, first[i], 2)) << colours(got) << " vs " << colours(first[i]);
    }
    EndDrawing();
  }
}

TEST_F(TextViewGL, ANewWindowSizeRecreatesBothTargets) {
  game::GameState gs = game::NewGameStateFromSeed(3);
  drawFrame(gs);
  EndDrawing();
  ASSERT_EQ(textRT.texture.width, 1016);

  resizeTo(800, 600);
  drawFrame(gs);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  Rectangle screen = monitorScreenRect(800, 600);
  EXPECT_EQ(textRT.texture.width, int(screen.width));
  EXPECT_EQ(textRT.texture.height, int(screen.height));
  EXPECT_EQ(bloomRT.texture.width, int(screen.width));
  EXPECT_EQ(bloomRT.texture.height, int(screen.height));

  Box text = pixelsWhere(int(screen.x), int(screen.y), int(screen.x + screen.width),
                         int(screen.y + screen.height), lit);
  EXPECT_GT(text.count, 500);
  EXPECT_TRUE(gfxtest::near(gfxtest::windowPixel(400, 8), caseAt(8, 600), 6));
  EndDrawing();

  // The same size again keeps the targets.
  unsigned int id = textRT.texture.id;
  drawFrame(gs);
  EndDrawing();
  EXPECT_EQ(textRT.texture.id, id);
}

TEST_F(TextViewGL, ThePlayerGlyphIsLargerThanTheOthers) {
  // The player "@" of a one-cell grid beside a plain "@" at the grid's glyph size: at 1.35
  // times the size and drawn bold (up to 1.22 times more), its ink is far taller.
  BeginDrawing();
  ClearBackground(BLACK);
  drawTextGrid(parseANSI("@"), 300, 172);
  textGridLayout l = gridLayout(1, 1, 300, 172);
  drawGlyphCentered(U'@', 500, l.top, l.cellW, l.lineH, l.fontSize, WHITE, false);
  auto bright = [](Color c) { return c.r > 100; };
  Box player = pixelsWhere(0, 0, 400, 300, bright);
  Box plain = pixelsWhere(400, 0, 900, 300, bright);
  ASSERT_GT(player.count, 0);
  ASSERT_GT(plain.count, 0);
  int playerH = player.bottom - player.top + 1;
  int plainH = plain.bottom - plain.top + 1;
  EXPECT_GT(float(playerH), 1.5f * float(plainH)) << playerH << " vs " << plainH;
  EXPECT_GT(player.count, 2 * plain.count);
  EndDrawing();
}

TEST_F(TextViewGL, ReleaseFreesWhatExistsAndIsSafeWhenNothingWasShown) {
  releaseTextView();  // never shown: nothing to release
  EXPECT_EQ(textRT.texture.id, 0u);

  game::GameState gs = game::NewGameStateFromSeed(5);
  drawFrame(gs);
  EndDrawing();
  ASSERT_NE(textRT.texture.id, 0u);
  ASSERT_NE(caseRT.id, 0u);
  ASSERT_NE(monitorRT.id, 0u);
  releaseTextView();
  EXPECT_EQ(textRT.texture.id, 0u);
  EXPECT_EQ(bloomRT.texture.id, 0u);
  EXPECT_EQ(caseRT.id, 0u);
  EXPECT_EQ(caseRT.texture.id, 0u);
  EXPECT_EQ(monitorRT.id, 0u);
  EXPECT_EQ(monitorRT.texture.id, 0u);
  EXPECT_EQ(crtSh.id, 0u);
  EXPECT_EQ(caseSh.id, 0u);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  // Shown again after a release, everything comes back.
  drawFrame(gs);
  EXPECT_NE(textRT.texture.id, 0u);
  EXPECT_NE(crtSh.id, 0u);
  EndDrawing();
}

TEST_F(TextViewGL, ReleasedPicturesComeBackAsTheMonitorWasAndTheShadersStay) {
  // While another view shows, the targets and kept pictures go; the shaders stay. The view
  // shown again draws the monitor whole: once it has settled, it is the picture it was.
  game::GameState gs = game::NewGameStateFromSeed(5);
  auto settledPicture = [&] {
    for (int i = 0; i <= textSettleFrames; i++) {
      drawFrame(gs);
      EndDrawing();
    }
    drawFrame(gs);
    gfxtest::Picture p = gfxtest::windowPicture();
    EndDrawing();
    return p;
  };
  const gfxtest::Picture before = settledPicture();
  ASSERT_NE(monitorRT.id, 0u);
  const unsigned int crt = crtSh.id, caseShader = caseSh.id;
  ASSERT_NE(crt, 0u);

  releaseTextPictures();
  EXPECT_EQ(textRT.texture.id, 0u);
  EXPECT_EQ(bloomRT.texture.id, 0u);
  EXPECT_EQ(caseRT.texture.id, 0u);
  EXPECT_EQ(monitorRT.texture.id, 0u);
  EXPECT_EQ(crtSh.id, crt);
  EXPECT_EQ(caseSh.id, caseShader);
  releaseTextPictures();  // nothing left to release

  // Something else fills the window meanwhile.
  BeginDrawing();
  ClearBackground(RED);
  EndDrawing();

  const gfxtest::Picture after = settledPicture();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  ASSERT_EQ(after.pixels.size(), before.pixels.size());
  size_t differ = 0;
  for (size_t i = 0; i < before.pixels.size(); i++)
    if (!rgbNear(after.pixels[i], before.pixels[i], 2)) differ++;
  EXPECT_EQ(differ, 0u);
}

// The tube shader on a picture of its own: `texels` (w by h, row 0 at the top) drawn through
// it into the window rectangle (x, y, w, h) over black, as the bloom target is drawn.
void drawThroughTube(const std::vector<Color>& texels, int w, int h, int x, int y) {
  std::vector<Color> copy = texels;
  Texture2D tex =
      LoadTextureFromImage(Image{copy.data(), w, h, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8});
  ASSERT_NE(tex.id, 0u);
  SetTextureFilter(tex, TEXTURE_FILTER_BILINEAR);
  Shader crt = crtShader();
  ASSERT_NE(crt.id, 0u);
  float res[2] = {float(w), float(h)};
  SetShaderValue(crt, crtResLoc, res, SHADER_UNIFORM_VEC2);
  BeginShaderMode(crt);
  DrawTexturePro(tex, Rectangle{0, 0, float(w), float(h)},
                 Rectangle{float(x), float(y), float(w), float(h)}, Vector2{0, 0}, 0, WHITE);
  EndShaderMode();
  rlDrawRenderBatchActive();
  UnloadTexture(tex);
}

// Where a point of the picture shows on the bulging glass, as a fraction of the tube along
// one axis: the tube coordinate t whose warped coordinate is `want`, with `other` the tube
// coordinate along the other axis. The glass bulges by 0.12 times the squared distance from
// the middle and the picture is then drawn in by 0.955.
double tubeCoordOf(double want, double other) {
  auto warped = [other](double t) {
    double c = t - 0.5, o = other - 0.5;
    return 0.5 + c * (1 + 0.12 * (c * c + o * o)) * 0.955;
  };
  double lo = 0, hi = 1;
  for (int i = 0; i < 60; i++) {
    double mid = (lo + hi) / 2;
    (warped(mid) < want ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The brightness-weighted middle of a run of pixels across a drawn line, in window pixels
// (pixel centres at +0.5); `along` steps through the run.
double lineMiddle(int from, int to, const std::function<Color(int)>& along) {
  double sum = 0, weighted = 0;
  for (int i = from; i < to; i++) {
    double v = std::max(0, int(along(i).r) - 16);
    sum += v;
    weighted += v * (i + 0.5);
  }
  return sum > 0 ? weighted / sum : -1;
}

TEST_F(TextViewGL, TheTubeBulgesThePicture) {
  // A black picture with four texel wide white lines: across at a tenth from the bottom,
  // down the middle and down at a tenth from the right.
  constexpr int w = 600, h = 400, x0 = 100, y0 = 100;
  std::vector<Color> pic(size_t(w) * h, Color{0, 0, 0, 255});
  for (int k = -2; k < 2; k++) {
    for (int x = 0; x < w; x++) pic[size_t(360 + k) * w + size_t(x)] = WHITE;
    for (int y = 0; y < h; y++) {
      pic[size_t(y) * w + size_t(300 + k)] = WHITE;
      pic[size_t(y) * w + size_t(540 + k)] = WHITE;
    }
  }
  BeginDrawing();
  ClearBackground(BLACK);
  drawThroughTube(pic, w, h, x0, y0);

  auto rowLine = [&](double u) {  // where the line across shows in the tube column at u
    int x = x0 + int(u * w);
    return (lineMiddle(y0 + 330, y0 + 380, [&](int y) { return gfxtest::windowPixel(x, y); }) -
            y0) / h;
  };
  auto columnLine = [&](double v, int from, int to) {  // a line down, in the tube row at v
    int y = y0 + int(v * h);
    return (lineMiddle(x0 + from, x0 + to, [&](int x) { return gfxtest::windowPixel(x, y); }) -
            x0) / w;
  };
  const double pxDown = 1.0 / h, pxAcross = 1.0 / w;  // one pixel of the tube
  // Magnified in the middle: the lines move out from the centre (by 4 to 6 pixels here),
  // the middle one stays.
  EXPECT_NEAR(rowLine(0.4), tubeCoordOf(0.9, 0.4), pxDown);
  EXPECT_NEAR(columnLine(0.5, 500, 580), tubeCoordOf(0.9, 0.5), pxAcross);
  EXPECT_NEAR(columnLine(0.5, 260, 340), 0.5, pxAcross);
  // And bent: toward the sides the line across bows back toward the middle.
  EXPECT_NEAR(rowLine(0.15), tubeCoordOf(0.9, 0.15), pxDown);
  EXPECT_LT(rowLine(0.15), rowLine(0.4) - pxDown);
  EndDrawing();
}

TEST_F(TextViewGL, TheGlassCatchesAGlareAndLightPoolsAlongItsRim) {
  // A black picture: what shows is the glass's own light.
  constexpr int w = 600, h = 400, x0 = 100, y0 = 100;
  std::vector<Color> pic(size_t(w) * h, Color{0, 0, 0, 255});
  BeginDrawing();
  ClearBackground(BLACK);
  drawThroughTube(pic, w, h, x0, y0);

  // The glare: a soft spot, wider than tall, high on the left, 0.09 bright at its heart.
  Box upperLeft = pixelsWhere(x0 + 20, y0 + 20, x0 + w / 2, y0 + h / 2,
                              [](Color c) { return c.r > 12; });
  ASSERT_TRUE(upperLeft.any()) << "no glare";
  EXPECT_GT(upperLeft.right - upperLeft.left, 2 * (upperLeft.bottom - upperLeft.top));
  Color heart{0, 0, 0, 0};
  for (int y = upperLeft.top; y <= upperLeft.bottom; y++) {
    for (int x = upperLeft.left; x <= upperLeft.right; x++) {
      Color c = gfxtest::windowPixel(x, y);
      if (c.r > heart.r) heart = c;
    }
  }
  EXPECT_TRUE(rgbNear(heart, Color{23, 23, 23, 255}, 2)) << colours(heart);
  EXPECT_NEAR((upperLeft.left + upperLeft.right) / 2.0 - x0, 0.26 * w, 0.03 * w);
  EXPECT_NEAR((upperLeft.top + upperLeft.bottom) / 2.0 - y0, 0.08 * h, 0.03 * h);
  Box upperRight = pixelsWhere(x0 + 3 * w / 5, y0 + 20, x0 + w - 20, y0 + h / 2,
                               [](Color c) { return c.r > 2; });
  EXPECT_FALSE(upperRight.any()) << "the glare is on the left only";

  // Light pools along the rim, bluish and four times stronger at the bottom than at the top;
  // the middle of the tube stays black.
  struct Case {
    const char* where;
    int x, y;
    Color want;
  } cases[] = {
      {"bottom rim", x0 + w / 2, y0 + h - 5, {31, 33, 34, 255}},
      {"top rim", x0 + w / 2, y0 + 4, {8, 9, 9, 255}},
      {"middle", x0 + w / 2, y0 + h / 2, {0, 0, 0, 255}},
      {"deeper in from the bottom", x0 + w / 2, y0 + h - 30, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Color got = gfxtest::windowPixel(c.x, c.y);
    EXPECT_TRUE(rgbNear(got, c.want)) << colours(got) << " vs " << colours(c.want);
  }
  EndDrawing();
}

// The chin of the 1100 by 760 window's monitor: the badge from x = 47 at y = 710, the power
// button's body (1010, 709, 48, 18) and the LED centred at (994, 718).
TEST_F(TextViewGL, TheChinCarriesTheBadgeThePowerButtonAndTheLed) {
  game::GameState gs = game::NewGameStateFromSeed(11);
  drawFrame(gs);

  // The badge: dark letters pressed into the plastic, with a light edge below and right.
  auto ink = [](Color c) { return rgbNear(c, Color{95, 93, 82, 255}, 14); };
  Box letters = pixelsWhere(40, 700, 300, 740, ink);
  EXPECT_GT(letters.count, 60);
  EXPECT_GE(letters.left, 46);
  EXPECT_LE(letters.left, 52);
  EXPECT_GE(letters.top, 709);
  EXPECT_LE(letters.bottom, 728);
  EXPECT_GT(letters.right - letters.left, 80) << "the whole label";
  Box lip = pixelsWhere(40, 700, 300, 740, [](Color c) { return c.r > 165; });
  EXPECT_GT(lip.count, 20);

  // The LED's faint green halo, (60, 90, 55) at alpha 100, over what lies beneath.
  auto ledGlowOver = [](Color under) {
    auto ch = [](int glow, int base) {
      return static_cast<unsigned char>(std::lround((glow * 100 + base * 155) / 255.0));
    };
    return Color{ch(60, under.r), ch(90, under.g), ch(55, under.b), 255};
  };
  struct Case {
    const char* what;
    int x, y;
    Color want;
  } cases[] = {
      {"button highlight", 1034, 714, {203, 201, 191, 255}},
      {"button body", 1034, 723, {181, 179, 167, 255}},
      {"button shade below", 1034, 729, {92, 90, 81, 255}},
      {"LED", 996, 719, {90, 200, 90, 255}},
      {"LED socket under the glow", 994, 714, ledGlowOver({88, 86, 78, 255})},
      {"LED glow on the case", 1000, 718, ledGlowOver(caseAt(718, 760))},
      {"case between LED and badge", 800, 718, caseAt(718, 760)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Color got = gfxtest::windowPixel(c.x, c.y);
    EXPECT_TRUE(rgbNear(got, c.want, 4)) << colours(got) << " vs " << colours(c.want);
  }
  EndDrawing();
}

}  // namespace
}  // namespace vorn::native
