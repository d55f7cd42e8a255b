/*
 * Turns a mouse click into a series of move letters. The screen point is projected onto the ground
 * to find a cell, a breadth-first search over passable cells builds the path, and mouseNav hands
 * out one letter per call. planClick always cancels the old plan first, counts the monsters in
 * view, and stores the path and an optional attack cell. nextStep takes cells from the front of
 * the path and cancels the plan when the player has left it, a new monster appears, or nothing is
 * left.
 */
#include "click_move.h"

#include <algorithm>
#include <cmath>

#include "game/fov.h"
#include "game/monster.h"

namespace vorn::native {

namespace {

// Chebyshev distance: a diagonal step counts as one, so all eight neighbours are at distance 1.
int64_t cheb(game::Position a, game::Position b) {
  return std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y));
}

int64_t sgn(int64_t v) { return (v > 0) - (v < 0); }

// The letter of the one-cell step from `from` to `to`.
char32_t runeToward(game::Position from, game::Position to) {
  // For any two distinct cells this gives the first step along the straight line; for example,
  // (5,5) to (9,2) gives (1,-1), which is 'u'.
  return dirRune(sgn(to.X - from.X), sgn(to.Y - from.Y));
}

// Far beyond any map; keeps a ray that meets the ground at a huge distance from turning into
// an out-of-range cell number.
constexpr float pickLimit = 1e9f;

}  // namespace

char32_t dirRune(int64_t dx, int64_t dy) {
  if (dx == -1 && dy == -1) return U'y';
  if (dx == 1 && dy == -1) return U'u';
  if (dx == -1 && dy == 1) return U'b';
  if (dx == 1 && dy == 1) return U'n';
  if (dx == -1 && dy == 0) return U'h';
  if (dx == 1 && dy == 0) return U'l';
  if (dx == 0 && dy == -1) return U'k';
  if (dx == 0 && dy == 1) return U'j';
  return 0;
}

// Each monster on a visible cell counts once; nextStep compares this count against knownSeen.
int64_t countVisibleMonsters(const game::GameState& gs, const visGrid& vis) {
  int64_t n = 0;
  for (const game::Monster& m : gs.CurrentLevel.Monsters)
    if (game::inFOV(vis, m.Position.X, m.Position.Y)) n++;
  return n;
}

cellPick tileUnderPoint(Vector2 screen, Camera3D cam, const game::Level& lvl) {
  const Ray ray = GetScreenToWorldRay(screen, cam);
  // A ray parallel to the ground never meets y = 0, and returning here also keeps the division
  // below from dividing by zero.
  if (ray.direction.y == 0) return {};
  const float t = -ray.position.y / ray.direction.y;
  // A negative t means the plane lies behind the eye, as when looking up; the negated test also
  // rejects NaN.
  if (!(t >= 0)) return {};
  const float hx = ray.position.x + ray.direction.x * t;
  const float hz = ray.position.z + ray.direction.z * t;
  // Points left of or above the map are off it, even within a cell's width of its edge.
  if (!(hx >= 0 && hz >= 0 && hx < pickLimit && hz < pickLimit)) return {};
  // Both values are non-negative here, so truncation equals floor; for example, 3.7 lands in
  // column 3.
  const game::Position cell{static_cast<int64_t>(hx), static_cast<int64_t>(hz)};
  if (!lvl.InBounds(cell)) return {};
  return {cell, true};
}

cellPick tileUnderMouse(Camera3D cam, const game::Level& lvl) {
  return tileUnderPoint(GetMousePosition(), cam, lvl);
}

// With ideal (1,0), the offset (1,0) ranks 0, the four offsets with a zero or matching x rank 1,
// and the three westward ones rank 2; with ideal (0,0), every offset ranks 1.
int64_t stepRank(game::Position off, game::Position ideal) { return cheb(off, ideal); }

std::array<game::Position, 8> neighborsToward(game::Position from, game::Position goal) {
  const game::Position ideal{sgn(goal.X - from.X), sgn(goal.Y - from.Y)};
  std::array<game::Position, 8> out = dir8;
  // A stable sort keeps dir8's order among ties, so the same click always yields the same one of
  // several equally short paths.
  std::stable_sort(out.begin(), out.end(), [&](game::Position a, game::Position b) {
    return stepRank(a, ideal) < stepRank(b, ideal);
  });
  return out;
}

