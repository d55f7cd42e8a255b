// The frame loop in its own window on a temporary home, with the virtual clock, scripted input
// and every shown frame kept, for drawing the seeded play scenes (play_scene.h) and reading
// them back. The Roam view is the turn-based one. Without a display the test fails in SetUp;
// it never skips.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game_loop.h"
#include "gfx_testing.h"
#include "temp_home.h"

namespace vorn::native::testing {

class PlaySceneGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.ok());
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    gfxtest::keepShownFrames();
    lp = startGame(0, false);
    ASSERT_EQ(GetScreenWidth(), gameWindowW) << "no window: these tests need a display";
    lp->roamLive = false;
  }

  void TearDown() override {
    if (lp) shutdownGame(*lp);
    gfxtest::restoreDefaults();
  }

  ScopedEnv audioDriver{"SDL_AUDIODRIVER", "dummy"};
  TempHome home;
  std::unique_ptr<gameLoop> lp;
};

}  // namespace vorn::native::testing
