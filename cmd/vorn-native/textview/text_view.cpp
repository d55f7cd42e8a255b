#include "textview/text_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "render/frame.h"
#include "render/text.h"
#include "font/ui_text.h"

namespace vorn::native {

RenderTexture2D textRT{};
RenderTexture2D bloomRT{};
RenderTexture2D caseRT{};
RenderTexture2D monitorRT{};
Shader crtSh{};
int crtResLoc = -1;
Shader caseSh{};
int caseResLoc = -1;
int caseRadiusLoc = -1;

namespace {

constexpr char32_t escChar = 0x1b;

// The tube's background, before scanlines and vignette.
constexpr Color tubeClear{8, 12, 9, 255};

// Margins of the text block inside the tube, in target pixels.
constexpr float gridMarginX = 46;
constexpr float gridMarginY = 36;

// Glyph size factors: the glyph fits the line height and the cell width; the player stands out.
constexpr float lineFill = 0.95f;
constexpr float cellFill = 1.7f;
constexpr float playerScale = 1.35f;
constexpr float boldScales[] = {1.07f, 1.14f, 1.22f};

// Inner bloom (text target into bloom target) and outer glow (bloom target onto the case).
struct glowCopy {
  float scale;
  unsigned char alpha;
};
constexpr glowCopy innerBloom[] = {{1.004f, 40}, {1.01f, 18}};
constexpr glowCopy outerGlow[] = {{1.035f, 26}, {1.08f, 12}};

// The tube's rounded corners, as a share of the shorter side of the screen rectangle (the
// CRT shader's mask).
constexpr float tubeCornerShare = 0.045f;
// The CRT shader's barrel warp: the bulge, and how far the picture is drawn in after it.
constexpr double barrelBulge = 0.12;
constexpr double barrelDrawIn = 0.955;
// How far a row's glyphs may reach past its line, as a share of the line height: the player's
// "@" is 1.35 times the glyph size and drawn bold up to 1.22 times more.
constexpr float glyphReach = 0.6f;

constexpr Color scanlineColor{0, 0, 0, 48};
constexpr Color vignetteColor{0, 0, 0, 55};

constexpr Color caseTop{190, 188, 178, 255};
constexpr Color caseMiddle{168, 165, 152, 255};
constexpr Color caseBottom{128, 126, 114, 255};
constexpr Color caseSideShade{112, 110, 98, 90};
constexpr Color recessLip{196, 194, 184, 255};
constexpr Color recessShadow{82, 80, 70, 255};
constexpr int recessRings = 12;
constexpr const char* badgeLabel = "V O R N  alpha";
constexpr int badgeSize = 16;

// Shared by both shaders: the signed distance from p (relative to the centre) to a box of
// half size `half` whose corners are rounded by r.
//
// GLSL leaves smoothstep undefined when its first edge is not below the second, and the tube
// fades toward its rim with falling edges (and, in a very small window, with edges that cross),
// so the fall-offs go through `ramp`, which is smoothstep's own formula for either order.
constexpr const char* caseFragmentSource = R"(#version 330
uniform vec2 res;
uniform float radius;
out vec4 finalColor;

void main() {
  vec2 p = gl_FragCoord.xy - res * 0.5;
  vec2 d = abs(p) - (res * 0.5 - radius);
  float sd = length(max(d, 0.0)) - radius;
  float a = smoothstep(-1.0, 1.0, sd);
  if (a <= 0.0) discard;
  finalColor = vec4(vec3(6.0, 7.0, 11.0) / 255.0, a);
}
)";

constexpr const char* crtFragmentSource = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec2 res;
out vec4 finalColor;

float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 d = abs(p) - (halfSize - r);
  return length(max(d, 0.0)) - r;
}

