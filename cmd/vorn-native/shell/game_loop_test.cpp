// The frame loop driven frame by frame under the virtual clock with scripted input: the
// screens a run passes through, the keys of the play screen, saving, abandoning and the end of
// a run. Each test has its own window and a temporary home for the per-user files.
#include "game_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <string>

#include "data_dir.h"
#include "game/fov.h"
#include "game/level.h"
#include "game/save.h"
#include "gfx_testing.h"
#include "overlays.h"
#include "play_input.h"
#include "temp_home.h"

namespace vorn::native {
namespace {

using testing::ScopedEnv;
using testing::TempHome;

// The player at (10, 10) on an open floor with nothing on it, so that every step lands and
// takes one turn: 30 cells to the east, 4 to the west, 3 rows up and down.
void openFloorAround(game::GameState& gs) {
  game::Level& lv = gs.CurrentLevel;
  const game::Position p{10, 10};
  gs.Player.Position = p;
  for (int64_t y = p.Y - 3; y <= p.Y + 3; y++)
    for (int64_t x = p.X - 4; x <= p.X + 30; x++)
      if (lv.InBounds({x, y})) lv.Tiles[y][x].Type = game::Floor;
  lv.Monsters.clear();
  lv.Items.clear();
  game::updateFOV(gs);
}

class GameLoopGL : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.ok());
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    start(0);
  }

  void TearDown() override {
    if (lp) shutdownGame(*lp);
    gfxtest::restoreDefaults();
  }

  void start(int64_t depth) {
    if (lp) shutdownGame(*lp);
    lp = startGame(depth, false);
    ASSERT_EQ(GetScreenWidth(), gameWindowW) << "no window: these tests need a display";
  }

  // Scripts this frame's input, delivers it, and runs one frame.
  bool frame(const std::function<void()>& script = {}) {
    if (script) script();
    gfxtest::poll();
    return gameFrame(*lp);
  }

  // One key stroke as the window reports it: the key, and the character it types.
  static void stroke(int key, int ch) {
    gfxtest::tapKey(key);
    if (ch != 0) gfxtest::typeChar(ch);
  }

  // From the title screen of a new run to its play screen, on an open floor.
  void enterPlay() {
    ASSERT_EQ(lp->screen, scrTitle);
    frame([] { gfxtest::tapKey(KEY_ENTER); });
    ASSERT_EQ(lp->screen, scrIntro);
    frame([] { stroke(KEY_SPACE, ' '); });
    ASSERT_EQ(lp->screen, scrPlay);
    openFloorAround(lp->gs);
    lp->an = newAnim(lp->gs);
  }

  int64_t px() const { return lp->gs.Player.Position.X; }

  ScopedEnv audioDriver{"SDL_AUDIODRIVER", "dummy"};
  TempHome home;
  std::unique_ptr<gameLoop> lp;
};

TEST_F(GameLoopGL, TitleThenIntroThenPlayWhereAMoveAndAWaitEachTakeATurn) {
  EXPECT_FALSE(lp->resumed);
  enterPlay();
  const int64_t turns = lp->gs.turns;
  const int64_t x = px();

  frame([] { stroke(KEY_L, 'l'); });
  EXPECT_EQ(px(), x + 1);
  EXPECT_EQ(lp->gs.turns, turns + 1);
  EXPECT_TRUE(lp->acted);
  // The taken turn started the player's glide to the new cell.
  EXPECT_DOUBLE_EQ(lp->an.player.toX, double(x + 1) + 0.5);
  EXPECT_FALSE(lp->an.player.settled(lp->now));

  frame([] { gfxtest::releaseKey(KEY_L); });
  frame([] { stroke(KEY_PERIOD, '.'); });
  EXPECT_EQ(lp->gs.turns, turns + 2);
  EXPECT_EQ(px(), x + 1);

  // A frame without input takes no turn.
  frame();
  EXPECT_FALSE(lp->acted);
  EXPECT_EQ(lp->gs.turns, turns + 2);
}

