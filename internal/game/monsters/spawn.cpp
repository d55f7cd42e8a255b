// Monsters that join a level after it was generated: a wandering monster now and then,
// preferably out of the player's sight, and the stronger restock of every level the player
// climbs back into carrying the orb.
#include <algorithm>

#include "game/levelgen.h"
#include "game/monster.h"
#include "game/state.h"

namespace vorn::game {

namespace {

// Linear search; the callers test every tile against the list, so cost grows with tiles times
// occupants.
bool holds(const std::vector<Position>& set, Position p) {
  return std::find(set.begin(), set.end(), p) != set.end();
}

// Bounds checks make a visibility grid smaller than the map, or one still empty, count those cells
// as unseen.
bool seenNow(const GameState& gs, int64_t x, int64_t y) {
  return y >= 0 && y < static_cast<int64_t>(gs.visible.size()) && x >= 0 &&
         x < static_cast<int64_t>(gs.visible[y].size()) && gs.visible[y][x];
}

}  // namespace

// Walks the map in row order collecting walkable cells free of the player and of monsters, and
// separately those not visible now. It draws one uniformly from the hidden ones if any exist, else
// from all free ones; items do not block. With no free cell it returns {0, 0} and false without
// drawing.
std::pair<Position, bool> freeWanderTile(GameState& gs) {
  const Level& level = gs.CurrentLevel;
  std::vector<Position> occupied{gs.Player.Position};
  for (const Monster& m : level.Monsters) occupied.push_back(m.Position);

  std::vector<Position> free;
  std::vector<Position> hidden;
  for (int64_t y = 0; y < static_cast<int64_t>(level.Tiles.size()); ++y) {
    for (int64_t x = 0; x < static_cast<int64_t>(level.Tiles[y].size()); ++x) {
      if (!level.Tiles[y][x].IsWalkable() || holds(occupied, {x, y})) continue;
      free.push_back({x, y});
      if (!seenNow(gs, x, y)) hidden.push_back({x, y});
    }
  }
  // Bound by reference, so neither list is copied.
  const std::vector<Position>& pool = hidden.empty() ? free : hidden;
  if (pool.empty()) return {{0, 0}, false};
  return {pool[gs.rng.Intn(static_cast<int64_t>(pool.size()))], true};
}

void tickWanderingSpawn(GameState& gs) {
  // Tested before any draw, so at the cap or with the player dead the play generator is left
  // untouched.
  if (gs.Player.Dead || static_cast<int64_t>(gs.CurrentLevel.Monsters.size()) >= wanderCap) return;
  const int64_t roll = gs.rng.Intn(100);
  if (roll >= wanderSpawnPercent) return;
  const auto [cell, ok] = freeWanderTile(gs);
  if (!ok) return;
  // The kind is drawn after the cell, so each spawn consumes the chance roll, then the cell, then
  // the kind.
  const MonsterKind kind = rollMonsterKind(gs.CurrentLevel.Depth, gs.rng);
  // Wanderers keep the template's strength and bravery.
  Monster m = monsterTemplate(kind);
  m.Position = cell;
  gs.CurrentLevel.Monsters.push_back(std::move(m));
}

void restockForEscape(GameState& gs, Level& level) {
  // Restocked is set before any other step, so a level with no candidate cell is still marked and
  // every later call returns at once.
  if (level.Restocked) return;
  level.Restocked = true;
  const int64_t effDepth = level.Depth + 3;
  // A separate generator from the run seed, depth, rngTick and a mixing constant keeps the play
  // generator untouched and makes a different tick give a different restock.
  RandGen rng = NewRand(SeedForDepth(gs.runSeed, level.Depth) ^ gs.rngTick ^ restockSeedMix);

  const Position player = gs.Player.Position;
  // Both stairs count as occupied so no monster lands on them; cells next to the player are
  // excluded in the loop below.
  std::vector<Position> occupied{player, level.StairUp, level.StairDown};
  for (const Monster& m : level.Monsters) occupied.push_back(m.Position);
  std::vector<Position> candidates;
  for (int64_t y = 0; y < static_cast<int64_t>(level.Tiles.size()); ++y) {
    for (int64_t x = 0; x < static_cast<int64_t>(level.Tiles[y].size()); ++x) {
      const Position p{x, y};
      if (isItemFloor(level.Tiles[y][x].Type) && !holds(occupied, p) && !adjacent(p, player))
        candidates.push_back(p);
    }
  }
  if (candidates.empty()) return;
  // The count is drawn for the deeper effective depth, then scaled to the level's area before
  // scatterMonsters places that many.
  const int64_t count = scaleToArea(monsterCountForDepth(effDepth, rng), level);
  scatterMonsters(level, candidates, occupied, count, effDepth, rng);
}

}  // namespace vorn::game
