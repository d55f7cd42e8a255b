// Seeded play scenes for the programs that draw or time the play frame (the reference
// pictures and the scene benchmark): a run walked down to a depth with the level explored,
// and the heading that looks furthest from the player's cell, which the first-person views
// then face.
#pragma once

#include <cstdint>

#include "game/fov.h"
#include "game/stairs.h"
#include "game/state.h"
#include "game_loop.h"
#include "shell/views.h"

namespace vorn::native {

// The seeded run walked down its stairs to the depth, every cell of that level explored;
// with allInView also every cell in view.
inline game::GameState seededRunAtDepth(uint64_t seed, int64_t depth, bool allInView) {
  game::GameState gs = game::NewGameStateFromSeed(seed);
  while (gs.CurrentLevel.Depth < depth) {
    gs.Player.Position = gs.CurrentLevel.StairDown;
    if (!game::Descend(gs)) break;
  }
  game::updateFOV(gs);
  game::Level& lvl = gs.CurrentLevel;
  for (size_t y = 0; y < lvl.Tiles.size(); ++y) {
    lvl.Seen[y].assign(lvl.Tiles[y].size(), true);
    if (allInView) gs.visible[y].assign(lvl.Tiles[y].size(), true);
  }
  return gs;
}

// The compass heading, of the four straight ones, with the longest open stretch ahead of the
// player; the first in N, E, S, W order on a tie.
inline heading openestHeading(const game::GameState& gs) {
  const game::Level& lvl = gs.CurrentLevel;
  heading best = dirN;
  int64_t bestRun = -1;
  for (heading h : {dirN, dirE, dirS, dirW}) {
    int64_t run = 0;
    game::Position p = gs.Player.Position;
    for (;;) {
      p = {p.X + h.dx(), p.Y + h.dz()};
      if (!lvl.InBounds(p) || !lvl.Tiles[p.Y][p.X].IsPassable()) break;
      run++;
    }
    if (run > bestRun) {
      best = h;
      bestRun = run;
    }
  }
  return best;
}

// The crawler and the Roam view of the loop face the openest heading.
inline void faceOpenest(gameLoop& lp) {
  const heading facing = openestHeading(lp.gs);
  lp.crawlerFacing = facing;
  lp.crawlerYaw = facing.yaw();
  lp.roamBody = facing;
  lp.roamYaw = facing.yaw();
  lp.roamTurnTo = facing.yaw();
}

}  // namespace vorn::native
