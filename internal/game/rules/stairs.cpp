#include "game/stairs.h"

#include <string>
#include <utility>

#include "game/egg.h"
#include "game/fov.h"
#include "game/levelgen.h"
#include "game/log.h"
#include "game/monster_phase.h"
#include "game/sound.h"
#include "game/state.h"

namespace vorn::game {

namespace {

// The cached level of a depth, generated and cached on the first visit.
const Level& levelForDepth(GameState& gs, int64_t depth) {
  auto it = gs.levelCache.find(depth);
  if (it == gs.levelCache.end())
    it = gs.levelCache.emplace(depth, GenerateLevel(MapWidth, MapHeight, depth, gs.runSeed)).first;
  return it->second;
}

// Leaves the current level (stored in the cache as it is now) for the level of newDepth,
// with the player on arrival and the followers around him.
void changeLevel(GameState& gs, int64_t newDepth, bool arriveOnUpStairs,
                 const std::vector<Monster>& followers) {
  gs.levelCache[gs.CurrentLevel.Depth] = gs.CurrentLevel;
  gs.CurrentLevel = levelForDepth(gs, newDepth);
  gs.Player.Position = arriveOnUpStairs ? gs.CurrentLevel.StairUp : gs.CurrentLevel.StairDown;
  placeFollowers(gs, followers);
  updateFOV(gs);
}

// Whether the player stands on the given staircase of the current level. A level without that
// staircase keeps it at noPosition, which is no cell: a player put there (as the walk down to
// a requested depth does at the bottom) is on no stairs.
bool onStairs(const GameState& gs, Position stairs) {
  return gs.CurrentLevel.InBounds(stairs) && gs.Player.Position == stairs;
}

}  // namespace

bool Descend(GameState& gs) {
  if (!onStairs(gs, gs.CurrentLevel.StairDown)) {
    note(gs, "Not on stairs going down.");
    return false;
  }
  const std::vector<Monster> followers = takeFollowers(gs);
  changeLevel(gs, gs.CurrentLevel.Depth + 1, true, followers);
  note(gs, "You descend to " + gs.CurrentLevel.Name + ".");
  queueSound(gs, SoundStairs);

  EggContext ctx;
  ctx.Trigger = EggDescend;
  ctx.Depth = gs.CurrentLevel.Depth;
  maybeEgg(gs, ctx);

  noteFollowers(gs, followers);
  if (gs.CurrentLevel.HasOrb && !gs.Player.HasOrb) note(gs, gs.Quest.SenseFar);
  return true;
}

bool Ascend(GameState& gs) {
  if (!onStairs(gs, gs.CurrentLevel.StairUp)) {
    note(gs, "Not on stairs going up.");
    return false;
  }
  if (gs.CurrentLevel.Depth <= 1) {
    if (!gs.Player.HasOrb) {
      note(gs, "Already at the surface!");
      return false;
    }
    gs.won = true;
    note(gs, gs.Quest.Victory);
    return true;
  }
  const std::vector<Monster> followers = takeFollowers(gs);
  changeLevel(gs, gs.CurrentLevel.Depth - 1, false, followers);
  note(gs, "You ascend to " + gs.CurrentLevel.Name + ".");
  queueSound(gs, SoundStairs);
  noteFollowers(gs, followers);

  // Climbing with the orb wakes each level once; the cache keeps it woken.
  if (gs.Player.HasOrb && !gs.CurrentLevel.Restocked) {
    restockForEscape(gs, gs.CurrentLevel);
    gs.levelCache[gs.CurrentLevel.Depth] = gs.CurrentLevel;
    note(gs, "The dungeon stirs -- its guardians close in!");
  }
  return true;
}

std::vector<Monster> takeFollowers(GameState& gs) {
  std::vector<Monster> taken;
  std::vector<Monster> staying;
  for (Monster& m : gs.CurrentLevel.Monsters) {
    if (m.Tame && m.HitPoints > 0 &&
        chebyshev(m.Position, gs.Player.Position) <= tameFollowStairRadius)
      taken.push_back(std::move(m));
    else
      staying.push_back(std::move(m));
  }
  gs.CurrentLevel.Monsters = std::move(staying);
  return taken;
}

void placeFollowers(GameState& gs, const std::vector<Monster>& followers) {
  const Position at = gs.Player.Position;
  for (const Monster& f : followers) {
    const auto [cell, found] = nearestFreeTile(gs, at.X, at.Y);
    if (!found) continue;
    Monster placed = f;
    placed.Position = cell;
    gs.CurrentLevel.Monsters.push_back(std::move(placed));
  }
}

std::pair<Position, bool> nearestFreeTile(const GameState& gs, int64_t x, int64_t y) {
  for (int64_t r = 1; r <= followerSearchRadius; ++r)
    for (int64_t dy = -r; dy <= r; ++dy)
      for (int64_t dx = -r; dx <= r; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const Position p{x + dx, y + dy};
        if (canMonsterEnter(gs, p)) return {p, true};
      }
  return {noPosition, false};
}

void noteFollowers(GameState& gs, const std::vector<Monster>& followers) {
  if (followers.empty()) return;
  if (followers.size() == 1) {
    note(gs, "Your " + followers.front().Name + " follows you.");
    return;
  }
  note(gs, "Your " + std::to_string(followers.size()) + " companions follow you.");
}

}  // namespace vorn::game