float ramp(float e0, float e1, float x) {
  float span = e1 - e0;
  float t = span == 0.0 ? step(e0, x) : clamp((x - e0) / span, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

void main() {
  vec2 uv0 = fragTexCoord;
  float m = min(res.x, res.y);

  // The tube's rounded outline.
  float sd = roundedBox(uv0 * res - res * 0.5, res * 0.5, 0.045 * m);
  float mask = 1.0 - smoothstep(-1.0, 1.0, sd);
  if (mask <= 0.0) discard;

  // Barrel warp: the glass bulges toward the viewer.
  vec2 c = uv0 - 0.5;
  vec2 uv = uv0 + c * dot(c, c) * 0.12;
  uv = 0.5 + (uv - 0.5) * 0.955;
  float sdc = roundedBox(uv * res - res * 0.5, res * 0.5, 0.035 * m);

  vec3 colour = texture(texture0, clamp(uv, 0.0, 1.0)).rgb;

  // Darker toward the corners of the picture.
  float e = ramp(0.5, 0.42, max(abs(uv.x - 0.5), abs(uv.y - 0.5)));
  colour *= mix(0.86, 1.0, e);

  // Dark glass where the warped picture ends.
  colour = mix(vec3(0.020, 0.030, 0.022), colour, 1.0 - smoothstep(-1.5, 1.5, sdc));

  // A soft reflection high on the left.
  vec2 g = uv - vec2(0.27, 0.09);
  g.y *= 4.2;
  colour += (1.0 - smoothstep(0.05, 0.34, length(g))) * 0.09;

  // Light pooling along the rim, stronger toward the bottom.
  float pool = ramp(-0.045 * m, -3.0, sd);
  colour += vec3(0.9, 0.95, 1.0) * pool * 0.14 * (0.25 + 0.75 * uv0.y);

  finalColor = vec4(colour, mask) * fragColor;
}
)";

// A shader that failed to compile would draw its rectangle with the default shader and paint
// the whole window white, so each is tried once and skipped when it did not load.
bool caseShTried = false;
bool crtShTried = false;

bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

Font glyphFont() { return uiFont.texture.id != 0 ? uiFont : GetFontDefault(); }

// Draws a render target's whole texture scaled by `scale` about the centre of the rectangle
// (x, y, w, h). The copy flips the image vertically, as every copy out of a target does.
void drawScaledCopy(const RenderTexture2D& rt, float x, float y, float w, float h, float scale,
                    Color tint) {
  Rectangle src{0, 0, float(rt.texture.width), float(rt.texture.height)};
  Rectangle dst{x - (w * scale - w) / 2, y - (h * scale - h) / 2, w * scale, h * scale};
  DrawTexturePro(rt.texture, src, dst, Vector2{0, 0}, 0, tint);
}

Color withAlpha(unsigned char a) { return Color{255, 255, 255, a}; }

Color lerpColor(float t, int r0, int g0, int b0, int r1, int g1, int b1) {
  return Color{static_cast<unsigned char>(r0 + (r1 - r0) * t),
               static_cast<unsigned char>(g0 + (g1 - g0) * t),
               static_cast<unsigned char>(b0 + (b1 - b0) * t), 255};
}

// (Re)creates both targets at the screen rectangle's whole-pixel size; true when it did. A
// fresh target's contents are undefined and the bloom target is never cleared by a frame (its
// copies blend with what it held), so it starts out transparent black.
bool ensureTargets(int w, int h) {
  if (textRT.texture.id != 0 && textRT.texture.width == w && textRT.texture.height == h) {
    return false;
  }
  if (textRT.texture.id != 0) UnloadRenderTexture(textRT);
  if (bloomRT.texture.id != 0) UnloadRenderTexture(bloomRT);
  textRT = RenderTexture2D{};
  bloomRT = RenderTexture2D{};
  if (w < 1 || h < 1) return true;
  textRT = LoadRenderTexture(w, h);
  bloomRT = LoadRenderTexture(w, h);
  SetTextureFilter(textRT.texture, TEXTURE_FILTER_BILINEAR);
  SetTextureFilter(bloomRT.texture, TEXTURE_FILTER_BILINEAR);
  if (bloomRT.texture.id != 0) {
    BeginTextureMode(bloomRT);
    ClearBackground(BLANK);
    EndTextureMode();
  }
  return true;
}

// What the kept pictures were drawn for: the window's size in screen units and in
// framebuffer pixels, and the font of the badge.
struct windowKey {
  int sw = 0, sh = 0, fbW = 0, fbH = 0;
  unsigned int font = 0;
  bool operator==(const windowKey&) const = default;
};
windowKey keptKey;
bool caseKept = false;
// The frame text on the tube and its cells; frames since each of its rows last changed, up to
// textSettleFrames (a row is drawn anew until then); and whether monitorRT holds the last
// frame drawn.
std::string shownText;
ansiGrid shownGrid;
std::vector<int> rowAge;
bool monitorKept = false;
// Frames since the text target was last drawn whole, up to textSettleFrames: until then the
// margins around the text settle too.
int wholeAge = 0;

bool settled() {
  return wholeAge >= textSettleFrames &&
         std::all_of(rowAge.begin(), rowAge.end(), [](int a) { return a >= textSettleFrames; });
}

// The number of columns (the longest line) and rows of a grid, which set its layout.
std::pair<size_t, size_t> shapeOf(const ansiGrid& grid) {
  size_t cols = 0;
  for (const auto& line : grid) cols = std::max(cols, line.size());
  return {cols, grid.size()};
}

bool sameCells(const std::vector<ansiCell>& a, const std::vector<ansiCell>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ansiCell& x, const ansiCell& y) {
    return x.ch == y.ch && x.col.r == y.col.r && x.col.g == y.col.g && x.col.b == y.col.b &&
           x.col.a == y.col.a;
  });
}

