// What the walls hide: an angular horizon around the eye on the map.
#include "scene/occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "parts/model_reach.h"
#include "scene/dungeon_draw.h"

namespace vorn::native {

bool skipWallHidden = true;

namespace {

constexpr double twoPi = 2 * std::numbers::pi;
// The circle around the eye is cut into this many bins; a bin counts as hidden only when all
// of it lies inside one wall's span.
constexpr int horizonBins = 8192;
constexpr double binWidth = twoPi / horizonBins;
// A thing's span is widened by this angle (about a pixel) on either side, so a rounding of
// the GL's vertex snapping never uncovers it.
constexpr double spanMargin = 0.002;
// A thing must lie this much farther than the walls hiding it, so that the depth test tells
// them apart.
constexpr float depthMargin = 0.05f;
// Rays must cross the walls at least this far above the floor and below the walls' top.
constexpr float heightMargin = 0.01f;
// A wall nearer the eye than this on the map is no occluder: the near plane (0.05) could cut
// it at the picture's corners.
constexpr float nearestOccluder = 0.25f;
constexpr float none = std::numeric_limits<float>::infinity();
// The narrowest ink outline the part drawing allows for.
constexpr float inkFloor = 0.005f;

// An angle in [0, 2 pi).
double around(double a) {
  a = std::fmod(a, twoPi);
  return a < 0 ? a + twoPi : a;
}

// An angle in (-pi, pi].
double signedAngle(double a) {
  a = std::fmod(a, twoPi);
  if (a > std::numbers::pi) a -= twoPi;
  if (a <= -std::numbers::pi) a += twoPi;
  return a;
}

// The map distance from (ex, ez) to the rectangle, 0 inside it.
float rectDistance(float ex, float ez, float x0, float z0, float x1, float z1) {
  const float dx = std::max({x0 - ex, 0.0f, ex - x1});
  const float dz = std::max({z0 - ez, 0.0f, ez - z1});
  return std::hypot(dx, dz);
}

// The span of the rectangle seen from (ex, ez): the angle of its centre, the least and the
// greatest of its corners' angles about it, and its farthest corner's distance.
struct rectSpan {
  double mid = 0, lo = 0, hi = 0;
  float far = 0;
};
rectSpan spanOf(float ex, float ez, float x0, float z0, float x1, float z1) {
  rectSpan s;
  s.mid = around(std::atan2(double(z0 + z1) / 2 - ez, double(x0 + x1) / 2 - ex));
  s.lo = std::numbers::pi;
  s.hi = -std::numbers::pi;
  for (float cx : {x0, x1}) {
    for (float cz : {z0, z1}) {
      const double a = signedAngle(std::atan2(double(cz - ez), double(cx - ex)) - s.mid);
      s.lo = std::min(s.lo, a);
      s.hi = std::max(s.hi, a);
      s.far = std::max(s.far, std::hypot(cx - ex, cz - ez));
    }
  }
  return s;
}

bool wallAt(const game::Level& lvl, int64_t x, int64_t y) {
  return lvl.InBounds(x, y) && lvl.Tiles[size_t(y)][size_t(x)].Type == game::Wall &&
         explored(lvl, x, y);
}

void addOccluder(wallHorizon& h, float x0, float z0, float x1, float z1) {
  const float ex = h.eye.x, ez = h.eye.z;
  if (rectDistance(ex, ez, x0, z0, x1, z1) < nearestOccluder) return;
  const rectSpan s = spanOf(ex, ez, x0, z0, x1, z1);
  // Only the bins wholly inside the open span, a hair narrower against rounding.
  const double a = (s.mid + s.lo) / binWidth + 1e-6, b = (s.mid + s.hi) / binWidth - 1e-6;
  const auto first = int64_t(std::floor(a)) + 1, last = int64_t(std::ceil(b)) - 2;
  for (int64_t i = first; i <= last; i++) {
    float& at = h.hiddenBeyond[size_t(((i % horizonBins) + horizonBins) % horizonBins)];
    at = std::min(at, s.far);
  }
}


}  // namespace

bool wallHorizon::hidesSpan(double mid, double lo, double hi, float near, float ylo,
                            float yhi) const {
  if (!active || near <= 0 || hi - lo >= std::numbers::pi) return false;
  const double a = (mid + lo - spanMargin) / binWidth, b = (mid + hi + spanMargin) / binWidth;
  float worst = 0;
  for (auto i = int64_t(std::floor(a)); i <= int64_t(std::floor(b)); i++) {
    worst = std::max(worst, hiddenBeyond[size_t(((i % horizonBins) + horizonBins) % horizonBins)]);
    if (worst == none) return false;
  }
  if (!(worst + depthMargin < near)) return false;
  // Along every ray the walls are crossed at most this fraction of the way to the thing; the
  // height there lies between the eye's and these.
  const float f = worst / near;
  const float low = eye.y + f * (ylo - eye.y), high = eye.y + f * (yhi - eye.y);
  return std::min(low, eye.y) >= heightMargin && std::max(high, eye.y) <= wallH - heightMargin;
}

bool wallHorizon::hidesBox(Vector3 centre, Vector3 size) const {
  if (!active) return false;
  const float x0 = centre.x - size.x / 2, x1 = centre.x + size.x / 2;
  const float z0 = centre.z - size.z / 2, z1 = centre.z + size.z / 2;
  const float near = rectDistance(eye.x, eye.z, x0, z0, x1, z1);
  if (near <= 0) return false;
  const rectSpan s = spanOf(eye.x, eye.z, x0, z0, x1, z1);
  return hidesSpan(s.mid, s.lo, s.hi, near, centre.y - size.y / 2, centre.y + size.y / 2);
}

bool wallHorizon::hidesUpright(float x, float z, float radius, float lo, float hi,
                               inkRim ink) const {
  if (!active) return false;
  const float d = std::hypot(x - eye.x, z - eye.z);
  if (ink.width > 0) {
    // The shell's push, ink.width x mix(w, 1, fall) in clip space with w the depth (no more
    // than the distance), is that times the half angle's tangent across the picture.
    const float dy = std::max(std::fabs(hi - eye.y), std::fabs(lo - eye.y));
    const float w = std::hypot(d + radius, dy);
    const float grow = ink.width * (std::fabs(1 - ink.fall) * w + std::fabs(ink.fall)) * tanDiag;
    radius += grow;
    lo -= grow;
    hi += grow;
  }
  if (d <= radius) return false;
  const double half = std::asin(double(radius) / d);
  return hidesSpan(around(std::atan2(double(z - eye.z), double(x - eye.x))), -half, half,
                   d - radius, lo, hi);
}

wallHorizon wallHorizonOf(const game::Level& lvl, Vector3 eye, float wallH, float tanDiag,
                          const viewVolume& seen) {
  wallHorizon h;
  if (!(eye.y >= heightMargin && eye.y <= wallH - heightMargin)) return h;
  h.active = true;
  h.eye = eye;
  h.wallH = wallH;
  h.tanDiag = tanDiag;
  h.hiddenBeyond.assign(horizonBins, none);
  for (int64_t y = 0; y < int64_t(lvl.Tiles.size()); y++) {
    for (int64_t x = 0; x < int64_t(lvl.Tiles[size_t(y)].size()); x++) {
      if (!wallAt(lvl, x, y)) continue;
      const float fx = float(x), fz = float(y);
      // What hides a ray of the picture lies in the picture's volume with it.
      if (!seen.seesBox({fx + 0.5f, wallH / 2, fz + 0.5f}, {1, wallH, 1})) continue;
      addOccluder(h, fx, fz, fx + 1, fz + 1);
      // Two walls side by side also hide the rays through the side they share.
      if (wallAt(lvl, x + 1, y)) addOccluder(h, fx, fz, fx + 2, fz + 1);
      if (wallAt(lvl, x, y + 1)) addOccluder(h, fx, fz, fx + 1, fz + 2);
    }
  }
  return h;
}

wallHorizon sceneHorizon(const game::Level& lvl, const viewVolume& seen) {
  if (!skipWallHidden || !firstPerson || seen.all || seen.ortho) return {};
  // A frame asks several times for the same horizon (stone, features, glows, items,
  // monsters; some through the camera, some through the 3D mode's matrices): the last two
  // are kept with what they were made from, the walls included.
  struct made {
    const game::Level* lvl = nullptr;
    float wallH = 0;
    Vector3 eye{}, fwd{}, up{};
    float halfW = 0, halfH = 0;
    std::vector<bool> walls;
    wallHorizon h;
  };
  static made kept[2];
  static size_t older = 0;
  std::vector<bool> walls;
  for (int64_t y = 0; y < int64_t(lvl.Tiles.size()); y++) {
    for (int64_t x = 0; x < int64_t(lvl.Tiles[size_t(y)].size()); x++) {
      walls.push_back(wallAt(lvl, x, y));
    }
    walls.push_back(false);  // the end of a row
  }
  auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  const float wallH = curWallH();
  for (const made& m : kept) {
    if (m.lvl == &lvl && m.wallH == wallH && same(m.eye, seen.eye) && same(m.fwd, seen.fwd) &&
        same(m.up, seen.up) && m.halfW == seen.halfW && m.halfH == seen.halfH && m.walls == walls) {
      return m.h;
    }
  }
  made& m = kept[older];
  older = 1 - older;
  m = {&lvl,
       wallH,
       seen.eye,
       seen.fwd,
       seen.up,
       seen.halfW,
       seen.halfH,
       std::move(walls),
       wallHorizonOf(lvl, seen.eye, wallH, std::hypot(seen.halfW, seen.halfH), seen)};
  return m.h;
}

inkRim inkOf(const renderer& r, bool plain) {
  if (!r.outline || r.suppressOutline || plain) return {};
  return {std::max(r.outlineW, inkFloor), r.orthoCam ? 1.0f : r.outlineFall};
}


}  // namespace vorn::native
