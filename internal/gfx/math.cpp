// Matrix helpers, cameras and rays. Right-handed, clip z from -1 to 1 (GL conventions).
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core_state.h"

namespace gfxi {

// Each glm column is filled from four consecutive fields, so m0..m3 form the first column and
// m12..m14 hold the translation, as MatrixLookAt and MatrixOrtho write them.
glm::mat4 toGlm(const Matrix& m) {
  glm::mat4 g;
  g[0] = glm::vec4(m.m0, m.m1, m.m2, m.m3);
  g[1] = glm::vec4(m.m4, m.m5, m.m6, m.m7);
  g[2] = glm::vec4(m.m8, m.m9, m.m10, m.m11);
  g[3] = glm::vec4(m.m12, m.m13, m.m14, m.m15);
  return g;
}

Matrix fromGlm(const glm::mat4& g) {
  Matrix m;
  m.m0 = g[0][0], m.m1 = g[0][1], m.m2 = g[0][2], m.m3 = g[0][3];
  m.m4 = g[1][0], m.m5 = g[1][1], m.m6 = g[1][2], m.m7 = g[1][3];
  m.m8 = g[2][0], m.m9 = g[2][1], m.m10 = g[2][2], m.m11 = g[2][3];
  m.m12 = g[3][0], m.m13 = g[3][1], m.m14 = g[3][2], m.m15 = g[3][3];
  return m;
}

// Writes the fields in column-major order m0..m15, the same layout toGlm uses.
void toFloat16(const Matrix& m, float out[16]) {
  const float v[16] = {m.m0, m.m1, m.m2,  m.m3,  m.m4,  m.m5,  m.m6,  m.m7,
                       m.m8, m.m9, m.m10, m.m11, m.m12, m.m13, m.m14, m.m15};
  std::copy(v, v + 16, out);
}

// In orthographic mode, fovy is the full view height in world units: fovy 10 at aspect 2 gives top
// 5, right 10. In perspective mode, fovy is a vertical angle in degrees: fovy 90 gives top =
// nearPlane * tan(45°) = nearPlane.
glm::mat4 projectionFor(const Camera3D& camera, float aspect) {
  if (camera.projection == CAMERA_ORTHOGRAPHIC) {
    float top = camera.fovy / 2.0f;
    float right = top * aspect;
    return glm::ortho(-right, right, -top, top, nearPlane, farPlane);
  }
  float top = nearPlane * std::tan(camera.fovy * 0.5f * float(M_PI) / 180.0f);
  float right = top * aspect;
  return glm::frustum(-right, right, -top, top, nearPlane, farPlane);
}

glm::mat4 viewFor(const Camera3D& camera) {
  return toGlm(MatrixLookAt(camera.position, camera.target, camera.up));
}

}  // namespace gfxi

using namespace gfxi;

