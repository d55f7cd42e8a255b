/*
 * Turns the game's discrete turns into timed motion for drawing. newAnim records where the player,
 * each monster and each door stand. After each turn, onTurn starts the player's glide and runs
 * onWorldStep, which reads the new game state and starts monster glides, lunges, a thrown item's
 * flight, a fire burst and door swings, all stamped with the caller's clock. update is called each
 * frame to move the shown player pose and drop finished effects, and the query methods turn stored
 * effects into offsets and angles for a given moment. prevMon and doorState hold what the previous
 * step saw, so each step's matches and swings depend on the call before it.
 */
#include "scene/anim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn::native {

namespace {

constexpr double pi = std::numbers::pi;
// A monster's previous self must lie closer than this (squared cells); one that jumped
// further (a teleport, a new arrival of the same kind) simply appears on its new cell.
constexpr int64_t maxMatchDist2 = 9;
// The hinge angle of an open door; a closed door rests at 0, and swings run between the two.
constexpr double doorOpenYaw = -pi / 2;

// Cells map one to one onto world units, so cell 3 has its centre at 3.5.
double cellCentre(int64_t c) { return static_cast<double>(c) + 0.5; }

// A start of -1 marks a glide at rest: at() returns the to pose and settled() is true at any time.
// From and to are equal, so code reading fromX also sees the cell.
glide restingAt(double x, double z, double yaw) { return glide{x, z, x, z, yaw, yaw, -1, 0}; }

}  // namespace

double easeOutQuad(double t) { return 1 - (1 - t) * (1 - t); }

// Goes from 0 at t 0 to 1 at t 1 but rises above 1 on the way, about 1.08 at t 0.7. A door
// swinging with it passes its end angle and then settles back.
double easeOutBack(double t) {
  const double u = t - 1;
  return 1 + 2.70158 * u * u * u + 1.70158 * u * u;
}

// Wraps an angle difference into -pi..pi, with pi itself kept because the loops compare strictly.
// For example, -6 becomes 2pi - 6, about 0.28, so a turn from 3 to -3 rad goes forward through pi
// rather than back through 0. The loops remove any number of whole turns.
double shortestArc(double d) {
  while (d > pi) d -= 2 * pi;
  while (d < -pi) d += 2 * pi;
  return d;
}

// The returned yaw is fromYaw plus the wrapped difference and is not wrapped itself, so it may
// leave -pi..pi: a glide from 3 to -3 rad ends near 3.28.
pose glide::at(double now) const {
  if (start < 0)
    return {static_cast<float>(toX), static_cast<float>(toZ), static_cast<float>(toYaw)};
  // A zero or negative dur falls back to defaultGlideDur, so callers leave dur at 0 for the usual
  // speed.
  const double d = dur > 0 ? dur : defaultGlideDur;
  // Only capped above: a glide is never asked about a time before it began.
  const double t = std::min((now - start) / d, 1.0);
  const double k = easeOutQuad(t);
  const double dyaw = shortestArc(toYaw - fromYaw);
  return {static_cast<float>(fromX + (toX - fromX) * k),
          static_cast<float>(fromZ + (toZ - fromZ) * k), static_cast<float>(fromYaw + dyaw * k)};
}

// Uses the same fallback as at(), so settled turns true exactly when at() has reached the to pose.
bool glide::settled(double now) const {
  const double d = dur > 0 ? dur : defaultGlideDur;
  return start < 0 || now - start >= d;
}

anim newAnim(const game::GameState& gs) {
  anim a;
  const double cx = cellCentre(gs.Player.Position.X);
  const double cz = cellCentre(gs.Player.Position.Y);
  a.player = restingAt(cx, cz, 0);
  a.playerX = static_cast<float>(cx);
  a.playerY = static_cast<float>(cz);
  a.playerYaw = 0;
  a.snapshotMonsters(gs);
  // prevMon is what onWorldStep matches against; copying it here lets the first step glide each
  // monster from its starting cell.
  a.prevMon = a.curMon;
  // Every monster starts at rest on its own cell, so the first frames before any turn show
  // each one where it stands.
  for (size_t i = 0; i < a.curMon.size(); ++i) {
    const monSnap& m = a.curMon[i];
    a.monG[static_cast<int64_t>(i)] = restingAt(cellCentre(m.x), cellCentre(m.y), 0);
  }
  // 0 means the default glide duration; a caller may set another, such as realtimeMonGlideDur,
  // afterwards.
  a.monGlideDur = 0;
  // Nothing is known of the doors yet: this only records how they stand.
  a.detectDoorSwings(gs, 0);
  return a;
}

