// The window, its GL context, the frame clock and frame pacing.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <glm/gtc/matrix_transform.hpp>

#include "core_state.h"

namespace gfxi {

namespace {

constexpr double fpsWindowSeconds = 0.5;
constexpr double spinSeconds = 0.001;  // the last stretch of a pacing wait is spun, not slept

double glfwClock() { return glfwGetTime(); }

// Sleeps all but the last spinSeconds and spins the rest, with the end fixed before sleeping, so a
// late wake only shortens the spin. For example, 0.004 s sleeps 0.003 s and then spins. A wait of
// spinSeconds or less is spun whole.
void threadSleep(double seconds) {
  // Sleep most of the wait, then spin the rest: sleep wakes late by up to a scheduler tick.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  if (seconds > spinSeconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds - spinSeconds));
  }
  while (std::chrono::steady_clock::now() < end) {
  }
}

void glfwPump() { glfwPollEvents(); }
void noStep() {}

// The defaults that hooks() hands out, built from the four functions above, so the clock, the
// sleep, the event pump and the pre-swap step can be replaced. restoreDefaultHooks puts this same
// set back.
PlatformHooks platformHooks{glfwClock, threadSleep, glfwPump, noStep};

void onGlfwError(int code, const char* text) { std::fprintf(stderr, "gfx: GLFW %d: %s\n", code, text); }

// The render target follows the window only outside texture mode, so a resize while drawing into a
// texture leaves that target's size alone. BeginDrawing resets the target to the screen size
// anyway.
void onWindowSize(GLFWwindow*, int w, int h) {
  // A minimised window reports 0: keep the last real size.
  if (w <= 0 || h <= 0) return;
  Core& c = core();
  c.screenW = w;
  c.screenH = h;
  if (!c.textureMode) {
    c.targetW = w;
    c.targetH = h;
  }
}

// GLFW reports this size in pixels, which can differ from the window size in screen units.
// Viewports use these values, while projections use screenW and screenH.
void onFramebufferSize(GLFWwindow*, int w, int h) {
  if (w <= 0 || h <= 0) return;
  core().fbW = w;
  core().fbH = h;
}

// A 1x1 opaque white texture kept in core state. Nearest filtering is set because the default
// minifying filter expects mipmaps, and without them the texture would be incomplete. The unpack
// alignment of 1 stays in effect for later uploads.
void createWhiteTexture() {
  const unsigned char white[4] = {255, 255, 255, 255};
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  core().whiteTexture = id;
}

// An X server that has just lost its last client resets and refuses connections for a
// moment (Xvfb between two short-lived programs does this): when a display is named, try
// again for up to half a second before giving up.
bool initGlfw() {
  // Ten attempts 50 ms apart make the half second. When a display is named, the error callback is
  // silenced on every attempt but the last, so only the final failure is printed. With no display,
  // the first failure is printed and returned at once.
  constexpr int attempts = 10;
  const bool displayNamed = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  for (int i = 0; i < attempts; i++) {
    glfwSetErrorCallback(i + 1 < attempts && displayNamed ? nullptr : onGlfwError);
    if (glfwInit()) {
      // Puts the callback back, since an earlier retry may have left it cleared.
      glfwSetErrorCallback(onGlfwError);
      return true;
    }
    if (!displayNamed) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

PlatformHooks& hooks() { return platformHooks; }

void restoreDefaultHooks() { platformHooks = {glfwClock, threadSleep, glfwPump, noStep}; }

}  // namespace gfxi

using namespace gfxi;

void SetConfigFlags(unsigned int flags) { core().configFlags = flags; }

void InitWindow(int width, int height, const char* title) {
  Core& c = core();
  // Calling this a second time while a window is open does nothing.
  if (c.window != nullptr) return;
  if (!initGlfw()) {
    std::fprintf(stderr, "gfx: cannot initialise GLFW (no display?)\n");
    return;
  }
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
  glfwWindowHint(GLFW_FOCUSED, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, (c.configFlags & FLAG_WINDOW_RESIZABLE) ? GLFW_TRUE : GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(width, height, title ? title : "", nullptr, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "gfx: cannot open a %dx%d OpenGL 3.3 window\n", width, height);
    glfwTerminate();
    return;
  }
  glfwMakeContextCurrent(window);
  // No vsync, so frame pacing comes only from the sleep in EndDrawing.
  glfwSwapInterval(0);
  c.window = window;
  // Counts each successful open.
  c.generation++;
  glfwGetWindowSize(window, &c.screenW, &c.screenH);
  glfwGetFramebufferSize(window, &c.fbW, &c.fbH);
  glfwSetWindowSizeCallback(window, onWindowSize);
  glfwSetFramebufferSizeCallback(window, onFramebufferSize);
  installCallbacks(window);

  c.exitKey = KEY_ESCAPE;
  c.textureMode = false;
  c.mode3D = false;
  c.targetW = c.screenW;
  c.targetH = c.screenH;
  c.cursorShape = 0;
  c.borderless = false;
  applyDefaultGlState();
  createWhiteTexture();
  // glReleaseShaderCompiler is core from GL 4.1 or comes with the extension; epoxy reports 4.1 as
  // 41.
  c.compilerReleasable =
      epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
  c.defaultShader = createDefaultShader();
  createBatch();
  // The viewport is in framebuffer pixels while the 2D projection is in screen units, so drawing
  // coordinates stay in window units on high-density displays.
  glViewport(0, 0, c.fbW, c.fbH);
  setProjection2D(c.screenW, c.screenH);
  c.modelview = glm::mat4(1.0f);
  resetTransform();
  resetInput();

  c.frameTime = 0;
  c.recentFrames.clear();
  // GetTime counts from here, and the first frame's time is measured from here as well.
  c.startTime = hooks().now();
  c.previousEnd = c.startTime;
}

// GL objects are deleted while the context is still current, before the window is destroyed.
// configFlags is cleared, so flags must be set again before the next InitWindow.
void CloseWindow() {
  Core& c = core();
  if (c.window == nullptr) return;
  destroyBatch();
  destroyDefaultShader();
  c.uniformMirrors.clear();
  if (c.whiteTexture) glDeleteTextures(1, &c.whiteTexture);
  c.whiteTexture = 0;
  for (GLFWcursor*& cursor : c.cursors) {
    if (cursor) glfwDestroyCursor(cursor);
    cursor = nullptr;
  }
  glfwDestroyWindow(c.window);
  c.window = nullptr;
  glfwTerminate();
  c.screenW = c.screenH = c.fbW = c.fbH = 0;
  c.targetW = c.targetH = 0;
  c.configFlags = 0;
}

bool WindowShouldClose() { return core().input.closeRequested; }

void SetExitKey(int key) { core().exitKey = key; }

void SetWindowMinSize(int width, int height) {
  if (!windowReady()) return;
  glfwSetWindowSizeLimits(core().window, width, height, GLFW_DONT_CARE, GLFW_DONT_CARE);
}

void MaximizeWindow() {
  Core& c = core();
  // Only windows created with FLAG_WINDOW_RESIZABLE are maximised.
  if (!windowReady() || !(c.configFlags & FLAG_WINDOW_RESIZABLE)) return;
  glfwMaximizeWindow(c.window);
}

void ToggleBorderlessWindowed() {
  Core& c = core();
  if (!windowReady()) return;
  // The first call saves the position and size that the second call restores. The monitor is
  // picked by the window's centre: a window at 100,100 sized 800x600 has its centre at 500,400.
  if (!c.borderless) {
    glfwGetWindowPos(c.window, &c.savedX, &c.savedY);
    glfwGetWindowSize(c.window, &c.savedW, &c.savedH);
    // The monitor the window's centre lies on, else the primary one.
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    int cx = c.savedX + c.savedW / 2, cy = c.savedY + c.savedH / 2;
    for (int i = 0; i < count; i++) {
      int mx = 0, my = 0;
      glfwGetMonitorPos(monitors[i], &mx, &my);
      const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
      if (mode && cx >= mx && cx < mx + mode->width && cy >= my && cy < my + mode->height) {
        monitor = monitors[i];
        break;
      }
    }
    // With no monitor at all, nothing changes and borderless stays false.
    if (monitor == nullptr) return;
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode == nullptr) return;
    int mx = 0, my = 0;
    glfwGetMonitorPos(monitor, &mx, &my);
    glfwSetWindowAttrib(c.window, GLFW_DECORATED, GLFW_FALSE);
    glfwSetWindowPos(c.window, mx, my);
    glfwSetWindowSize(c.window, mode->width, mode->height);
    c.borderless = true;
  } else {
    glfwSetWindowAttrib(c.window, GLFW_DECORATED, GLFW_TRUE);
    glfwSetWindowSize(c.window, c.savedW, c.savedH);
    glfwSetWindowPos(c.window, c.savedX, c.savedY);
    c.borderless = false;
  }
}

void SetMouseCursor(int cursor) {
  Core& c = core();
  // Asking for the current shape again makes no GLFW call.
  if (!windowReady() || cursor == c.cursorShape) return;
  // Any shape of 0 or less, or past the cache, falls back to the default cursor and records 0.
  if (cursor <= 0 || cursor >= int(c.cursors.size())) {
    glfwSetCursor(c.window, nullptr);
    c.cursorShape = 0;
    return;
  }
  // Each standard cursor is created on its first use and kept until CloseWindow destroys it.
  GLFWcursor*& cached = c.cursors[size_t(cursor)];
  if (cached == nullptr) cached = glfwCreateStandardCursor(0x00036000 + cursor);
  glfwSetCursor(c.window, cached);
  c.cursorShape = cursor;
}

int GetScreenWidth() { return core().screenW; }
int GetScreenHeight() { return core().screenH; }
int GetRenderWidth() { return core().fbW; }
int GetRenderHeight() { return core().fbH; }

void BeginDrawing() {
  Core& c = core();
  if (!windowReady()) return;
  // Draws queued so far are flushed before the switch, so they reach the target they were queued
  // for.
  flushBatch();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, c.fbW, c.fbH);
  c.textureMode = false;
  c.targetW = c.screenW;
  c.targetH = c.screenH;
  setProjection2D(c.screenW, c.screenH);
  c.modelview = glm::mat4(1.0f);
  resetTransform();
}

