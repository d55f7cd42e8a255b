// The four ways the play screen can show a run, the eight compass headings of the
// first-person views, the crawler view's camera and key reading, and the minimap that the
// first-person views draw in the top right corner.
//
// The frame loop owns the view state (the view, the crawler's facing, eased yaw and pitch,
// the strafe switch) and calls these; the play input calls crawlerStep.
//
// World units: cell (x, y) covers world x from x to x + 1 and world z from y to y + 1; a yaw
// is atan2(dx, dz), so 0 faces +z (south, down the map) and pi/2 faces +x (east).
#pragma once

#include <cstdint>
#include <string>

#include "game/state.h"
#include "gfx/gfx.h"
#include "scene/play_views.h"

namespace vorn::native {

// One row of the headings table: the step on the map (x east, z = map row south) and the
// controller's move letter for it.
struct headingStep {
  int64_t dx = 0;
  int64_t dz = 0;
  char32_t rune = 0;
};

// Indexed by heading, clockwise from north.
inline constexpr headingStep headings[8] = {
    {0, -1, U'k'}, {1, -1, U'u'}, {1, 0, U'l'},  {1, 1, U'n'},
    {0, 1, U'j'},  {-1, 1, U'b'}, {-1, 0, U'h'}, {-1, -1, U'y'},
};

// One of the eight compass headings, 0 (north) to 7 (north-west), clockwise.
struct heading {
  int64_t d = 0;

  // atan2(dx, dz) of the heading's step: S is 0, E is pi/2, N is pi, W is -pi/2.
  float yaw() const;
  // The heading n eighths further clockwise (negative: anticlockwise), kept in 0..7.
  heading rotated(int64_t n) const;
  // The controller's move letter toward this heading.
  char32_t worldRune() const;
  // The step on the map; dz is the map's y offset.
  int64_t dx() const;
  int64_t dz() const;

  bool operator==(const heading&) const = default;
};

inline constexpr heading dirN{0};
inline constexpr heading dirNE{1};
inline constexpr heading dirE{2};
inline constexpr heading dirSE{3};
inline constexpr heading dirS{4};
inline constexpr heading dirSW{5};
inline constexpr heading dirW{6};
inline constexpr heading dirNW{7};

// Sets crawlerFovy (play_views.h) so that the current window shows hfovDeg degrees across; a
// window with no height counts as 16:9.
void setFOV(int64_t hfovDeg);

// Angles in (-pi, pi]. A value too large to be a real angle is first reduced to one
// turn, so no input can keep the reduction looping.
float wrapAngle(float a);
// The signed turn from cur to target, the short way round.
float angDiff(float cur, float target);

// The heading nearest a yaw; on a tie the one that comes first in the table.
heading facingFromYaw(float yaw);

// The displayed yaw of the next frame, easing from cur toward target: about 63 % of the
// remaining turn every 0.045 s whatever the frame rate, snapping onto target once within
// 0.01 rad.
float easeYaw(float cur, float target, float dt);

inline constexpr float yawEaseTime = 0.045f;
inline constexpr float yawSnap = 0.01f;

// What a movement letter means in the crawler view: a turn in eighths (rotate, with
// moveRune 0) or a step (rotate 0 and the move letter to send), or neither (0, 0).
struct crawlerMove {
  int64_t rotate = 0;
  char32_t moveRune = 0;

  bool operator==(const crawlerMove&) const = default;
};

// k steps forward and j back, h and l turn by an eighth; with strafe on, y u b n side-step
// to the front-left, front-right, back-left and back-right of the facing.
crawlerMove crawlerStep(char32_t mk, heading facing, bool strafe);

// How far the first-person cameras tilt down when a low creature stands in front.
inline constexpr float lowCreatureTilt = 0.16f;

// The minimap: the explored part of the level, the monsters in view and an arrow for the
// player pointing along yaw, in the top right corner of the window. Drawn in 2D after the
// scene.
void drawMinimap(const game::GameState& gs, float yaw);

// The minimap's colour of a tile kind; every kind has one.
struct tileColour {
  Color colour{};
  bool ok = false;
};
tileColour minimapTileColor(uint8_t kind);

// The minimap's layout for a level of rows x cols cells in a window screenWidth wide.
struct minimapLayout {
  float cell = 0;  // pixels per map cell
  float x0 = 0;    // the map's top-left corner
  float y0 = 0;
  float panelX = 0, panelY = 0, panelW = 0, panelH = 0;  // the background panel
};
minimapLayout minimapLayoutFor(int64_t rows, int64_t cols, int screenWidth);

inline constexpr float minimapSpan = 340;  // pixels across the longer side of the map
inline constexpr Color minimapPanel{10, 12, 18, 220};
inline constexpr Color minimapOutline{90, 98, 112, 255};
inline constexpr Color minimapMonster{230, 70, 60, 255};
inline constexpr Color minimapArrowOutline{10, 12, 18, 255};
inline constexpr Color minimapArrow{240, 200, 90, 255};

}  // namespace vorn::native
