// What the benches that drive the frame loop share: an empty home, so that no save or
// preference of the person running them changes what is drawn, and no sound card; and the
// names they print for the views. Kept to the loop's interface, so that the benches build
// against older commits as well (scripts/bench-compare copies this file there).
#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game_loop.h"

namespace vorn::bench {

// A fresh home under /tmp named from prefix, made the process's home and configuration
// folder, removed when the bench ends.
class emptyHome {
 public:
  explicit emptyHome(const std::string& prefix) : path_("/tmp/" + prefix + "-XXXXXX") {
    if (mkdtemp(path_.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    setenv("HOME", path_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path_ + "/.config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~emptyHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  emptyHome(const emptyHome&) = delete;
  emptyHome& operator=(const emptyHome&) = delete;

 private:
  std::string path_;
};

// The median and the 90th percentile of milliseconds per frame.
struct frameFigures {
  double median = 0;
  double p90 = 0;
};

// Draws warmup + timed frames of the loop, each ending when the GPU has finished it, and the
// figures of the timed ones; before(i) runs ahead of frame i, outside the timing.
template <typename Before>
frameFigures timeGameFrames(native::gameLoop& lp, int warmup, int timed, Before before) {
  std::vector<double> ms;
  for (int i = 0; i < warmup + timed; ++i) {
    before(i);
    const auto start = std::chrono::steady_clock::now();
    native::gameFrame(lp);
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    if (i >= warmup) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 9 / 10)]};
}

// The machine's load averages over 1, 5 and 15 minutes, as the kernel reports them.
inline std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// What the figures were taken on: "cores N, LP_NUM_THREADS T, load average L1 L5 L15".
inline std::string machineLine() {
  const char* threads = std::getenv("LP_NUM_THREADS");
  return "cores " + std::to_string(std::thread::hardware_concurrency()) + ", LP_NUM_THREADS " +
         (threads != nullptr ? threads : "unset") + ", load average " + loadAverage();
}

inline const char* viewName(native::viewMode v) {
  if (v == native::viewCrawler) return "crawler";
  if (v == native::viewRoam) return "Roam";
  return "top-down";
}

}  // namespace vorn::bench
