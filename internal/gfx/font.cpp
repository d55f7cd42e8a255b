// TrueType fonts loaded from memory with stb_truetype, packed into one glyph atlas.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "default_font.h"
#include "font_atlas.h"
#include "gfx/gfx.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace {

// Free pixels kept around each glyph of a loaded font, so bilinear sampling of one glyph
// never picks up its neighbour.
constexpr int ttfGlyphPadding = 4;
constexpr int maxAtlasSize = 8192;

bool typeIsFont(const char* type) {
  if (type == nullptr) return false;
  char lower[8] = {};
  size_t n = std::strlen(type);
  if (n != 4) return false;
  for (size_t i = 0; i < n; i++) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(type[i])));
  return std::strcmp(lower, ".ttf") == 0 || std::strcmp(lower, ".otf") == 0;
}

uint32_t be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// stb_truetype trusts its input; check at least that the table directory and every table
// it names lie inside the bytes before handing them over.
bool tableDirectoryFits(const unsigned char* data, int size, int offset) {
  if (offset < 0 || size < 12 || offset > size - 12) return false;
  const unsigned char* dir = data + offset;
  size_t tables = (size_t(dir[4]) << 8) | dir[5];
  if (tables == 0 || size_t(offset) + 12 + tables * 16 > size_t(size)) return false;
  for (size_t i = 0; i < tables; i++) {
    const unsigned char* entry = dir + 12 + i * 16;
    uint64_t start = be32(entry + 8);
    uint64_t length = be32(entry + 12);
    if (start + length > uint64_t(size)) return false;
  }
  return true;
}

struct Shelf {
  int x = 0;
  int y = 0;
  int rowHeight = 0;
};

// Places the cells left to right in rows of the given width; returns the height used.
int packRows(const std::vector<gfxi::GlyphBitmap>& glyphs, int padding, int width, std::vector<Shelf>* at) {
  const int gutter = padding == 0 ? 1 : 0;  // keep unpadded glyphs apart too
  Shelf pen;
  at->clear();
  for (const auto& g : glyphs) {
    int w = g.width + 2 * padding + gutter;
    int h = g.height + 2 * padding + gutter;
    if (w > width) return -1;
    if (pen.x + w > width) {
      pen.y += pen.rowHeight;
      pen.x = 0;
      pen.rowHeight = 0;
    }
    at->push_back(Shelf{pen.x, pen.y, 0});
    pen.x += w;
    pen.rowHeight = std::max(pen.rowHeight, h);
  }
  return pen.y + pen.rowHeight;
}

int powerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

void freeBitmaps(std::vector<gfxi::GlyphBitmap>& glyphs) {
  for (auto& g : glyphs) {
    std::free(g.coverage);
    g.coverage = nullptr;
  }
}

}  // namespace

