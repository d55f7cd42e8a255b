// How far a model's meshes reach from its origin, as the part drawing builds them.
#include "parts/model_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace vorn::native {

namespace {

// Added to every primitive's reach.
constexpr double reachSpare = 0.01;

double partReach(const models::Part& p);

double dim(const models::Part& p, size_t i) { return i < p.Dims.size() ? std::fabs(p.Dims[i]) : 0; }

// How far from its own position a primitive's mesh reaches, turned any way: the meshes are
// centred on the part's position (cylinders and cones are moved down by half their height
// when drawn, the disc is a thin cylinder, a torus is a ring of tubes at least 0.035 thick).
// Shapes the renderer does not know draw nothing.
double shapeReach(const models::Part& p) {
  const std::string_view s = p.Shape;
  if (s == models::shapeBox) {
    const double w = std::max({dim(p, 0), dim(p, 3), dim(p, 5)});
    const double d = std::max({dim(p, 2), dim(p, 4), dim(p, 6)});
    return std::hypot(w / 2, dim(p, 1) / 2, d / 2);
  }
  if (s == models::shapeSphere || s == models::shapeOcta || s == models::shapeDodeca) {
    return dim(p, 0);
  }
  if (s == models::shapeCylinder) return std::hypot(std::max(dim(p, 0), dim(p, 1)), dim(p, 2) / 2);
  if (s == models::shapeCone) return std::hypot(dim(p, 0), dim(p, 1) / 2);
  if (s == models::shapeCircle) return dim(p, 0) + 0.01;
  if (s == models::shapeTorus) return dim(p, 0) + std::max(dim(p, 1), 0.035);
  return 0;
}

// A cylinder's or cone's radius across its axis.
double shapeRadius(const models::Part& p) {
  return p.Shape == models::shapeCylinder ? std::max(dim(p, 0), dim(p, 1)) : dim(p, 0);
}

// Cylinder and cone meshes are moved down by half their height before they are scaled, so a
// part stretched along its axis by sy runs from -h/2 to sy * h - h/2 about its position: how
// far along the axis that reaches from the position. 0 for the other shapes.
double offCentreLength(const models::Part& p) {
  double h = 0;
  if (p.Shape == models::shapeCylinder) {
    h = dim(p, 2);
  } else if (p.Shape == models::shapeCone) {
    h = dim(p, 1);
  } else {
    return 0;
  }
  const double sy = p.Scale ? (*p.Scale)[1] : 1;
  return std::max(h / 2, std::fabs(sy * h - h / 2));
}

// How far from its own position a part's mesh can reach, turned and scaled any way (a nested
// model's reach for a group), with a little to spare for rounding.
double partOwnReach(const models::Part& p) {
  double stretch = 1;
  if (p.Scale) {
    stretch =
        std::max({std::fabs((*p.Scale)[0]), std::fabs((*p.Scale)[1]), std::fabs((*p.Scale)[2])});
  }
  double own = 0;
  if (p.Shape == models::shapeGroup) {
    if (p.Child) own = modelReach(*p.Child);
  } else {
    own = shapeReach(p) + reachSpare;
  }
  if (const double along = offCentreLength(p); along > 0) {
    return std::max(stretch * own, std::hypot(stretch * shapeRadius(p), along) + reachSpare);
  }
  return stretch * own;
}

// How far a part's mesh reaches from its position across (on the map, turned any way about
// the vertical) and up or down. A part turned by its own angles, or a group, gets its ball.
struct partExtent {
  double across = 0, up = 0;
};
partExtent extentOf(const models::Part& p) {
  if (p.Rot || p.Shape == models::shapeGroup) {
    const double r = partOwnReach(p);
    return {r, r};
  }
  const std::string_view s = p.Shape;
  partExtent e;
  if (s == models::shapeBox) {
    const double w = std::max({dim(p, 0), dim(p, 3), dim(p, 5)});
    const double d = std::max({dim(p, 2), dim(p, 4), dim(p, 6)});
    e = {std::hypot(w / 2, d / 2), dim(p, 1) / 2};
  } else if (s == models::shapeSphere || s == models::shapeOcta || s == models::shapeDodeca) {
    e = {dim(p, 0), dim(p, 0)};
  } else if (s == models::shapeCylinder) {
    e = {std::max(dim(p, 0), dim(p, 1)), dim(p, 2) / 2};
  } else if (s == models::shapeCone) {
    e = {dim(p, 0), dim(p, 1) / 2};
  } else if (s == models::shapeCircle || s == models::shapeTorus) {
    // Upright rings and discs, facing along Z.
    const double r = shapeReach(p);
    e = {r, r};
  }
  double sAcross = 1, sUp = 1;
  if (p.Scale) {
    sAcross = std::max(std::fabs((*p.Scale)[0]), std::fabs((*p.Scale)[2]));
    sUp = std::fabs((*p.Scale)[1]);
  }
  const double up = std::max(sUp * (e.up + reachSpare), offCentreLength(p) + reachSpare);
  return {sAcross * (e.across + reachSpare), up};
}

// Widens u by the parts placed at (x, y, z) with their positions stretched by across and up.
// A group that is not turned, nor mirrored, and is stretched alike along X and Z, passes its
// placement on to its own parts (a nested model's own turn is never applied).
void addParts(uprightReach& u, const std::vector<models::Part>& parts, double x, double y, double z,
              double across, double up) {
  for (const models::Part& p : parts) {
    const double px = x + across * p.Pos[0], py = y + up * p.Pos[1], pz = z + across * p.Pos[2];
    const bool evenAcross =
        !p.Scale || ((*p.Scale)[0] == (*p.Scale)[2] && (*p.Scale)[0] > 0 && (*p.Scale)[1] > 0);
    if (p.Shape == models::shapeGroup && !p.Rot && evenAcross) {
      if (!p.Child) continue;
      double sa = 1, su = 1;
      if (p.Scale) {
        sa = (*p.Scale)[0];
        su = (*p.Scale)[1];
      }
      addParts(u, p.Child->Parts, px, py, pz, across * sa, up * su);
      continue;
    }
    const partExtent e = extentOf(p);
    u.radius = std::max(u.radius, float(std::hypot(px, pz) + across * e.across));
    u.lo = std::min(u.lo, float(py - up * e.up));
    u.hi = std::max(u.hi, float(py + up * e.up));
  }
}

double partReach(const models::Part& p) {
  return std::hypot(p.Pos[0], p.Pos[1], p.Pos[2]) + partOwnReach(p);
}

}  // namespace

double modelReach(const models::Model& m) {
  double reach = 0;
  for (const models::Part& p : m.Parts) reach = std::max(reach, partReach(p));
  return reach;
}

uprightReach modelUpright(const models::Model& m) {
  const bool tilted = m.Rot && ((*m.Rot)[0] != 0 || (*m.Rot)[2] != 0);
  if (tilted || m.Parts.empty()) {
    const auto r = float(modelReach(m));
    return {r, -r, r};
  }
  uprightReach u;
  u.lo = std::numeric_limits<float>::max();
  u.hi = std::numeric_limits<float>::lowest();
  addParts(u, m.Parts, 0, 0, 0, 1, 1);
  return u;
}

}  // namespace vorn::native
