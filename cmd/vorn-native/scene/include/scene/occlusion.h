// What the level's walls hide from an eye standing among them, for leaving out on the CPU what
// could not put a pixel in the picture.
//
// On the map, a wall cell hides every ray from the eye whose angle lies strictly inside the
// cell's angular span, beyond the cell's farthest corner; two walls sharing a side hide the
// rays through their common side as well. The walls are full cubes from the floor to the wall
// height, so a ray that crosses a wall's square on the map at a height between the floor and
// the wall's top passes through the cube, whatever the camera's pitch. A thing is hidden when
// its angular span, widened by a margin, is covered by the spans of walls that all end nearer
// than its nearest point, and every ray to it crosses them below their tops. Rays grazing a
// wall's side or corner, and the pinhole between two walls touching at a corner, stay open.
#pragma once

#include <vector>

#include "game/level.h"
#include "gfx/gfx.h"
#include "models/model.h"
#include "parts/model_reach.h"
#include "parts/part_renderer.h"
#include "scene/scene_cull.h"

namespace vorn::native {

// The ink outline drawn around a model: the shell is pushed across the picture by width x
// mix(depth, 1, fall) in clip space. Width 0: no outline.
struct inkRim {
  float width = 0;
  float fall = 0;
};
// The outline the part renderer would draw around the next model; none when plain.
inkRim inkOf(const renderer& r, bool plain = false);

struct wallHorizon {
  bool active = false;  // false: nothing is hidden (no eye among the walls)
  Vector3 eye{};
  float wallH = 0;
  // The ink outline's reach across the picture per unit of width and of distance: the
  // tangent of the view's half diagonal.
  float tanDiag = 0;
  // Per angular bin around the eye: the map distance beyond which every ray of the bin is
  // hidden (infinity where none is).
  std::vector<float> hiddenBeyond;

  // Whether all of the axis-aligned box (centre, size) is hidden.
  bool hidesBox(Vector3 centre, Vector3 size) const;
  // Whether all of the upright cylinder of the given radius about (x, z), from height lo to
  // hi, is hidden, with the ink outline around it.
  bool hidesUpright(float x, float z, float radius, float lo, float hi, inkRim ink = {}) const;

 private:
  // Angles measured from the eye on the map: the span [mid + lo, mid + hi], nearest map
  // distance near, height range ylo .. yhi.
  bool hidesSpan(double mid, double lo, double hi, float near, float ylo, float yhi) const;
};

// The walls of lvl that can hide: the explored wall cells, wallH tall, seen from eye (a
// perspective view whose half diagonal has the tangent tanDiag), those in seen only (the
// things tested are in it too). Walls nearer the eye than the camera's near plane could cut
// are left out. Inactive when the eye is not between the floor and the walls' top.
wallHorizon wallHorizonOf(const game::Level& lvl, Vector3 eye, float wallH, float tanDiag,
                          const viewVolume& seen = {});

// Whether the scene leaves out what the walls hide; a test turns it off to compare pictures.
extern bool skipWallHidden;

// The horizon of the scene's camera seen: active only in first person with a perspective
// camera (outside it the walls are low and some are drawn faded).
wallHorizon sceneHorizon(const game::Level& lvl, const viewVolume& seen);

}  // namespace vorn::native
