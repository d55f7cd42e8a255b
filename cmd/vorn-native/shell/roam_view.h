// The Roam view: a free-look first-person view. The mouse turns the view, W A S D move, a
// left click strikes what is in front and a right click does the action of the tile
// underfoot.
//
// Normally the game stays turn-based: each movement key is a one-cell step through the
// controller, at most one per roamStepRepeat, either toward the compass heading nearest the
// view (free-look) or relative to a body heading that Q and E turn by 90 degrees
// (Lockstep). With VORN_ROAM=1 (roamLiveArmed) the view runs in real time instead: the body
// glides continuously with its own collision, the monsters act every liveMonsterEvery
// seconds and the survival upkeep runs every liveSurvivalEvery seconds, through the game's
// real-time hooks.
//
// The frame loop owns the Roam state (yaw, pitch, body, the Lockstep switch and its eased
// turn, the last step's time, the mouse capture, the movement lockout and the liveState)
// and passes it in.
#pragma once

#include <string>

#include "game/log.h"
#include "game/state.h"
#include "gfx/gfx.h"
#include "ui/controller.h"
#include "shell/views.h"

namespace vorn::native {

inline constexpr float mouseLookRate = 0.003f;  // radians per pixel
inline constexpr float pitchLimit = 1.2f;       // radians up or down
inline constexpr double roamStepRepeat = 0.16;  // seconds between held-key steps
inline constexpr float liveSpeed = 3.2f;        // cells per second
inline constexpr float bodyRadius = 0.28f;      // cells
inline constexpr double liveMonsterEvery = 0.3;
inline constexpr double liveSurvivalEvery = 2;
// Squared cells: farther than this from the player's cell centre, the continuous position
// is placed back on it (the game moved the player: stairs, teleport).
inline constexpr float liveResyncDist2 = 4;
inline constexpr float roamEyeHeight = 1.0f;

// The continuous position of the body in the real-time mode, and its timers.
struct liveState {
  float px = 0, pz = 0;   // world position on the ground plane
  bool init = false;      // px, pz and the timers have been set
  double lastMonAt = 0;   // clock time of the last monster phase
  double lastSurvAt = 0;  // clock time of the last survival tick

  // Places the body at the centre of the player's cell.
  void seed(const game::GameState& gs);
  // Moves the body by (dx, dz), sliding along walls: the whole move when it is clear,
  // otherwise each axis alone, x first.
  void collideMove(const game::GameState& gs, float dx, float dz);
};

// The Roam eye: one unit above (px, pz), looking along yaw, pitch up (positive) or down.
Camera3D roamCam(float px, float pz, float yaw, float pitch);

// The step-by-step Roam input of one frame; true when a key or click took a turn. Reads the
// mouse, W A S D, Q and E and the shift keys; changes the references it is given (all but
// lockstep).
bool handleRoamInput(game::GameState& gs, ui::Controller& ctl, double now, float& yaw, float& pitch,
                     float& turnTo, bool& turning, heading& body, bool lockstep, double& lastMove,
                     bool& mouseCaptured, bool& moveLockout);

// The game's action hints as the Roam view words them ("Right-click to descend." and so on);
// installed with SetActionHinter while the view is active.
std::string roamActionHint(game::ActionHint h);

// The right-click action of the tile underfoot: "<" on stairs up, ">" on stairs down, "D" at
// a fountain, "O" at an altar, "," (pick up) anywhere else. Clears the attack events first.
ui::Outcome roamContextAction(game::GameState& gs, ui::Controller& ctl);
// The controller key that action sends for a tile kind.
char32_t roamContextKey(uint8_t tile);

// Whether the body may stand at world point (wx, wz): on the map, on a walkable cell or a
// closed door (arriving opens it).
bool liveTileWalkable(const game::GameState& gs, float wx, float wz);

// One real-time frame: the body moves with W A S D along the view (while the mouse is
// captured and no shift key is held), arrival on a new cell goes to the game, and the
// monster phase and survival tick run on their timers. True when the world changed.
bool updateLiveRoam(game::GameState& gs, liveState& ls, float yaw, double now, bool mouseCaptured);

}  // namespace vorn::native
