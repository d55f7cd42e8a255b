// The game, the mode the program runs unless a developer tool (run_modes.h) is asked for.
// It opens its own window and returns when that window closes.
#pragma once

#include <cstdint>

namespace vorn::native {

// The game, started at `startDepth` (above 1: a debug run walked down to it), in the retro
// look when `retro` is set.
void runGame(int64_t startDepth, bool retro);

}  // namespace vorn::native