void unloadPicture(RenderTexture2D& rt) {
  if (rt.id != 0) rlUnloadFramebuffer(rt.id);
  if (rt.texture.id != 0) rlUnloadTexture(rt.texture.id);
  rt = RenderTexture2D{};
}

// A colour-only framebuffer of w by h pixels for keeping a picture of the window; empty when
// one cannot be made.
RenderTexture2D loadPicture(int w, int h) {
  RenderTexture2D rt{};
  rt.id = rlLoadFramebuffer();
  rt.texture = Texture2D{rlLoadTexture(nullptr, w, h, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1), w, h,
                         1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  if (rt.id != 0 && rt.texture.id != 0) {
    rlFramebufferAttach(rt.id, rt.texture.id, RL_ATTACHMENT_COLOR_CHANNEL0,
                        RL_ATTACHMENT_TEXTURE2D, 0);
  }
  if (rt.id == 0 || rt.texture.id == 0 || !rlFramebufferComplete(rt.id)) unloadPicture(rt);
  return rt;
}

// Copies the whole window into a kept picture, or a kept picture over the whole window, pixel
// for pixel; drawing then goes on into the window.
void keepWindow(const RenderTexture2D& rt) {
  const int w = rt.texture.width, h = rt.texture.height;
  rlBindFramebuffer(RL_READ_FRAMEBUFFER, 0);
  rlBindFramebuffer(RL_DRAW_FRAMEBUFFER, rt.id);
  rlBlitFramebuffer(0, 0, w, h, 0, 0, w, h, RL_COLOR_BUFFER_BIT);
  rlBindFramebuffer(RL_DRAW_FRAMEBUFFER, 0);
}

// A rectangle of the window in screen units.
struct windowRect {
  int x, y, w, h;
};

// Copies the part r of a kept picture of the window back into the window (the whole window
// when r is empty).
void showKept(const RenderTexture2D& rt, windowRect r = {}) {
  int x0 = 0, y0 = 0, x1 = rt.texture.width, y1 = rt.texture.height;
  if (r.w > 0 && r.h > 0) {
    // Screen units to framebuffer pixels, counted from the bottom, as a scissor rounds them.
    const float sx = float(rt.texture.width) / float(GetScreenWidth());
    const float sy = float(rt.texture.height) / float(GetScreenHeight());
    x0 = int(std::lround(float(r.x) * sx));
    x1 = x0 + int(std::lround(float(r.w) * sx));
    y0 = rt.texture.height - int(std::lround(float(r.y + r.h) * sy));
    y1 = y0 + int(std::lround(float(r.h) * sy));
  }
  rlBindFramebuffer(RL_READ_FRAMEBUFFER, rt.id);
  rlBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, RL_COLOR_BUFFER_BIT);
  rlBindFramebuffer(RL_READ_FRAMEBUFFER, 0);
}

