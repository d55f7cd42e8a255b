// Drawing and measuring UTF-8 text with a glyph-atlas font.
#include <algorithm>
#include <cstdio>

#include "font_atlas.h"
#include "gfx/gfx.h"
#include "gfx_internal.h"

namespace {

// Extra pixels between lines, on top of the size.
constexpr float lineSpacing = 2;

float advanceOf(const Font& font, int index, float scale) {
  const GlyphInfo& g = font.glyphs[index];
  return g.advanceX != 0 ? float(g.advanceX) * scale : font.recs[index].width * scale;
}

void drawGlyph(const Font& font, int index, float x, float y, float scale, Color tint) {
  const Rectangle& r = font.recs[index];
  const GlyphInfo& g = font.glyphs[index];
  float pad = float(font.glyphPadding);
  Rectangle dst{x + (float(g.offsetX) - pad) * scale, y + (float(g.offsetY) - pad) * scale,
                (r.width + 2 * pad) * scale, (r.height + 2 * pad) * scale};
  float w = float(font.texture.width);
  float h = float(font.texture.height);
  gfxi::batchQuad2D(font.texture.id, dst, (r.x - pad) / w, (r.y - pad) / h, (r.x + r.width + pad) / w,
                    (r.y + r.height + pad) / h, tint);
}

}  // namespace

namespace gfxi {

int nextCodepoint(const char* s, int* bytes) {
  auto b = reinterpret_cast<const unsigned char*>(s);
  *bytes = 1;
  if (b[0] < 0x80) return b[0];
  int length;
  int cp;
  if ((b[0] & 0xe0) == 0xc0) {
    length = 2;
    cp = b[0] & 0x1f;
  } else if ((b[0] & 0xf0) == 0xe0) {
    length = 3;
    cp = b[0] & 0x0f;
  } else if ((b[0] & 0xf8) == 0xf0) {
    length = 4;
    cp = b[0] & 0x07;
  } else {
    return '?';
  }
  // A continuation byte is never a terminator, so this stops at the end of the string.
  for (int i = 1; i < length; i++) {
    if ((b[i] & 0xc0) != 0x80) return '?';
    cp = (cp << 6) | (b[i] & 0x3f);
  }
  static constexpr int smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return '?';
  *bytes = length;
  return cp;
}

}  // namespace gfxi

// fonts and text

void DrawTextEx(Font font, const char* text, Vector2 position, float fontSize, float spacing, Color tint) {
  if (font.texture.id == 0) font = GetFontDefault();
  if (font.texture.id == 0 || font.glyphCount <= 0 || text == nullptr || font.baseSize <= 0) return;
  float scale = fontSize / float(font.baseSize);
  float x = 0;
  float y = 0;
  for (const char* p = text; *p != 0;) {
    int bytes = 1;
    int cp = gfxi::nextCodepoint(p, &bytes);
    p += bytes;
    if (cp == '\n') {
      x = 0;
      y += fontSize + lineSpacing;
      continue;
    }
    int index = GetGlyphIndex(font, cp);
    if (cp != ' ' && cp != '\t') drawGlyph(font, index, position.x + x, position.y + y, scale, tint);
    x += advanceOf(font, index, scale) + spacing;
  }
}

Vector2 MeasureTextEx(Font font, const char* text, float fontSize, float spacing) {
  if (font.texture.id == 0 || font.glyphCount <= 0 || text == nullptr || text[0] == 0 || font.baseSize <= 0) {
    return Vector2{0, 0};
  }
  float scale = fontSize / float(font.baseSize);
  float lineWidth = 0;
  float widest = 0;
  int lineCount = 0;  // code points on the current line
  int mostCount = 0;  // the most code points on any line
  float height = fontSize;
  for (const char* p = text; *p != 0;) {
    int bytes = 1;
    int cp = gfxi::nextCodepoint(p, &bytes);
    p += bytes;
    if (cp == '\n') {
      widest = std::max(widest, lineWidth);
      lineWidth = 0;
      lineCount = 0;
      height += fontSize + lineSpacing;
      continue;
    }
    int index = GetGlyphIndex(font, cp);
    const GlyphInfo& g = font.glyphs[index];
    lineWidth += g.advanceX != 0 ? float(g.advanceX) : font.recs[index].width + float(g.offsetX);
    lineCount++;
    mostCount = std::max(mostCount, lineCount);
  }
  widest = std::max(widest, lineWidth);
  // The widest line and the line with the most code points need not be the same one.
  // Text made only of line breaks has no gaps to count (and no negative width).
  return Vector2{widest * scale + float(std::max(mostCount - 1, 0)) * spacing, height};
}

void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
  Font font = GetFontDefault();
  if (font.texture.id == 0) return;
  fontSize = std::max(fontSize, font.baseSize);
  int spacing = fontSize / font.baseSize;
  DrawTextEx(font, text, Vector2{float(posX), float(posY)}, float(fontSize), float(spacing), color);
}

void DrawFPS(int posX, int posY) {
  int fps = GetFPS();
  Color color = LIME;
  if (fps < 15) {
    color = RED;
  } else if (fps < 30) {
    color = ORANGE;
  }
  char label[32];
  std::snprintf(label, sizeof label, "%2i FPS", fps);
  DrawText(label, posX, posY, 20, color);
}
