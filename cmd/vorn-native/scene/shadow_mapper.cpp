#include "scene/shadow_mapper.h"

#include <algorithm>
#include <cmath>

namespace vorn::native {

namespace {

// The camera's sides and its near side are moved out by this much (world units) besides the
// view volume's own margin.
constexpr double viewMargin = 0.25;

struct vec3d {
  double x, y, z;
};
vec3d d3(Vector3 v) { return {v.x, v.y, v.z}; }
double dot(vec3d a, vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vec3d scaled(vec3d v, double s) { return {v.x * s, v.y * s, v.z * s}; }
vec3d plus(vec3d a, vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vec3d cross(vec3d a, vec3d b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The points p with n . p <= d.
struct halfSpace {
  vec3d n;
  double d;
};

// The corners of the convex body the half-spaces bound (none when it is empty).
std::vector<vec3d> cornersOf(const std::vector<halfSpace>& hs) {
  std::vector<vec3d> out;
  const size_t n = hs.size();
  for (size_t i = 0; i < n; i++) {
    for (size_t j = i + 1; j < n; j++) {
      const vec3d jk = cross(hs[j].n, hs[i].n);
      for (size_t k = j + 1; k < n; k++) {
        // The point on all three planes, by Cramer's rule.
        const vec3d bc = cross(hs[j].n, hs[k].n), ca = cross(hs[k].n, hs[i].n);
        const double det = dot(hs[i].n, bc);
        if (std::fabs(det) < 1e-9) continue;
        const vec3d ab = scaled(jk, -1);
        const vec3d p = scaled(
            plus(plus(scaled(bc, hs[i].d), scaled(ca, hs[j].d)), scaled(ab, hs[k].d)), 1 / det);
        bool inside = true;
        for (const halfSpace& h : hs) {
          if (dot(h.n, p) > h.d + 1e-6 * (1 + std::fabs(h.d))) {
            inside = false;
            break;
          }
        }
        if (inside) out.push_back(p);
      }
    }
  }
  return out;
}

double cross2(Vector2 o, Vector2 a, Vector2 b) {
  return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
}

// The convex hull, counter-clockwise, without repeated or collinear corners.
std::vector<Vector2> hullOf(std::vector<Vector2> pts) {
  std::sort(pts.begin(), pts.end(),
            [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return pts;
  std::vector<Vector2> h(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); i++) {
    while (k >= 2 && cross2(h[k - 2], h[k - 1], pts[i]) <= 0) k--;
    h[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross2(h[k - 2], h[k - 1], pts[i]) <= 0) k--;
    h[k++] = pts[i];
  }
  h.resize(k - 1);
  return h;
}

}  // namespace

bool mapRect::contains(const mapRect& o) const {
  return o.empty() || (o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1);
}

bool shadowReach::meets(Vector2 lo, Vector2 hi) const {
  if (all) return true;
  if (hull.empty()) return false;
  if (hi.x < float(rect.x0) || lo.x > float(rect.x1) || hi.y < float(rect.y0) ||
      lo.y > float(rect.y1)) {
    return false;
  }
  // Apart when some side of the region has the whole box beyond it by more than the
  // lookup's reach.
  for (size_t i = 0; i < hull.size() && hull.size() > 1; i++) {
    const Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
    const double nx = double(b.y) - a.y, ny = double(a.x) - b.x;  // outward
    const double len = std::hypot(nx, ny);
    if (len == 0) continue;
    const double nearest = nx * (nx >= 0 ? lo.x : hi.x) + ny * (ny >= 0 ? lo.y : hi.y);
    if (nearest - (nx * a.x + ny * a.y) > lookupTexels * len) return false;
  }
  return true;
}

const char* const depthVertexShader = R"(#version 330
in vec3 vertexPosition;
uniform mat4 lightVP;
uniform mat4 matModel;
out float vDepth;
void main() {
  vec4 world = matModel * vec4(vertexPosition, 1.0);
  vec4 clip = lightVP * world;
  gl_Position = clip;
  vDepth = clip.z / clip.w * 0.5 + 0.5;
}
)";

const char* const depthFragmentShader = R"(#version 330
in float vDepth;
out vec4 finalColor;
void main() {
  finalColor = vec4(vDepth, vDepth, vDepth, 1.0);
}
)";

namespace {

// The map's target: one byte a texel, the depth the pass draws as grey, which the lookups read
// in red (16 MB of RGBA at 2048 x 2048 would hold it three times over), repeating past its
// edges as a render texture's colour does, over a depth buffer for the pass. That buffer only
// picks the nearest caster of each texel, whose depth is then kept in 8 bits: 16 bits (8 MB)
// order the casters as finely as the map can tell them apart and far finer, where 24 bits
// with their stencil would take 16 MB. Empty (id 0) when the platform cannot make it.
RenderTexture2D loadMapTarget() {
  RenderTexture2D rt{};
  const unsigned int fbo = rlLoadFramebuffer();
  const unsigned int map =
      rlLoadTexture(nullptr, shadowRes, shadowRes, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, 1);
  const unsigned int depth = rlLoadDepthRenderbuffer16(shadowRes, shadowRes);
  rt = {fbo, {map, shadowRes, shadowRes, 1, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE},
        {depth, shadowRes, shadowRes, 1, 0}};
  if (fbo != 0 && map != 0 && depth != 0) {
    rlFramebufferAttach(fbo, map, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
    rlFramebufferAttach(fbo, depth, RL_ATTACHMENT_DEPTH, RL_ATTACHMENT_TEXTURE2D, 0);
    if (rlFramebufferComplete(fbo)) {
      SetTextureWrap(rt.texture, TEXTURE_WRAP_REPEAT);
      return rt;
    }
  }
  if (fbo != 0) rlUnloadFramebuffer(fbo);
  rlUnloadTexture(map);
  rlUnloadTexture(depth);
  return {};
}

}  // namespace

shadowMapper newShadowMapper() {
  shadowMapper sm;
  sm.rt = loadMapTarget();
  SetTextureFilter(sm.rt.texture, TEXTURE_FILTER_BILINEAR);
  sm.depthSh = LoadShaderFromMemory(depthVertexShader, depthFragmentShader);
  sm.locLightVP = GetShaderLocation(sm.depthSh, "lightVP");
  return sm;
}

void shadowMapper::aim(Vector3 target, Vector3 lightDir, float span) {
  // The direction is used as given: the game's light direction is a little shorter than 1,
  // which only moves the eye; the depth range below is measured from the eye.
  const Vector3 eye{target.x + shadowEyeDist * lightDir.x, target.y + shadowEyeDist * lightDir.y,
                    target.z + shadowEyeDist * lightDir.z};
  const Vector3 up{0, 1, 0};
  lightCam = Camera3D{eye, target, up, span, CAMERA_ORTHOGRAPHIC};
  const Matrix view = MatrixLookAt(eye, target, up);
  const double half = static_cast<double>(span) / 2;
  // Near is negative for spans above the eye distance; an orthographic projection allows it.
  const Matrix projection =
      MatrixOrtho(-half, half, -half, half, shadowEyeDist - span, shadowEyeDist + span);
  lightVP = MatrixMultiply(view, projection);
}

Vector2 shadowMapper::toMap(Vector3 p) const {
  // Orthographic: w is 1. Matrix keeps its elements row by row (m0, m4, m8, m12 the first).
  const Matrix& m = lightVP;
  const float x = m.m0 * p.x + m.m4 * p.y + m.m8 * p.z + m.m12;
  const float y = m.m1 * p.x + m.m5 * p.y + m.m9 * p.z + m.m13;
  return {(x * 0.5f + 0.5f) * float(shadowRes), (y * 0.5f + 0.5f) * float(shadowRes)};
}

void shadowMapper::boxOnMap(Vector3 c, Vector3 size, Vector2& lo, Vector2& hi) const {
  lo = {1e30f, 1e30f};
  hi = {-1e30f, -1e30f};
  for (int i = 0; i < 8; i++) {
    const Vector3 corner{c.x + ((i & 1) != 0 ? 0.5f : -0.5f) * size.x,
                         c.y + ((i & 2) != 0 ? 0.5f : -0.5f) * size.y,
                         c.z + ((i & 4) != 0 ? 0.5f : -0.5f) * size.z};
    const Vector2 q = toMap(corner);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
}

void shadowMapper::ballOnMap(Vector3 c, float radius, Vector2& lo, Vector2& hi) const {
  // The light's view is orthographic and square: a ball covers a disc of its own radius.
  const Vector2 q = toMap(c);
  const float r = radius / lightCam.fovy * float(shadowRes);
  lo = {q.x - r, q.y - r};
  hi = {q.x + r, q.y + r};
}

shadowReach shadowMapper::reachOf(const viewVolume& seen) const {
  shadowReach out;
  if (seen.all) return out;
  out.all = false;
  std::vector<halfSpace> hs;
  const vec3d eye = d3(seen.eye), fwd = d3(seen.fwd), right = d3(seen.right), up = d3(seen.up);
  auto add = [&](vec3d n, double d) { hs.push_back({n, d}); };
  // In front of the camera.
  add(scaled(fwd, -1), -dot(fwd, eye) + viewMargin);
  // Within its sides.
  for (const auto& [axis, half] :
       {std::pair{right, double(seen.halfW)}, std::pair{up, double(seen.halfH)}}) {
    for (double sign : {1.0, -1.0}) {
      const vec3d a = scaled(axis, sign);
      if (seen.ortho) {
        add(a, dot(a, eye) + half + viewMargin);
      } else {
        const vec3d n = plus(a, scaled(fwd, -half));
        add(n, dot(n, eye) + viewMargin * std::sqrt(1 + half * half));
      }
    }
  }
  // Between the receivers' heights.
  add({0, 1, 0}, receiverHigh);
  add({0, -1, 0}, -receiverLow);
  // On the map: points off it are lit whatever it holds.
  const Matrix& m = lightVP;
  for (double sign : {1.0, -1.0}) {
    add(scaled(vec3d{m.m0, m.m4, m.m8}, sign), 1 - sign * m.m12);
    add(scaled(vec3d{m.m1, m.m5, m.m9}, sign), 1 - sign * m.m13);
  }

  std::vector<Vector2> onMap;
  for (const vec3d& p : cornersOf(hs)) onMap.push_back(toMap({float(p.x), float(p.y), float(p.z)}));
  out.hull = hullOf(onMap);
  if (out.hull.empty()) {
    out.rect = {};
    return out;
  }
  float x0 = out.hull[0].x, x1 = x0, y0 = out.hull[0].y, y1 = y0;
  for (const Vector2& q : out.hull) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  auto texel = [](float v) { return std::clamp(int(v), 0, shadowRes); };
  out.rect = {texel(std::floor(x0 - lookupTexels)), texel(std::floor(y0 - lookupTexels)),
              texel(std::ceil(x1 + lookupTexels)), texel(std::ceil(y1 + lookupTexels))};
  return out;
}

void shadowMapper::beginDepthPass(const mapRect& area) {
  BeginTextureMode(rt);
  // The whole map is cleared even when only part of it is drawn: the software GL clears a
  // whole target several times faster than a scissored part of it.
  ClearBackground(WHITE);
  // Scissor rows count from the target's top; map rows from its bottom.
  scissored = !(area == wholeMap);
  if (scissored) {
    BeginScissorMode(area.x0, shadowRes - area.y1, area.x1 - area.x0, area.y1 - area.y0);
  }
  BeginMode3D(lightCam);
  BeginShaderMode(depthSh);
  SetShaderValueMatrix(depthSh, locLightVP, lightVP);
}

void shadowMapper::endDepthPass() {
  EndShaderMode();
  EndMode3D();
  if (scissored) EndScissorMode();
  scissored = false;
  EndTextureMode();
}

void shadowMapper::unload() {
  UnloadRenderTexture(rt);
  UnloadShader(depthSh);
  rt = {};
  depthSh = {};
  locLightVP = -1;
}

}  // namespace vorn::native