// The tube's inside: more than its corner radius and two pixels in from its sides, where the
// tube's mask is 1, so that it covers whatever lies beneath it. Empty in a window too small.
windowRect tubeInside(Rectangle screen) {
  const float inset = tubeCornerShare * std::min(screen.width, screen.height) + 2;
  int x0 = int(std::ceil(screen.x + inset)), y0 = int(std::ceil(screen.y + inset));
  int x1 = int(std::floor(screen.x + screen.width - inset));
  int y1 = int(std::floor(screen.y + screen.height - inset));
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// The window around the tube's inside, in four strips (some may be empty): all that the case
// and the glow need drawing on.
std::array<windowRect, 4> aroundTube(int sw, int sh, windowRect in) {
  if (in.w <= 0 || in.h <= 0) return {windowRect{0, 0, sw, sh}, {}, {}, {}};
  const int x1 = in.x + in.w, y1 = in.y + in.h;
  return {windowRect{0, 0, sw, in.y}, windowRect{0, y1, sw, sh - y1},
          windowRect{0, in.y, in.x, in.h}, windowRect{x1, in.y, sw - x1, in.h}};
}

// A span of rows [from, to) of a picture, in its drawing units from the top.
struct rowSpan {
  float from, to;
};

// The spans sorted and those that touch or overlap merged.
std::vector<rowSpan> merged(std::vector<rowSpan> spans) {
  std::sort(spans.begin(), spans.end(), [](rowSpan a, rowSpan b) { return a.from < b.from; });
  std::vector<rowSpan> out;
  for (rowSpan r : spans) {
    if (!out.empty() && r.from <= out.back().to) {
      out.back().to = std::max(out.back().to, r.to);
    } else {
      out.push_back(r);
    }
  }
  return out;
}

// Where the rows [from, to) of the text target show in the bloom target, through its copies
// of the text target (each drawn scaled about the centre, and flipped: the text target's top
// lies in its highest texel rows), with two rows to spare for the filtering.
rowSpan bloomRowsOf(rowSpan text, float h, float texH) {
  rowSpan out{texH, 0};
  auto add = [&](float scale) {
    const float top = -(h * scale - h) / 2;
    for (float y : {text.from, text.to}) {
      const float b = top + (texH - y) * h * scale / texH;
      out.from = std::min(out.from, b);
      out.to = std::max(out.to, b);
    }
  };
  add(1);
  for (glowCopy g : innerBloom) add(g.scale);
  return {out.from - 2, out.to + 2};
}

// The tube's barrel warp along its height: where the tube coordinate (cx, cy), each from -0.5
// to 0.5 about the middle, samples the picture, as a share of its height.
double warpedY(double cx, double cy) {
  return 0.5 + (cy + cy * (cx * cx + cy * cy) * barrelBulge) * barrelDrawIn;
}

// The first tube coordinate cy in [-0.5, 0.5] where f(cy) >= v, for an f that rises with cy;
// or the last where f(cy) <= v.
template <typename F>
double firstAtLeast(F f, double v) {
  double lo = -0.5, hi = 0.5;
  if (f(lo) >= v) return lo;
  if (f(hi) < v) return hi;
  for (int i = 0; i < 48; i++) {
    const double mid = (lo + hi) / 2;
    (f(mid) >= v ? hi : lo) = mid;
  }
  return hi;
}
template <typename F>
double lastAtMost(F f, double v) {
  double lo = -0.5, hi = 0.5;
  if (f(hi) <= v) return hi;
  if (f(lo) > v) return lo;
  for (int i = 0; i < 48; i++) {
    const double mid = (lo + hi) / 2;
    (f(mid) <= v ? lo : hi) = mid;
  }
  return lo;
}

// The window rows of the tube that sample the rows [from, to) of the bloom target through the
// warp (from the top of the tube at screen.y), with two rows to spare. At a given height the
// warp magnifies least in the middle column and most at the sides, and both rise with the
// height, so the rows lie between where those two first reach the span and last leave it.
rowSpan tubeRowsOf(rowSpan bloom, Rectangle screen, float texH) {
  // Bloom rows from the top are texel rows from the bottom; a texel more for the filtering.
  const double v0 = (texH - bloom.to - 1) / texH, v1 = (texH - bloom.from + 1) / texH;
  auto middle = [](double cy) { return warpedY(0, cy); };
  auto side = [](double cy) { return warpedY(0.5, cy); };
  const double lo = std::min(firstAtLeast(middle, v0), firstAtLeast(side, v0));
  const double hi = std::max(lastAtMost(middle, v1), lastAtMost(side, v1));
  return {screen.y + float(lo + 0.5) * screen.height - 2,
          screen.y + float(hi + 0.5) * screen.height + 2};
}

// Makes the kept pictures for the window as it is now, when it is not the window they were
// made for; true when it did (nothing is kept in them yet).
bool ensurePictures(const windowKey& key) {
  if (key == keptKey && caseRT.id != 0 && monitorRT.id != 0) return false;
  unloadPicture(caseRT);
  unloadPicture(monitorRT);
  keptKey = key;
  caseKept = false;
  if (key.fbW > 0 && key.fbH > 0) {
    caseRT = loadPicture(key.fbW, key.fbH);
    monitorRT = loadPicture(key.fbW, key.fbH);
  }
  return true;
}

Shader loadCaseShader() {
  if (!caseShTried) {
    caseShTried = true;
    caseSh = LoadShaderFromMemory(nullptr, caseFragmentSource);
    caseResLoc = GetShaderLocation(caseSh, "res");
    caseRadiusLoc = GetShaderLocation(caseSh, "radius");
  }
  return caseSh;
}

}  // namespace

Rectangle monitorScreenRect(float sw, float sh) {
  float edge = 0.055f * std::min(sw, sh);
  float chin = 2.4f * edge;
  return Rectangle{edge, edge, sw - 2 * edge, sh - edge - chin};
}

std::vector<int64_t> splitInts(std::string_view params) {
  constexpr int64_t ceiling = INT64_MAX / 10 - 9;
  std::vector<int64_t> out;
  int64_t n = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      n = n >= ceiling ? ceiling : n * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      if (any) out.push_back(n);
      n = 0;
      any = false;
    }
  }
  if (any) out.push_back(n);
  return out;
}