namespace gfxi {

Font buildFont(std::vector<GlyphBitmap>& glyphs, int baseSize, int padding) {
  Font font{};
  if (glyphs.empty()) return font;

  std::vector<Shelf> at;
  int width = 64;
  int used = packRows(glyphs, padding, width, &at);
  while ((used < 0 || used > width) && width < maxAtlasSize) {
    width *= 2;
    used = packRows(glyphs, padding, width, &at);
  }
  if (used < 0 || used > maxAtlasSize) {
    std::fprintf(stderr, "font: glyphs do not fit an atlas of %d pixels\n", maxAtlasSize);
    freeBitmaps(glyphs);
    return font;
  }
  int height = powerOfTwoAtLeast(std::max(used, 1));

  auto* texels = static_cast<unsigned char*>(std::calloc(size_t(width) * height, 4));
  auto* recs = static_cast<Rectangle*>(std::calloc(glyphs.size(), sizeof(Rectangle)));
  auto* infos = static_cast<GlyphInfo*>(std::calloc(glyphs.size(), sizeof(GlyphInfo)));
  if (texels == nullptr || recs == nullptr || infos == nullptr) {
    std::free(texels);
    std::free(recs);
    std::free(infos);
    freeBitmaps(glyphs);
    return font;
  }
  for (size_t i = 0; i < size_t(width) * height; i++) {
    texels[4 * i] = texels[4 * i + 1] = texels[4 * i + 2] = 255;
  }
  for (size_t i = 0; i < glyphs.size(); i++) {
    const GlyphBitmap& g = glyphs[i];
    int left = at[i].x + padding;
    int top = at[i].y + padding;
    if (g.coverage != nullptr) {
      for (int y = 0; y < g.height; y++) {
        for (int x = 0; x < g.width; x++) {
          texels[(size_t(top + y) * width + left + x) * 4 + 3] = g.coverage[size_t(y) * g.width + x];
        }
      }
    }
    recs[i] = Rectangle{float(left), float(top), float(g.width), float(g.height)};
    infos[i].value = g.codepoint;
    infos[i].offsetX = g.offsetX;
    infos[i].offsetY = g.offsetY;
    infos[i].advanceX = g.advanceX;
    infos[i].image = Image{g.coverage, g.width, g.height, 1, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE};
  }

  Image atlas{texels, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
  Texture2D texture = LoadTextureFromImage(atlas);
  std::free(texels);

  font.baseSize = baseSize;
  font.glyphCount = static_cast<int>(glyphs.size());
  font.glyphPadding = padding;
  font.texture = texture;
  font.recs = recs;
  font.glyphs = infos;
  for (auto& g : glyphs) g.coverage = nullptr;  // now owned by the font's glyph images
  if (texture.id == 0) {
    freeFont(font);
    return Font{};
  }
  return font;
}

void freeFont(Font font) {
  if (font.glyphs != nullptr) {
    for (int i = 0; i < font.glyphCount; i++) std::free(font.glyphs[i].image.data);
  }
  std::free(font.glyphs);
  std::free(font.recs);
  if (font.texture.id != 0) UnloadTexture(font.texture);
}

}  // namespace gfxi

// fonts and text

Font LoadFontFromMemory(const char* fileType, const unsigned char* fileData, int dataSize, int fontSize,
                        const int* codepoints, int codepointCount) {
  if (!typeIsFont(fileType) || fileData == nullptr || dataSize < 16 || fontSize <= 0) return Font{};
  int offset = stbtt_GetFontOffsetForIndex(fileData, 0);  // reads the first 16 bytes at most
  stbtt_fontinfo info;
  if (!tableDirectoryFits(fileData, dataSize, offset) || !stbtt_InitFont(&info, fileData, offset)) {
    std::fprintf(stderr, "font: unreadable font data\n");
    return Font{};
  }

  // Without a list (or with an empty one) the printable ASCII set: 32..126.
  std::vector<int> wanted;
  if (codepoints != nullptr && codepointCount > 0) {
    wanted.assign(codepoints, codepoints + codepointCount);
  } else {
    for (int cp = 32; cp <= 126; cp++) wanted.push_back(cp);
  }

  float scale = stbtt_ScaleForPixelHeight(&info, float(fontSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  // Glyph offsets are measured from the top of the ascent, not from the baseline.
  int ascentPixels = static_cast<int>(float(ascent) * scale);

  std::vector<gfxi::GlyphBitmap> glyphs;
  for (int cp : wanted) {
    int index = stbtt_FindGlyphIndex(&info, cp);
    if (index == 0) continue;  // the font lacks it
    gfxi::GlyphBitmap g;
    g.codepoint = cp;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    g.advanceX = static_cast<int>(float(advance) * scale);
    int xoff = 0, yoff = 0;
    if (cp == ' ') {
      // Space keeps an empty cell as wide as its advance and as tall as the font.
      g.width = g.advanceX;
      g.height = fontSize;
      g.coverage = static_cast<unsigned char*>(std::calloc(size_t(std::max(g.width, 1)) * g.height, 1));
    } else {
      g.coverage = stbtt_GetGlyphBitmap(&info, scale, scale, index, &g.width, &g.height, &xoff, &yoff);
      if (g.coverage == nullptr) g.width = g.height = 0;
    }
    g.offsetX = xoff;
    g.offsetY = yoff + ascentPixels;
    glyphs.push_back(g);
  }
  Font font = gfxi::buildFont(glyphs, fontSize, ttfGlyphPadding);
  freeBitmaps(glyphs);
  return font;
}

int GetGlyphIndex(Font font, int codepoint) {
  if (font.glyphs == nullptr || font.glyphCount <= 0) return 0;
  // Fonts loaded from the default set hold printable ASCII in order: try its slot first.
  int guess = codepoint - 32;
  if (guess >= 0 && guess < font.glyphCount && font.glyphs[guess].value == codepoint) return guess;
  int fallback = -1;
  for (int i = 0; i < font.glyphCount; i++) {
    if (font.glyphs[i].value == codepoint) return i;
    if (font.glyphs[i].value == '?') fallback = i;
  }
  return fallback >= 0 ? fallback : 0;
}

void UnloadFont(Font font) {
  if (gfxi::isDefaultFont(font)) return;
  gfxi::freeFont(font);
}
