// Shared between the layer's own sources (window, batch, shapes, text, audio, ...) and the
// test seam. Not a public header: the game includes only "gfx/gfx.h".
#pragma once

#include "gfx/gfx.h"

namespace gfxi {

// --- Submitting to the immediate batch -------------------------------------------------
//
// Every batched draw goes through these. Positions are in the current drawing space (2D:
// target pixels, top-left origin, y down; 3D: world units); the push-stack transform
// (rlPushMatrix/rlTranslatef/...) is applied to them on submission. Triangles must be
// counter-clockwise as seen on screen or culling drops them.

struct Vertex {
  float x, y, z;
  float u, v;
  float nx, ny, nz;
  Color color;
};

enum BatchMode { BatchTriangles, BatchLines };

// Appends `count` vertices drawn with texture `textureId` (0 = the white texture).
// A texture or mode change starts a new draw call inside the batch without flushing.
void batchVertices(BatchMode mode, unsigned int textureId, const Vertex* vertices, int count);

// A textured, coloured 2D quad: rectangle `dst` (top-left, size) in target pixels, texture
// coordinates (u0, v0) at its top-left corner and (u1, v1) at its bottom-right corner.
// Emitted as two counter-clockwise triangles. Text drawing uses this for every glyph.
void batchQuad2D(unsigned int textureId, Rectangle dst, float u0, float v0, float u1, float v1,
                 Color tint);

// Draws everything pending now (same as rlDrawRenderBatchActive).
void flushBatch();

// A software GL bins a frame's triangles on the drawing thread and rasterises them on its
// other threads only once it is told to draw (a flush, the swap, a read-back). Every mesh
// draw adds its triangles to a count; once flushTriangles are waiting the GL is told to draw
// them, so that it rasterises them while the rest of the frame is being sent.
// unflushedTriangles is that count. Batch flushes are not counted: handing over the batch's
// passes (full-target and shadow-map passes among them) early made whole frames slower.
constexpr long flushTriangles = 12000;
void countDrawn(long triangles);
long& unflushedTriangles();

// The id of the 1x1 white texture used by untextured draws.
unsigned int whiteTextureId();

// Size, in screen units, of what is drawn to now: the render texture in texture mode,
// else the window.
int targetWidth();
int targetHeight();

// True between a successful InitWindow and CloseWindow.
bool windowReady();

// Counts successful InitWindow calls: GL objects made under an older count belong to a
// context that is gone (the default font rebuilds itself when this changes).
unsigned int contextGeneration();

// --- Platform hooks ----------------------------------------------------------------------
//
// The clock, the sleep used for frame pacing and the event pump default to GLFW; the step
// just before a finished frame is shown does nothing. Only the test seam
// (internal/gfx/testing) replaces them; the program never does.

struct PlatformHooks {
  double (*now)();               // seconds, monotonic
  void (*sleep)(double seconds); // frame pacing wait
  void (*pollEvents)();          // delivers events through the on* functions below
  void (*beforeSwap)();          // EndDrawing, the frame drawn and not yet shown
};
PlatformHooks& hooks();
void restoreDefaultHooks();

// Input events, as the GLFW callbacks deliver them. `action`: 0 release, 1 press, 2 repeat.
void onKey(int key, int action);
void onChar(unsigned int codepoint);
void onMouseButton(int button, int action);
void onCursorPos(double x, double y);
void onScroll(double dx, double dy);
void onCloseRequest();

// The per-frame input step: previous <- current, queues emptied, then the event pump.
void pollInput();

}  // namespace gfxi
