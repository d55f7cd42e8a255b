/*
 * Moves the Roam view's player in two ways. In the turn-based mode, handleRoamInput turns mouse
 * motion, clicks and W A S D into one-character controller commands, gated by the step repeat and
 * an eased Lockstep turn. In the real-time mode, updateLiveRoam glides a continuous body through
 * liveState.collideMove, tests points with liveTileWalkable, reports each new cell to the game and
 * runs monsters and survival upkeep on their own timers. roamContextKey picks the right-click
 * command from the tile underfoot.
 */
#include "roam_view.h"

#include <algorithm>
#include <cmath>

#include "shell/flags.h"
#include "game/fov.h"
#include "game/level.h"
#include "game/monster.h"
#include "game/monster_phase.h"
#include "game/realtime.h"
#include "title_screen.h"

namespace vorn::native {

namespace {

// The longest stretch one collision test covers. A long frame (the window dragged, a
// hitch) is walked in pieces this short, so the body cannot jump over a wall one cell thick
// between two tests.
constexpr float liveMaxStep = 0.25f;

// Far beyond any map; keeps a wild coordinate from becoming an out-of-range cell number.
constexpr float worldLimit = 1e9f;

// Zero counts as positive; callers use it only for nonzero deltas.
float side(float v) { return v >= 0 ? 1.0f : -1.0f; }

bool shiftHeld() { return IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT); }

}  // namespace

void liveState::seed(const game::GameState& gs) {
  px = static_cast<float>(gs.Player.Position.X) + 0.5f;
  pz = static_cast<float>(gs.Player.Position.Y) + 0.5f;
}

void liveState::collideMove(const game::GameState& gs, float dx, float dz) {
  const float r = bodyRadius;
  const float nx = px + dx;
  const float nz = pz + dz;
  // Each axis tests its leading edge, the centre pushed out by the radius along the motion, so
  // with a wall at x 3 the centre stops short of 2.72.
  const bool blocked = (dx != 0 && !liveTileWalkable(gs, nx + r * side(dx), pz)) ||
                       (dz != 0 && !liveTileWalkable(gs, px, nz + r * side(dz)));
  // The centre must land on a walkable cell as well, which catches a diagonal move into a solid
  // corner that both edge tests let through.
  if (!blocked && liveTileWalkable(gs, nx, nz)) {
    px = nx;
    pz = nz;
    return;
  }
  // Slide along whichever axis is free, x first.
  if (dx != 0 && liveTileWalkable(gs, px + dx + r * side(dx), pz) &&
      liveTileWalkable(gs, px + dx, pz)) {
    px += dx;
  }
  // This uses px after any x slide, so a blocked diagonal can still slide along both axes in turn.
  if (dz != 0 && liveTileWalkable(gs, px, pz + dz + r * side(dz)) &&
      liveTileWalkable(gs, px, pz + dz)) {
    pz += dz;
  }
}

Camera3D roamCam(float px, float pz, float yaw, float pitch) {
  Camera3D cam{};
  cam.position = {px, roamEyeHeight, pz};
  cam.target = {px + std::sin(yaw) * std::cos(pitch), roamEyeHeight + std::sin(pitch),
                pz + std::cos(yaw) * std::cos(pitch)};
  cam.up = {0, 1, 0};
  cam.fovy = crawlerFovy;
  cam.projection = CAMERA_PERSPECTIVE;
  return cam;
}

bool handleRoamInput(game::GameState& gs, ui::Controller& ctl, double now, float& yaw, float& pitch,
                     float& turnTo, bool& turning, heading& body, bool lockstep, double& lastMove,
                     bool& mouseCaptured, bool& moveLockout) {
  // The ease runs until easeYaw lands exactly on turnTo; the yaw is then wrapped, since turnTo was
  // built on the unwrapped yaw.
  if (turning) {
    yaw = easeYaw(yaw, turnTo, GetFrameTime());
    if (yaw == turnTo) {
      yaw = wrapAngle(yaw);
      turning = false;
    }
  }
  // Mouse look waits while a Lockstep turn eases, so the two cannot fight.
  if (mouseCaptured && !turning) {
    const Vector2 d = GetMouseDelta();
    yaw -= mouseLookRate * d.x;
    pitch = std::clamp(pitch - mouseLookRate * d.y, -pitchLimit, pitchLimit);
  }

  const heading aim = lockstep ? body : facingFromYaw(yaw);
  bool acted = false;
  if (mouseCaptured) {
    if (leftClicked()) {
      game::ClearLastAttacks(gs);
      // Moving into a monster strikes it; a click at an empty cell does nothing.
      if (game::MonsterAhead(gs, aim.dx(), aim.dz())) acted = ctl.Key(gs, aim.worldRune()).Acted;
    }
    if (IsMouseButtonPressed(MOUSE_BUTTON_RIGHT)) acted = roamContextAction(gs, ctl).Acted || acted;
  }

  const bool shift = shiftHeld();
  if (lockstep && !shift && !turning) {
    bool turned = false;
    if (IsKeyPressed(KEY_Q)) {
      body = body.rotated(6);
      turned = true;
    } else if (IsKeyPressed(KEY_E)) {
      body = body.rotated(2);
      turned = true;
    }
    if (turned) {
      // Adding the wrapped difference to the current yaw keeps the target on the near side, so the
      // ease takes the short way round.
      turnTo = yaw + wrapAngle(body.yaw() - yaw);
      turning = true;
    }
  }
  if (shift) return acted;

  // After a lockout, movement waits until all of W A S D are up, so a key still held from before
  // cannot step.
  if (moveLockout) {
    if (!IsKeyDown(KEY_W) && !IsKeyDown(KEY_A) && !IsKeyDown(KEY_S) && !IsKeyDown(KEY_D))
      moveLockout = false;
    return acted;
  }
  if (now - lastMove < roamStepRepeat) return acted;
  // A right click may have opened a menu (several items to pick up): a held movement key
  // must not answer it with a move letter.
  if (ctl.Active()) return acted;

  // by counts rotation steps from the aim (W 0, D 2, S 4, A 6); only the first held key in W S A D
  // order moves, so W with S steps forward.
  int64_t by = -1;
  if (IsKeyDown(KEY_W)) {
    by = 0;
  } else if (IsKeyDown(KEY_S)) {
    by = 4;
  } else if (IsKeyDown(KEY_A)) {
    by = 6;
  } else if (IsKeyDown(KEY_D)) {
    by = 2;
  }
  if (by < 0) return acted;
  game::ClearLastAttacks(gs);
  acted = ctl.Key(gs, aim.rotated(by).worldRune()).Acted || acted;
  lastMove = now;
  return acted;
}

