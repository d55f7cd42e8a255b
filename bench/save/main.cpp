// Times saving and loading a run that has visited every depth: the file written by Save
// (encode, write, flush, rename) and read back by LoadGame (parse, check, rebuild, field of
// view). Prints the file size and the median and worst milliseconds of each.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/levelgen.h"
#include "game/save.h"
#include "game/state.h"

using namespace vorn::game;

namespace {

// Milliseconds elapsed since t0, read from the steady clock so a change of the system time cannot
// skew a sample.
double millisSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Takes the samples by value, so sorting leaves the caller's vector alone; with an even count the
// median is the upper middle one (4 runs: index 2).
void report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-6s median %.2f ms  worst %.2f ms  (%zu runs)\n", what, ms[ms.size() / 2],
              ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  const uint64_t seed = 20261212;

  GameState gs = NewGameStateFromSeed(seed);
  // Fills the cache for every depth from 2 to bottomDepth with the same seed, so the save carries
  // the whole descent.
  for (int64_t depth = 2; depth <= bottomDepth; depth++) {
    gs.levelCache[depth] = GenerateLevel(MapWidth, MapHeight, depth, seed);
  }
  gs.CurrentLevel = gs.levelCache[bottomDepth];
  gs.Player.Position = gs.CurrentLevel.Start;
  // A hundred log lines, so the message log adds to the file as well.
  for (int i = 0; i < 100; i++)
    Log(gs, "You hear something in the dark (" + std::to_string(i) + ").");

  // TMPDIR is used when set and non-empty, else /tmp; mkdtemp rewrites the six X's in place, so
  // pattern then names the created directory.
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorn-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string path = pattern + "/native.json";

  std::vector<double> saves;
  std::vector<double> loads;
  // Each run saves and then loads the same file; a sample is kept before its status is checked,
  // and the first failure prints its message and exits with 1.
  for (int i = 0; i < runs; i++) {
    auto t0 = std::chrono::steady_clock::now();
    vorn::codec::Status st = Save(gs, path);
    saves.push_back(millisSince(t0));
    if (!st) {
      std::fprintf(stderr, "save: %s\n", st.Message().c_str());
      return 1;
    }
    t0 = std::chrono::steady_clock::now();
    vorn::codec::Result<GameState> back = LoadGame(path);
    loads.push_back(millisSince(t0));
    if (!back) {
      std::fprintf(stderr, "load: %s\n", back.Message().c_str());
      return 1;
    }
  }
  // The size is that of the last save written.
  std::printf("save file of %zu levels: %ju bytes\n", gs.levelCache.size(),
              static_cast<uintmax_t>(std::filesystem::file_size(path)));
  report("save", saves);
  report("load", loads);
  // Removes the directory together with the save inside it.
  std::filesystem::remove_all(pattern);
  return 0;
}
