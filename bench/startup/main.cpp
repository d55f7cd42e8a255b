// Time from starting the game program to its first drawn title frame. Each sample is a fresh
// process (this program run again with "--once"), so the figure includes loading the program,
// opening the window and everything start-up does before the title shows. The runs get an
// empty temporary home, so no save exists and the title screen is the first screen. Run under
// a display (xvfb-run for the CI figures):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/startup/startup [runs]
// Prints every sample and the median in milliseconds.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "game_loop.h"

extern char** environ;

namespace {

double monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The child: start the game, draw one frame, report the moment it was drawn.
int once(const char* out) {
  std::unique_ptr<vorn::native::gameLoop> lp = vorn::native::startGame(0, false);
  vorn::native::gameFrame(*lp);
  const double at = monotonicMs();
  if (FILE* f = std::fopen(out, "w")) {
    std::fprintf(f, "%.3f\n", at);
    std::fclose(f);
  }
  vorn::native::shutdownGame(*lp);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--once") return once(argv[2]);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

  char dir[] = "/tmp/vorn-startup-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::string home = dir;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  // No sound card needed, and none waited for.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string out = home + "/drawn";

  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    std::remove(out.c_str());
    char* args[] = {argv[0], const_cast<char*>("--once"), const_cast<char*>(out.c_str()), nullptr};
    const double start = monotonicMs();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, args, environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    FILE* f = std::fopen(out.c_str(), "r");
    double drawn = 0;
    if (f == nullptr || std::fscanf(f, "%lf", &drawn) != 1) {
      std::fprintf(stderr, "startup: run %d drew no frame\n", i + 1);
      return 1;
    }
    std::fclose(f);
    ms.push_back(drawn - start);
    std::printf("run %d: %.1f ms\n", i + 1, drawn - start);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("start to first drawn title frame, median of %d: %.1f ms\n", runs, ms[ms.size() / 2]);
  std::string rm = "rm -rf '" + home + "'";
  return std::system(rm.c_str()) == 0 ? 0 : 1;
}
