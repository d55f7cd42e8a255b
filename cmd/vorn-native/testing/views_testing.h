// Test helpers for the views, Roam and click-to-move tests: a game state on a small level
// drawn as text rows ('#' wall, '.' floor, '@' the player, 'g' a goblin ... as the rules
// tests draw them), and a window under the virtual clock with scripted input.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state.h"
#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "testlevel.h"

namespace vorn::native::testing {

// The rules tests' level from text rows (its legend is in testlevel.h): a fresh player at
// depth 1 with the view computed.
inline game::GameState levelState(const std::vector<std::string>& rows,
                                  uint64_t seed = game::testing::quietSeed) {
  return game::testing::makeState(rows, seed);
}

// A window with the virtual clock and scripted input; without a display SetUp fails (it
// never turns into a skip).
class ViewWindowTest : public ::testing::Test {
 protected:
  virtual int windowWidth() const { return 640; }
  virtual int windowHeight() const { return 480; }

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(windowWidth(), windowHeight(), "views test");
    ASSERT_EQ(GetScreenWidth(), windowWidth()) << "no window: these tests need a display";
  }
  void TearDown() override {
    CloseWindow();
    gfxtest::restoreDefaults();
  }

  // One frame of input: the scripted events so far are delivered and the clock moves on.
  void frame(double seconds = 1.0 / 60) {
    BeginDrawing();
    gfxtest::advance(seconds);
    EndDrawing();
  }
};

}  // namespace vorn::native::testing
