/*
 * Runs the monsters' turn. advanceMonsters gives each living monster energy according to its
 * speed, turns each whole normalSpeed into an action, and calls monsterAct once per action.
 * monsterAct picks one behaviour in fixed priority: tame handling, cat corpse behaviour, the
 * morale check and fleeing, attacking the adjacent player or an engaged tame ally, throwing or
 * chasing when it sees the player, and otherwise wandering. Path moves build an EnterGrid
 * snapshot, run a breadth-first search outward from the goal, and step down that distance field
 * from the monster. Monsters are addressed by index and re-fetched after each call that takes the
 * state, and the dead are erased only after the loop, so indices stay stable for the whole phase.
 */
#include "game/monster_phase.h"

#include <deque>
#include <string>

#include "game/log.h"
#include "game/melee.h"
#include "game/monster.h"
#include "game/state.h"
#include "game/theft_slime.h"
#include "game/throwing.h"

namespace vorn::game {

// Replaces a cat's colour when catLureToCorpse tames it.
const char* const tamedCatColor = "\x1b[1;38;5;215m";

namespace {

// Does not check bounds; the index must lie within CurrentLevel.Monsters.
Monster& monsterAt(GameState& gs, int64_t index) {
  return gs.CurrentLevel.Monsters[static_cast<size_t>(index)];
}

// A Speed of zero or less falls back to normalSpeed, which is one action per phase.
int64_t speedOf(const Monster& m) { return m.Speed > 0 ? m.Speed : normalSpeed; }

// canMonsterEnter for every cell of the map at once, for the path searches: nothing moves
// while a search runs, so one pass over the monsters serves all of its lookups.
struct EnterGrid {
  int64_t width = 0;
  int64_t height = 0;
  // One byte per cell in row-major order (y * width + x); 1 means a monster may enter the cell.
  std::vector<uint8_t> cells;

