// How far a model's meshes reach from its origin, as the part drawing builds them: for
// leaving out on the CPU what could not put a pixel in a picture.
#pragma once

#include "models/model.h"

namespace vorn::native {

// A distance from a model's origin that none of its parts passes, however it is turned.
double modelReach(const models::Model& m);

// Where a model placed on the floor can reach, turned any way about the vertical: a radius
// about its origin on the map and a height range.
struct uprightReach {
  float radius = 0;
  float lo = 0, hi = 0;
};
uprightReach modelUpright(const models::Model& m);

}  // namespace vorn::native
