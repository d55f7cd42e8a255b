// The low-resolution render target of the retro look: the 3D scene drawn into an image only
// pixelHeight tall at the window's aspect, then scaled up over the window with
// nearest-neighbour sampling so every scene pixel shows as a block. Without the retro look
// the same record holds a window-sized target with bilinear filtering.
#pragma once

#include <utility>

#include "gfx/gfx.h"

namespace vorn::native {

inline constexpr int pixelHeight = 480;

// The target size for a window of sw by sh: pixelHeight tall at the window's aspect
// (width truncated) when retro, else the window's own size.
std::pair<int, int> pixelTargetSize(int sw, int sh, bool retro);

struct pixelTarget {
  RenderTexture2D tex{};  // texture id 0 until first sized
  int w = 0, h = 0;       // the size it was created with
  bool retro = false;     // whether it was created for the retro look

  // Matches the target to the current window and look; once per frame. A window reported
  // 0 pixels high (minimised) leaves the target as it is.
  void resizeToWindow(bool wantRetro);
  // Draws the target's image upright over the whole window.
  void blit() const;
  // Releases the target; the next resizeToWindow makes it anew.
  void unload();
};

// A target already sized for the window. Needs an open window.
pixelTarget newPixelTarget(bool retro);

}  // namespace vorn::native