void EndDrawing() {
  Core& c = core();
  if (!windowReady()) return;
  flushBatch();
  hooks().beforeSwap();
  glfwSwapBuffers(c.window);
  // Shaders are built in bursts (start-up, the first frame of a view): the compiler's
  // built-in functions are let go once the frame that built some is shown, and made again
  // by the next build (a few ms, once for a frame that builds any number).
  if (c.compilerUsed && c.compilerReleasable) {
    glReleaseShaderCompiler();
    c.compilerUsed = false;
  }

  // With targetFrame at 1/60 (about 0.01667 s) and 0.010 s elapsed, this sleeps about 0.00667 s.
  // frameTime then spans the whole frame, sleep included.
  double now = hooks().now();
  double elapsed = now - c.previousEnd;
  if (c.targetFrame > 0 && elapsed < c.targetFrame) {
    hooks().sleep(c.targetFrame - elapsed);
    now = hooks().now();
  }
  c.frameTime = float(now - c.previousEnd);
  c.previousEnd = now;

  // Keeps only the newest frames whose times first add up to half a second. With 0.1 s frames, the
  // newest five are kept. The newest frame is always kept, even when it alone is longer.
  c.recentFrames.push_back(c.frameTime);
  double sum = 0;
  size_t keep = 0;
  for (size_t i = c.recentFrames.size(); i-- > 0;) {
    sum += c.recentFrames[i];
    keep++;
    if (sum >= fpsWindowSeconds) break;
  }
  if (keep < c.recentFrames.size()) {
    c.recentFrames.erase(c.recentFrames.begin(),
                         c.recentFrames.begin() + long(c.recentFrames.size() - keep));
  }

  pollInput();
}

// An fps below 1 turns pacing off; 60 gives a target of about 0.016667 s.
void SetTargetFPS(int fps) { core().targetFrame = fps < 1 ? 0.0 : 1.0 / fps; }

double GetTime() {
  if (!windowReady()) return 0;
  return hooks().now() - core().startTime;
}

float GetFrameTime() { return core().frameTime; }

// Returns the rounded inverse of the mean recent frame time: a mean of 0.02 s gives 50. Before the
// first EndDrawing, it returns 0.
int GetFPS() {
  const Core& c = core();
  if (c.frameTime <= 0 || c.recentFrames.empty()) return 0;
  double sum = 0;
  for (float f : c.recentFrames) sum += f;
  double mean = sum / double(c.recentFrames.size());
  if (mean <= 0) return 0;
  return int(std::lround(1.0 / mean));
}
