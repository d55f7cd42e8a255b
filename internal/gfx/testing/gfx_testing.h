// Test seam of the platform layer, linked into the test executables only: a virtual clock,
// scripted input events and read-back of drawn pixels.
#pragma once

#include <algorithm>
#include <vector>

#include "gfx/gfx.h"

namespace gfxtest {

// The clock stands still until advance() moves it; frame pacing advances it by the wait
// instead of sleeping.
void useVirtualClock(double start = 100.0);
void advance(double seconds);

// Events are queued and delivered, in order, by the next poll (the end of EndDrawing, or
// poll()). The window's real events are not read while scripted input is on.
void useScriptedInput();
void pressKey(int key);
void releaseKey(int key);
void tapKey(int key);  // press and release back to back, in the same poll
void repeatKey(int key);
void typeChar(int codepoint);
void moveMouse(float x, float y);
void pressButton(int button);
void releaseButton(int button);
void scroll(float dx, float dy);
void requestClose();
// Runs the per-frame input step without drawing a frame.
void poll();

// Back to the GLFW clock and events; frames are no longer kept.
void restoreDefaults();

// Pixels of what the current target holds, after drawing everything pending.
// Window: (x, y) in window pixels from the top-left.
Color windowPixel(int x, int y);

// The whole window's framebuffer, row by row from the top-left.
struct Picture {
  int width = 0, height = 0;
  std::vector<Color> pixels;
};
Picture windowPicture();
// From now on every EndDrawing keeps the finished frame, read back just before it is shown,
// so that a test can look at a frame that code under test began and ended itself.
void keepShownFrames();
// The last frame kept; empty (0 by 0) before the first.
const Picture& lastShownFrame();
// A texture's texels in memory order: row 0 is v = 0; a one-channel (GRAYSCALE) texture's as
// the grey a sampler reads.
std::vector<Color> textureTexels(Texture2D texture);
Color texel(Texture2D texture, int x, int row);

// True when |a - b| <= tolerance in each channel.
bool near(Color a, Color b, int tolerance = 3);

// The box around the pixels a test picks out, edges inclusive; count 0 when it picks none.
struct PixelBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
  bool any() const { return count > 0; }
};

// The box of the pixels (x, y) with x0 <= x < x1 and y0 <= y < y1 for which picked(x, y).
template <typename Picked>
PixelBox boxWhere(int x0, int y0, int x1, int y1, Picked picked) {
  PixelBox b;
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) {
      if (!picked(x, y)) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      b.count++;
    }
  }
  return b;
}

}  // namespace gfxtest
