// Times the composition of the 80x30 text frame, once per drawn frame of the text view:
// a fully remembered deep cavern with its population and a full message pane, in colour.
// Prints the median and worst microseconds per frame, the frame's size in bytes and the
// bytes reserved up front for it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/fov.h"
#include "game/levelgen.h"
#include "game/log.h"
#include "game/state.h"
#include "render/frame.h"

using namespace vorn;

int main(int argc, char** argv) {
  const uint64_t seed = 20261212;
  const int frames = argc > 1 ? std::atoi(argv[1]) : 5000;
  unsetenv("NO_COLOR");
  setenv("TERM", "xterm-256color", 1);

  game::GameState gs = game::NewGameStateFromSeed(seed);
  gs.CurrentLevel = game::GenerateLevel(game::MapWidth, game::MapHeight, 14, seed);
  gs.Player.Position = gs.CurrentLevel.Start;
  game::updateFOV(gs);
  // The whole level remembered: every cell carries its escapes, the largest map there is.
  for (auto& row : gs.CurrentLevel.Seen) row.assign(row.size(), true);
  for (int i = 0; i < 5; ++i)
    game::Log(gs, "The troll hits you with a heavy club and you stagger back against the wall, number " +
                      std::to_string(i) + ".");

  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(frames));
  size_t bytes = 0;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string frame = render::Render(gs);
    const auto t1 = std::chrono::steady_clock::now();
    bytes = frame.size();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  const size_t reserved = static_cast<size_t>(game::MapHeight * (game::MapWidth * 16 + 1) + 64);
  std::printf("frames: %d\n", frames);
  std::printf("median us/frame: %.1f\n", micros[micros.size() / 2]);
  std::printf("worst us/frame: %.1f\n", micros.back());
  std::printf("frame bytes: %zu (reserved %zu)\n", bytes, reserved);
  return 0;
}