// The title needs neither the scene's shaders nor the sounds; play has both from its first
// frame, so no turn's sound is dropped.
TEST_F(GameLoopGL, TheTitleComesUpWithoutTheSceneAndPlayStartsWithSceneAndSound) {
  // The clips, loaded, handed back as a load that finishes only when waited for.
  takeAudio(*lp, true);
  audioPlayer loaded = std::move(lp->audio);
  lp->audio = audioPlayer{};
  lp->audioLoading = std::async(std::launch::deferred, [&loaded] { return std::move(loaded); });

  frame();
  ASSERT_EQ(lp->screen, scrTitle);
  EXPECT_FALSE(lp->audio.ready);
  EXPECT_FALSE(lp->sceneLoaded);
  EXPECT_EQ(lp->env.sh.id, 0u);
  EXPECT_EQ(lp->sm.rt.id, 0u);

  // The intro, the first screen past the title, already has the sounds.
  enterPlay();
  EXPECT_TRUE(lp->audio.ready);
  EXPECT_FALSE(lp->audio.sounds.empty());
  frame();
  EXPECT_TRUE(lp->sceneLoaded);
  EXPECT_NE(lp->env.sh.id, 0u);
  EXPECT_NE(lp->sm.rt.id, 0u);
}

// Standing still draws the shadow map once and keeps it; a step moves the light and the
// player's figure, and the map is drawn again.
TEST_F(GameLoopGL, TheShadowMapIsKeptWhileNothingMovesAndDrawnAgainAfterAStep) {
  enterPlay();
  for (int i = 0; i < 3; i++) frame();
  auto blank = [&] {
    const std::vector<Color> map = gfxtest::textureTexels(lp->sm.rt.texture);
    return std::all_of(map.begin(), map.end(), [](Color c) { return c.r == 255; });
  };
  ASSERT_FALSE(blank()) << "the player's figure casts into the map";
  // Wiped behind the loop's back: a frame that drew the map again would show it.
  BeginTextureMode(lp->sm.rt);
  ClearBackground(WHITE);
  EndTextureMode();
  frame();
  frame();
  EXPECT_TRUE(blank()) << "standing still drew the map again";

  frame([] { stroke(KEY_L, 'l'); });
  frame([] { gfxtest::releaseKey(KEY_L); });
  EXPECT_FALSE(blank()) << "a step left the map as it was";
}

TEST_F(GameLoopGL, AHeldMovementKeyStepsAtOnceThenEvery014Seconds) {
  enterPlay();
  const int64_t x = px();
  // Frames are 1/60 s apart: the held key steps again on the ninth frame after the first
  // (0.15 s), and again nine frames later.
  frame([] { gfxtest::pressKey(KEY_L); });
  EXPECT_EQ(px(), x + 1);
  for (int i = 1; i <= 8; i++) frame();
  EXPECT_EQ(px(), x + 1);
  frame();
  EXPECT_EQ(px(), x + 2);
  for (int i = 1; i <= 9; i++) frame();
  EXPECT_EQ(px(), x + 3);

  // Released and pressed again, it steps at once.
  frame([] { gfxtest::releaseKey(KEY_L); });
  frame([] { gfxtest::pressKey(KEY_L); });
  EXPECT_EQ(px(), x + 4);
  frame([] { gfxtest::releaseKey(KEY_L); });
}

TEST_F(GameLoopGL, TypedMovementLettersNeverReachTheControllerWithNoMenuOpen) {
  enterPlay();
  const int64_t x = px();
  const int64_t turns = lp->gs.turns;
  // A typed 'l' without its key (as from an input method) does not move.
  frame([] { gfxtest::typeChar('l'); });
  EXPECT_EQ(px(), x);
  EXPECT_EQ(lp->gs.turns, turns);
}

TEST_F(GameLoopGL, AKeyThatClosesAMenuDoesNotWalkWhileItIsHeld) {
  enterPlay();
  const int64_t x = px();
  frame([] { stroke(KEY_C, 'c'); });
  ASSERT_EQ(lp->ctrl.Mode(), ui::ModeCloseDoorDirection);

  // The Right arrow answers the prompt as 'l' and closes it; held on, it does not walk.
  frame([] { gfxtest::pressKey(KEY_RIGHT); });
  EXPECT_FALSE(lp->ctrl.Active());
  EXPECT_TRUE(lp->moveLockout);
  for (int i = 0; i < 30; i++) frame();
  EXPECT_EQ(px(), x);

  // Released, the lockout clears; the next press walks.
  frame([] { gfxtest::releaseKey(KEY_RIGHT); });
  EXPECT_FALSE(lp->moveLockout);
  frame([] { gfxtest::pressKey(KEY_RIGHT); });
  EXPECT_EQ(px(), x + 1);
  frame([] { gfxtest::releaseKey(KEY_RIGHT); });
}

