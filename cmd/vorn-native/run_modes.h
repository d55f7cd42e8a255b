// The five things the program can run; the entry point calls exactly one of them. Each opens
// its own window and returns when that window closes.
#pragma once

#include <cstdint>

namespace vorn::native {

// The game, started at `startDepth` (above 1: a debug run walked down to it), in the retro
// look when `retro` is set.
void runGame(int64_t startDepth, bool retro);

// Developer tools.
void runGallery();
void runEditor();
void runShadowTest();
void runShadowScene();

}  // namespace vorn::native
