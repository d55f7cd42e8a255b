// The text view: the coloured text frame read back into cells and drawn on a simulated CRT
// monitor (a beige case with a recessed bezel, a bulging glass tube with scanlines and bloom, a
// name badge, a power button and a green LED) that fills the window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/state.h"
#include "gfx/gfx.h"

namespace vorn::native {

// One drawn character: a Unicode code point and its colour.
struct ansiCell {
  char32_t ch = U' ';
  Color col{200, 200, 200, 255};
};

// The frame read back: a list of lines, each a list of cells; lines may differ in length.
using ansiGrid = std::vector<std::vector<ansiCell>>;

// The colour text takes before any escape and after a reset.
inline constexpr Color ansiDefaultColor{200, 200, 200, 255};

// Program-wide state of the view, created lazily; the targets and pictures are kept while the
// view shows (releaseTextPictures), the shaders for the life of the window.
// Both targets have the whole-pixel size of the monitor's screen rectangle.
extern RenderTexture2D textRT;   // the text grid with scanlines and vignette
extern RenderTexture2D bloomRT;  // the text plus its inner bloom
// The window's picture kept between frames, at its framebuffer size (colour only): the case
// alone, kept while the window keeps its size, and the whole monitor, kept once the picture of
// the current frame text has settled (see drawTextFrame).
extern RenderTexture2D caseRT;
extern RenderTexture2D monitorRT;
extern Shader crtSh;             // the tube: mask, barrel warp, glass, glare
extern int crtResLoc;
extern Shader caseSh;  // the window's corners outside the rounded case
extern int caseResLoc;
extern int caseRadiusLoc;

// Where the tube sits in a window of sw by sh screen units: an edge of 0.055 x min(sw, sh)
// on the left, top and right, and a chin of 2.4 edges below.
Rectangle monitorScreenRect(float sw, float sh);

// The frame text read back into coloured cells. Colour escapes change the colour of what
// follows; other escapes vanish; "\r" is dropped; "\n" ends a line.
ansiGrid parseANSI(std::string_view frame);

// The numbers of an escape's parameter list: digits accumulate, ";" ends a number, any other
// character is skipped, an empty field adds nothing. Numbers too long saturate.
std::vector<int64_t> splitInts(std::string_view params);

// The colour after one select-graphic-rendition parameter list, starting from cur.
Color applySGR(std::string_view params, Color cur);

// The colour of xterm-256 colour number n; numbers outside 0..255 give the default grey.
Color xterm256(int64_t n);

// The lift that makes text glow on the dark tube; the frame's dim grey 240 is pushed down.
Color brighten(Color c);

// The layout of a grid of cols x rows cells in a target of w by h pixels: 46 pixels of margin
// left and right, 36 at the top and bottom, and the glyph size that fits a cell.
struct textGridLayout {
  float cellW = 0, lineH = 0, fontSize = 0;
  float left = 0, top = 0;
};
textGridLayout gridLayout(int cols, int rows, float w, float h);

// The drawing steps of one frame.
void drawTextGrid(const ansiGrid& grid, float w, float h);
// The rows [firstRow, endRow) of the grid alone, where drawTextGrid draws them.
void drawTextRows(const ansiGrid& grid, float w, float h, size_t firstRow, size_t endRow);
void drawGlyphCentered(char32_t ch, float x, float y, float cellW, float cellH, float size,
                       Color colour, bool bold);
void drawCRT(float w, float h);
void drawMonitorBezel(int sw, int sh, Rectangle screen);
void drawCaseCornerCover(int sw, int sh, float radius);

// The CRT shader, compiled on first use.
Shader crtShader();

// Draws the whole monitor with the current frame of gs. Needs an open drawing pass on the
// window.
void drawTextMode(const game::GameState& gs);
// The same with the frame text as the frame writer composes it.
//
// The bloom target is drawn over what it held, where the text target is not quite opaque, so
// the picture of a changed row of text settles over several frames (at most
// `textSettleFrames`). The case is kept while the window keeps its size, and the last frame
// of the monitor is kept: a frame draws anew only the rows of the text that changed, the glow
// of the rows still settling, and what the tube shows of them; once every row has settled,
// the kept monitor is shown as it is until the text or the window's size changes.
void drawTextFrame(std::string_view frame);
inline constexpr int textSettleFrames = 20;

// Releases the targets and the kept pictures (about 16 MB at 1100 x 760), keeping the shaders:
// for while the view does not show. The next frame of the view makes them anew and draws the
// monitor whole.
void releaseTextPictures();
// Releases the targets and shaders that exist; run once at shutdown, before the window closes.
void releaseTextView();

}  // namespace vorn::native