TEST_F(GameLoopGL, WithAMenuOpenArrowsAndTypedLettersGoToTheController) {
  enterPlay();
  frame([] { stroke(KEY_I, 'i'); });
  ASSERT_EQ(lp->ctrl.Mode(), ui::ModeInventorySelect);
  // 'S', 'Q' and '?' are the menu's keys now: 'S' is no item letter and closes it.
  frame([] { stroke(KEY_S, 'S'); });
  EXPECT_FALSE(lp->ctrl.Active());
  EXPECT_EQ(lp->screen, scrPlay);
  EXPECT_FALSE(std::filesystem::exists(saveFile()));

  frame([] { gfxtest::releaseKey(KEY_S); });
  frame([] { stroke(KEY_I, 'i'); });
  ASSERT_TRUE(lp->ctrl.Active());
  frame([] { stroke(KEY_SLASH, '?'); });
  EXPECT_FALSE(lp->helpOpen);
  EXPECT_FALSE(lp->ctrl.Active());

  // Escape closes a menu without a turn.
  frame([] { stroke(KEY_I, 'i'); });
  ASSERT_TRUE(lp->ctrl.Active());
  const int64_t turns = lp->gs.turns;
  frame([] { gfxtest::tapKey(KEY_ESCAPE); });
  EXPECT_FALSE(lp->ctrl.Active());
  EXPECT_EQ(lp->gs.turns, turns);
}

TEST_F(GameLoopGL, SaveAndQuitWritesTheSaveAndShowsTheTitleWhichResumesIt) {
  enterPlay();
  frame([] { stroke(KEY_L, 'l'); });
  frame([] { gfxtest::releaseKey(KEY_L); });
  const int64_t turns = lp->gs.turns;
  frame([] { stroke(KEY_S, 'S'); });
  EXPECT_EQ(lp->screen, scrTitle);
  EXPECT_EQ(lp->toast, "Game saved.");
  EXPECT_NEAR(lp->toastUntil - GetTime(), toastSaved, 0.05);
  ASSERT_TRUE(std::filesystem::exists(saveFile()));

  // Enter on the title loads it back and plays on at once.
  frame([] { gfxtest::tapKey(KEY_ENTER); });
  EXPECT_EQ(lp->screen, scrPlay);
  EXPECT_EQ(lp->gs.turns, turns);

  // A new start resumes it without the title.
  start(0);
  EXPECT_TRUE(lp->resumed);
  EXPECT_EQ(lp->screen, scrPlay);
  EXPECT_EQ(lp->gs.turns, turns);
}

TEST_F(GameLoopGL, LeavingPlayOrOpeningSettingsFreesACapturedMouse) {
  enterPlay();
  for (int i = 0; i < 3; i++) frame([] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewRoam);
  const auto capture = [this] {
    DisableCursor();
    lp->mouseCaptured = true;
  };

  capture();
  frame([] { gfxtest::tapKey(KEY_F8); });
  ASSERT_TRUE(lp->settingsOpen);
  frame();
  EXPECT_FALSE(lp->mouseCaptured) << "the settings sliders are dragged with the pointer";
  frame([] { gfxtest::tapKey(KEY_F8); });
  ASSERT_FALSE(lp->settingsOpen);

  capture();
  frame([] { stroke(KEY_S, 'S'); });
  ASSERT_EQ(lp->screen, scrTitle);
  frame();
  EXPECT_FALSE(lp->mouseCaptured) << "the title's buttons are clicked with the pointer";
}