namespace {

Vector3 sub(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector stays as it is instead of turning into NaN.
Vector3 normalizeOrKeep(Vector3 v) {
  float len = std::sqrt(dot(v, v));
  if (len == 0) return v;
  return {v.x / len, v.y / len, v.z / len};
}

float aspectOfWindow() {
  int w = GetScreenWidth(), h = GetScreenHeight();
  // A zero-height window would divide by zero, so aspect falls back to 1.
  return h > 0 ? float(w) / float(h) : 1.0f;
}

}  // namespace

// z points from target to eye, so the camera looks down -z. Since z and x are unit and
// perpendicular, y needs no normalising. The basis vectors go into rows (m0, m4, m8 for x), and
// the -dot terms move the eye to the origin. If eye equals target, z and x stay zero instead of
// becoming NaN.
Matrix MatrixLookAt(Vector3 eye, Vector3 target, Vector3 up) {
  Vector3 z = normalizeOrKeep(sub(eye, target));
  Vector3 x = normalizeOrKeep(cross(up, z));
  Vector3 y = cross(z, x);
  Matrix m{};
  m.m0 = x.x, m.m4 = x.y, m.m8 = x.z, m.m12 = -dot(x, eye);
  m.m1 = y.x, m.m5 = y.y, m.m9 = y.z, m.m13 = -dot(y, eye);
  m.m2 = z.x, m.m6 = z.y, m.m10 = z.z, m.m14 = -dot(z, eye);
  m.m15 = 1;
  return m;
}

// Maps left..right, bottom..top and -near..-far onto -1..1. For example, left 0 and right 800 give
// m0 = 2/800 = 0.0025 and m12 = -800/800 = -1. Computing in double and storing as float keeps wide
// ranges precise.
Matrix MatrixOrtho(double left, double right, double bottom, double top, double nearPlane,
                   double farPlane) {
  double rl = right - left, tb = top - bottom, fn = farPlane - nearPlane;
  Matrix m{};
  m.m0 = float(2.0 / rl);
  m.m5 = float(2.0 / tb);
  m.m10 = float(-2.0 / fn);
  m.m12 = float(-(left + right) / rl);
  m.m13 = float(-(top + bottom) / tb);
  m.m14 = float(-(farPlane + nearPlane) / fn);
  m.m15 = 1;
  return m;
}

// "left, then right": the product right * left in column-vector terms.
Matrix MatrixMultiply(Matrix left, Matrix right) {
  return fromGlm(toGlm(right) * toGlm(left));
}

// The determinant is computed in double and compared against exactly zero. A singular matrix
// returns the identity instead of an inverse.
Matrix MatrixInvert(Matrix m) {
  const glm::dmat4 d(toGlm(m));
  if (glm::determinant(d) == 0.0) return fromGlm(glm::mat4(1.0f));
  return fromGlm(glm::mat4(glm::inverse(d)));
}

Ray GetScreenToWorldRay(Vector2 p, Camera3D camera) {
  float w = float(GetScreenWidth()), h = float(GetScreenHeight());
  glm::mat4 inv = glm::inverse(projectionFor(camera, aspectOfWindow()) * viewFor(camera));
  // Pixel to normalised device coordinates, with y flipped because screen y grows downward. In an
  // 800x600 window, (400,300) maps to (0,0).
  float nx = w > 0 ? 2.0f * p.x / w - 1.0f : 0.0f;
  float ny = h > 0 ? 1.0f - 2.0f * p.y / h : 0.0f;
  auto unproject = [&](float z) {
    glm::vec4 q = inv * glm::vec4(nx, ny, z, 1.0f);
    return glm::vec3(q) / q.w;
  };
  glm::vec3 nearPoint = unproject(-1.0f);
  // For orthographic cameras, all rays share one direction but start at different points, so the
  // origin is the unprojected near-plane point. Perspective rays all start at the camera position.
  glm::vec3 d = unproject(1.0f) - unproject(0.0f);
  Vector3 dir = normalizeOrKeep({d.x, d.y, d.z});
  Ray ray;
  ray.direction = dir;
  ray.position = camera.projection == CAMERA_ORTHOGRAPHIC
                     ? Vector3{nearPoint.x, nearPoint.y, nearPoint.z}
                     : camera.position;
  return ray;
}

Vector2 GetWorldToScreen(Vector3 q, Camera3D camera) {
  float w = float(GetScreenWidth()), h = float(GetScreenHeight());
  glm::vec4 clip =
      projectionFor(camera, aspectOfWindow()) * viewFor(camera) * glm::vec4(q.x, q.y, q.z, 1.0f);
  float x = clip.x / clip.w, y = clip.y / clip.w;
  // This is the inverse of the pixel mapping in GetScreenToWorldRay: NDC (0,0) lands at (w/2,
  // h/2).
  return {(x + 1.0f) / 2.0f * w, (1.0f - y) / 2.0f * h};
}

RayCollision GetRayCollisionBox(Ray ray, BoundingBox box) {
  RayCollision result{};
  const Vector3& o = ray.position;
  // The comparisons are strict, so an origin lying exactly on a face is treated as outside.
  bool inside = o.x > box.min.x && o.x < box.max.x && o.y > box.min.y && o.y < box.max.y &&
                o.z > box.min.z && o.z < box.max.z;
  // From inside, run the test on the reversed ray from far outside along the same line; its
  // entry point is this ray's exit.
  Ray r = ray;
  if (inside) r.direction = {-ray.direction.x, -ray.direction.y, -ray.direction.z};

  const float o3[3] = {r.position.x, r.position.y, r.position.z};
  const float d3[3] = {r.direction.x, r.direction.y, r.direction.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z};
  const float hi[3] = {box.max.x, box.max.y, box.max.z};
  float tNear = -INFINITY, tFar = INFINITY;
  for (int a = 0; a < 3; a++) {
    // Example: a box from 0 to 1 and a ray from (-2,.5,.5) along +x. On x, t1 = 2 and t2 = 3. On y
    // and z, inv is infinite, so the slabs give -inf and +inf and impose no limit. The result is
    // tNear 2 and tFar 3.
    float inv = 1.0f / d3[a];  // +-inf for an axis-parallel ray, as the slab test expects
    float t1 = (lo[a] - o3[a]) * inv, t2 = (hi[a] - o3[a]) * inv;
    if (std::isnan(t1) || std::isnan(t2)) {
      // Origin exactly on a slab plane of a parallel axis: inside that slab for any t.
      continue;
    }
    tNear = std::max(tNear, std::min(t1, t2));
    tFar = std::min(tFar, std::max(t1, t2));
  }
  // Example from inside: origin (.5,.5,.5) with direction +x is reversed to -x. On x, t1 = 0.5 and
  // t2 = -0.5, so tNear is -0.5. The distance is 0.5 and the hit point is (1,.5,.5).
  result.hit = tFar >= 0 && tNear <= tFar;
  if (!result.hit) return result;

  if (inside) {
    // On the reversed ray the exit behind us is at tNear < 0; its distance forward is -tNear.
    result.distance = -tNear;
  } else {
    result.distance = tNear;
  }
  result.point = {ray.position.x + ray.direction.x * result.distance,
                  ray.position.y + ray.direction.y * result.distance,
                  ray.position.z + ray.direction.z * result.distance};
  // Normal of the face the point lies on, pointing out of the box.
  Vector3 c{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
            (box.min.z + box.max.z) / 2};
  Vector3 half{(box.max.x - box.min.x) / 2, (box.max.y - box.min.y) / 2,
               (box.max.z - box.min.z) / 2};
  Vector3 rel = sub(result.point, c);
  // Each axis is scored by how far the point lies toward that face relative to the half-size. A
  // flat axis (half-size 0) scores 0, and ties at edges or corners prefer x, then y. For a hit at
  // (1,.5,.5) on the unit box, fx is 1, so the normal is (1,0,0).
  float fx = half.x > 0 ? std::fabs(rel.x / half.x) : 0;
  float fy = half.y > 0 ? std::fabs(rel.y / half.y) : 0;
  float fz = half.z > 0 ? std::fabs(rel.z / half.z) : 0;
  if (fx >= fy && fx >= fz) {
    result.normal = {rel.x < 0 ? -1.0f : 1.0f, 0, 0};
  } else if (fy >= fz) {
    result.normal = {0, rel.y < 0 ? -1.0f : 1.0f, 0};
  } else {
    result.normal = {0, 0, rel.z < 0 ? -1.0f : 1.0f};
  }
  return result;
}
