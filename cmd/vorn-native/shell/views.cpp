/*
 * Holds the angle and heading helpers for the crawler view, plus the drawing of the top-down
 * minimap. A heading is an index into eight directions, reduced mod 8, and its yaw comes from the
 * table's dx and dz. wrapAngle keeps angles in (-pi, pi], and angDiff, facingFromYaw and easeYaw
 * rely on that to take the shorter way round. crawlerStep turns a movement key into a move
 * relative to the current facing. drawMinimap places the explored tiles, the visible monsters and
 * a yaw arrow in the top-right corner of the window.
 */
#include "shell/views.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/flags.h"
#include "game/fov.h"

namespace vorn::native {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float twoPi = 2 * pi;

// Beyond this many radians an angle is reduced in one step before the loops below; mouse
// look never gets near it, but a corrupt value must not keep them spinning.
constexpr float wrapReduceAbove = 1000;

}  // namespace

// atan2(dx, dz) gives +z a yaw of 0 and +x a yaw of pi/2; drawMinimap's arrow uses sin for x and
// cos for y, so the same yaw points the same way there.
float heading::yaw() const {
  return static_cast<float>(std::atan2(static_cast<double>(dx()), static_cast<double>(dz())));
}

// The double modulo keeps negative results in 0..7: d = 0 rotated by -1 gives (-1 + 8) % 8 = 7.
heading heading::rotated(int64_t n) const { return {(((d + n) % 8) + 8) % 8}; }

// rotated(0) brings any d into 0..7 before it indexes headings.
char32_t heading::worldRune() const { return headings[rotated(0).d].rune; }
int64_t heading::dx() const { return headings[rotated(0).d].dx; }
int64_t heading::dz() const { return headings[rotated(0).d].dz; }

// The horizontal angle in degrees becomes the vertical one for the window's aspect ratio; a window
// of zero height falls back to 16:9.
void setFOV(int64_t hfovDeg) {
  const int w = GetScreenWidth();
  const int h = GetScreenHeight();
  const double aspect = h > 0 ? static_cast<double>(w) / h : 16.0 / 9.0;
  crawlerFovy = hfovToVfov(static_cast<double>(hfovDeg), aspect);
}

// Infinity and NaN are returned as they are, since infinity would never leave the loops below.
// remainder brings a large angle within pi first, and the loops then map it into (-pi, pi], so 7
// becomes 7 - 2pi = 0.717.
float wrapAngle(float a) {
  if (!std::isfinite(a)) return a;
  if (std::fabs(a) > wrapReduceAbove) a = std::remainder(a, twoPi);
  while (a <= -pi) a += twoPi;
  while (a > pi) a -= twoPi;
  return a;
}

// Gives the signed shortest turn from cur to target, so going from 3 to -3 is a turn of 2pi - 6 =
// 0.283 rather than -6.
float angDiff(float cur, float target) { return wrapAngle(target - cur); }

// Picks the heading whose yaw is nearest; the strict comparison keeps the lower index on a tie.
heading facingFromYaw(float yaw) {
  heading best = dirN;
  float bestDiff = 1e9f;
  for (int64_t d = 0; d < 8; d++) {
    const heading h{d};
    const float diff = std::fabs(angDiff(yaw, h.yaw()));
    if (diff < bestDiff) {
      bestDiff = diff;
      best = h;
    }
  }
  return best;
}

// Each call closes the fraction 1 - exp(-dt / yawEaseTime) of the wrapped gap, so splitting dt
// over several frames ends where one step would. Within yawSnap it lands exactly on target, so the
// approach ends.
float easeYaw(float cur, float target, float dt) {
  const float d = wrapAngle(target - cur);
  if (std::fabs(d) < yawSnap) return target;
  const float k = 1 - std::exp(-dt / yawEaseTime);
  return wrapAngle(cur + d * k);
}

// k keeps the facing, j rotates it by 4, and y, u, b and n rotate it by -1, 1, -3 and 3 eighths
// only while strafe is on; otherwise those keys and any unknown key give an empty crawlerMove. h
// and l instead carry -1 or 1 in the first field and no rune.
crawlerMove crawlerStep(char32_t mk, heading facing, bool strafe) {
  auto step = [&](int64_t by) { return crawlerMove{0, facing.rotated(by).worldRune()}; };
  switch (mk) {
    case U'k':
      return step(0);
    case U'j':
      return step(4);
    case U'h':
      return {-1, 0};
    case U'l':
      return {1, 0};
    case U'y':
      return strafe ? step(-1) : crawlerMove{};
    case U'u':
      return strafe ? step(1) : crawlerMove{};
    case U'b':
      return strafe ? step(-3) : crawlerMove{};
    case U'n':
      return strafe ? step(3) : crawlerMove{};
    default:
      return {};
  }
}

// Fountains, dried or not, share one colour, as do orbs and altars; any other kind gets the dark
// floor colour.
tileColour minimapTileColor(uint8_t kind) {
  switch (kind) {
    case game::Wall:
      return {{120, 128, 145, 255}, true};
    case game::StairDown:
      return {{120, 230, 140, 255}, true};
    case game::StairUp:
      return {{230, 230, 255, 255}, true};
    case game::Lava:
      return {{220, 80, 40, 255}, true};
    case game::Fountain:
    case game::DriedFountain:
      return {{70, 130, 200, 255}, true};
    case game::Orb:
    case game::Altar:
      return {{200, 120, 220, 255}, true};
    default:
      return {{48, 54, 66, 255}, true};
  }
}

