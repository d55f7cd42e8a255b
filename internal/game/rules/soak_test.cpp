// Random play on generated levels: after every action the records must still make sense.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

#include "game/fov.h"
#include "game/levelgen.h"
#include "game/monster.h"
#include "game/movement.h"
#include "game/state.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

// The first broken rule of the state, or an empty text when all hold.
std::string brokenRule(const GameState& gs) {
  // The checks run in a chain, so only the first broken rule is reported.
  const Level& level = gs.CurrentLevel;
  const Player& p = gs.Player;
  std::ostringstream out;
  if (!level.InBounds(p.Position) || !level.Tiles[p.Position.Y][p.Position.X].IsWalkable())
    out << "player off walkable ground at " << p.Position.X << "," << p.Position.Y;
  else if (p.HitPoints < 0 || p.HitPoints > p.MaxHitPoints)
    out << "player hit points " << p.HitPoints << " of " << p.MaxHitPoints;
  else if (p.Dead != (p.HitPoints == 0))
    out << "dead flag " << p.Dead << " with " << p.HitPoints << " hit points";
  else if (gs.won)
    out << "the run was won by wandering";
  // Player faults are returned before the monster checks, which compare against the player's cell.
  if (!out.str().empty()) return out.str();

  // The set of occupied cells catches two monsters on one cell, because a failed insert reports a
  // duplicate.
  std::set<std::pair<int64_t, int64_t>> cells;
  for (size_t i = 0; i < level.Monsters.size(); ++i) {
    const Monster& m = level.Monsters[i];
    const Position q = m.Position;
    if (!level.InBounds(q) || !level.Tiles[q.Y][q.X].IsWalkable())
      out << "monster " << i << " (" << m.Name << ") off walkable ground at " << q.X << "," << q.Y;
    else if (q == p.Position)
      out << "monster " << i << " (" << m.Name << ") on the player's cell";
    else if (!cells.insert({q.X, q.Y}).second)
      out << "two monsters share " << q.X << "," << q.Y;
    else if (m.HitPoints > m.MaxHitPoints)
      out << "monster " << i << " (" << m.Name << ") has " << m.HitPoints << " of "
          << m.MaxHitPoints;
    // The fallen leave the list when the phase ends, unless the player died during it.
    else if (m.HitPoints <= 0 && !p.Dead)
      out << "dead monster " << i << " (" << m.Name << ") left in the list";
    // Stopping at the first broken monster keeps the message to a single rule.
    if (!out.str().empty()) return out.str();
  }
  return "";
}

// The drawn map is attached to a failure so that the broken state can be seen.
std::string picture(const GameState& gs) {
  std::string s;
  for (const std::string& row : testing::drawLevel(gs)) s += row + "\n";
  return s;
}

TEST(Soak, RandomPlayKeepsTheStateSound) {
  struct Config {
    uint64_t seed;
    int64_t depth;
    // Deep levels get large hit point totals so that runs can last the full length instead of
    // ending early.
    int64_t hitPoints;
  } configs[] = {
      {11, 1, 10},    {12, 3, 200},   {13, 5, 60},     {14, 8, 2000},
      {15, 11, 2000}, {16, 14, 4000}, {17, 15, 4000}, {18, 2, 1000},
  };
  const int turnsPerRun = 3000;
  for (const Config& c : configs) {
    GameState gs = NewGameStateFromSeed(c.seed);
    if (c.depth != 1) {
      // For deeper starts, the starting level is replaced by one generated at that depth from the
      // same seed, and the player is put on its start.
      gs.CurrentLevel = GenerateLevel(MapWidth, MapHeight, c.depth, c.seed);
      gs.Player.Position = gs.CurrentLevel.Start;
      updateFOV(gs);
    }
    gs.Player.HitPoints = gs.Player.MaxHitPoints = c.hitPoints;
    // The seed modulo 3 spreads the runs over the auto-pickup values 0 to 2.
    gs.AutoPickup = static_cast<AutoPickupMode>(c.seed % 3);
    // A separate generator picks the actions, so the game's own random sequence is drawn only by
    // the game.
    RandGen choose = NewRand(c.seed * 7919);
    int turns = 0;
    // Actions are capped at three times the turn target, so a long stretch of refused actions
    // cannot loop forever.
    for (int action = 0; action < turnsPerRun * 3 && turns < turnsPerRun; ++action) {
      if (gs.Player.Dead) break;
      const int64_t before = gs.turns;
      const int64_t roll = choose.Intn(100);
      // 80% of actions are moves, 15% are waits, and 5% are door closings. Each direction is drawn
      // from -1 to 1, so (0, 0) can also come up.
      if (roll < 80) {
        const int64_t dx = choose.Intn(3) - 1;
        const int64_t dy = choose.Intn(3) - 1;
        MovePlayer(gs, dx, dy);
      } else if (roll < 95) {
        Wait(gs);
      } else {
        CloseDoor(gs, choose.Intn(3) - 1, choose.Intn(3) - 1);
      }
      // Only actions that advanced the turn counter count toward the run length.
      if (gs.turns != before) ++turns;
      // Refused actions take no turn and change nothing that is checked here, so the
      // rules are checked after every action.
      const std::string broken = brokenRule(gs);
      ASSERT_EQ(broken, "") << "seed " << c.seed << " depth " << c.depth << " turn " << gs.turns
                            << "\n"
                            << picture(gs);
      // Wins are already ruled out above, so the game must be over exactly when the player is
      // dead.
      ASSERT_EQ(IsGameOver(gs), gs.Player.Dead);
    }
    // A run passes only if the player died or the full number of turns was played.
    EXPECT_TRUE(gs.Player.Dead || turns == turnsPerRun) << "seed " << c.seed;
  }
}

}  // namespace
}  // namespace vorn::game
