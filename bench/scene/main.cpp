// Cost of the whole play frame as the frame loop draws it (shadow pass, scene, HUD and minimap,
// through gameFrame), standing still, with the whole level explored and in view: the worst
// case of a level walked end to end. The top-down, crawler and Roam views at depth 1 (rooms),
// depth 8 (the first cavern) and depth 12 (a cavern with lava), in the game's window of
// 1100x760 and at 1920x1080. The crawler and Roam look down the longest open stretch from the
// player's cell. Run under a display large enough for the second size (xvfb-run for the CI
// figures):
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/scene/scene [frames]
// Prints, per case, the median wall-clock milliseconds per frame and the median processor
// time per frame summed over every thread of the process (the GL's rasterizer threads
// included), which a busy machine disturbs less.
#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "game_loop.h"
#include "play_scene.h"
#include "gfx/gfx.h"
#include "roam_view.h"

namespace {

using namespace vorn;
using namespace vorn::native;

constexpr int warmupFrames = 5;

double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct frameCost {
  double wallMs = 0;
  double cpuMs = 0;
};

frameCost measure(gameLoop& lp, int frames) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < warmupFrames + frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuMs();
    gameFrame(lp);
    glFinish();
    const double c1 = cpuMs();
    const auto t1 = std::chrono::steady_clock::now();
    if (i < warmupFrames) continue;
    wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    cpu.push_back(c1 - c0);
  }
  return {median(wall), median(cpu)};
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  // A second argument keeps only the cases whose label contains it ("Crawler", "depth  8").
  const std::string only = argc > 2 ? argv[2] : "";
  // Never the player's own save, settings or sound card.
  char dir[] = "/tmp/vorn-scene-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::string home = dir;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  std::unique_ptr<gameLoop> lp = startGame(0, false);
  SetTargetFPS(0);
  std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("whole play frame, standing still, whole level explored and in view, cel shading on;\n"
              "median of %d frames: wall-clock ms / processor ms (all threads)\n",
              frames);

  struct size {
    int w, h;
  };
  for (size sz : {size{gameWindowW, gameWindowH}, size{1920, 1080}}) {
    glfwSetWindowSize(glfwGetCurrentContext(), sz.w, sz.h);
    for (int i = 0; i < 3; ++i) {
      glfwPollEvents();
      if (GetScreenWidth() == sz.w && GetScreenHeight() == sz.h) break;
      glfwWaitEventsTimeout(0.2);
    }
    if (GetScreenWidth() != sz.w || GetScreenHeight() != sz.h) {
      std::printf("window is %dx%d, not %dx%d: skipped\n", GetScreenWidth(), GetScreenHeight(),
                  sz.w, sz.h);
      continue;
    }
    for (int64_t depth : {1, 8, 12}) {
      for (viewMode view : {viewTopDown, viewCrawler, viewRoam}) {
        char label[64];
        std::snprintf(label, sizeof label, "%4dx%-4d depth %2lld %-9s", sz.w, sz.h,
                      static_cast<long long>(depth), (view.label() + ":").c_str());
        if (std::string(label).find(only) == std::string::npos) continue;
        stagePlayScene(*lp, depth, view, true);
        const frameCost c = measure(*lp, frames);
        std::printf("%s %8.2f ms / %8.2f ms\n", label, c.wallMs, c.cpuMs);
        std::fflush(stdout);
      }
    }
  }
  shutdownGame(*lp);
  return std::system(("rm -rf '" + home + "'").c_str()) == 0 ? 0 : 1;
}