// playerX, playerY and playerYaw must hold the pose last written by update, because the new glide
// starts from them.
void anim::onTurn(game::GameState& gs, int64_t prevX, int64_t prevY, double now) {
  const game::Player& p = gs.Player;
  const bool moved = p.Position.X != prevX || p.Position.Y != prevY;
  const double toX = cellCentre(p.Position.X);
  const double toZ = cellCentre(p.Position.Y);

  double yaw;
  // Yaw is atan2(x, y), so 0 points along +y: facing (1, 0) gives pi/2 and facing (0, -1) gives
  // pi. A set facing wins. Without one, a step faces from the shown position to the new cell, and
  // standing still keeps the shown yaw.
  if (p.FacingDX != 0 || p.FacingDY != 0) {
    yaw = std::atan2(static_cast<double>(p.FacingDX), static_cast<double>(p.FacingDY));
  } else if (!moved) {
    yaw = playerYaw;
  } else {
    yaw = std::atan2(toX - playerX, toZ - playerY);
  }

  // The glide starts from what is shown, so a key taken mid-glide continues smoothly.
  player.fromX = moved ? playerX : toX;
  player.fromZ = moved ? playerY : toZ;
  player.toX = toX;
  player.toZ = toZ;
  player.fromYaw = playerYaw;
  player.toYaw = yaw;
  player.start = now;
  // 0 selects defaultGlideDur.
  player.dur = 0;

  onWorldStep(gs, now);
}

// Copies each monster's name and cell in level order, with yaw left at 0 until onWorldStep sets
// it. The indices of this vector are the keys of monG and of monsterRender.
void anim::snapshotMonsters(const game::GameState& gs) {
  curMon.clear();
  curMon.reserve(gs.CurrentLevel.Monsters.size());
  for (const game::Monster& m : gs.CurrentLevel.Monsters) {
    curMon.push_back(monSnap{m.Name, m.Position.X, m.Position.Y, 0});
  }
}