Color applySGR(std::string_view params, Color cur) {
  std::vector<int64_t> nums = splitInts(params);
  if (nums.empty() || nums[0] == 0) return ansiDefaultColor;
  bool bold = false;
  for (size_t i = 0; i < nums.size(); i++) {
    if (nums[i] == 1) bold = true;
    if (nums[i] == 38 && i + 2 < nums.size() && nums[i + 1] == 5) {
      int64_t n = nums[i + 2];
      return xterm256(bold && n < 8 ? n + 8 : n);
    }
  }
  return cur;
}

Color xterm256(int64_t n) {
  static constexpr Color standard[16] = {
      {0, 0, 0, 255},     {205, 0, 0, 255},   {0, 205, 0, 255},   {205, 205, 0, 255},
      {0, 0, 238, 255},   {205, 0, 205, 255}, {0, 205, 205, 255}, {229, 229, 229, 255},
      {127, 127, 127, 255}, {255, 0, 0, 255}, {0, 255, 0, 255},   {255, 255, 0, 255},
      {92, 92, 255, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}};
  static constexpr unsigned char levels[6] = {0, 95, 135, 175, 215, 255};
  if (n < 0 || n > 255) return ansiDefaultColor;
  if (n < 16) return standard[n];
  if (n < 232) {
    int64_t k = n - 16;
    return Color{levels[k / 36], levels[(k / 6) % 6], levels[k % 6], 255};
  }
  auto grey = static_cast<unsigned char>(8 + 10 * (n - 232));
  return Color{grey, grey, grey, 255};
}

ansiGrid parseANSI(std::string_view frame) {
  std::vector<char32_t> cps;
  cps.reserve(frame.size());
  for (size_t i = 0; i < frame.size();) {
    const render::decoded d = render::decodeAt(frame, i);
    cps.push_back(d.cp);
    i += d.size;
  }

  ansiGrid grid;
  std::vector<ansiCell> line;
  Color cur = ansiDefaultColor;
  for (size_t i = 0; i < cps.size(); i++) {
    char32_t c = cps[i];
    if (c == escChar && i + 1 < cps.size() && cps[i + 1] == U'[') {
      size_t end = i + 2;
      while (end < cps.size() && !isAsciiLetter(cps[end])) end++;
      if (end < cps.size()) {
        if (cps[end] == U'm') {
          std::string params;
          for (size_t k = i + 2; k < end; k++) params += render::utf8(cps[k]);
          cur = applySGR(params, cur);
        }
        i = end;
        continue;
      }
      // No final letter: only the escape character goes; the rest reads as text.
      continue;
    }
    if (c == U'\n') {
      grid.push_back(std::move(line));
      line.clear();
      continue;
    }
    if (c == U'\r') continue;
    line.push_back(ansiCell{c, cur});
  }
  if (!line.empty()) grid.push_back(std::move(line));
  return grid;
}

Color brighten(Color c) {
  if (c.r == 88 && c.g == 88 && c.b == 88) return Color{48, 48, 52, c.a};
  double f = (c.r > 180 || c.g > 180 || c.b > 180) ? 0.45 : 0.28;
  auto lift = [f](unsigned char v) {
    return static_cast<unsigned char>(v + static_cast<int>((255 - v) * f));
  };
  return Color{lift(c.r), lift(c.g), lift(c.b), c.a};
}

textGridLayout gridLayout(int cols, int rows, float w, float h) {
  textGridLayout l;
  if (cols <= 0 || rows <= 0) return l;
  l.cellW = (w - 2 * gridMarginX) / float(cols);
  l.lineH = (h - 2 * gridMarginY) / float(rows);
  l.fontSize = std::min(lineFill * l.lineH, cellFill * l.cellW);
  l.left = (w - float(cols) * l.cellW) / 2;
  l.top = (h - float(rows) * l.lineH) / 2;
  return l;
}

void drawGlyphCentered(char32_t ch, float x, float y, float cellW, float cellH, float size,
                       Color colour, bool bold) {
  Font font = glyphFont();
  std::string s = render::utf8(ch);
  auto drawAt = [&](float sz) {
    float spacing = sz / 16;
    Vector2 m = MeasureTextEx(font, s.c_str(), sz, spacing);
    DrawTextEx(font, s.c_str(), Vector2{x + (cellW - m.x) / 2, y + (cellH - m.y) / 2}, sz,
               spacing, colour);
  };
  drawAt(size);
  if (!bold) return;
  for (float k : boldScales) drawAt(size * k);
}

void drawTextGrid(const ansiGrid& grid, float w, float h) {
  drawTextRows(grid, w, h, 0, grid.size());
}

