// The shadow mapper: once per frame, a depth map of the shadow casters as the directional
// key light sees them through an orthographic camera, and the matrix that maps a world
// position into that map.
//
// The map stores light-space depth (clip z / w x 0.5 + 0.5) as a grey colour, 0 nearest the
// light, white where no caster was drawn. A shader reading it maps a world position by
// lightVP, divides by w, maps by x 0.5 + 0.5 and compares with the red channel at (x, y) as
// is, with no vertical flip: the depth pass and the lookup share one orientation. Points
// outside the map or beyond its far side are lit.
#pragma once

#include "gfx/gfx.h"

namespace vorn::native {

// The side of the square depth map; shaders sampling it step 1/shadowRes per texel.
inline constexpr int shadowRes = 2048;
// The light camera stands this far from its target along the (unnormalised) light direction.
inline constexpr float shadowEyeDist = 30;

// The depth shader's two GLSL 330 stages. It places vertices by lightVP x matModel alone;
// the library's own view and projection are not used.
extern const char* const depthVertexShader;
extern const char* const depthFragmentShader;

struct shadowMapper {
  RenderTexture2D rt{};  // shadowRes square; its colour texture is the map
  Shader depthSh{};
  int locLightVP = -1;
  Camera3D lightCam{};  // of the last aim
  Matrix lightVP{};     // view x projection of the last aim

  // A light shining on target from lightDir (pointing towards the light), covering a square
  // span by span world units around target; depth runs span units either side of it.
  void aim(Vector3 target, Vector3 lightDir, float span);
  // Every model drawn until endDepthPass must use depthSh.
  void beginDepthPass();
  void endDepthPass();
  void unload();
};

// Needs an open window.
shadowMapper newShadowMapper();

}  // namespace vorn::native
