// Seeded play scenes, shared by the play-frame bench and the reference pictures of the play
// frame: a fixed run walked down its stairs to a depth with the whole level explored, put on
// the play screen of the frame loop in one view, the player looking down the longest open
// stretch of the four straight headings. The header keeps to the loop's interface so that the
// bench builds against older commits as well (scripts/bench-compare copies it there).
#pragma once

#include <cstdint>

#include "game/fov.h"
#include "game/log.h"
#include "game/stairs.h"
#include "game/state.h"
#include "game_loop.h"
#include "roam_view.h"

namespace vorn::native {

inline constexpr uint64_t playSceneSeed = 20261212;

// The run of the seed walked down to the depth, every cell of that level explored. With
// allInView every cell is in view as well; otherwise only what the player sees is, and the
// rest shows as remembered.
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

// The straight heading (N, E, S, W) with the longest passable stretch ahead of the player;
// the first in that order on a tie.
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

// Makes the seeded run at the depth the loop's run, on the play screen in the view; the look
// (cel shading, retro) is the caller's.
inline void stagePlayScene(gameLoop& lp, int64_t depth, viewMode view, bool allInView) {
  adoptRun(lp, seededRunAtDepth(playSceneSeed, depth, allInView));
  lp.screen = scrPlay;
  lp.view = view;
  const heading facing = openestHeading(lp.gs);
  lp.crawlerFacing = facing;
  lp.crawlerYaw = facing.yaw();
  lp.roamBody = facing;
  lp.roamYaw = facing.yaw();
  lp.roamTurnTo = facing.yaw();
  if (view == viewRoam) game::SetActionHinter(lp.gs, roamActionHint);
}

}  // namespace vorn::native
