// Shared by the font loaders and the text drawing: building a font from glyph bitmaps,
// and reading UTF-8. Not a public header.
#pragma once

#include <vector>

#include "gfx/gfx.h"

namespace gfxi {

// One rasterised glyph before packing. `coverage` is width x height bytes from malloc (or
// null when the glyph has no pixels); the font takes it over as the glyph's image.
struct GlyphBitmap {
  int codepoint = 0;
  int width = 0;
  int height = 0;
  unsigned char* coverage = nullptr;
  int offsetX = 0;
  int offsetY = 0;
  int advanceX = 0;
};

// Packs the glyphs into one atlas (texels white, alpha = coverage, `padding` free pixels
// around every glyph), uploads it with point filtering and returns the font; recs are the
// glyph rectangles without the padding. Needs a window. On failure everything is freed and
// the font is empty (texture id 0).
Font buildFont(std::vector<GlyphBitmap>& glyphs, int baseSize, int padding);

// Frees what a font built by buildFont owns: glyph images, arrays and the atlas texture.
void freeFont(Font font);

// The code point that starts at s (not at its terminator) and its length in bytes. A byte
// that does not start a well-formed UTF-8 sequence reads as '?' one byte long.
int nextCodepoint(const char* s, int* bytes);

}  // namespace gfxi