TEST_F(GameLoopGL, AFailedSaveIsLoggedAndPlayGoesOn) {
  enterPlay();
  // The data directory cannot be made under a plain file.
  const std::string blocker = home.path() + "/blocker";
  std::ofstream(blocker) << "x";
  ScopedEnv xdg{"XDG_CONFIG_HOME", blocker};
  frame([] { stroke(KEY_S, 'S'); });
  EXPECT_EQ(lp->screen, scrPlay);
  ASSERT_FALSE(lp->gs.messages.empty());
  EXPECT_EQ(lp->gs.messages.back().Text.rfind("Save failed: ", 0), 0u)
      << lp->gs.messages.back().Text;
}

TEST_F(GameLoopGL, AbandonAsksFirstAndYesDeletesTheSaveForANewRun) {
  enterPlay();
  frame([] { stroke(KEY_S, 'S'); });
  ASSERT_TRUE(std::filesystem::exists(saveFile()));
  frame([] { gfxtest::tapKey(KEY_ENTER); });
  ASSERT_EQ(lp->screen, scrPlay);
  const uint64_t seed = lp->gs.runSeed;

  frame([] { stroke(KEY_Q, 'Q'); });
  EXPECT_TRUE(lp->confirmOpen);
  frame([] { stroke(KEY_N, 'n'); });
  EXPECT_FALSE(lp->confirmOpen);
  EXPECT_EQ(lp->screen, scrPlay);

  frame([] { stroke(KEY_Q, 'Q'); });
  frame([] { stroke(KEY_Y, 'y'); });
  EXPECT_FALSE(lp->confirmOpen);
  EXPECT_EQ(lp->screen, scrTitle);
  EXPECT_NE(lp->gs.runSeed, seed);
  EXPECT_FALSE(std::filesystem::exists(saveFile()));
}

TEST_F(GameLoopGL, HelpOpensWithQuestionMarkAndClosesWithSlashOrEscape) {
  enterPlay();
  const int64_t x = px();
  frame([] { stroke(KEY_SLASH, '?'); });
  EXPECT_TRUE(lp->helpOpen);
  // Help takes the input: a move does nothing.
  frame([] { stroke(KEY_L, 'l'); });
  EXPECT_EQ(px(), x);
  frame([] { gfxtest::releaseKey(KEY_L); });
  frame([] { gfxtest::tapKey(KEY_ESCAPE); });
  EXPECT_FALSE(lp->helpOpen);
  frame([] { stroke(KEY_SLASH, '?'); });
  frame([] { gfxtest::releaseKey(KEY_SLASH); });
  EXPECT_TRUE(lp->helpOpen);
  frame([] { stroke(KEY_SLASH, '?'); });
  EXPECT_FALSE(lp->helpOpen);
}

TEST_F(GameLoopGL, ARunThatEndsDeletesTheSaveOnceAndROrQStartANewRun) {
  enterPlay();
  frame([] { stroke(KEY_S, 'S'); });
  frame([] { gfxtest::tapKey(KEY_ENTER); });
  ASSERT_TRUE(std::filesystem::exists(saveFile()));

  lp->gs.Player.Dead = true;
  frame();
  EXPECT_EQ(lp->screen, scrOver);
  EXPECT_TRUE(lp->scored);
  EXPECT_FALSE(std::filesystem::exists(saveFile()));

  const uint64_t seed = lp->gs.runSeed;
  frame([] { stroke(KEY_R, 'r'); });
  EXPECT_EQ(lp->screen, scrIntro);
  EXPECT_NE(lp->gs.runSeed, seed);
  EXPECT_FALSE(lp->scored);
  EXPECT_FALSE(game::IsGameOver(lp->gs));

  frame([] { stroke(KEY_SPACE, ' '); });
  lp->gs.Player.Dead = true;
  frame();
  ASSERT_EQ(lp->screen, scrOver);
  frame([] { stroke(KEY_Q, 'q'); });
  EXPECT_EQ(lp->screen, scrTitle);
}