// The state is non-const because the throw and fire records are cleared once read; attack events
// are only read.
void anim::onWorldStep(game::GameState& gs, double now) {
  snapshotMonsters(gs);
  monG.clear();

  for (size_t i = 0; i < curMon.size(); ++i) {
    monSnap& cur = curMon[i];
    const monSnap* prev = nullptr;
    // Starting at maxMatchDist2 with a strict comparison rejects a squared distance of 9 (three
    // cells straight) but accepts 8 (two cells diagonally). Nothing stops two current monsters
    // from matching the same previous one.
    int64_t best = maxMatchDist2;
    for (const monSnap& cand : prevMon) {
      if (cand.name != cur.name) continue;
      const int64_t dx = cur.x - cand.x;
      const int64_t dy = cur.y - cand.y;
      const int64_t d2 = dx * dx + dy * dy;
      if (d2 < best) {  // strictly nearer: the earliest of equals stays
        best = d2;
        prev = &cand;
      }
    }
    const auto key = static_cast<int64_t>(i);
    const double cx = cellCentre(cur.x);
    const double cz = cellCentre(cur.y);
    if (prev == nullptr) {
      monG[key] = restingAt(cx, cz, 0);
    } else if (prev->x == cur.x && prev->y == cur.y) {
      monG[key] = restingAt(cx, cz, prev->yaw);
      cur.yaw = prev->yaw;
    } else {
      const double yaw =
          std::atan2(static_cast<double>(cur.x - prev->x), static_cast<double>(cur.y - prev->y));
      // The glide starts at the previous cell's centre, not at a shown position, and uses
      // monGlideDur.
      monG[key] =
          glide{cellCentre(prev->x), cellCentre(prev->y), cx, cz, prev->yaw, yaw, now, monGlideDur};
      cur.yaw = yaw;
    }
  }
  prevMon = curMon;

  // Lunges are replaced, not added to, so a step without attacks clears them.
  lunges.clear();
  for (const game::AttackEvent& e : game::LastAttacks(gs)) {
    lunges.push_back(lunge{e.From.X, e.From.Y, e.To.X, e.To.Y, now, e.Hit});
  }

  const game::ThrowPath& tp = gs.lastThrow;
  // An empty record leaves a flight already in the air alone. A new record replaces it and is
  // cleared from gs so the next step does not restart it.
  if (!tp.Tiles.empty()) {
    const double n = static_cast<double>(tp.Tiles.size());
    throw_ =
        throwFlight{tp.Tiles, tp.ItemGlyph, tp.Name, now, std::max(throwMinDur, throwTileDur * n)};
    game::ClearLastThrow(gs);
  }

  const std::vector<game::FireBurst>& bursts = game::LastFire(gs);
  if (!bursts.empty()) {
    fireBurst fb;
    fb.start = now;
    for (const game::FireBurst& b : bursts) {
      // A radius of 0 or less is drawn as 1. Each burst adds its (2r+1)^2 cells row by row from
      // the top, listing shared cells again where bursts overlap, and marks only its own centre.
      const int64_t r = b.Radius <= 0 ? 1 : b.Radius;
      for (int64_t dy = -r; dy <= r; ++dy) {
        for (int64_t dx = -r; dx <= r; ++dx) {
          fb.tiles.push_back(firetile{b.Center.X + dx, b.Center.Y + dy, dx == 0 && dy == 0});
        }
      }
    }
    // All bursts of one step share one start and replace any burst still burning.
    fire = std::move(fb);
    game::ClearLastFire(gs);
  }

  detectDoorSwings(gs, now);
}

// A swing starts only where a door's state differs from the one recorded; a cell not yet in
// doorState is only recorded. Entries are keyed by cell alone and never removed.
void anim::detectDoorSwings(const game::GameState& gs, double now) {
  const auto& tiles = gs.CurrentLevel.Tiles;
  for (size_t y = 0; y < tiles.size(); ++y) {
    for (size_t x = 0; x < tiles[y].size(); ++x) {
      const uint8_t t = tiles[y][x].Type;
      if (t != game::Door && t != game::DoorOpen) continue;
      const bool open = t == game::DoorOpen;
      const cellKey cell{static_cast<int64_t>(x), static_cast<int64_t>(y)};
      auto it = doorState.find(cell);
      if (it != doorState.end() && it->second != open) {
        doorSwing[cell] =
            open ? native::doorSwing{0, doorOpenYaw, now} : native::doorSwing{doorOpenYaw, 0, now};
      }
      doorState[cell] = open;
    }
  }
}

void anim::update(double now) {
  const pose p = player.at(now);
  playerX = p.x;
  playerY = p.z;
  playerYaw = p.yaw;

  // A miss lives for lungeDur; a hit lives until hitLungeLife, so its flash can play after the
  // swing.
  std::erase_if(lunges, [now](const lunge& l) {
    const double age = now - l.start;
    return !(age < lungeDur || (l.hit && age < hitLungeLife));
  });
  if (throw_ && now - throw_->start >= throw_->dur) throw_.reset();
  if (fire && now - fire->start >= fireBurstDur) fire.reset();
}

void anim::snapPlayer(float px, float pz, float yaw) { player = restingAt(px, pz, yaw); }

// i indexes the monster list as of the last onWorldStep; an unknown index gives a default pose.
pose anim::monsterRender(int64_t i, double now) const {
  auto it = monG.find(i);
  if (it == monG.end()) return {};
  return it->second.at(now);
}

