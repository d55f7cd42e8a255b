/*
 * Draws and measures interface text and lays out centred modal panels. The shared uiFont is loaded
 * once a window is open, and each text or width call then picks the interface font or the
 * library's default font. A panel's place is computed from the screen size by panelLayout, and
 * panel draws it. These three steps are independent of the text calls.
 */
#include "font/ui_text.h"

#include "embed/native_store.h"

namespace vorn::native {

namespace {

// Panel height is lines times this plus both margins, e.g. 9 lines give 9*26+40 = 274.
constexpr int panelLineHeight = 26;
constexpr int panelMargin = 20;
constexpr Color panelFill{16, 18, 26, 240};
constexpr Color panelOutline{120, 128, 145, 255};

// The interface font when it loaded, else the library's plainer default.
Font activeFont() { return uiFont.texture.id != 0 ? uiFont : GetFontDefault(); }

// E.g. size 32 spaces glyphs 2 pixels apart, size 20 by 1.25.
float spacingFor(int size) { return float(size) / 16.0f; }

}  // namespace

Font uiFont{};

std::span<const unsigned char> uiFontTTF() {
  auto file = embed::NativeStore().ReadFile("PixelifySans-Regular.ttf");
  if (!file) return {};
  return {reinterpret_cast<const unsigned char*>(file->data()), file->size()};
}

void loadUIFont() {
  std::span<const unsigned char> ttf = uiFontTTF();
  uiFont = LoadFontFromMemory(".ttf", ttf.data(), static_cast<int>(ttf.size()), fontBaseSize, nullptr, 0);
  if (uiFont.texture.id != 0) SetTextureFilter(uiFont.texture, TEXTURE_FILTER_BILINEAR);
}

void unloadUIFont() {
  if (uiFont.texture.id != 0) UnloadFont(uiFont);
  // Resetting to an empty Font gives texture id 0, so activeFont falls back to the default font.
  uiFont = Font{};
}

void text(const std::string& s, int x, int y, int size, Color colour) {
  DrawTextEx(activeFont(), s.c_str(), Vector2{float(x), float(y)}, float(size), spacingFor(size), colour);
}

int textWidth(const std::string& s, int size) {
  return static_cast<int>(MeasureTextEx(activeFont(), s.c_str(), float(size), spacingFor(size)).x);
}

PanelLayout panelLayout(int w, int lines, int screenW, int screenH) {
  PanelLayout p{};
  p.w = w;
  p.h = lines * panelLineHeight + 2 * panelMargin;
  // Halves truncate toward zero, e.g. 1100/2 - 520/2 = 290, and 1101 gives the same; a panel wider
  // than the screen gets a negative x.
  p.x = screenW / 2 - w / 2;
  p.y = screenH / 2 - p.h / 2;
  p.innerX = p.x + panelMargin;
  p.innerY = p.y + panelMargin;
  return p;
}

PanelBox panel(int w, int lines) {
  PanelLayout p = panelLayout(w, lines, GetScreenWidth(), GetScreenHeight());
  // The outline is drawn after the fill so it lies on top of it.
  DrawRectangle(p.x, p.y, p.w, p.h, panelFill);
  DrawRectangleLines(p.x, p.y, p.w, p.h, panelOutline);
  return PanelBox{p.x, p.y, p.innerX, p.innerY};
}

}  // namespace vorn::native
