// Cost of the text view as the frame loop draws it (gameFrame: the monitor with the frame of
// text, the menu layer, the swap), for the seeded run of the play-frame bench at depth 8 with
// the whole level explored, at 1100x760 and 1920x1080. Run under a display big enough for the
// larger window:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/textview/textview [timed frames] [seconds]
// Prints, per window size, the median and the 90th percentile of milliseconds per frame, each
// frame ending when the GPU has finished it, standing still (the same frame of text every
// frame) and with the text changing every frame (a new message each frame, as if every frame
// took a turn); then the cores used standing still at the loop's 60 frames per second for
// `seconds` (default 20) at 1100x760: the process's CPU time, all its threads, over the wall
// time.
//
// The program uses only the frame loop's interface, so the same source builds against older
// commits for before-and-after figures: copy bench/textview and bench/play_bench.h into the
// older tree's bench/ folder and build the target bench_textview there.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../play_bench.h"
#include "game/log.h"
#include "game_loop.h"
#include "gfx/gfx.h"
#include "play_scene.h"

namespace {

using namespace vorn;
using namespace vorn::native;

// Enough frames for a new picture of the monitor to settle before the still frames are timed.
constexpr int warmupFrames = 40;
constexpr int defaultTimedFrames = 40;
constexpr double defaultSeconds = 20;
constexpr int64_t sceneDepth = 8;

bench::frameFigures timeFrames(gameLoop& lp, int timed, bool changing) {
  return bench::timeGameFrames(lp, warmupFrames, timed, [&](int i) {
    if (changing) game::Log(lp.gs, "You hear a distant echo, number " + std::to_string(i) + ".");
  });
}

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec) +
         1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

std::unique_ptr<gameLoop> openTextView(int w, int h) {
  // The loop opens its own window only when none is open, so this one sets the size.
  InitWindow(w, h, "text view bench");
  std::unique_ptr<gameLoop> lp = startGame(0, false);
  if (GetScreenWidth() != w || GetScreenHeight() != h) {
    std::printf("window is %dx%d, not %dx%d: the display is too small\n", GetScreenWidth(),
                GetScreenHeight(), w, h);
  }
  stagePlayScene(*lp, sceneDepth, viewText, true);
  return lp;
}

}  // namespace

int main(int argc, char** argv) {
  const int timed = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultTimedFrames;
  const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : defaultSeconds;

  const bench::emptyHome home("vorn-textview");

  std::printf("%s; %d warm-up and %d timed frames per case\n", bench::machineLine().c_str(),
              warmupFrames, timed);
  std::printf("text view, seed %llu at depth %lld, whole level explored; milliseconds per frame\n",
              static_cast<unsigned long long>(playSceneSeed), static_cast<long long>(sceneDepth));
  std::printf("%-10s %13s %10s %16s %13s\n", "window", "still median", "still p90",
              "changing median", "changing p90");

  const std::pair<int, int> sizes[] = {{1100, 760}, {1920, 1080}};
  for (const auto& [w, h] : sizes) {
    std::unique_ptr<gameLoop> lp = openTextView(w, h);
    SetTargetFPS(0);
    const bench::frameFigures still = timeFrames(*lp, timed, false);
    const bench::frameFigures changing = timeFrames(*lp, timed, true);
    std::printf("%4dx%-5d %13.2f %10.2f %16.2f %13.2f\n", w, h, still.median, still.p90,
                changing.median, changing.p90);
    std::fflush(stdout);
    shutdownGame(*lp);
  }

  // Standing still at the loop's own pace, after the warm-up.
  std::unique_ptr<gameLoop> lp = openTextView(1100, 760);
  for (int i = 0; i < warmupFrames; ++i) gameFrame(*lp);
  const double cpu0 = cpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  int frames = 0;
  double wall = 0;
  while (wall < seconds) {
    gameFrame(*lp);
    frames++;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  }
  const double cpu = cpuSeconds() - cpu0;
  std::printf("standing still %.0f s at 1100x760, 60 fps cap: %d frames (%.1f fps), CPU %.1f s, "
              "%.0f %% of one core\n",
              wall, frames, frames / wall, cpu, 100 * cpu / wall);
  shutdownGame(*lp);
  std::printf("load average at the end %s\n", bench::loadAverage().c_str());
  return 0;
}
