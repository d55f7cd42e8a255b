// The views of the play screen as the scene sees them, and the crawler's eye: which view
// shows a run, and the first-person camera with its field of view.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/gfx.h"

namespace vorn::native {

// Which view shows the play screen. F4 steps through them in this order.
struct viewMode {
  int64_t v = 0;

  // The view after this one: top-down, text, crawler, Roam, then top-down again.
  viewMode next() const;
  // "Top-down", "Text", "Crawler" or "Roam"; any unknown value reads "Top-down".
  std::string label() const;
  // The crawler and Roam views look through the player's eyes.
  bool firstPersonView() const;

  bool operator==(const viewMode&) const = default;
};

inline constexpr viewMode viewTopDown{0};
inline constexpr viewMode viewText{1};
inline constexpr viewMode viewCrawler{2};
inline constexpr viewMode viewRoam{3};

// The vertical angle (degrees) that shows hfovDeg degrees horizontally at the given
// width-to-height aspect.
float hfovToVfov(double hfovDeg, double aspect);

// The vertical field of view (degrees) of the crawler camera: the angle that a 100 degree
// horizontal view covers at a 16:9 aspect (about 67.6727). The settings' field of view
// replaces it once the window is open.
extern float crawlerFovy;

// The crawler's eye: one unit above the floor at (px, pz), looking one cell ahead along
// yaw, 0.12 below the horizontal and extraDown lower still; fovy crawlerFovy.
Camera3D crawlerCamPitch(float px, float pz, float yaw, float extraDown);

inline constexpr float crawlerEyeHeight = 1.0f;
inline constexpr float crawlerLookHeight = 0.88f;

}  // namespace vorn::native
