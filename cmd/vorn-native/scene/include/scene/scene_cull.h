// What a camera can show: the volume its picture covers, for skipping on the CPU whatever
// lies wholly outside it. Tests are conservative (a margin on every side), so nothing skipped
// could have put a pixel in the picture.
#pragma once

#include "gfx/gfx.h"

namespace vorn::native {

struct viewVolume {
  bool all = true;  // no camera given: everything counts as in view
  bool ortho = false;
  Vector3 eye{};
  Vector3 fwd{}, right{}, up{};
  // Orthographic: the half width and height of the picture. Perspective: the tangents of
  // the half angles across and up.
  float halfW = 0, halfH = 0;

  // Whether any of the ball of radius around centre can be in the picture.
  bool sees(Vector3 centre, float radius) const;
  // The same for an axis-aligned box given by its centre and size.
  bool seesBox(Vector3 centre, Vector3 size) const;
};

// The volume of a 3D camera drawing into a picture of the given width over height.
viewVolume viewVolumeOf(const Camera3D& cam, float aspect);

// The volume of the camera the current 3D mode draws with, read back from the GL's view and
// projection (the window's aspect is in the projection).
viewVolume currentViewVolume();

// The width over height of the window the scene is drawn for (16:9 before there is one).
float sceneAspect();

}  // namespace vorn::native
