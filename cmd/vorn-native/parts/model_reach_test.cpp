// Every model the scene places draws within the reach worked out for it.
#include "parts/model_reach.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "models/catalogue.h"
#include "part_gl_fixture.h"
#include "parts/part_draw.h"

namespace vorn::native {
namespace {

class UprightReachGlTest : public testing::PartGlTest {
 protected:
  // Calls f(x, y) for every pixel (x to the right, y down) the frame drew over the backdrop.
  template <typename F>
  void eachDrawn(F f) {
    std::vector<unsigned char> px(size_t(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (int row = 0; row < height; row++) {
      for (int x = 0; x < width; x++) {
        const unsigned char* p = &px[(size_t(row) * width + size_t(x)) * 4];
        if (p[0] == backdropOf.r && p[1] == backdropOf.g && p[2] == backdropOf.b) continue;
        f(x, height - 1 - row);
      }
    }
  }
  static constexpr Color backdropOf = testing::backdrop;
};

// Every model the scene places on the floor draws within its upright reach: seen from above
// inside the circle of its radius, seen from the side between its lowest and highest point,
// whichever way it is turned.
TEST_F(UprightReachGlTest, EveryCatalogueModelDrawsWithinItsReach) {
  constexpr float perUnit = 40;  // pixels per world unit in both views
  constexpr float slack = 1.5f / perUnit;
  std::vector<std::pair<std::string, models::Model>> all;
  for (const char* cat : {"features", "monsters", "items", "armor", "food", "potions", "curios"}) {
    for (const auto& [key, m] : models::category(cat))
      all.push_back({std::string(cat) + " " + key, m});
  }
  for (double hinge : {0.0, 1.2})
    all.push_back({"door " + std::to_string(hinge), models::DoorModelYaw(hinge)});
  // Single parts whose reach rests on one number each: a box tapered to a wide or deep top or
  // bottom, a cylinder wider at one end, a cone wider than tall, a disc, a ring, a part
  // stretched along one axis; upright, and tilted so that they count as their ball.
  const struct {
    const char* name;
    const char* shape;
    std::vector<double> dims;
    std::optional<models::Vec3> scale;
  } edges[] = {
      {"box wide at the top", "box", {0.1, 0.2, 0.1, 0.9, 0.1, 0.1, 0.1}, {}},
      {"box deep at the top", "box", {0.1, 0.2, 0.1, 0.1, 0.9, 0.1, 0.1}, {}},
      {"box wide at the bottom", "box", {0.1, 0.2, 0.1, 0.1, 0.1, 0.9, 0.1}, {}},
      {"box deep at the bottom", "box", {0.1, 0.2, 0.1, 0.1, 0.1, 0.1, 0.9}, {}},
      {"cylinder wide at the top", "cylinder", {0.6, 0.1, 0.2}, {}},
      {"cylinder wide at the bottom", "cylinder", {0.1, 0.6, 0.2}, {}},
      {"cone wider than tall", "cone", {0.6, 0.2}, {}},
      {"disc", "circle", {0.6}, {}},
      {"ring", "torus", {0.5, 0.1}, {}},
      {"box stretched upward", "box", {0.2, 0.2, 0.2}, models::Vec3{1, 5, 1}},
      {"box stretched along Z", "box", {0.2, 0.2, 0.2}, models::Vec3{1, 1, 5}},
      // Stretched along their axis, cylinders and cones grow upward from below their position.
      {"cylinder stretched upward", "cylinder", {0.2, 0.2, 0.4}, models::Vec3{1, 4, 1}},
      {"cone squashed", "cone", {0.3, 0.8}, models::Vec3{1, 0.2, 1}},
  };
  for (const auto& e : edges) {
    for (const std::optional<models::Vec3> rot : {std::optional<models::Vec3>{}, {{0.5, 0.3, 0.7}}}) {
      models::Part p = testing::flatPart(e.shape, e.dims, "#c0c0c0", {0, 1, 0});
      p.Scale = e.scale;
      p.Rot = rot;
      all.push_back({std::string(e.name) + (rot ? " tilted" : ""), testing::modelOf({p})});
    }
  }
  ASSERT_GT(all.size(), 40u);
  const float viewH = float(height) / perUnit, midY = 1.0f;
  for (const auto& [name, m] : all) {
    const uprightReach u = modelUpright(m);
    for (float yaw : {0.0f, 0.9f, 2.3f}) {
      // From above: every drawn pixel within the radius of the origin.
      begin({{0, 20, 0}, {0, 0, 0}, {0, 0, -1}, viewH, CAMERA_ORTHOGRAPHIC});
      placeModelYaw(r, m, 0, 0, yaw);
      end();
      float farthest = 0;
      eachDrawn([&](int px, int py) {
        const float x = (float(px) + 0.5f - width / 2.0f) / perUnit;
        const float z = (float(py) + 0.5f - height / 2.0f) / perUnit;
        farthest = std::max(farthest, std::hypot(x, z));
      });
      finish();
      EXPECT_LE(farthest, u.radius + slack) << name << " turned " << yaw;

      // From the side: every drawn pixel between lo and hi.
      begin({{0, midY, 20}, {0, midY, 0}, {0, 1, 0}, viewH, CAMERA_ORTHOGRAPHIC});
      placeModelYaw(r, m, 0, 0, yaw);
      end();
      float lowest = 1e9f, highest = -1e9f;
      eachDrawn([&](int, int py) {
        const float y = midY + (height / 2.0f - float(py) - 0.5f) / perUnit;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
      });
      finish();
      EXPECT_GE(lowest, u.lo - slack) << name << " turned " << yaw;
      EXPECT_LE(highest, u.hi + slack) << name << " turned " << yaw;
    }
  }
}

}  // namespace
}  // namespace vorn::native