void drawTextRows(const ansiGrid& grid, float w, float h, size_t firstRow, size_t endRow) {
  const auto [cols, rows] = shapeOf(grid);
  if (cols == 0 || rows == 0) return;
  textGridLayout l = gridLayout(int(cols), int(rows), w, h);
  if (l.fontSize <= 0) return;  // a window too small to hold the text
  for (size_t r = firstRow; r < std::min(endRow, rows); r++) {
    for (size_t c = 0; c < grid[r].size(); c++) {
      const ansiCell& cell = grid[r][c];
      if (cell.ch == U' ') continue;
      bool player = cell.ch == U'@';
      float size = player ? playerScale * l.fontSize : l.fontSize;
      drawGlyphCentered(cell.ch, l.left + float(c) * l.cellW, l.top + float(r) * l.lineH, l.cellW,
                        l.lineH, size, brighten(cell.col), player);
    }
  }
}

void drawCRT(float w, float h) {
  int W = static_cast<int>(w);
  int H = static_cast<int>(h);
  for (int y = 0; y < H; y += 4) DrawRectangle(0, y, W, 2, scanlineColor);
  int band = H / 5;
  DrawRectangleGradientV(0, 0, W, band, vignetteColor, BLANK);
  DrawRectangleGradientV(0, H - band, W, band, BLANK, vignetteColor);
  int side = W / 6;
  DrawRectangleGradientH(0, 0, side, H, vignetteColor, BLANK);
  DrawRectangleGradientH(W - side, 0, side, H, BLANK, vignetteColor);
}

void drawCaseCornerCover(int sw, int sh, float radius) {
  Shader shader = loadCaseShader();
  if (shader.id == 0 || sw <= 0 || sh <= 0) return;
  float rw = float(GetRenderWidth());
  float rh = float(GetRenderHeight());
  float res[2] = {rw, rh};
  float scaled = radius * rw / float(sw);
  SetShaderValue(shader, caseResLoc, res, SHADER_UNIFORM_VEC2);
  SetShaderValue(shader, caseRadiusLoc, &scaled, SHADER_UNIFORM_FLOAT);
  BeginShaderMode(shader);
  DrawRectangle(0, 0, sw, sh, WHITE);
  EndShaderMode();
}

void drawMonitorBezel(int sw, int sh, Rectangle screen) {
  float m = float(std::min(sw, sh));

  // The beige case, lit from above.
  DrawRectangleGradientV(0, 0, sw, sh / 2, caseTop, caseMiddle);
  DrawRectangleGradientV(0, sh / 2, sw, sh - sh / 2, caseMiddle, caseBottom);
  int side = static_cast<int>(0.02f * m);
  DrawRectangleGradientH(0, 0, side, sh, caseSideShade, BLANK);
  DrawRectangleGradientH(sw - side, 0, side, sh, BLANK, caseSideShade);
  drawCaseCornerCover(sw, sh, 0.028f * m);

  // The recess around the tube: a light lip below, a shadow above, darkening inward.
  float pad = 0.024f * m;
  Rectangle recess{screen.x - pad, screen.y - pad, screen.width + 2 * pad,
                   screen.height + 2 * pad};
  DrawRectangleRounded(Rectangle{recess.x, recess.y + 3, recess.width, recess.height}, 0.12f, 12,
                       recessLip);
  DrawRectangleRounded(Rectangle{recess.x, recess.y - 2, recess.width, recess.height}, 0.12f, 12,
                       recessShadow);
  for (int i = 0; i < recessRings; i++) {
    float t = float(i) / float(recessRings - 1);
    float inset = 0.85f * pad * t;
    Rectangle ring{recess.x + inset, recess.y + inset, recess.width - 2 * inset,
                   recess.height - 2 * inset};
    DrawRectangleRounded(ring, 0.12f, 12, lerpColor(t, 56, 55, 50, 14, 14, 13));
  }

  // The name badge on the chin, pressed into the plastic.
  float chinTop = screen.y + screen.height + pad;
  int badgeY = static_cast<int>(chinTop + (float(sh) - chinTop) / 2 - 8);
  int sx = static_cast<int>(screen.x);
  text(badgeLabel, sx + 6, badgeY + 1, badgeSize, Color{194, 192, 182, 200});
  text(badgeLabel, sx + 5, badgeY, badgeSize, Color{95, 93, 82, 255});

  // The power button.
  int bx = static_cast<int>(screen.x + screen.width - 48);
  int by = badgeY - 1;
  auto rect = [](int x, int y, int w, int h) { return Rectangle{float(x), float(y), float(w), float(h)}; };
  DrawRectangleRounded(rect(bx - 1, by + 3, 50, 18), 0.6f, 8, Color{92, 90, 81, 255});
  DrawRectangleRounded(rect(bx, by, 48, 18), 0.6f, 8, Color{181, 179, 167, 255});
  DrawRectangleRounded(rect(bx + 1, by + 1, 46, 9), 0.9f, 8, Color{203, 201, 191, 255});
  DrawRectangleRoundedLines(rect(bx, by, 48, 18), 0.6f, 8, Color{120, 118, 108, 255});

  // The green power LED in its socket.
  int lx = bx - 16;
  int ly = badgeY + 8;
  DrawCircle(lx, ly + 1, 5, Color{196, 194, 184, 255});
  DrawCircle(lx, ly, 5, Color{88, 86, 78, 255});
  DrawCircle(lx, ly, 7, Color{60, 90, 55, 100});
  DrawCircle(lx, ly, 3.2f, Color{90, 200, 90, 255});
  DrawCircle(bx - 17, badgeY + 7, 1.2f, Color{200, 255, 200, 255});
}