TEST_F(GameLoopGL, FunctionKeysActOnceAndOnEveryScreen) {
  // On the title screen, with the settings overlay open as well.
  frame([] { gfxtest::pressKey(KEY_F8); });
  EXPECT_TRUE(lp->settingsOpen);
  for (int i = 0; i < 5; i++) frame();
  EXPECT_TRUE(lp->settingsOpen);
  frame([] { gfxtest::releaseKey(KEY_F8); });

  frame([] { gfxtest::pressKey(KEY_F5); });
  EXPECT_FALSE(lp->toon);
  EXPECT_EQ(lp->toast, "Cel-shading: OFF");
  frame();
  EXPECT_FALSE(lp->toon);
  frame([] { gfxtest::releaseKey(KEY_F5); });

  frame([] { gfxtest::tapKey(KEY_F3); });
  EXPECT_TRUE(lp->retro);
  EXPECT_EQ(lp->toast, "Retro pixel look: ON");
  EXPECT_NEAR(lp->toastUntil - GetTime(), toastLook, 0.05);

  // Escape closes the overlay; the title beneath it sees none of it.
  frame([] { gfxtest::tapKey(KEY_ESCAPE); });
  EXPECT_FALSE(lp->settingsOpen);
  EXPECT_EQ(lp->screen, scrTitle);
  EXPECT_FALSE(lp->quit);
}

TEST_F(GameLoopGL, TheWheelZoomsWithinItsBoundsOnEveryScreen) {
  frame([] { gfxtest::scroll(0, 2); });
  EXPECT_FLOAT_EQ(lp->viewTiles, 13);
  for (int i = 0; i < 10; i++) frame([] { gfxtest::scroll(0, 3); });
  EXPECT_FLOAT_EQ(lp->viewTiles, viewTilesMin);
  for (int i = 0; i < 20; i++) frame([] { gfxtest::scroll(0, -3); });
  EXPECT_FLOAT_EQ(lp->viewTiles, viewTilesMax);
}

TEST_F(GameLoopGL, EscapeOnTheTitleEndsTheLoopAndSoDoesTheCloseControl) {
  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame([] { gfxtest::tapKey(KEY_ESCAPE); }));

  start(0);
  EXPECT_FALSE(frame([] { gfxtest::requestClose(); }));
}

TEST_F(GameLoopGL, TheDepthFlagPlaysAtOnceWithoutTouchingTheSave) {
  enterPlay();
  frame([] { stroke(KEY_S, 'S'); });
  const auto written = std::filesystem::last_write_time(saveFile());
  start(3);
  EXPECT_TRUE(lp->resumed);
  EXPECT_EQ(lp->screen, scrPlay);
  EXPECT_EQ(lp->gs.CurrentLevel.Depth, 3);
  frame();
  EXPECT_EQ(std::filesystem::last_write_time(saveFile()), written);
}

TEST_F(GameLoopGL, F4CyclesTheViewsOncePerPressWithTheirToasts) {
  enterPlay();
  struct step {
    viewMode view;
    const char* toast;
    double shown;
  };
  const step cycle[] = {
      {viewText, "View: Text", toastLook},
      {viewCrawler, "View: Crawler  (h/l turn, k/j step)", toastCrawler},
      {viewRoam, "View: Roam  (WASD move, mouse look, click attack, right-click use)", toastRoam},
      {viewTopDown, "View: Top-down", toastLook},
  };
  for (const step& st : cycle) {
    frame([] { gfxtest::pressKey(KEY_F4); });
    frame();
    frame();
    frame([] { gfxtest::releaseKey(KEY_F4); });
    EXPECT_EQ(lp->view, st.view);
    EXPECT_EQ(lp->toast, st.toast);
    EXPECT_NEAR(lp->toastUntil - lp->now, st.shown, 0.1);
  }
}