pathFound bfsPath(const game::Level& lvl, game::Position start, game::Position goal,
                  bool goalAdjacent) {
  const auto& tiles = lvl.Tiles;
  // An empty level has no width to index by.
  if (tiles.empty() || tiles[0].empty()) return {};
  const int64_t width = static_cast<int64_t>(tiles[0].size());
  const int64_t height = static_cast<int64_t>(tiles.size());
  // A start off the grid has no neighbours to search from.
  if (start.X < 0 || start.Y < 0 || start.X >= width || start.Y >= height) return {};

  // Cells are numbered row by row as y*width+x; pred stores these numbers, and the path walk
  // decodes them with % and /.
  auto index = [width](game::Position p) { return static_cast<size_t>(p.Y * width + p.X); };
  std::vector<char> visited(static_cast<size_t>(width * height), 0);
  std::vector<int64_t> pred(static_cast<size_t>(width * height), -1);
  std::vector<game::Position> queue;
  queue.reserve(static_cast<size_t>(width * height));
  visited[index(start)] = 1;
  queue.push_back(start);

  for (size_t head = 0; head < queue.size(); head++) {
    const game::Position cur = queue[head];
    // The end test runs when a cell leaves the queue, so the first match is a shortest one. The
    // start is excluded, so a start beside the goal still searches on for another end cell.
    const bool end = !(cur == start) && (goalAdjacent ? cheb(cur, goal) == 1 : cur == goal);
    if (end) {
      pathFound r;
      r.found = true;
      // Following predecessors back to the start yields the end first and never includes the
      // start; the reverse puts the path in walking order.
      for (game::Position p = cur; !(p == start);) {
        r.path.push_back(p);
        const int64_t prev = pred[index(p)];
        p = {prev % width, prev / width};
      }
      std::reverse(r.path.begin(), r.path.end());
      return r;
    }
    for (const game::Position off : neighborsToward(cur, goal)) {
      const game::Position n{cur.X + off.X, cur.Y + off.Y};
      if (n.X < 0 || n.Y < 0 || n.X >= width || n.Y >= height) continue;
      // A row shorter than the first is off the map beyond its end.
      if (n.X >= static_cast<int64_t>(tiles[n.Y].size())) continue;
      if (visited[index(n)]) continue;
      // The goal is tested like any cell, so a goal in a wall is never reached unless goalAdjacent
      // is set.
      if (!navPassable(tiles[n.Y][n.X].Type)) continue;
      // Marking on enqueue keeps each cell in the queue at most once, within the reserved
      // width*height.
      visited[index(n)] = 1;
      pred[index(n)] = static_cast<int64_t>(index(cur));
      queue.push_back(n);
    }
  }
  return {};
}

void mouseNav::cancel() {
  path.clear();
  attack.reset();
  knownSeen = 0;
}

bool mouseNav::planClick(const game::GameState& gs, const visGrid& vis, game::Position dest) {
  cancel();
  const game::Position here = gs.Player.Position;
  if (dest == here) return false;
  // Counted before any path is built; later steps stop only when more monsters than this are in
  // view.
  knownSeen = countVisibleMonsters(gs, vis);

  const game::Level& lvl = gs.CurrentLevel;
  // A non-negative result from monsterAt is treated as a monster on dest.
  if (monsterAt(gs, vis, dest) >= 0) {
    // A neighbouring monster needs no walk: the plan is the attack alone, with an empty path.
    if (cheb(dest, here) == 1) {
      attack = dest;
      return true;
    }
    // goalAdjacent ends the walk beside the monster, so the monster's own cell need not be
    // passable.
    pathFound p = bfsPath(lvl, here, dest, true);
    if (!p.found) return false;
    path = std::move(p.path);
    attack = dest;
    return true;
  }

  // InBounds is checked before Tiles is indexed.
  if (!lvl.InBounds(dest) || !navPassable(lvl.Tiles[dest.Y][dest.X].Type)) return false;
  pathFound p = bfsPath(lvl, here, dest, false);
  if (!p.found) return false;
  path = std::move(p.path);
  return true;
}

navStep mouseNav::nextStep(const game::GameState& gs, const visGrid& vis) {
  const game::Position cur = gs.Player.Position;
  // The attack cell is fixed when planning; once the player stands next to it, the move into it is
  // the strike and ends the plan.
  if (attack && cheb(*attack, cur) == 1) {
    const game::Position target = *attack;
    cancel();
    return {runeToward(cur, target), true};
  }
  if (path.empty()) {
    cancel();
    return {};
  }
  // Only attack-free walks stop for new monsters, and only for a rise in the count; a monster
  // leaving view lowers it and changes nothing.
  if (!attack && countVisibleMonsters(gs, vis) > knownSeen) {
    cancel();
    return {};
  }
  const game::Position next = path.front();
  // If the last letter did not move the player, for instance because it struck something, the next
  // cell is two away and the walk ends.
  if (cheb(next, cur) != 1) {
    cancel();
    return {};
  }
  // The cell is removed only after every check has passed.
  path.erase(path.begin());
  return {runeToward(cur, next), true};
}

}  // namespace vorn::native