// The longer side, taken as at least 1, shares minimapSpan pixels as a square cell of no less than
// 1 pixel. The grid ends 26 pixels left of the window's right edge and the panel adds 8 all round,
// so the panel's right edge sits 18 pixels in.
minimapLayout minimapLayoutFor(int64_t rows, int64_t cols, int screenWidth) {
  minimapLayout m;
  const int64_t longer = std::max<int64_t>({cols, rows, 1});
  m.cell = std::max(1.0f, minimapSpan / static_cast<float>(longer));
  m.x0 = static_cast<float>(screenWidth) - static_cast<float>(cols) * m.cell - 26;
  m.y0 = 10;
  m.panelX = m.x0 - 8;
  m.panelY = 2;
  m.panelW = static_cast<float>(cols) * m.cell + 16;
  m.panelH = static_cast<float>(rows) * m.cell + 16;
  return m;
}

void drawMinimap(const game::GameState& gs, float yaw) {
  const game::Level& lvl = gs.CurrentLevel;
  const int64_t rows = static_cast<int64_t>(lvl.Tiles.size());
  // An empty level has no first row to measure, so nothing is drawn.
  if (rows == 0) return;
  const int64_t cols = static_cast<int64_t>(lvl.Tiles[0].size());
  const minimapLayout m = minimapLayoutFor(rows, cols, GetScreenWidth());
  const float cell = m.cell;

  DrawRectangle(static_cast<int>(m.panelX), static_cast<int>(m.panelY), static_cast<int>(m.panelW),
                static_cast<int>(m.panelH), minimapPanel);
  DrawRectangleLines(static_cast<int>(m.panelX), static_cast<int>(m.panelY),
                     static_cast<int>(m.panelW), static_cast<int>(m.panelH), minimapOutline);

  // The cell size is rounded to the nearest whole pixel, so 2.5 gives 3.
  const int side = static_cast<int>(cell + 0.5f);
  for (int64_t y = 0; y < rows; y++) {
    const auto& row = lvl.Tiles[y];
    for (int64_t x = 0; x < static_cast<int64_t>(row.size()); x++) {
      // Seen is bounds-checked, so a Seen grid smaller than Tiles leaves the rest unexplored.
      const bool explored = y < static_cast<int64_t>(lvl.Seen.size()) &&
                            x < static_cast<int64_t>(lvl.Seen[y].size()) && lvl.Seen[y][x];
      if (!explored) continue;
      tileColour tc = minimapTileColor(row[x].Type);
      if (!tc.ok) continue;
      Color c = tc.colour;
      // Explored tiles outside the current field of view are drawn at half brightness.
      if (!game::inFOV(gs.visible, x, y)) {
        c = {static_cast<unsigned char>(c.r / 2), static_cast<unsigned char>(c.g / 2),
             static_cast<unsigned char>(c.b / 2), 255};
      }
      DrawRectangle(static_cast<int>(m.x0 + static_cast<float>(x) * cell),
                    static_cast<int>(m.y0 + static_cast<float>(y) * cell), side, side, c);
    }
  }

  // Monsters show only while in view, as dots at their tile's centre that grow with the cell.
  for (const game::Monster& mon : lvl.Monsters) {
    if (!game::inFOV(gs.visible, mon.Position.X, mon.Position.Y)) continue;
    const float cx = m.x0 + (static_cast<float>(mon.Position.X) + 0.5f) * cell;
    const float cy = m.y0 + (static_cast<float>(mon.Position.Y) + 0.5f) * cell;
    DrawCircle(static_cast<int>(cx), static_cast<int>(cy), 1 + 0.35f * cell, minimapMonster);
  }

  const game::Position pp = gs.Player.Position;
  const Vector2 p{m.x0 + (static_cast<float>(pp.X) + 0.5f) * cell,
                  m.y0 + (static_cast<float>(pp.Y) + 0.5f) * cell};
  // The arrow's reach is at least 8 pixels, and its back corners sit 2.5 radians either side of
  // yaw, forming a chevron.
  const float r = std::max(0.9f * cell, 8.0f);
  auto along = [&](float a) { return Vector2{p.x + r * std::sin(a), p.y + r * std::cos(a)}; };
  const Vector2 tip = along(yaw);
  const Vector2 backL = along(yaw - 2.5f);
  const Vector2 backR = along(yaw + 2.5f);
  const float th = std::max(0.38f * r, 3.0f);
  // The dark outline of both strokes first, so neither covers the other's gold.
  DrawLineEx(backL, tip, th + 2.5f, minimapArrowOutline);
  DrawLineEx(backR, tip, th + 2.5f, minimapArrowOutline);
  DrawLineEx(backL, tip, th, minimapArrow);
  DrawLineEx(backR, tip, th, minimapArrow);
}

}  // namespace vorn::native
