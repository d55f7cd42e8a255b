// Cost of one whole play frame as the frame loop draws it (gameFrame: the shadow pass, the
// scene, the HUD and minimap, the swap), in the top-down, crawler and Roam views at depth 1,
// depth 8 (a cavern) and depth 12 (a deep cavern), the level explored end to end and
// all of it in view, at 1100x760 and 1920x1080. Run under a display big enough for the larger
// window:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/playframe/playframe [timed frames] [WxH]
// Given a window size WxH, only that size is timed.
// Each case is timed twice: standing still (nothing moves but the idle motions and the torch
// flicker, as when the player waits or reads), and moving (the displayed player shifts a
// little every frame, so the light and the camera follow, as during a step's glide). Prints
// the median and the 90th percentile of milliseconds per frame, each frame ending when the
// GPU has finished it.
//
// The program uses only the frame loop's interface, so the same source builds against older
// commits for before-and-after figures (scripts/bench-compare).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../play_bench.h"
#include "game_loop.h"
#include "gfx/gfx.h"
#include "play_scene.h"

namespace {

using namespace vorn;
using namespace vorn::native;

constexpr int warmupFrames = 3;
constexpr int defaultTimedFrames = 20;
// How far the displayed player shifts between the frames of the moving case, to and fro.
constexpr float moveStep = 0.05f;

bench::frameFigures timeFrames(gameLoop& lp, int timed, bool moving) {
  const float x = lp.an.playerX, z = lp.an.playerY, yaw = lp.an.playerYaw;
  const bench::frameFigures f = bench::timeGameFrames(lp, warmupFrames, timed, [&](int i) {
    if (moving) lp.an.snapPlayer(x + ((i & 1) != 0 ? moveStep : 0.0f), z, yaw);
  });
  lp.an.snapPlayer(x, z, yaw);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int timed = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultTimedFrames;

  const bench::emptyHome home("vorn-playframe");

  std::printf("%s; %d warm-up and %d timed frames per case\n", bench::machineLine().c_str(),
              warmupFrames, timed);
  std::printf("whole level explored and in view, seed %llu; milliseconds per frame\n",
              static_cast<unsigned long long>(playSceneSeed));
  std::printf("%-10s %-9s %5s %13s %10s %14s %10s\n", "window", "view", "depth", "still median",
              "still p90", "moving median", "moving p90");

  const std::pair<int, int> sizes[] = {{1100, 760}, {1920, 1080}};
  const std::string only = argc > 2 ? argv[2] : "";
  bool printedRenderer = false;
  for (const auto& [w, h] : sizes) {
    if (!only.empty() && only != std::to_string(w) + "x" + std::to_string(h)) continue;
    // The loop opens its own window only when none is open, so this one sets the size.
    InitWindow(w, h, "play frame bench");
    std::unique_ptr<gameLoop> lp = startGame(0, false);
    SetTargetFPS(0);
    if (!printedRenderer) {
      std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
      printedRenderer = true;
    }
    if (GetScreenWidth() != w || GetScreenHeight() != h) {
      std::printf("window is %dx%d, not %dx%d: the display is too small\n", GetScreenWidth(),
                  GetScreenHeight(), w, h);
    }
    for (viewMode view : {viewTopDown, viewCrawler, viewRoam}) {
      for (int64_t depth : {1, 8, 12}) {
        stagePlayScene(*lp, depth, view, true);
        const bench::frameFigures still = timeFrames(*lp, timed, false);
        const bench::frameFigures moving = timeFrames(*lp, timed, true);
        std::printf("%4dx%-5d %-9s %5lld %13.2f %10.2f %14.2f %10.2f\n", w, h,
                    bench::viewName(view), static_cast<long long>(depth), still.median, still.p90,
                    moving.median, moving.p90);
        std::fflush(stdout);
      }
    }
    shutdownGame(*lp);
  }
  std::printf("load average at the end %s\n", bench::loadAverage().c_str());
  return 0;
}