std::string roamActionHint(game::ActionHint h) {
  switch (h) {
    case game::HintDescend:
      return "Right-click to descend.";
    case game::HintAscend:
      return "Right-click to ascend.";
    case game::HintDrinkFountain:
      return "Right-click to drink.";
    case game::HintOfferAltar:
      return "Right-click to offer a corpse.";
    case game::HintPickup:
      return "Right-click to pick up.";
  }
  return "";
}

char32_t roamContextKey(uint8_t tile) {
  switch (tile) {
    case game::StairUp:
      return U'<';
    case game::StairDown:
      return U'>';
    case game::Fountain:
      return U'D';
    case game::Altar:
      return U'O';
    default:
      return U',';
  }
}

ui::Outcome roamContextAction(game::GameState& gs, ui::Controller& ctl) {
  const char32_t key = roamContextKey(game::TileUnderPlayer(gs));
  game::ClearLastAttacks(gs);
  return ctl.Key(gs, key);
}

bool liveTileWalkable(const game::GameState& gs, float wx, float wz) {
  // Left of or above the map is off it, even within a cell of its edge.
  if (!(wx >= 0 && wz >= 0 && wx < worldLimit && wz < worldLimit)) return false;
  const int64_t x = static_cast<int64_t>(wx);
  const int64_t y = static_cast<int64_t>(wz);
  const game::Level& lvl = gs.CurrentLevel;
  if (!lvl.InBounds(x, y)) return false;
  if (game::IsClosedDoor(gs, x, y)) return true;
  return lvl.Tiles[y][x].IsWalkable();
}

bool updateLiveRoam(game::GameState& gs, liveState& ls, float yaw, double now, bool mouseCaptured) {
  if (!ls.init) {
    ls.seed(gs);
    ls.init = true;
    ls.lastMonAt = now;
    ls.lastSurvAt = now;
  }
  const float cx = static_cast<float>(gs.Player.Position.X) + 0.5f;
  const float cz = static_cast<float>(gs.Player.Position.Y) + 0.5f;
  const float ox = ls.px - cx, oz = ls.pz - cz;
  // Written as a negated <= so a NaN offset also reseeds; after stairs move the player 3 cells
  // away, 9 > 4 puts the body back on the cell centre.
  if (!(ox * ox + oz * oz <= liveResyncDist2)) ls.seed(gs);
  if (gs.Player.Dead) return false;

  bool changed = false;
  if (mouseCaptured && !shiftHeld()) {
    const float fx = std::sin(yaw), fz = std::cos(yaw);
    // (gx, gz) is the forward vector turned a quarter turn, the strafe axis; opposite keys held
    // together cancel.
    const float gx = -std::cos(yaw), gz = std::sin(yaw);
    float dx = 0, dz = 0;
    if (IsKeyDown(KEY_W)) dx += fx, dz += fz;
    if (IsKeyDown(KEY_S)) dx -= fx, dz -= fz;
    if (IsKeyDown(KEY_D)) dx += gx, dz += gz;
    if (IsKeyDown(KEY_A)) dx -= gx, dz -= gz;
    const float len = std::sqrt(dx * dx + dz * dz);
    const float dist = liveSpeed * GetFrameTime();
    if (len > 1e-6f && dist > 0 && std::isfinite(dist)) {
      // The move is capped at 1000 cells and split into pieces no longer than liveMaxStep: 0.8
      // cells give ceil(3.2) = 4 pieces of 0.2.
      const int pieces = static_cast<int>(std::ceil(std::min(dist, 1000.0f) / liveMaxStep));
      const float step = std::min(dist, 1000.0f) / static_cast<float>(std::max(pieces, 1));
      for (int i = 0; i < std::max(pieces, 1); i++)
        ls.collideMove(gs, step * dx / len, step * dz / len);
    }
  }
  const game::Position cell{static_cast<int64_t>(ls.px), static_cast<int64_t>(ls.pz)};
  if (!(cell == gs.Player.Position)) {
    game::ArriveAtTile(gs, cell.X, cell.Y);
    changed = true;
  }

  // Each timer fires at most once a frame and restarts from now, so a long frame gives one monster
  // phase, not several.
  if (now - ls.lastMonAt >= liveMonsterEvery) {
    ls.lastMonAt = now;
    game::AdvanceMonsters(gs);
    changed = true;
  }
  if (now - ls.lastSurvAt >= liveSurvivalEvery) {
    ls.lastSurvAt = now;
    game::SurvivalTick(gs);
    changed = true;
  }
  return changed;
}

}  // namespace vorn::native