  // The width comes from the first row, and cells beyond a shorter row stay 0. Walkable non-lava
  // tiles start as 1, then the player's cell and every listed monster's cell, dead ones included,
  // are cleared.
  explicit EnterGrid(const GameState& gs) {
    const Level& level = gs.CurrentLevel;
    height = static_cast<int64_t>(level.Tiles.size());
    width = height > 0 ? static_cast<int64_t>(level.Tiles[0].size()) : 0;
    cells.assign(static_cast<size_t>(width * height), 0);
    for (int64_t y = 0; y < height; ++y) {
      const auto& row = level.Tiles[static_cast<size_t>(y)];
      for (int64_t x = 0; x < width && x < static_cast<int64_t>(row.size()); ++x) {
        const Tile t = row[static_cast<size_t>(x)];
        cells[static_cast<size_t>(y * width + x)] = t.IsWalkable() && t.Type != Lava ? 1 : 0;
      }
    }
    clear(gs.Player.Position);
    for (const Monster& m : level.Monsters) clear(m.Position);
  }
  bool inside(Position p) const { return p.X >= 0 && p.Y >= 0 && p.X < width && p.Y < height; }
  bool enter(Position p) const {
    return inside(p) && cells[static_cast<size_t>(p.Y * width + p.X)] != 0;
  }
  void clear(Position p) {
    if (inside(p)) cells[static_cast<size_t>(p.Y * width + p.X)] = 0;
  }
};

// Breadth-first distances from start over cells a monster may enter (and `from`, which a
// monster stands on), expanding only cells nearer than maxSteps. -1 marks unvisited cells.
std::vector<int64_t> pathDistances(const EnterGrid& grid, Position start, Position from,
                                   int64_t maxSteps) {
  std::vector<int64_t> dist(static_cast<size_t>(grid.width * grid.height), -1);
  auto at = [&](Position p) -> int64_t& { return dist[static_cast<size_t>(p.Y * grid.width + p.X)]; };
  // A start outside the map returns a field of all -1.
  if (!grid.inside(start)) return dist;
  std::deque<Position> queue;
  at(start) = 0;
  queue.push_back(start);
  while (!queue.empty()) {
    const Position c = queue.front();
    queue.pop_front();
    const int64_t dc = at(c);
    // Cells at maxSteps get a distance but are not expanded, so no distance exceeds maxSteps.
    if (dc >= maxSteps) continue;
    for (const Position& d : neighbor8) {
      const Position n{c.X + d.X, c.Y + d.Y};
      if (!grid.inside(n) || at(n) != -1) continue;
      // The grid cleared the mover's own cell. Letting `from` through anyway is what lets the
      // search reach the monster, so descend can read its distance.
      if (!grid.enter(n) && !(n == from)) continue;
      at(n) = dc + 1;
      queue.push_back(n);
    }
  }
  return dist;
}

// The first step from `from` that lowers the distance; ties keep the earlier neighbour.
std::pair<Position, bool> descend(const EnterGrid& grid, const std::vector<int64_t>& dist,
                                  Position from) {
  if (!grid.inside(from)) return {from, false};
  const int64_t fromD = dist[static_cast<size_t>(from.Y * grid.width + from.X)];
  // A distance of -1 at `from` means the goal is out of reach within maxSteps, so no step is
  // taken.
  if (fromD == -1) return {from, false};
  Position best = from;
  int64_t bestD = fromD;
  for (const Position& d : neighbor8) {
    const Position n{from.X + d.X, from.Y + d.Y};
    if (!grid.enter(n)) continue;
    const int64_t dn = dist[static_cast<size_t>(n.Y * grid.width + n.X)];
    // Only a strictly lower distance wins, so the order of neighbor8 decides ties. Only enterable
    // neighbours are tried, so the step never lands on the player or another monster.
    if (dn != -1 && dn < bestD) {
      best = n;
      bestD = dn;
    }
  }
  if (best == from) return {from, false};
  return {best, true};
}

// The Dropped flag limits this to rat corpses put down by hand, the only ones that can tame a cat.
bool isOfferedRatCorpse(const Item& it) {
  return it.IsCorpse && it.CorpseKind == MonsterKindRat && it.Dropped;
}

// The cat steps toward target along the first enterable chase step; closed doors stay shut.
bool catStepToward(GameState& gs, int64_t index, Position target) {
  for (const Position& c : chaseSteps(monsterAt(gs, index).Position, target)) {
    if (canMonsterEnter(gs, c)) {
      monsterAt(gs, index).Position = c;
      return true;
    }
  }
  return false;
}

// The monster sees the player when his cell is in its field of view.
bool seesPlayer(const GameState& gs, Position from, const BlockGrid& blocked, int64_t width,
                int64_t height) {
  // The radius grows with the level depth, as in monsterSightRadius.
  const int64_t radius = monsterSightRadius(gs.CurrentLevel.Depth);
  // The view is a disc of this radius, so anything farther on either axis is out of sight.
  if (chebyshev(from, gs.Player.Position) > radius) return false;
  return computeFOV(blocked, from, radius, width, height).contains(gs.Player.Position);
}

}  // namespace

// The monster count n and the block grid are taken once. A monster added during the phase does not
// act until the next phase, and a door opened mid-phase does not change sight until then.
void advanceMonsters(GameState& gs) {
  Level& level = gs.CurrentLevel;
  if (level.Tiles.empty()) return;
  const BlockGrid blocked = blockGridOf(level);
  const int64_t width = blocked.width;
  const int64_t height = blocked.height;
  const int64_t n = static_cast<int64_t>(level.Monsters.size());
  for (int64_t i = 0; i < n; ++i) {
    if (gs.Player.Dead) return;  // the dead stay listed until the next phase
    Monster& m = monsterAt(gs, i);
    if (m.HitPoints <= 0) continue;
    if (m.EnragedTurns > 0) m.EnragedTurns -= 1;
    // Blinded and peaceful monsters lose their turn, but the modulo keeps their energy below one
    // action, so they do not save up a burst for later.
    if (m.Blinded > 0 || m.Peaceful) {
      if (m.Blinded > 0) m.Blinded -= 1;
      m.energy = (m.energy + speedOf(m)) % normalSpeed;
      continue;
    }
    m.energy += speedOf(m);
    // Example: a speed one and a half times normalSpeed gets 1 action, carrying half an action
    // over, then 2 actions, so it alternates 1 and 2 per phase.
    int64_t actions = m.energy / normalSpeed;
    m.energy %= normalSpeed;
    // Hit points and player death are rechecked before each action, since the previous action may
    // have ended either.
    while (actions > 0 && monsterAt(gs, i).HitPoints > 0 && !gs.Player.Dead) {
      monsterAct(gs, i, blocked, width, height);
      --actions;
    }
  }
  auto& monsters = gs.CurrentLevel.Monsters;
  // Erasing after the loop keeps every index valid while the phase runs.
  std::erase_if(monsters, [](const Monster& m) { return m.HitPoints <= 0; });
}

void AdvanceMonsters(GameState& gs) { advanceMonsters(gs); }

void monsterAct(GameState& gs, int64_t index, const BlockGrid& blocked, int64_t width,
                int64_t height) {
  if (monsterAt(gs, index).Tame) {
    tameAct(gs, index);
    return;
  }
  // Sight is computed once per action, from the monster's position at the start of that action.
  const bool sees = seesPlayer(gs, monsterAt(gs, index).Position, blocked, width, height);

  if (monsterAt(gs, index).Kind == MonsterKindCat) {
    if (sees && catLureToCorpse(gs, index)) return;
    if (catEatNearbyCorpse(gs, index)) return;
  }

  {
    Monster& m = monsterAt(gs, index);
    const double threshold = moraleThreshold(m);
    if (sees) {
      // The monster flees when its hit-point fraction is at or below the threshold. For example,
      // an orc with 10 maximum hit points and threshold 0.25 flees at 2 (0.2) but not at 3 (0.3).
      // The MaxHitPoints > 0 check guards the division. Fleeing stays set while the player is seen
      // and is cleared once he is out of sight.
      if (!m.Guardian && !m.Brave && threshold >= 0 && m.Kind != MonsterKindShopkeeper &&
          !m.Fleeing && m.MaxHitPoints > 0 &&
          static_cast<double>(m.HitPoints) / static_cast<double>(m.MaxHitPoints) <= threshold)
        m.Fleeing = true;
    } else {
      m.Fleeing = false;
    }
  }

  const Position player = gs.Player.Position;
  if (monsterAt(gs, index).Fleeing) {
    // If no flee step exists, a Cowed monster spends this one action and loses the flag. Otherwise
    // the cornered monster fights back: the player if adjacent, else an engaged tame ally.
    if (fleeFromPlayer(gs, index)) return;
    Monster& m = monsterAt(gs, index);
    if (m.Cowed) {
      m.Cowed = false;
      return;
    }
    if (adjacent(m.Position, player)) {
      monsterAttackPlayer(gs, index);
      return;
    }
    const int64_t ally = adjacentAlly(gs, m.Position);
    if (ally >= 0) monsterAttackAlly(gs, index, ally);
    return;
  }

  if (adjacent(monsterAt(gs, index).Position, player)) {
    const Monster& m = monsterAt(gs, index);
    // A kobold with empty hands tries to steal first. If the theft returns false, it attacks
    // instead.
    if (m.Kind == MonsterKindKobold && !m.Carrying && koboldSteal(gs, index)) return;
    monsterAttackPlayer(gs, index);
    return;
  }

  const int64_t ally = adjacentAlly(gs, monsterAt(gs, index).Position);
  if (ally >= 0) {
    monsterAttackAlly(gs, index, ally);
    return;
  }

  if (sees) {
    // A throw ends the action. Otherwise the monster tries the chase candidates in chaseSteps
    // order.
    if (tryThrowback(gs, index)) return;
    for (const Position& c : chaseSteps(monsterAt(gs, index).Position, player)) {
      Level& level = gs.CurrentLevel;
      // When a candidate cell is a closed door, the monster opens it and uses up the action
      // without moving. A later candidate is tried only when an earlier one is neither a door nor
      // enterable.
      if (level.InBounds(c) && level.Tiles[c.Y][c.X].Type == Door) {
        level.Tiles[c.Y][c.X].Type = DoorOpen;
        return;
      }
      if (canMonsterEnter(gs, c)) {
        monsterAt(gs, index).Position = c;
        return;
      }
    }
    return;
  }

  // The action is spent even when the wander step is blocked.
  const Position step = wanderStep(gs, monsterAt(gs, index).Position);
  if (canMonsterEnter(gs, step)) monsterAt(gs, index).Position = step;
}

// Targets the nearest hostile within sight radius by Chebyshev distance, not by line of sight. It
// attacks if adjacent; otherwise it greedily steps toward the free cell beside the target that
// lies nearest to itself.
void tameAct(GameState& gs, int64_t index) {
  const int64_t r = monsterSightRadius(gs.CurrentLevel.Depth);
  const Position pos = monsterAt(gs, index).Position;
  const int64_t target = nearestEnemy(gs, pos, r);
  if (target >= 0) {
    const Position tpos = monsterAt(gs, target).Position;
    if (adjacent(pos, tpos)) {
      tamedAttack(gs, index, target);
      return;
    }
    const Position flank = bestFlankTile(gs, pos, tpos);
    const auto [step, ok] = stepTowardOpen(gs, pos, flank);
    if (ok) monsterAt(gs, index).Position = step;
    return;
  }
  // With no target, Engaged is cleared, so adjacentAlly no longer offers this monster to hostile
  // attackers.
  monsterAt(gs, index).Engaged = false;
  if (monsterAt(gs, index).Kind == MonsterKindCat && catEatNearbyCorpse(gs, index)) return;
  const Position player = gs.Player.Position;
  // Beyond tameFollowDistance, the monster follows a path search limited to tameTrackRadius and
  // falls back to a greedy step when no path is found. Within that distance, it wanders.
  if (chebyshev(pos, player) > tameFollowDistance) {
    std::pair<Position, bool> step = stepAlongPathTo(gs, pos, player, tameTrackRadius);
    if (!step.second) step = stepTowardOpen(gs, pos, player);
    if (step.second) monsterAt(gs, index).Position = step.first;
    return;
  }
  const Position step = wanderStep(gs, pos);
  if (canMonsterEnter(gs, step)) monsterAt(gs, index).Position = step;
}

// Rejects cells outside the map, non-walkable or lava tiles, the player's cell, and any cell held
// by a listed monster, dead or alive.
bool canMonsterEnter(const GameState& gs, Position pos) {
  const Level& level = gs.CurrentLevel;
  if (!level.InBounds(pos)) return false;
  const Tile t = level.Tiles[pos.Y][pos.X];
  if (!t.IsWalkable() || t.Type == Lava) return false;
  if (pos == gs.Player.Position) return false;
  return monsterIndexAt(gs, pos) == -1;
}

// Candidate cells toward `to`, best first. Example: from (0,0) to (3,1) gives (1,1), then (1,0),
// then (0,1). A target in a straight line, such as (3,0), gives only (1,0). When from equals to,
// the list is empty.
std::vector<Position> chaseSteps(Position from, Position to) {
  std::vector<Position> out;
  const int64_t sx = sign(to.X - from.X);
  const int64_t sy = sign(to.Y - from.Y);
  if (sx != 0 && sy != 0) out.push_back({from.X + sx, from.Y + sy});
  if (abs(to.X - from.X) >= abs(to.Y - from.Y)) {
    if (sx != 0) out.push_back({from.X + sx, from.Y});
    if (sy != 0) out.push_back({from.X, from.Y + sy});
  } else {
    if (sy != 0) out.push_back({from.X, from.Y + sy});
    if (sx != 0) out.push_back({from.X + sx, from.Y});
  }
  return out;
}

// Uses one gs.rng draw and indexes wanderOffsets 0..8, so that table needs nine entries.
Position wanderStep(GameState& gs, Position pos) {
  const int64_t k = gs.rng.Intn(9);
  return {pos.X + wanderOffsets[k].X, pos.Y + wanderOffsets[k].Y};
}

bool fleeFromPlayer(GameState& gs, int64_t index) {
  const auto [step, ok] =
      fleeStep(gs, monsterAt(gs, index).Position, gs.Player.Position, fleeTrackRadius);
  if (ok) monsterAt(gs, index).Position = step;
  return ok;
}

// The search runs outward from the player. The goal is the reachable cell with the greatest
// distance, where the first one in row order wins a tie; since the search stops at maxSteps, that
// is at most maxSteps away. A monster already beyond maxSteps from the player has distance -1 and
// gets no step.
std::pair<Position, bool> fleeStep(const GameState& gs, Position from, Position away,
                                   int64_t maxSteps) {
  if (gs.CurrentLevel.Tiles.empty()) return {from, false};
  const EnterGrid grid(gs);
  const std::vector<int64_t> dist = pathDistances(grid, away, from, maxSteps);
  if (!grid.inside(from)) return {from, false};
  const int64_t fromD = dist[static_cast<size_t>(from.Y * grid.width + from.X)];
  if (fromD == -1) return {from, false};
  // The goal: the first cell in row order that lies strictly farther than the best so far.
  Position goal = from;
  int64_t best = fromD;
  for (int64_t y = 0; y < grid.height; ++y)
    for (int64_t x = 0; x < grid.width; ++x) {
      const int64_t d = dist[static_cast<size_t>(y * grid.width + x)];
      if (d > best) {
        best = d;
        goal = {x, y};
      }
    }
  if (goal == from) return {from, false};
  return stepAlongPathTo(gs, from, goal, maxSteps);
}

// Builds a fresh EnterGrid and distance field on every call, costing one full-map pass and one
// search per step.
std::pair<Position, bool> stepAlongPathTo(const GameState& gs, Position from, Position goal,
                                          int64_t maxSteps) {
  if (gs.CurrentLevel.Tiles.empty()) return {from, false};
  const EnterGrid grid(gs);
  const std::vector<int64_t> dist = pathDistances(grid, goal, from, maxSteps);
  return descend(grid, dist, from);
}

// A greedy step that accepts only a strictly smaller Chebyshev distance. Behind a wall this gives
// no step and returns false.
std::pair<Position, bool> stepTowardOpen(const GameState& gs, Position from, Position goal) {
  Position best = from;
  int64_t bestD = chebyshev(from, goal);
  for (const Position& d : neighbor8) {
    const Position n{from.X + d.X, from.Y + d.Y};
    if (!canMonsterEnter(gs, n)) continue;
    const int64_t dn = chebyshev(n, goal);
    if (dn < bestD) {
      best = n;
      bestD = dn;
    }
  }
  if (best == from) return {from, false};
  return {best, true};
}

// Skips tame, peaceful and dead monsters, so a tame caller never picks itself. A distance tie
// keeps the lower index. Returns -1 when no monster is within the radius.
int64_t nearestEnemy(const GameState& gs, Position pos, int64_t radius) {
  const auto& monsters = gs.CurrentLevel.Monsters;
  int64_t best = -1;
  int64_t bestD = 0;
  for (size_t i = 0; i < monsters.size(); ++i) {
    const Monster& m = monsters[i];
    if (m.Tame || m.Peaceful || m.HitPoints <= 0) continue;
    const int64_t d = chebyshev(pos, m.Position);
    if (d > radius) continue;
    if (best == -1 || d < bestD) {
      best = static_cast<int64_t>(i);
      bestD = d;
    }
  }
  return best;
}

// Picks the free cell around the target that lies nearest to `from`. If none is free, it returns
// the target's own cell, which stepTowardOpen then approaches.
Position bestFlankTile(const GameState& gs, Position from, Position target) {
  Position best = target;
  int64_t bestD = -1;
  for (const Position& d : neighbor8) {
    const Position n{target.X + d.X, target.Y + d.Y};
    if (!canMonsterEnter(gs, n)) continue;
    const int64_t dn = chebyshev(n, from);
    if (bestD == -1 || dn < bestD) {
      best = n;
      bestD = dn;
    }
  }
  return best;
}

// Returns the first matching index in list order.
int64_t adjacentAlly(const GameState& gs, Position pos) {
  const auto& monsters = gs.CurrentLevel.Monsters;
  for (size_t i = 0; i < monsters.size(); ++i) {
    const Monster& m = monsters[i];
    if (m.Tame && m.Engaged && m.HitPoints > 0 && adjacent(m.Position, pos))
      return static_cast<int64_t>(i);
  }
  return -1;
}

// A corpse on the cat's own cell is eaten and one draw decides taming. The item is erased and the
// loop exits at once, so the shifted indices are never used. Otherwise the cat may notice a corpse
// in range: a failed roll returns false and lets monsterAct continue.
bool catLureToCorpse(GameState& gs, int64_t index) {
  auto& items = gs.CurrentLevel.Items;
  const Position pos = monsterAt(gs, index).Position;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!(items[i].Position == pos) || !isOfferedRatCorpse(items[i].Item)) continue;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    const int64_t roll = gs.rng.Intn(100);
    Monster& cat = monsterAt(gs, index);
    if (roll < catEatTameChance) {
      cat.Tame = true;
      cat.Fleeing = false;
      cat.Color = tamedCatColor;
      note(gs, "The " + cat.Name + " gulps down the rat and decides you're worth following!");
    } else {
      note(gs, "The " + cat.Name + " devours the rat corpse and licks its chops.");
    }
    return true;
  }
  const auto [target, found] =
      nearestRatCorpse(gs, pos, monsterSightRadius(gs.CurrentLevel.Depth));
  if (!found) return false;
  const int64_t roll = gs.rng.Intn(100);
  if (roll >= catNoticeChance) return false;
  return catStepToward(gs, index, target);
}

