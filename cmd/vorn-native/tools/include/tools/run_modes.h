// The developer tools the program can run instead of the game (runGame, in run_game.h); the
// entry point calls exactly one of them. Each opens its own window and returns when that
// window closes.
#pragma once

namespace vorn::native {

// Developer tools.
void runGallery();
void runEditor();
void runShadowTest();
void runShadowScene();

}  // namespace vorn::native
