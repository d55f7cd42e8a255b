/*
 * Swaps the layer's clock, event-poll and before-swap hooks for a virtual clock, a queue of
 * scripted events and a frame capture, and reads drawn pixels and texels back from OpenGL. The
 * virtual time, event queue and kept frame live in file-level state until restoreDefaults clears
 * the queue and frame and puts the default hooks back. Queued events run only when the layer calls
 * its pollEvents hook, so they take effect at the next poll.
 */
#include "gfx_testing.h"

#include <cstdlib>
#include <deque>
#include <functional>

#include "core_state.h"

namespace gfxtest {

namespace {

double virtualNow = 0;
std::deque<std::function<void()>> scripted;
Picture shown;

double virtualClock() { return virtualNow; }
void virtualSleep(double seconds) { virtualNow += seconds; }

// Each event is moved out and popped before it runs, so any event it queues is delivered in this
// same poll.
void deliverScripted() {
  while (!scripted.empty()) {
    auto event = std::move(scripted.front());
    scripted.pop_front();
    event();
  }
}

}  // namespace

void useVirtualClock(double start) {
  virtualNow = start;
  gfxi::hooks().now = virtualClock;
  gfxi::hooks().sleep = virtualSleep;
}

void advance(double seconds) { virtualNow += seconds; }

void useScriptedInput() {
  scripted.clear();
  gfxi::hooks().pollEvents = deliverScripted;
}

void pressKey(int key) { scripted.push_back([key] { gfxi::onKey(key, 1); }); }
void releaseKey(int key) { scripted.push_back([key] { gfxi::onKey(key, 0); }); }
void tapKey(int key) {
  pressKey(key);
  releaseKey(key);
}
void repeatKey(int key) { scripted.push_back([key] { gfxi::onKey(key, 2); }); }
void typeChar(int cp) { scripted.push_back([cp] { gfxi::onChar(unsigned(cp)); }); }
void moveMouse(float x, float y) { scripted.push_back([x, y] { gfxi::onCursorPos(x, y); }); }
void pressButton(int b) { scripted.push_back([b] { gfxi::onMouseButton(b, 1); }); }
void releaseButton(int b) { scripted.push_back([b] { gfxi::onMouseButton(b, 0); }); }
void scroll(float dx, float dy) { scripted.push_back([dx, dy] { gfxi::onScroll(dx, dy); }); }
void requestClose() { scripted.push_back([] { gfxi::onCloseRequest(); }); }
void poll() { gfxi::pollInput(); }

void restoreDefaults() {
  scripted.clear();
  shown = Picture{};
  gfxi::restoreDefaultHooks();
}

// Flushing first puts pending batched draws into the framebuffer; GL counts rows from the bottom,
// so with fbH 240, window y 0 reads row 239.
Color windowPixel(int x, int y) {
  gfxi::flushBatch();
  const gfxi::Core& c = gfxi::core();
  unsigned char p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, c.fbH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

Picture windowPicture() {
  gfxi::flushBatch();
  const gfxi::Core& c = gfxi::core();
  Picture p;
  p.width = c.fbW;
  p.height = c.fbH;
  std::vector<Color> bottomUp(size_t(c.fbW) * size_t(c.fbH));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, c.fbW, c.fbH, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  p.pixels.reserve(bottomUp.size());
  // glReadPixels returns rows bottom-up; copying them from the last row to the first gives Picture
  // its top-down order.
  for (int y = c.fbH - 1; y >= 0; y--) {
    const auto row = bottomUp.begin() + long(y) * c.fbW;
    p.pixels.insert(p.pixels.end(), row, row + c.fbW);
  }
  return p;
}

void keepShownFrames() {
  gfxi::hooks().beforeSwap = [] { shown = windowPicture(); };
}

const Picture& lastShownFrame() { return shown; }

std::vector<Color> textureTexels(Texture2D texture) {
  gfxi::flushBatch();
  std::vector<Color> out(size_t(texture.width) * size_t(texture.height));
  // A texture with id 0 gives width by height zeroed texels without touching GL.
  if (texture.id == 0) return out;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  if (texture.format == PIXELFORMAT_UNCOMPRESSED_GRAYSCALE) {
    // One byte a texel, read as the grey a sampler sees.
    std::vector<unsigned char> red(out.size());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, red.data());
    for (size_t i = 0; i < out.size(); i++) out[i] = {red[i], red[i], red[i], 255};
  } else {
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return out;
}

Color texel(Texture2D texture, int x, int row) {
  // Reads the whole texture on each call and indexes it in memory order, without flipping rows.
  std::vector<Color> all = textureTexels(texture);
  return all[size_t(row) * size_t(texture.width) + size_t(x)];
}

bool near(Color a, Color b, int tolerance) {
  // Channels are promoted to int before subtracting, so the difference never wraps.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

}  // namespace gfxtest