// Any corpse counts here. The cat heals by catSnackHeal only when hurt, capped at MaxHitPoints.
bool catEatNearbyCorpse(GameState& gs, int64_t index) {
  auto& items = gs.CurrentLevel.Items;
  const Position pos = monsterAt(gs, index).Position;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!(items[i].Position == pos) || !items[i].Item.IsCorpse) continue;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    Monster& cat = monsterAt(gs, index);
    if (cat.HitPoints < cat.MaxHitPoints) {
      cat.HitPoints += catSnackHeal;
      if (cat.HitPoints > cat.MaxHitPoints) cat.HitPoints = cat.MaxHitPoints;
    }
    note(gs, "The " + cat.Name + " eats a corpse.");
    return true;
  }
  const auto [target, found] =
      nearestAnyCorpse(gs, pos, monsterSightRadius(gs.CurrentLevel.Depth));
  if (!found) return false;
  const int64_t roll = gs.rng.Intn(100);
  if (roll >= catSnackNoticeChance) return false;
  return catStepToward(gs, index, target);
}

namespace {

// A distance tie keeps the earlier item in list order. With no match, a default Position is
// returned together with false.
template <typename Pred>
std::pair<Position, bool> nearestCorpse(const GameState& gs, Position pos, int64_t radius,
                                        Pred pred) {
  Position best{};
  int64_t bestD = -1;
  for (const PlacedItem& pi : gs.CurrentLevel.Items) {
    if (!pred(pi.Item)) continue;
    const int64_t d = chebyshev(pos, pi.Position);
    if (d > radius) continue;
    if (bestD == -1 || d < bestD) {
      best = pi.Position;
      bestD = d;
    }
  }
  return {best, bestD != -1};
}

}  // namespace

std::pair<Position, bool> nearestRatCorpse(const GameState& gs, Position pos, int64_t radius) {
  return nearestCorpse(gs, pos, radius, isOfferedRatCorpse);
}

std::pair<Position, bool> nearestAnyCorpse(const GameState& gs, Position pos, int64_t radius) {
  return nearestCorpse(gs, pos, radius, [](const Item& it) { return it.IsCorpse; });
}

}  // namespace vorn::game