Shader crtShader() {
  if (!crtShTried) {
    crtShTried = true;
    crtSh = LoadShaderFromMemory(nullptr, crtFragmentSource);
    crtResLoc = GetShaderLocation(crtSh, "res");
  }
  return crtSh;
}

void drawTextMode(const game::GameState& gs) { drawTextFrame(render::Render(gs)); }

void drawTextFrame(std::string_view frame) {
  int sw = GetScreenWidth();
  int sh = GetScreenHeight();
  Rectangle screen = monitorScreenRect(float(sw), float(sh));
  float w = screen.width;
  float h = screen.height;
  bool fresh = ensureTargets(static_cast<int>(w), static_cast<int>(h));
  if (textRT.texture.id == 0 || bloomRT.texture.id == 0) {
    // Too small a window for a tube: the case alone.
    drawMonitorBezel(sw, sh, screen);
    return;
  }
  fresh = ensurePictures({sw, sh, GetRenderWidth(), GetRenderHeight(), uiFont.texture.id}) || fresh;
  const bool keeping = caseRT.id != 0 && monitorRT.id != 0;
  if (fresh || !keeping) monitorKept = false;
  if (monitorKept && frame == shownText && settled()) {
    showKept(monitorRT);
    return;
  }

  // Which rows changed since the last frame; all of them when the layout may have.
  if (frame != shownText) {
    ansiGrid grid = parseANSI(frame);
    const bool sameShape = shapeOf(grid) == shapeOf(shownGrid);
    rowAge.resize(grid.size(), 0);
    for (size_t r = 0; r < grid.size(); r++) {
      const bool changed = !monitorKept || !sameShape || !sameCells(grid[r], shownGrid[r]);
      rowAge[r] = changed ? 0 : std::min(rowAge[r] + 1, textSettleFrames);
    }
    shownText = frame;
    shownGrid = std::move(grid);
  } else {
    for (int& a : rowAge) a = monitorKept ? std::min(a + 1, textSettleFrames) : 0;
  }
  const bool whole = !monitorKept;
  wholeAge = whole ? 0 : std::min(wholeAge + 1, textSettleFrames);
  const bool wholeBloom = wholeAge < textSettleFrames;

  // The case does not change while the window keeps its size; the tube covers its inside.
  const windowRect inside = tubeInside(screen);
  const std::array<windowRect, 4> around = aroundTube(sw, sh, inside);
  if (keeping && caseKept) {
    for (const windowRect& r : around) {
      if (r.w > 0 && r.h > 0) showKept(caseRT, r);
    }
  } else {
    drawMonitorBezel(sw, sh, screen);
    if (keeping) keepWindow(caseRT);
    caseKept = keeping;
  }

  // The rows of the text target drawn anew (those that changed) and those whose glow is
  // still settling, each with the reach of its glyphs.
  const auto [cols, rows] = shapeOf(shownGrid);
  const textGridLayout l = gridLayout(int(cols), int(rows), w, h);
  const float texH = float(textRT.texture.height);
  std::vector<rowSpan> changedRows, settlingRows;
  for (size_t r = 0; r < rowAge.size() && !whole; r++) {
    if (rowAge[r] >= textSettleFrames) continue;
    const rowSpan span{l.top + (float(r) - glyphReach) * l.lineH,
                       l.top + (float(r) + 1 + glyphReach) * l.lineH};
    settlingRows.push_back(span);
    if (rowAge[r] == 0) changedRows.push_back(span);
  }
  auto scissorRows = [](rowSpan r, float x, float width, float limit) {
    const int y0 = std::max(0, int(std::floor(r.from)));
    const int y1 = std::min(int(std::ceil(limit)), int(std::ceil(r.to)));
    BeginScissorMode(int(x), y0, int(width), std::max(0, y1 - y0));
  };

  BeginTextureMode(textRT);
  if (whole) {
    ClearBackground(tubeClear);
    drawTextGrid(shownGrid, w, h);
    drawCRT(w, h);
  }
  for (rowSpan span : merged(changedRows)) {
    scissorRows(span, 0, w, texH);
    ClearBackground(tubeClear);
    // The rows whose glyphs reach into the span, in the order a whole frame draws them.
    const float first = std::floor((span.from - l.top) / l.lineH - 1 - glyphReach);
    const float end = std::ceil((span.to - l.top) / l.lineH + glyphReach) + 1;
    drawTextRows(shownGrid, w, h, size_t(std::max(0.0f, first)), size_t(std::max(0.0f, end)));
    drawCRT(w, h);
    EndScissorMode();
  }
  EndTextureMode();

  // Each copy out of a target flips it; this one and the copy onto the window cancel out.
  auto bloom = [&] {
    drawScaledCopy(textRT, 0, 0, w, h, 1, WHITE);
    BeginBlendMode(BLEND_ADDITIVE);
    for (glowCopy g : innerBloom) drawScaledCopy(textRT, 0, 0, w, h, g.scale, withAlpha(g.alpha));
    EndBlendMode();
  };
  std::vector<rowSpan> bloomRows;
  if (!wholeBloom) {
    for (rowSpan span : merged(settlingRows)) bloomRows.push_back(bloomRowsOf(span, h, texH));
  }
  bloomRows = merged(bloomRows);
  BeginTextureMode(bloomRT);
  if (wholeBloom) bloom();
  for (rowSpan span : bloomRows) {
    scissorRows(span, 0, w, texH);
    bloom();
    EndScissorMode();
  }
  EndTextureMode();

  // The glow spills past the tube onto the bezel; on the tube's inside it would be covered.
  BeginBlendMode(BLEND_ADDITIVE);
  for (const windowRect& r : around) {
    if (r.w <= 0 || r.h <= 0) continue;
    BeginScissorMode(r.x, r.y, r.w, r.h);
    for (glowCopy g : outerGlow) {
      drawScaledCopy(bloomRT, screen.x, screen.y, w, h, g.scale, withAlpha(g.alpha));
    }
    EndScissorMode();
  }
  EndBlendMode();

  // The tube: whole, or around its inside and across the rows that show the settling glow,
  // over the last frame's inside.
  Shader crt = crtShader();
  float res[2] = {w, h};
  SetShaderValue(crt, crtResLoc, res, SHADER_UNIFORM_VEC2);
  auto tube = [&] {
    if (crt.id != 0) BeginShaderMode(crt);
    drawScaledCopy(bloomRT, screen.x, screen.y, w, h, 1, WHITE);
    if (crt.id != 0) EndShaderMode();
  };
  if (wholeBloom) {
    tube();
  } else {
    showKept(monitorRT, inside);
    for (const windowRect& r : around) {
      if (r.w <= 0 || r.h <= 0) continue;
      BeginScissorMode(r.x, r.y, r.w, r.h);
      tube();
      EndScissorMode();
    }
    std::vector<rowSpan> tubeRows;
    for (rowSpan span : bloomRows) tubeRows.push_back(tubeRowsOf(span, screen, texH));
    for (rowSpan span : merged(tubeRows)) {
      const rowSpan in{std::max(span.from, float(inside.y)),
                       std::min(span.to, float(inside.y + inside.h))};
      if (in.to <= in.from) continue;
      scissorRows(in, float(inside.x), float(inside.w), float(sh));
      tube();
      EndScissorMode();
    }
  }

  if (keeping) {
    keepWindow(monitorRT);
    monitorKept = true;
  }
}

void releaseTextPictures() {
  if (textRT.texture.id != 0) UnloadRenderTexture(textRT);
  if (bloomRT.texture.id != 0) UnloadRenderTexture(bloomRT);
  textRT = RenderTexture2D{};
  bloomRT = RenderTexture2D{};
  unloadPicture(caseRT);
  unloadPicture(monitorRT);
  keptKey = windowKey{};
  caseKept = false;
  shownText.clear();
  shownGrid.clear();
  rowAge.clear();
  monitorKept = false;
  wholeAge = 0;
}

void releaseTextView() {
  releaseTextPictures();
  if (crtSh.id != 0) UnloadShader(crtSh);
  if (caseSh.id != 0) UnloadShader(caseSh);
  crtSh = Shader{};
  caseSh = Shader{};
  crtResLoc = caseResLoc = caseRadiusLoc = -1;
  crtShTried = caseShTried = false;
}

}  // namespace vorn::native
