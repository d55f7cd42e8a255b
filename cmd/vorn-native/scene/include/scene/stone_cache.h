// The stone's colour kept between frames. Everything the environment shader works out before
// light (grain, dressed blocks, flagstones, cracks, moss) depends only on the camera, the
// cubes and a few settings, and costs most of a frame; the key light, its shadow and where
// the torches shine change only when the light, the shadow map or the torches chosen do, the
// torch flicker every frame. So the unlit colour and the face of every stone pixel are
// drawn into two layers once the camera, the cubes and those settings stay from one frame to
// the next, what lights each pixel into three more when those or the lights change, and each
// frame only weighs the torches by their flicker. Lava, which flows, and the faded front
// walls, which are translucent, are drawn straight each frame.
//
// The flicker changes only the stone within a torch's reach. So once the light has stayed for
// a frame, that frame's relit stone is copied aside as it leaves the relighting, and each
// further frame copies it and the layers' depth into the target and relights only the parts
// of the target that a torch's reach covers. Where those cover most of the target (a light at
// the camera, as in first person) the whole stone is relit as before.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/level.h"
#include "gfx/gfx.h"
#include "scene/dungeon_draw.h"
#include "scene/env_shader.h"

namespace vorn::native {

struct stoneCache {
  // The layers: target.texture the unlit colour, face the face and the fog, target.depth the
  // depth (which gives each pixel's place back); all of targetW x targetH.
  RenderTexture2D target{};
  Texture2D face{};
  // What lights each of those pixels but the torch flicker (envShader::shade): three layers.
  RenderTexture2D lightTarget{};
  std::array<Texture2D, 3> light{};
  int targetW = 0;
  int targetH = 0;
  // The last size the layers could not be made at.
  int refusedW = 0;
  int refusedH = 0;
  // What the last frame's stone was drawn from (seen), and whether the layers hold it (drawn).
  bool seen = false;
  bool drawn = false;
  Camera3D cam{};
  uint64_t colourGen = 0;
  std::array<std::vector<envCube>, 5> cubes;
  // Whether the light layer holds the key light of the layers' stone under env's lightGen.
  bool shaded = false;
  uint64_t lightGen = 0;
  // How many times the layers, and the light layer, have been drawn.
  int64_t layerDraws = 0;
  int64_t shadings = 0;
  // The relit stone kept whole (the target's colour as the stone left it: its clear colour
  // where no stone lies), whether it holds the light layers' stone, and how often it was
  // copied aside. copyRefused: the platform could not copy it or the layers' depth, so it is
  // not used again. The target is made when a relit stone is first kept, and let go while the
  // torches' reach covers most of the picture (reachWide, as with a light at the camera in
  // first person), where relighting only that reach would save nothing.
  RenderTexture2D lit{};
  bool reachWide = false;
  bool litKept = false;
  bool keepLit = false;  // this frame's relit stone is to be kept
  int64_t litDraws = 0;
  bool copyRefused = false;
  // How many parts of the target the last frame relit over the kept stone it copied; -1 when
  // it copied none (the whole stone relit, or drawn straight).
  int64_t reachRelit = -1;

  // This frame's part, set by prepareStone and taken by the scene: the frame's stone, and
  // whether the layers are ready for it.
  bool prepared = false;
  bool ready = false;
  stoneSet frame;

  void unload();
};

// Readies the layers for a frame drawn with cam into a target of w x h pixels. The stone of a
// frame is known by its camera, its cubes and env's colourGen. A frame whose stone differs
// from the last frame's is left to be drawn straight (c.ready false); the second frame in a
// row with the same stone draws the layers, and every further one only relights them (and
// works out the key light again after env's lightGen has moved). Call
// outside any texture mode, with env's settings for the frame already given. Leaves c.ready
// false as well when the layers cannot be made.
void prepareStone(stoneCache& c, envShader& env, const Camera3D& cam, stoneSet st, int w,
                  int h);

// A rectangle of target pixels, x0 <= x < x1 and y0 <= y < y1, y up from the bottom row.
struct pixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int64_t area() const { return int64_t(x1 - x0) * int64_t(y1 - y0); }
};
// The parts of a w x h target that balls of the given radius around the centres can cover
// under the transform mvp (world to clip space): one rectangle for each ball that shows, a
// pixel wider than its outline on every side, and none for a ball wholly outside. A ball
// reaching to the camera's plane covers the whole target.
std::vector<pixelRect> reachRects(const Matrix& mvp, int w, int h, std::span<const Vector3> centres,
                                  float radius);

// Inside the frame's 3D mode, after prepareStone: the relit stone and the lava drawn
// straight when the layers are ready, else the frame's stone drawn straight. Takes the
// frame's part and returns its faded walls.
std::vector<envCube> drawPreparedStone(stoneCache& c, envShader& env);

}  // namespace vorn::native