TEST_F(GameLoopGL, TheCrawlerTurnsOnTheSpotStepsAlongItsFacingAndStrafesWithF6) {
  enterPlay();
  // The player last faced east, so the crawler starts facing east.
  frame([] { stroke(KEY_L, 'l'); });
  frame([] { gfxtest::releaseKey(KEY_L); });
  for (int i = 0; i < 20; i++) frame();  // the turn to the east settles
  frame([] { gfxtest::tapKey(KEY_F4); });
  frame([] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewCrawler);
  EXPECT_EQ(lp->crawlerFacing, dirE);
  EXPECT_FLOAT_EQ(lp->crawlerYaw, dirE.yaw());

  const game::Position at = lp->gs.Player.Position;
  const int64_t turns = lp->gs.turns;
  frame([] { stroke(KEY_H, 'h'); });  // turn left: north-east, no turn taken
  frame([] { gfxtest::releaseKey(KEY_H); });
  EXPECT_EQ(lp->crawlerFacing, dirNE);
  EXPECT_EQ(lp->gs.Player.Position, at);
  EXPECT_EQ(lp->gs.turns, turns);
  frame([] { stroke(KEY_L, 'l'); });  // and back to east
  frame([] { gfxtest::releaseKey(KEY_L); });
  frame([] { stroke(KEY_K, 'k'); });  // forward
  frame([] { gfxtest::releaseKey(KEY_K); });
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{at.X + 1, at.Y}));

  frame([] { stroke(KEY_Y, 'y'); });  // no strafe: nothing
  frame([] { gfxtest::releaseKey(KEY_Y); });
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{at.X + 1, at.Y}));
  frame([] { gfxtest::tapKey(KEY_F6); });
  EXPECT_TRUE(lp->strafeOn);
  EXPECT_EQ(lp->toast, "Strafe: ON  (y/u/b/n sidestep)");
  frame([] { stroke(KEY_Y, 'y'); });  // front-left of east: north-east
  frame([] { gfxtest::releaseKey(KEY_Y); });
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{at.X + 2, at.Y - 1}));
}

TEST_F(GameLoopGL, InTheCrawlerTheDoorPromptIsAnsweredByTheFacingAndLocksMovement) {
  enterPlay();
  frame([] { gfxtest::tapKey(KEY_F4); });
  frame([] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewCrawler);
  frame([] { stroke(KEY_C, 'c'); });
  // The same frame's facing answer closed the prompt (nothing to close there).
  EXPECT_FALSE(lp->ctrl.Active());
  EXPECT_TRUE(lp->moveLockout);
  EXPECT_TRUE(lp->acted);
  EXPECT_EQ(throwDirFor(*lp).ok, true);
}

TEST_F(GameLoopGL, TheRoamViewTakesOnlyItsOwnTypedCommands) {
  enterPlay();
  for (int i = 0; i < 3; i++) frame([] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewRoam);
  const int64_t turns = lp->gs.turns;
  for (int ch : {'s', 'a', 'w', 'q', 'e', 'd'}) {
    frame([ch] { gfxtest::typeChar(ch); });
    EXPECT_FALSE(lp->ctrl.Active()) << char(ch);
  }
  EXPECT_EQ(lp->gs.turns, turns);
  EXPECT_FALSE(lp->confirmOpen);
  // "D" is the drop command.
  frame([] { stroke(KEY_D, 'D'); });
  EXPECT_EQ(lp->ctrl.Mode(), ui::ModeDropSelect);
  frame([] { gfxtest::tapKey(KEY_ESCAPE); });
  EXPECT_FALSE(lp->ctrl.Active());
  // Leaving the Roam view removes its hints.
  frame([] { gfxtest::tapKey(KEY_F4); });
  EXPECT_EQ(lp->view, viewTopDown);
  EXPECT_FALSE(static_cast<bool>(lp->gs.actionHinter));
}

TEST_F(GameLoopGL, AClickOnAMenuRowSendsItsKey) {
  enterPlay();
  frame([] { stroke(KEY_I, 'i'); });
  ASSERT_EQ(lp->ctrl.Mode(), ui::ModeInventorySelect);
  ASSERT_FALSE(overlayRows.empty());  // drawn by that frame
  const overlayRow row = overlayRows.front();
  const int64_t turns = lp->gs.turns;
  frame([row] {
    gfxtest::moveMouse(row.rect.x + 20, row.rect.y + row.rect.height / 2);
    gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  });
  EXPECT_FALSE(lp->ctrl.Active());
  EXPECT_TRUE(lp->acted);
  EXPECT_EQ(lp->gs.turns, turns + 1);
  frame([] { gfxtest::releaseButton(MOUSE_BUTTON_LEFT); });
  // With no menu open there are no rows to hit.
  EXPECT_TRUE(overlayRows.empty());
}

