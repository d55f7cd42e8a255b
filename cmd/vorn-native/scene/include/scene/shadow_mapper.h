// The shadow mapper: once per frame, a depth map of the shadow casters as the directional
// key light sees them through an orthographic camera, and the matrix that maps a world
// position into that map.
//
// The map stores light-space depth (clip z / w x 0.5 + 0.5) as a grey colour, 0 nearest the
// light, white where no caster was drawn. A shader reading it maps a world position by
// lightVP, divides by w, maps by x 0.5 + 0.5 and compares with the red channel at (x, y) as
// is, with no vertical flip: the depth pass and the lookup share one orientation. Points
// outside the map or beyond its far side are lit.
//
// A pass may draw only part of the map: the texels that the receivers a camera shows can read
// (shadowReach), with only the casters that can shade them. The rest is then cleared but
// misses casters, and must not be read for another camera.
#pragma once

#include <vector>

#include "gfx/gfx.h"
#include "scene/scene_cull.h"

namespace vorn::native {

// The side of the square depth map; shaders sampling it step 1/shadowRes per texel.
inline constexpr int shadowRes = 2048;
// The light camera stands this far from its target along the (unnormalised) light direction.
inline constexpr float shadowEyeDist = 30;

// The depth shader's two GLSL 330 stages. It places vertices by lightVP x matModel alone;
// the library's own view and projection are not used.
extern const char* const depthVertexShader;
extern const char* const depthFragmentShader;

// Texels of the map: columns x0 to x1 - 1 and rows y0 to y1 - 1, row v x shadowRes being the
// one the lookup reads at v.
struct mapRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  // Whether every texel of o is one of these (an empty o always is).
  bool contains(const mapRect& o) const;
  bool operator==(const mapRect&) const = default;
};
inline constexpr mapRect wholeMap{0, 0, shadowRes, shadowRes};

// Receivers, the surfaces whose shading reads the map, lie between these heights.
inline constexpr float receiverLow = -1;
inline constexpr float receiverHigh = 5;
// The lookup reads 3 x 3 texels around a point, each filtered bilinearly: a point reads
// texels up to this far from it.
inline constexpr float lookupTexels = 3;

// The part of the map that the receivers one camera shows can read: the receiver heights
// within the camera's view, carried along the light onto the map, widened by the lookup's
// reach. Only casters whose own outline on the map meets it can darken anything in the
// picture (a caster shades what lies behind it along the light, whose outline is its own).
struct shadowReach {
  bool all = true;            // no camera given: the whole map
  std::vector<Vector2> hull;  // the region's corners in texels, counter-clockwise
  mapRect rect = wholeMap;    // the texels the region covers, clipped to the map

  // Whether a caster covering the texels between lo and hi on the map can shade a receiver.
  bool meets(Vector2 lo, Vector2 hi) const;
};

struct shadowMapper {
  RenderTexture2D rt{};  // shadowRes square; its colour texture is the map
  Shader depthSh{};
  int locLightVP = -1;
  Camera3D lightCam{};     // of the last aim
  Matrix lightVP{};        // view x projection of the last aim
  bool scissored = false;  // the pass under way draws part of the map

  // A light shining on target from lightDir (pointing towards the light), covering a square
  // span by span world units around target; depth runs span units either side of it.
  void aim(Vector3 target, Vector3 lightDir, float span);
  // Where the last aim puts a world point on the map, in texels: (u, v) x shadowRes.
  Vector2 toMap(Vector3 world) const;
  // The smallest texel rectangle holding what a box (centre and size) or a ball covers on the
  // map, by the last aim.
  void boxOnMap(Vector3 centre, Vector3 size, Vector2& lo, Vector2& hi) const;
  void ballOnMap(Vector3 centre, float radius, Vector2& lo, Vector2& hi) const;
  // The part of the map the receivers seen can read, by the last aim.
  shadowReach reachOf(const viewVolume& seen) const;

  // Every model drawn until endDepthPass must use depthSh. The whole map is cleared; only
  // the texels of area are drawn.
  void beginDepthPass(const mapRect& area = wholeMap);
  void endDepthPass();
  void unload();
};

// Needs an open window.
shadowMapper newShadowMapper();

}  // namespace vorn::native
