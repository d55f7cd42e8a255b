#include "scene/scene_cull.h"

#include <cmath>

namespace vorn::native {

namespace {

Vector3 sub(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 unit(Vector3 v) {
  const float l = std::sqrt(dot(v, v));
  return l > 0 ? Vector3{v.x / l, v.y / l, v.z / l} : v;
}

// The picture's sides are widened by this much, so a rounding or a target a little wider
// than the window never drops a visible thing.
constexpr float sideMargin = 1.15f;
// And a ball counts this much larger.
constexpr float radiusMargin = 0.25f;

}  // namespace

bool viewVolume::sees(Vector3 centre, float radius) const {
  if (all) return true;
  const float r = radius + radiusMargin;
  const Vector3 d = sub(centre, eye);
  const float z = dot(d, fwd), x = std::fabs(dot(d, right)), y = std::fabs(dot(d, up));
  if (z < -r) return false;  // behind the eye (and its near plane)
  if (ortho) return x <= halfW + r && y <= halfH + r;
  // Distance of the centre outside each side plane, against the radius.
  return x - z * halfW <= r * std::sqrt(1 + halfW * halfW) &&
         y - z * halfH <= r * std::sqrt(1 + halfH * halfH);
}

bool viewVolume::seesBox(Vector3 centre, Vector3 size) const {
  return sees(centre, 0.5f * std::sqrt(dot(size, size)));
}

viewVolume viewVolumeOf(const Camera3D& cam, float aspect) {
  viewVolume v;
  v.all = false;
  v.ortho = cam.projection == CAMERA_ORTHOGRAPHIC;
  v.eye = cam.position;
  v.fwd = unit(sub(cam.target, cam.position));
  v.right = unit(cross(v.fwd, cam.up));
  v.up = cross(v.right, v.fwd);
  const float w = aspect * sideMargin;
  if (v.ortho) {
    v.halfH = cam.fovy / 2 * sideMargin;
    v.halfW = cam.fovy / 2 * w;
  } else {
    const float t = std::tan(cam.fovy * 0.5f * 3.14159265f / 180.0f);
    v.halfH = t * sideMargin;
    v.halfW = t * w;
  }
  return v;
}

viewVolume currentViewVolume() {
  const Matrix v = rlGetMatrixModelview(), p = rlGetMatrixProjection();
  viewVolume vv;
  vv.all = false;
  vv.ortho = p.m15 != 0;
  // The view's rows are the camera's right, up and backward; its last column is the eye
  // turned into them and negated.
  vv.right = {v.m0, v.m4, v.m8};
  vv.up = {v.m1, v.m5, v.m9};
  vv.fwd = {-v.m2, -v.m6, -v.m10};
  vv.eye = {-(v.m0 * v.m12 + v.m1 * v.m13 + v.m2 * v.m14),
            -(v.m4 * v.m12 + v.m5 * v.m13 + v.m6 * v.m14),
            -(v.m8 * v.m12 + v.m9 * v.m13 + v.m10 * v.m14)};
  // Perspective: the projection scales x and y by the cotangents of the half angles;
  // orthographic: by the inverse half sizes.
  vv.halfW = sideMargin / p.m0;
  vv.halfH = sideMargin / p.m5;
  return vv;
}

float sceneAspect() {
  const int w = GetScreenWidth(), h = GetScreenHeight();
  return w > 0 && h > 0 ? float(w) / float(h) : 16.0f / 9.0f;
}

}  // namespace vorn::native
