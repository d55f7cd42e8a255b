// Times whole turns (upkeep and the monster phase) of a fixed seeded game on a deep cavern
// level with a full population, the player alternating random steps and waits.
// The game restarts from the same full level every episodeTurns turns, so the population
// the player thins out is back for the next episode. Prints the median and worst
// microseconds per turn.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/fov.h"
#include "game/levelgen.h"
#include "game/movement.h"
#include "game/state.h"

using namespace vorn::game;

int main(int argc, char** argv) {
  const uint64_t seed = 20261212;
  const int64_t depth = 14;
  const int turns = argc > 1 ? std::atoi(argv[1]) : 20000;

  GameState gs = NewGameStateFromSeed(seed);
  gs.CurrentLevel = GenerateLevel(MapWidth, MapHeight, depth, seed);
  gs.Player.Position = gs.CurrentLevel.Start;
  // The escape restock fills the level the way a climb with the orb would.
  restockForEscape(gs, gs.CurrentLevel);
  updateFOV(gs);
  // The player must outlive the run so that every turn has the same work to do.
  gs.Player.HitPoints = gs.Player.MaxHitPoints = int64_t{1} << 40;
  const size_t startMonsters = gs.CurrentLevel.Monsters.size();
  const GameState start = gs;
  const int episodeTurns = 500;
  size_t endMonsters = 0;
  int episodes = 1;

  RandGen choose = NewRand(seed ^ 0x5eed);
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(turns));
  int attempts = 0;
  while (static_cast<int>(micros.size()) < turns && attempts < turns * 10) {
    ++attempts;
    const int64_t before = gs.turns;
    const auto t0 = std::chrono::steady_clock::now();
    if (choose.Intn(2) == 0) {
      MovePlayer(gs, choose.Intn(3) - 1, choose.Intn(3) - 1);
    } else {
      Wait(gs);
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (gs.turns == before) continue;  // a refused step takes no turn
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if (micros.size() % episodeTurns == 0) {
      endMonsters += gs.CurrentLevel.Monsters.size();
      gs = start;
      ++episodes;
    }
  }
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  const double worst = sorted.empty() ? 0 : sorted.back();
  std::printf(
      "turns: %zu turns in episodes of %d at depth %ld, %zu monsters at the start of each, "
      "%.1f left at the end on average\n",
      micros.size(), episodeTurns, static_cast<long>(depth), startMonsters,
      static_cast<double>(endMonsters) / std::max(1, episodes - 1));
  std::printf("turns: median %.1f us per turn, worst %.1f us per turn\n", median, worst);
  return 0;
}
