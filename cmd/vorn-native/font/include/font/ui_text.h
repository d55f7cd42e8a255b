// The interface font and the small text helpers that every 2D screen draws with.
#pragma once

#include <span>
#include <string>

#include "gfx/gfx.h"

namespace vorn::native {

// The embedded interface font file (Pixelify Sans, TrueType).
std::span<const unsigned char> uiFontTTF();

// The loaded interface font for the life of the window; loaded when its texture id is not 0.
extern Font uiFont;

// The pixel size at which the interface font's glyph atlas is rasterised.
inline constexpr int fontBaseSize = 64;

// Loads uiFont from the embedded file (printable ASCII), filtered bilinearly. A failed load
// leaves uiFont empty and text falls back to the library's default font.
void loadUIFont();
void unloadUIFont();

// Draws s with its top-left corner at (x, y), `size` pixels tall, glyph spacing size / 16.
void text(const std::string& s, int x, int y, int size, Color colour);

// The width in whole pixels of s drawn by `text` at that size.
int textWidth(const std::string& s, int size);

// A modal box centred in the window: where it was drawn and where its content starts.
struct PanelBox {
  int x, y;
  int innerX, innerY;
};

// The box's place for a window of the given size (h is its height).
struct PanelLayout {
  int x, y, w, h;
  int innerX, innerY;
};
PanelLayout panelLayout(int w, int lines, int screenW, int screenH);

// Draws a box `w` wide holding `lines` lines of text, centred in the window.
PanelBox panel(int w, int lines);

}  // namespace vorn::native
