// What standing still costs, and the memory play takes, with the frame loop running as the
// game runs it (at most 60 frames a second, the loop sleeping between them), at 1100x760.
//   xvfb-run -a -s "-screen 0 1280x800x24 -noreset" build/bench/still/still [seconds per view]
// Standing still: the seeded run of the play-frame bench at depth 1, on the play screen with
// only what the player sees in view, is left alone in the top-down, crawler and Roam views
// for the given seconds each (20 by default) after a second of warm-up. The figures are the
// process's CPU time over the wall time, in cores (all its threads, the rasteriser's too),
// the frames a second it showed, and its CPU time per frame: on a machine too busy to give
// the 60 frames, that last one times 60 is what the game would take at full speed.
// Play: a fresh process (this program run again with "--play"), so that its peak is its own:
// the title drawn, then the same run played for 60 seconds, 15 in each of the four views in
// turn, the arrow keys tapped four times a second in a square walk. The figures are the
// resident size at the title and the peak resident size at the end, in MB; the resident size
// after each view, and how the C library's heap stands then, go to the error stream.
//
// The program uses only the frame loop's interface, so the same source builds against older
// commits for before-and-after figures (scripts/bench-compare).
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "../play_bench.h"
#include "game_loop.h"
#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "play_scene.h"

extern char** environ;

namespace {

using namespace vorn;
using namespace vorn::native;

constexpr int benchW = 1100, benchH = 760;
constexpr double warmupSeconds = 1;
constexpr double defaultStillSeconds = 20;
constexpr double playSeconds = 60;
constexpr double tapEvery = 0.25;

double clockSeconds(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), as MB.
double statusMB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == field + ":") {
      double kb = 0;
      in >> kb;
      return kb / 1024;
    }
    in.ignore(1 << 16, '\n');
  }
  return 0;
}


// Runs frames of the loop for the given wall seconds; the frames shown.
int runFor(gameLoop& lp, double seconds) {
  const double end = clockSeconds(CLOCK_MONOTONIC) + seconds;
  int frames = 0;
  while (clockSeconds(CLOCK_MONOTONIC) < end) {
    if (!gameFrame(lp)) break;
    frames++;
  }
  return frames;
}

int still(double seconds) {
  std::printf("%s\n", bench::machineLine().c_str());
  InitWindow(benchW, benchH, "still bench");
  std::unique_ptr<gameLoop> lp = startGame(0, false);
  std::printf("standing still %.0f s per view at %dx%d, depth 1, seed %llu\n", seconds,
              GetScreenWidth(), GetScreenHeight(),
              static_cast<unsigned long long>(playSceneSeed));
  for (viewMode view : {viewTopDown, viewCrawler, viewRoam}) {
    stagePlayScene(*lp, 1, view, false);
    runFor(*lp, warmupSeconds);
    const double cpu0 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wall0 = clockSeconds(CLOCK_MONOTONIC);
    const int frames = runFor(*lp, seconds);
    const double cpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const double wall = clockSeconds(CLOCK_MONOTONIC) - wall0;
    std::printf("still %-9s cores %6.2f fps %6.1f cpu-ms/frame %7.2f\n",
                bench::viewName(view), cpu / wall, double(frames) / wall,
                frames > 0 ? cpu * 1e3 / frames : 0.0);
    std::fflush(stdout);
  }
  shutdownGame(*lp);
  std::printf("load average at the end %s\n", bench::loadAverage().c_str());
  return 0;
}

// The child: the title, then a minute of play; prints its two figures.
int play() {
  InitWindow(benchW, benchH, "play memory bench");
  std::unique_ptr<gameLoop> lp = startGame(0, false);
  runFor(*lp, 1);
  const double titleMB = statusMB("VmRSS");
  stagePlayScene(*lp, 1, viewTopDown, false);
  gfxtest::useScriptedInput();
  const int walk[] = {KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_UP};
  const double start = clockSeconds(CLOCK_MONOTONIC);
  double nextTap = start;
  int taps = 0;
  for (int v = 0; v < 4; v++) {
    const double until = start + playSeconds * (v + 1) / 4;
    while (clockSeconds(CLOCK_MONOTONIC) < until) {
      if (clockSeconds(CLOCK_MONOTONIC) >= nextTap) {
        gfxtest::tapKey(walk[(taps / 3) % 4]);
        taps++;
        nextTap += tapEvery;
      }
      if (!gameFrame(*lp)) break;
    }
    // Where the memory went, view by view (to stderr: the figures' lines stay two): the
    // resident size, and of the C library's heap what is in use in small blocks, what it
    // holds freed, and what sits in blocks mapped on their own (textures and targets, the
    // decoded clips).
    const struct mallinfo2 heap = mallinfo2();
    constexpr double mb = 1 << 20;
    std::fprintf(stderr,
                 "after %-9s rss %.1f MB, peak %.1f MB; heap in use %.1f MB, freed and held "
                 "%.1f MB, mapped blocks %.1f MB\n",
                 lp->view == viewText ? "text" : bench::viewName(lp->view), statusMB("VmRSS"),
                 statusMB("VmHWM"), double(heap.uordblks) / mb, double(heap.fordblks) / mb,
                 double(heap.hblkhd) / mb);
    if (v < 3) nextView(*lp);
  }
  const double peakMB = statusMB("VmHWM");
  gfxtest::restoreDefaults();
  shutdownGame(*lp);
  std::printf("play title-rss-MB %.1f peak-rss-MB %.1f\n", titleMB, peakMB);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::emptyHome home("vorn-still");
  if (argc > 1 && std::string(argv[1]) == "--play") return play();
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : defaultStillSeconds;
  if (still(seconds) != 0) return 1;
  std::fflush(stdout);
  char self[] = "--play";
  char* args[] = {argv[0], self, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, args, environ) != 0) return 1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