TEST_F(GameLoopGL, TheTitleEditsAndKeepsTheNameAndTheRunIsRecordedAtItsEnd) {
  for (int i = 0; i < 20; i++) frame([] { gfxtest::tapKey(KEY_BACKSPACE); });
  ASSERT_EQ(lp->playerName, "");
  frame([] {
    for (int c : {' ', 'A', 'd', 'a', ' '}) gfxtest::typeChar(c);
  });
  EXPECT_EQ(lp->playerName, " Ada ");
  frame([] { gfxtest::tapKey(KEY_ENTER); });
  EXPECT_EQ(lp->playerName, "Ada");
  std::ifstream nameIn(dataDir() + "/name.txt");
  std::string stored((std::istreambuf_iterator<char>(nameIn)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, "Ada");

  frame([] { stroke(KEY_SPACE, ' '); });
  ASSERT_EQ(lp->screen, scrPlay);
  lp->gs.Player.Dead = true;
  frame();
  ASSERT_EQ(lp->screen, scrOver);
  EXPECT_EQ(lp->myRank, 1);
  for (int i = 0; i < 3; i++) frame();  // still over: recorded once
  std::ifstream board(dataDir() + "/scores.json");
  std::string text((std::istreambuf_iterator<char>(board)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"Ada\""), std::string::npos) << text;
  EXPECT_EQ(text.find("Ada"), text.rfind("Ada")) << text;

  // F2 shows the hall of fame over the end screen; any key closes it.
  frame([] { gfxtest::tapKey(KEY_F2); });
  EXPECT_TRUE(lp->hofOpen);
  frame([] { stroke(KEY_R, 'r'); });
  EXPECT_FALSE(lp->hofOpen);
  EXPECT_EQ(lp->screen, scrOver);
}

TEST_F(GameLoopGL, TheSettingsOverlayChangesAndStoresAValue) {
  frame([] { gfxtest::tapKey(KEY_F8); });
  ASSERT_TRUE(lp->settingsOpen);
  const int64_t music = lp->cfg.MusicVolume;
  frame([] { gfxtest::tapKey(KEY_LEFT); });
  EXPECT_EQ(lp->cfg.MusicVolume, music - 5);
  EXPECT_EQ(loadSettings().MusicVolume, music - 5);
  // Typing while it is open reaches nobody beneath it.
  const std::string name = lp->playerName;
  frame([] { gfxtest::typeChar('x'); });
  EXPECT_EQ(lp->playerName, name);
}

// Where the centre of a map cell shows through the top-down picking camera.
Vector2 cellOnScreen(const gameLoop& lp, game::Position c) {
  return GetWorldToScreen({float(c.X) + 0.5f, 0, float(c.Y) + 0.5f}, lp.pickCam);
}

TEST_F(GameLoopGL, AClickPlansAWalkThatStepsEachTimeTheGlideSettles) {
  enterPlay();
  for (int i = 0; i < 20; i++) frame();
  const game::Position start = lp->gs.Player.Position;
  const Vector2 at = cellOnScreen(*lp, {start.X + 3, start.Y});
  frame([at] {
    gfxtest::moveMouse(at.x, at.y);
    gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  });
  // The first step goes at once; the next waits for its glide.
  EXPECT_EQ(px(), start.X + 1);
  EXPECT_TRUE(lp->nav.active());
  frame([] { gfxtest::releaseButton(MOUSE_BUTTON_LEFT); });
  EXPECT_EQ(px(), start.X + 1);
  for (int i = 0; i < 40; i++) frame();
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{start.X + 3, start.Y}));
  EXPECT_FALSE(lp->nav.active());
}

TEST_F(GameLoopGL, ADoubleClickOnTheOwnCellTakesTheStairsThere) {
  enterPlay();
  const game::Position p = lp->gs.Player.Position;
  lp->gs.CurrentLevel.Tiles[p.Y][p.X].Type = game::StairDown;
  lp->gs.CurrentLevel.StairDown = p;
  frame();  // the picking camera follows the player
  const Vector2 at = cellOnScreen(*lp, p);
  auto click = [this, at] {
    frame([at] {
      gfxtest::moveMouse(at.x, at.y);
      gfxtest::pressButton(MOUSE_BUTTON_LEFT);
    });
    frame([] { gfxtest::releaseButton(MOUSE_BUTTON_LEFT); });
  };
  click();
  EXPECT_EQ(lp->gs.CurrentLevel.Depth, 1);
  click();
  EXPECT_EQ(lp->gs.CurrentLevel.Depth, 2);
}

