// The turn animation: the display state between the game state and the scene. The rules
// move everything in whole turns; this remembers where things were shown, eases them toward
// where they now stand, and keeps the short effects of a turn (attack lunges, the thrown
// item in flight, fire bursts, door swings) alive for a fraction of a second.
//
// Times are seconds on the window clock (GetTime). Every call that needs "now" takes it as
// its last argument, defaulting to the clock, so the frame loop passes nothing and a test
// drives its own time. World coordinates: cell (x, y) has its centre at (x + 0.5, y + 0.5)
// on the ground plane; a yaw is atan2(dx, dz), 0 facing +z (south), pi/2 facing +x (east).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/position.h"
#include "game/state.h"
#include "gfx/gfx.h"

namespace vorn::native {

// A glide with no duration of its own lasts this long.
inline constexpr double defaultGlideDur = 0.12;
// A swing takes lungeDur; its blow lands lungeImpact into it; the red flash of a hit stays
// full for hitFlashFull and fades over the rest of hitFlashEnd.
inline constexpr double lungeDur = 0.16;
inline constexpr double lungeImpact = 0.072;
inline constexpr double hitFlashFull = 0.12;
inline constexpr double hitFlashEnd = 0.4;
inline constexpr double hitLungeLife = lungeImpact + hitFlashEnd;  // 0.472
inline constexpr double lungeReach = 0.4;                          // cells, at mid-swing
inline constexpr double deathBurstDur = 0.3;
// The thrown item flies throwTileDur per cell, never less than throwMinDur in all.
inline constexpr double throwTileDur = 0.06;
inline constexpr double throwMinDur = 0.2;
inline constexpr float throwBaseHeight = 0.62f;
inline constexpr float throwArcHeight = 0.3f;
inline constexpr double throwSpinRate = 6;  // radians per second of the clock
inline constexpr double fireBurstDur = 0.72;
inline constexpr double doorSwingDur = 0.22;
// Monster glides in the real-time mode, which steps the world on a timer.
inline constexpr double realtimeMonGlideDur = 0.3;

double easeOutQuad(double t);
// Overshoots slightly past 1 before settling on it.
double easeOutBack(double t);
// The same turn within (-pi, pi].
double shortestArc(double d);

// A displayed position and facing.
struct pose {
  float x = 0, z = 0, yaw = 0;
};

// One eased movement from one pose to another.
struct glide {
  double fromX = 0, fromZ = 0;
  double toX = 0, toZ = 0;
  double fromYaw = 0, toYaw = 0;
  double start = -1;  // negative: at rest, showing the end pose
  double dur = 0;     // zero or less: defaultGlideDur

  pose at(double now) const;
  bool settled(double now) const;
};

// What was shown of one monster at the last world step.
struct monSnap {
  std::string name;
  int64_t x = 0, y = 0;
  double yaw = 0;
};

// One melee swing from the attacker's cell toward the target's.
struct lunge {
  int64_t fx = 0, fy = 0;
  int64_t tx = 0, ty = 0;
  double start = 0;
  bool hit = false;
};

// The thrown item in the air.
struct throwFlight {
  std::vector<game::Position> tiles;  // the cells of the flight, in order
  char32_t glyph = 0;
  std::string name;
  double start = 0, dur = 0;
};

struct firetile {
  int64_t x = 0, y = 0;
  bool center = false;  // only the burst's own centre cell
};

struct fireBurst {
  std::vector<firetile> tiles;
  double start = 0;
};

// The hinge turning of one door.
struct doorSwing {
  double fromYaw = 0, toYaw = 0, start = 0;
};

// What lungeOffset gives: the displacement of an attacker mid-swing, in world units.
struct lungeShift {
  float dx = 0, dz = 0;
};

// Where the thrown item is: world position, spin angle, and whether anything is in flight.
struct throwPose {
  Vector3 pos{0, 0, 0};
  float spin = 0;
  bool ok = false;
};

using cellKey = std::pair<int64_t, int64_t>;  // (x, y)

struct anim {
  glide player;
  // The player's displayed world x, world z and facing, recomputed by update every frame.
  float playerX = 0, playerY = 0, playerYaw = 0;
  std::vector<monSnap> prevMon, curMon;
  // Each monster's movement, keyed by its index in the level's list at the latest step.
  std::map<int64_t, glide> monG;
  double monGlideDur = 0;  // for new monster glides; 0 means defaultGlideDur
  std::vector<lunge> lunges;
  std::optional<throwFlight> throw_;  // the item in flight ("throw" is taken by the language)
  std::optional<fireBurst> fire;
  std::map<cellKey, bool> doorState;  // whether each door was open at the last step
  std::map<cellKey, native::doorSwing> doorSwing;

  // After a turn the player took; (prevX, prevY) is the player's cell before the key.
  // Clears the throw and fire records it consumes; the attack events are the caller's.
  void onTurn(game::GameState& gs, int64_t prevX, int64_t prevY, double now = GetTime());
  // Starts monster glides, lunges, the throw, fire bursts and door swings from the
  // turn's records.
  void onWorldStep(game::GameState& gs, double now = GetTime());
  // curMon from the level's monster list, every yaw 0.
  void snapshotMonsters(const game::GameState& gs);
  // Starts swings for doors that opened or closed since the last look; a door seen for the
  // first time never swings.
  void detectDoorSwings(const game::GameState& gs, double now = GetTime());
  // Advances the display; once per frame before anything is drawn.
  void update(double now);
  // Places the player at rest at world (px, pz) facing yaw (the real-time mode).
  void snapPlayer(float px, float pz, float yaw);

  // Reads for the scene.
  pose monsterRender(int64_t i, double now) const;  // (0, 0, 0) without a glide for i
  lungeShift lungeOffset(int64_t x, int64_t y, double now) const;
  float hitFlash(int64_t x, int64_t y, double now) const;  // 0..1
  throwPose throwPos(double now) const;
  // The last cell of the current flight, or null.
  const game::Position* throwLandTile() const;
  // The hinge angle of the door at (x, y): 0 closed, -pi/2 open, eased while it swings. A
  // finished swing is forgotten here.
  double doorHingeYaw(int64_t x, int64_t y, bool open, double now);
};

// A fresh animation at rest for the game state: the player and every monster shown on
// their cells, the doors as they stand.
anim newAnim(const game::GameState& gs);

// The strength 0..1 of the burst shown where lunge l killed.
float deathBurst(const lunge& l, double now);

}  // namespace vorn::native
