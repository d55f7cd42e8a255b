// The built-in font: a small bitmap face, ten pixels tall, drawn from stb_easy_font's
// strokes when first asked for under a window. Shaped like the classic default font of
// the interface we follow: base size 10, no padding, zero offsets and zero advances (a
// glyph advances by its width), printable ASCII 32..126.
#include <cstdlib>
#include <vector>

#include "default_font.h"
#include "font_atlas.h"
#include "gfx/gfx.h"
#include "gfx_internal.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace {

constexpr int defaultFontSize = 10;

struct DefaultFont {
  Font font{};
  unsigned int generation = 0;
};

DefaultFont builtIn;

std::vector<gfxi::GlyphBitmap> rasterise() {
  std::vector<gfxi::GlyphBitmap> glyphs;
  static char quads[64 * 1024];
  for (int cp = 32; cp <= 126; cp++) {
    char s[2] = {static_cast<char>(cp), 0};
    gfxi::GlyphBitmap g;
    g.codepoint = cp;
    // The stroke font leaves one empty column after each glyph; that column becomes the
    // spacing that DrawText adds (size / 10), so the cell is one narrower than the advance.
    g.width = (stb_easy_font_charinfo[cp - 32].advance & 15) - 1;
    g.height = defaultFontSize;
    g.coverage = static_cast<unsigned char*>(std::calloc(size_t(g.width) * g.height, 1));
    int count = stb_easy_font_print(0, 0, s, nullptr, quads, sizeof quads);
    for (int q = 0; q < count; q++) {
      const float* v0 = reinterpret_cast<const float*>(quads + q * 64);
      const float* v2 = reinterpret_cast<const float*>(quads + q * 64 + 32);
      for (int y = int(v0[1]); y < int(v2[1]); y++) {
        for (int x = int(v0[0]); x < int(v2[0]); x++) {
          if (x >= 0 && x < g.width && y >= 0 && y < g.height) g.coverage[y * g.width + x] = 255;
        }
      }
    }
    glyphs.push_back(g);
  }
  return glyphs;
}

}  // namespace

namespace gfxi {

bool isDefaultFont(const Font& font) {
  return font.recs != nullptr && font.recs == builtIn.font.recs;
}

}  // namespace gfxi

// fonts and text

Font GetFontDefault() {
  if (!gfxi::windowReady()) return Font{};
  if (builtIn.font.texture.id != 0 && builtIn.generation == gfxi::contextGeneration()) return builtIn.font;

  std::vector<gfxi::GlyphBitmap> glyphs = rasterise();
  Font fresh = gfxi::buildFont(glyphs, defaultFontSize, 0);
  if (fresh.texture.id == 0) return Font{};
  if (builtIn.font.recs == nullptr) {
    builtIn.font = fresh;
  } else {
    // A new window: the old atlas died with its context. The glyph tables stay (copies of
    // the font may point at them); only the texture is new.
    builtIn.font.texture = fresh.texture;
    fresh.texture.id = 0;
    gfxi::freeFont(fresh);
  }
  builtIn.generation = gfxi::contextGeneration();
  return builtIn.font;
}
