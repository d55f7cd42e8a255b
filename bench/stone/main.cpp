// Cost of the stone drawn straight with the forward environment shader, as a moving frame
// draws it: depth laid first, then each material's batch, for the seeded scenes of the
// play-frame bench (top-down, crawler and Roam at depths 1, 8 and 12, the whole level explored
// and in view, flat and cel shading) at 1100x760, into a target of the window's size. The
// frame loop draws each scene twice first, which leaves the camera, the light, the shadow map
// and the torches of the frame on the shader. Run under a display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/stone/stone [timed passes]
// Prints the median and the 90th percentile of milliseconds per pass, each pass ending when
// the GPU has finished it. On a busy machine, LP_NUM_THREADS=0 (all shading on the calling
// thread) gives steadier figures for comparing two builds of the shader.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../play_bench.h"
#include "game_loop.h"
#include "gfx/gfx.h"
#include "play_scene.h"
#include "scene/dungeon_draw.h"
#include "scene/scene_cull.h"

namespace {

using namespace vorn;
using namespace vorn::native;

constexpr int warmupPasses = 3;
constexpr int defaultTimedPasses = 30;

}  // namespace

int main(int argc, char** argv) {
  const int timed = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultTimedPasses;

  const bench::emptyHome home("vorn-stone");

  const int w = 1100, h = 760;
  InitWindow(w, h, "stone bench");
  std::unique_ptr<gameLoop> lp = startGame(0, false);
  SetTargetFPS(0);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("GL renderer: %s, LP_NUM_THREADS %s; %d warm-up and %d timed passes per case\n",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              threads != nullptr ? threads : "unset", warmupPasses, timed);
  std::printf("%-9s %5s %-5s %8s %8s\n", "view", "depth", "look", "median", "p90");
  RenderTexture2D target = LoadRenderTexture(w, h);
  for (viewMode view : {viewTopDown, viewCrawler, viewRoam}) {
    for (int64_t depth : {1, 8, 12}) {
      for (bool cel : {false, true}) {
        stagePlayScene(*lp, depth, view, true);
        lp->toon = cel;
        for (int i = 0; i < 2; ++i) gameFrame(*lp);
        const game::Position pc = lp->gs.Player.Position;
        const stoneSet st = stoneOf(lp->gs.CurrentLevel, lp->gs.visible, pc.X, pc.Y,
                                    viewVolumeOf(lp->cam, sceneAspect()));
        std::vector<double> ms;
        for (int i = 0; i < warmupPasses + timed; ++i) {
          const auto start = std::chrono::steady_clock::now();
          BeginTextureMode(target);
          ClearBackground(BLACK);
          BeginMode3D(lp->cam);
          drawStone(lp->env, st);
          EndMode3D();
          EndTextureMode();
          glFinish();
          const auto end = std::chrono::steady_clock::now();
          if (i >= warmupPasses)
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-9s %5lld %-5s %8.2f %8.2f\n", bench::viewName(view),
                    static_cast<long long>(depth), cel ? "cel" : "flat", ms[ms.size() / 2],
                    ms[std::min(ms.size() - 1, ms.size() * 9 / 10)]);
        std::fflush(stdout);
      }
    }
  }
  UnloadRenderTexture(target);
  shutdownGame(*lp);
  return 0;
}