TEST_F(GameLoopGL, TheRoamViewStepsWithWasdAndWordsItsHints) {
  enterPlay();
  for (int i = 0; i < 3; i++) frame([] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewRoam);
  EXPECT_EQ(game::hint(lp->gs, game::HintDescend), "Right-click to descend.");
  // The view looks the way the player last faced (south at the start of a run).
  const game::Position at = lp->gs.Player.Position;
  for (int i = 0; i < 10; i++) frame();  // Roam steps are 0.16 s apart from the clock's start
  frame([] { gfxtest::pressKey(KEY_W); });
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{at.X, at.Y + 1}));
  EXPECT_TRUE(lp->acted);
  frame([] { gfxtest::releaseKey(KEY_W); });
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{at.X, at.Y + 1}));
  // The Roam camera looks from the player's eye along the view.
  EXPECT_EQ(lp->cam.projection, CAMERA_PERSPECTIVE);
  EXPECT_FLOAT_EQ(lp->cam.position.y, 1.0f);
}

// How many pixels of a square around the window centre differ from the window's clear colour.
int drawnAroundCentre() {
  int n = 0;
  for (int y = gameWindowH / 2 - 40; y < gameWindowH / 2 + 40; y += 4)
    for (int x = gameWindowW / 2 - 40; x < gameWindowW / 2 + 40; x += 4)
      if (!gfxtest::near(gfxtest::windowPixel(x, y), gameClearColor, 6)) n++;
  return n;
}

TEST_F(GameLoopGL, TheSceneIsDrawnInPlayBothCrispAndRetro) {
  enterPlay();
  frame();
  EXPECT_GT(drawnAroundCentre(), 100);  // the floor and the player around the window centre
  frame([] { gfxtest::tapKey(KEY_F3); });
  ASSERT_TRUE(lp->retro);
  frame();
  EXPECT_GT(drawnAroundCentre(), 100);
}

// Pack slots holding scrolls of fire: the animation test's gift.
int64_t fireScrolls(const game::GameState& gs) {
  int64_t n = 0;
  for (int64_t s = 0; s < 26; s++)
    if (const auto it = game::SlotItem(gs, s); it && it->Name == "Scroll of Fire") n++;
  return n;
}

TEST_F(GameLoopGL, TheAnimationTestSetUpComesOnlyWithTheSwitch) {
  EXPECT_EQ(fireScrolls(lp->gs), 0);
  {
    ScopedEnv on{"VORN_ANIMTEST", "1"};
    start(0);
  }
  EXPECT_GT(fireScrolls(lp->gs), 0);
  {
    ScopedEnv other{"VORN_ANIMTEST", "true"};
    start(0);
  }
  EXPECT_EQ(fireScrolls(lp->gs), 0);
}

TEST_F(GameLoopGL, TheOverheadCamerasFollowThePlayerOrFrameTheWholeMap) {
  const Camera3D c = topDownCamera(10.5f, 4.5f, 16);
  EXPECT_EQ(c.projection, CAMERA_ORTHOGRAPHIC);
  EXPECT_FLOAT_EQ(c.target.x, 10.5f);
  EXPECT_FLOAT_EQ(c.position.y, 40 * std::sin(0.95f));
  EXPECT_FLOAT_EQ(c.position.z, 4.5f + 40 * std::cos(0.95f));
  EXPECT_FLOAT_EQ(c.fovy, 16);
  // 80 by 22 at 1100 by 760: the width decides.
  const Camera3D m = mapViewCamera(80, 22, 1100.0f / 760.0f);
  EXPECT_FLOAT_EQ(m.target.x, 40);
  EXPECT_FLOAT_EQ(m.target.z, 11);
  EXPECT_NEAR(m.fovy, 1.08f * 80 / (1100.0f / 760.0f), 1e-3);
  // A tall narrow window: the height's share decides.
  const Camera3D t = mapViewCamera(10, 22, 4.0f);
  EXPECT_NEAR(t.fovy, 1.08f * 22 / std::sin(0.95f), 1e-3);
}

}  // namespace
}  // namespace vorn::native
