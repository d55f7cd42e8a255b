/*
 * Maps the view mode among four values, its label and whether it is a first-person view, and
 * builds the crawler camera. The crawler's vertical angle is derived once from a 100-degree
 * horizontal angle at a 16:9 aspect.
 */
#include "scene/play_views.h"

#include <cmath>
#include <numbers>

namespace vorn::native {

namespace {

// The horizontal angle and aspect the crawler camera starts from.
constexpr double startHFov = 100;
constexpr double startAspect = 16.0 / 9.0;

}  // namespace

// Adding 4 before the second modulo keeps the result in 0..3 even for a negative v: v = 3 wraps to
// 0, and v = -2 gives (-1 + 4) % 4 = 3.
viewMode viewMode::next() const { return {((v + 1) % 4 + 4) % 4}; }

std::string viewMode::label() const {
  if (v == viewText.v) return "Text";
  if (v == viewCrawler.v) return "Crawler";
  if (v == viewRoam.v) return "Roam";
  return "Top-down";
}

bool viewMode::firstPersonView() const { return v == viewCrawler.v || v == viewRoam.v; }

float hfovToVfov(double hfovDeg, double aspect) {
  const double pid = std::numbers::pi;
  // At 100 degrees and 16/9: tan 50° ≈ 1.192, divided by 1.778 ≈ 0.670, whose arctangent ≈ 33.8°
  // doubles to about 67.7°.
  return static_cast<float>(2 * std::atan(std::tan(hfovDeg * pid / 180 / 2) / aspect) * 180 / pid);
}

float crawlerFovy = hfovToVfov(startHFov, startAspect);

Camera3D crawlerCamPitch(float px, float pz, float yaw, float extraDown) {
  Camera3D cam{};
  cam.position = {px, crawlerEyeHeight, pz};
  cam.target = {px + std::sin(yaw), crawlerLookHeight - extraDown, pz + std::cos(yaw)};
  cam.up = {0, 1, 0};
  cam.fovy = crawlerFovy;
  cam.projection = CAMERA_PERSPECTIVE;
  return cam;
}

}  // namespace vorn::native