// Uses the first lunge from (x, y) whose swing is under way. The shift is the unit direction
// toward the target times lungeReach times sin(pi t), which is zero at both ends and full at
// mid-swing. A lunge onto its own cell has no direction and gives no shift.
lungeShift anim::lungeOffset(int64_t x, int64_t y, double now) const {
  for (const lunge& l : lunges) {
    if (l.fx != x || l.fy != y) continue;
    const double t = (now - l.start) / lungeDur;
    if (t < 0 || t > 1) continue;
    const double s = std::sin(pi * t);
    double vx = static_cast<double>(l.tx - l.fx);
    double vz = static_cast<double>(l.ty - l.fy);
    const double len = std::hypot(vx, vz);
    if (len > 0) {
      vx /= len;
      vz /= len;
    }
    return {static_cast<float>(vx * lungeReach * s), static_cast<float>(vz * lungeReach * s)};
  }
  return {};
}

// Gives 0 before impact, then 1 for hitFlashFull, then fades linearly to 0 at hitFlashEnd. The
// strongest of several hits on the cell wins, and a full one returns at once.
float anim::hitFlash(int64_t x, int64_t y, double now) const {
  double best = 0;
  for (const lunge& l : lunges) {
    if (!l.hit || l.tx != x || l.ty != y) continue;
    const double dt = now - (l.start + lungeImpact);
    if (dt < 0) continue;
    if (dt < hitFlashFull) return 1;
    if (dt < hitFlashEnd) {
      const double v = 1 - (dt - hitFlashFull) / (hitFlashEnd - hitFlashFull);
      best = std::max(best, v);
    }
  }
  return static_cast<float>(best);
}

float deathBurst(const lunge& l, double now) {
  const double dt = now - (l.start + lungeImpact);
  if (dt < 0 || dt > deathBurstDur) return 0;
  return static_cast<float>(1 - dt / deathBurstDur);
}

// The clamped flight fraction t sets f = (n-1)t, which picks the two tiles on either side and
// blends their centres. With 10 tiles at t 0.5, f is 4.5, halfway between the fifth and sixth
// tiles. Height follows a sine arch that peaks mid-flight, and spin grows with the absolute clock.
// On a one-tile path both indices stay 0.
throwPose anim::throwPos(double now) const {
  if (!throw_ || throw_->tiles.empty()) return {};
  const throwFlight& fl = *throw_;
  // A zero duration shows the item at its landing spot.
  float t = fl.dur > 0 ? static_cast<float>((now - fl.start) / fl.dur) : 1.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const auto n = static_cast<int64_t>(fl.tiles.size());
  const float f = static_cast<float>(n - 1) * t;
  const auto i0 = static_cast<int64_t>(f);
  const int64_t i1 = std::min(i0 + 1, n - 1);
  const float u = f - static_cast<float>(i0);
  const game::Position& a = fl.tiles[static_cast<size_t>(i0)];
  const game::Position& b = fl.tiles[static_cast<size_t>(i1)];
  const float x = (static_cast<float>(a.X) + 0.5f) * (1 - u) + (static_cast<float>(b.X) + 0.5f) * u;
  const float z = (static_cast<float>(a.Y) + 0.5f) * (1 - u) + (static_cast<float>(b.Y) + 0.5f) * u;
  const float y = throwBaseHeight + throwArcHeight * std::sin(std::numbers::pi_v<float> * t);
  return {{x, y, z}, static_cast<float>(throwSpinRate * now), true};
}

// The pointer points into throw_ and is invalid once the flight is reset or replaced.
const game::Position* anim::throwLandTile() const {
  if (!throw_ || throw_->tiles.empty()) return nullptr;
  return &throw_->tiles.back();
}

// Non-const because a swing found finished is erased here; after that, the angle follows the
// caller's open flag.
double anim::doorHingeYaw(int64_t x, int64_t y, bool open, double now) {
  const double rest = open ? doorOpenYaw : 0;
  auto it = doorSwing.find(cellKey{x, y});
  if (it == doorSwing.end()) return rest;
  const native::doorSwing& s = it->second;
  const double p = (now - s.start) / doorSwingDur;
  if (p >= 1) {
    doorSwing.erase(it);
    return rest;
  }
  return s.fromYaw + (s.toYaw - s.fromYaw) * easeOutBack(p);
}

}  // namespace vorn::native
