// The frame loop driven frame by frame under the virtual clock with scripted input: the
// screens a run passes through, the keys of the play screen, saving, abandoning and the end of
// a run. Each test has its own window and a temporary home for the per-user files.
#include "game_loop.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data_dir.h"
#include "game/fov.h"
#include "game/level.h"
#include "game/monster.h"
#include "game/save.h"
#include "game/state.h"
#include "gfx_testing.h"
#include "overlays.h"
#include "play_input.h"
#include "play_scene.h"
#include "play_scene_gl_fixture.h"
#include "temp_home.h"
#include "textview/text_view.h"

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

  // A frame that lasts exactly `seconds` (at least a sixtieth) on the virtual clock.
  bool frameFor(double seconds, const std::function<void()>& script = {}) {
    gfxtest::advance(seconds);
    return frame(script);
  }

  // From the top-down view of play to the Roam view.
  void enterRoam() {
    for (int i = 0; i < 3; i++) frame([] { gfxtest::tapKey(KEY_F4); });
    ASSERT_EQ(lp->view, viewRoam);
  }

  // A monster of the kind on a cell, hardy enough to outlast any test; shown at rest there.
  void placeMonster(game::MonsterKind kind, game::Position at) {
    game::Monster m = game::monsterTemplate(kind);
    m.Position = at;
    m.HitPoints = m.MaxHitPoints = 1000;
    lp->gs.CurrentLevel.Monsters.push_back(m);
    lp->an = newAnim(lp->gs);
  }

  // A swing or blow from `from` toward `to` started this frame.
  bool struckThisFrame(game::Position from, game::Position to) const {
    for (const lunge& l : lp->an.lunges)
      if (l.fx == from.X && l.fy == from.Y && l.tx == to.X && l.ty == to.Y && l.start == lp->now)
        return true;
    return false;
  }
  // Any swing of the player's started this frame.
  bool playerSwungThisFrame() const {
    const game::Position p = lp->gs.Player.Position;
    for (const lunge& l : lp->an.lunges)
      if (l.fx == p.X && l.fy == p.Y && l.start == lp->now) return true;
    return false;
  }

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
  frame();
  ASSERT_EQ(lp->screen, scrTitle);
  EXPECT_FALSE(lp->audioStarted);
  EXPECT_FALSE(lp->sceneLoaded);
  EXPECT_EQ(lp->env.sh.id, 0u);
  EXPECT_EQ(lp->sm.rt.id, 0u);

  // The intro, the first screen past the title, already has the sounds.
  enterPlay();
  EXPECT_TRUE(lp->audioStarted);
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

// Standing still, the stone's colour is drawn once and only relit, and its key light worked
// out once; while a step glides the stone is drawn straight, and once it rests, kept again.
TEST_F(GameLoopGL, StandingStillTheStoneIsOnlyRelit) {
  enterPlay();
  for (int i = 0; i < 4; i++) frame();
  ASSERT_TRUE(lp->stone.ready || lp->stone.drawn) << "the layers are in use";
  const int64_t draws = lp->stone.layerDraws, shadings = lp->stone.shadings;
  for (int i = 0; i < 10; i++) frame();
  EXPECT_EQ(lp->stone.layerDraws, draws) << "standing still drew the stone again";
  EXPECT_EQ(lp->stone.shadings, shadings) << "standing still worked out the key light again";

  frame([] { stroke(KEY_L, 'l'); });
  frame([] { gfxtest::releaseKey(KEY_L); });
  EXPECT_FALSE(lp->stone.drawn) << "a gliding frame is drawn straight";
  for (int i = 0; i < 60; i++) frame();
  EXPECT_EQ(lp->stone.layerDraws, draws + 1);
  EXPECT_EQ(lp->stone.shadings, shadings + 1);
}

// The text view draws no stone: its layers are let go there, and made again back in a view
// that draws it.
TEST_F(GameLoopGL, TheStonesLayersAreLetGoWhileNoSceneIsDrawn) {
  enterPlay();
  for (int i = 0; i < 4; i++) frame();
  ASSERT_NE(lp->stone.target.id, 0u);
  const int64_t draws = lp->stone.layerDraws;
  frame([] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewText);
  EXPECT_EQ(lp->stone.target.id, 0u);
  EXPECT_EQ(lp->stone.lightTarget.id, 0u);
  EXPECT_EQ(lp->stone.face.id, 0u);
  for (int i = 0; i < 3; i++) frame([] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewTopDown);
  for (int i = 0; i < 3; i++) frame();
  EXPECT_NE(lp->stone.target.id, 0u);
  EXPECT_EQ(lp->stone.layerDraws, draws + 1) << "back in the scene, the layers were drawn again";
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
  // The door prompt answered by the Right arrow (sent as 'l') or by J typing 'j': either
  // closes it, and the key held on does not walk.
  struct closer {
    int key;
    int ch;  // the character the key types; 0 for an arrow
    int64_t dx, dy;
  };
  for (const closer c : {closer{KEY_RIGHT, 0, 1, 0}, closer{KEY_J, 'j', 0, 1}}) {
    SCOPED_TRACE(c.key);
    const game::Position at = lp->gs.Player.Position;
    frame([] { stroke(KEY_C, 'c'); });
    ASSERT_EQ(lp->ctrl.Mode(), ui::ModeCloseDoorDirection);
    frame([c] {
      gfxtest::pressKey(c.key);
      if (c.ch != 0) gfxtest::typeChar(c.ch);
    });
    EXPECT_FALSE(lp->ctrl.Active());
    EXPECT_TRUE(lp->moveLockout);
    for (int i = 0; i < 30; i++) frame();
    EXPECT_EQ(lp->gs.Player.Position, at);

    // Released, the lockout clears; the next press walks.
    frame([c] { gfxtest::releaseKey(c.key); });
    EXPECT_FALSE(lp->moveLockout);
    frame([c] { gfxtest::pressKey(c.key); });
    EXPECT_EQ(lp->gs.Player.Position, (game::Position{at.X + c.dx, at.Y + c.dy}));
    frame([c] { gfxtest::releaseKey(c.key); });
  }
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

// A save that does not load is not overwritten or deleted: the new run's save (or its end)
// first moves it to native.json.unreadable, and the run's log says so once.
TEST_F(GameLoopGL, AnUnreadableSaveIsMovedAsideBeforeANewRunReplacesIt) {
  const std::string aside = saveFile() + ".unreadable";
  const std::string line = "The saved run that could not be read is kept as native.json.unreadable.";
  auto logged = [this, &line] {
    int n = 0;
    for (const game::LogEntry& e : lp->gs.messages) n += e.Text == line ? 1 : 0;
    return n;
  };
  // A depth beyond the dungeon, and a file of no run at all (it would have loaded the player
  // into a wall with no hit points).
  const std::pair<const char*, std::string> files[] = {
      {"save", R"({"Version":1,"CurrentDepth":99})"},
      {"abandon", R"({"Version":1,"CurrentDepth":1})"},
  };
  for (const auto& [ending, damaged] : files) {
    SCOPED_TRACE(ending);
    std::filesystem::remove(aside);
    std::ofstream(saveFile(), std::ios::trunc) << damaged;
    start(0);
    ASSERT_FALSE(lp->resumed);
    enterPlay();  // Enter tries the save again, and it fails again
    EXPECT_TRUE(std::filesystem::exists(saveFile())) << "left in place while nothing replaces it";
    EXPECT_FALSE(std::filesystem::exists(aside));
    if (std::string(ending) == "save") {
      frame([] { stroke(KEY_S, 'S'); });
      ASSERT_EQ(lp->screen, scrTitle);
      EXPECT_TRUE(game::LoadGame(saveFile()).Ok());
      EXPECT_EQ(logged(), 1);
      // Saved again, nothing more is moved or logged.
      frame([] { gfxtest::tapKey(KEY_ENTER); });
      ASSERT_EQ(lp->screen, scrPlay);
      frame([] { stroke(KEY_S, 'S'); });
      EXPECT_EQ(logged(), 1);
    } else {
      frame([] { stroke(KEY_Q, 'Q'); });
      frame([] { stroke(KEY_Y, 'y'); });
      EXPECT_FALSE(std::filesystem::exists(saveFile()));
    }
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
  }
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

// A FIFO where the save goes is not replaced by the save: the log says why it failed.
TEST_F(GameLoopGL, ASaveOverAFifoFailsAndLeavesIt) {
  enterPlay();
  ASSERT_EQ(::mkfifo(saveFile().c_str(), 0600), 0);
  frame([] { stroke(KEY_S, 'S'); });
  EXPECT_EQ(lp->screen, scrPlay);
  ASSERT_FALSE(lp->gs.messages.empty());
  EXPECT_EQ(lp->gs.messages.back().Text,
            "Save failed: write " + saveFile() + ": not a regular file");
  EXPECT_EQ(std::filesystem::symlink_status(saveFile()).type(), std::filesystem::file_type::fifo);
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
  // A wanderer of the run's own chance coming into view would stop the walk, as it should:
  // the play generator is fixed to one under which none does.
  lp->gs.rng = game::NewGameStateFromSeed(1).rng;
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

// A left click: pressed and released within one frame.
void leftClick() {
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
}

TEST_F(GameLoopGL, F7SwitchesTheRoamFeelOncePerPressAndLockstepTakesTheNearestHeading) {
  enterPlay();
  frame([] { gfxtest::tapKey(KEY_F7); });
  EXPECT_FALSE(lp->roamLockstep) << "only the Roam view has feels";
  enterRoam();

  // The view 17 degrees off north: Lockstep takes north as the body and turns the view to it.
  lp->roamYaw = dirN.yaw() - 0.3f;
  frame([] { gfxtest::pressKey(KEY_F7); });
  frame();
  frame();
  frame([] { gfxtest::releaseKey(KEY_F7); });
  EXPECT_TRUE(lp->roamLockstep);
  EXPECT_EQ(lp->roamBody, dirN);
  EXPECT_FLOAT_EQ(lp->roamYaw, dirN.yaw());
  EXPECT_EQ(lp->toast, "Roam feel: Lockstep  (Q/E turn, WASD strafe/step)");
  EXPECT_NEAR(lp->toastUntil - lp->now, toastRoam, 0.1);

  // W steps along the body.
  const game::Position at = lp->gs.Player.Position;
  frameFor(0.2, [] { gfxtest::pressKey(KEY_W); });
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{at.X, at.Y - 1}));
  frame([] { gfxtest::releaseKey(KEY_W); });

  // E starts an eased quarter turn; back to free-look, the turn stops where the view is.
  frame([] { gfxtest::tapKey(KEY_E); });
  ASSERT_EQ(lp->roamBody, dirE);
  ASSERT_TRUE(lp->roamTurning);
  frame([] { gfxtest::tapKey(KEY_F7); });
  EXPECT_FALSE(lp->roamLockstep);
  EXPECT_FALSE(lp->roamTurning);
  EXPECT_EQ(lp->toast, "Roam feel: free-look  (WASD moves where you look)");
  const float yaw = lp->roamYaw;
  frame();
  frame();
  EXPECT_FLOAT_EQ(lp->roamYaw, yaw);
}

TEST_F(GameLoopGL, TheMiddleButtonOpensThePackInEveryViewAndFreesTheMouse) {
  enterPlay();
  const auto middle = [] {
    gfxtest::pressButton(MOUSE_BUTTON_MIDDLE);
    gfxtest::releaseButton(MOUSE_BUTTON_MIDDLE);
  };
  for (const viewMode v : {viewTopDown, viewText, viewCrawler, viewRoam}) {
    SCOPED_TRACE(v.label());
    ASSERT_EQ(lp->view, v);
    const int64_t turns = lp->gs.turns;
    lp->gs.lastAttacks.push_back({{1, 1}, {2, 1}, true});
    frame(middle);
    EXPECT_EQ(lp->ctrl.Mode(), ui::ModeInventorySelect);
    EXPECT_EQ(lp->gs.turns, turns);
    EXPECT_EQ(lp->gs.lastAttacks.size(), 1u) << "opening the pack leaves the attack records";
    // With the pack open the button sends nothing more.
    frame(middle);
    EXPECT_EQ(lp->ctrl.Mode(), ui::ModeInventorySelect);
    frame([] { gfxtest::tapKey(KEY_ESCAPE); });
    ASSERT_FALSE(lp->ctrl.Active());
    game::ClearLastAttacks(lp->gs);
    frame([] { gfxtest::tapKey(KEY_F4); });
  }

  // The Roam view's captured mouse is freed for the menu.
  enterRoam();
  frame(leftClick);
  ASSERT_TRUE(lp->mouseCaptured);
  frame(middle);
  EXPECT_EQ(lp->ctrl.Mode(), ui::ModeInventorySelect);
  EXPECT_FALSE(lp->mouseCaptured);
}

TEST_F(GameLoopGL, TheFirstPersonCamerasTiltDownAtALowCreatureAhead) {
  // The player at (10, 10) faces south, and so do the crawler and the Roam body.
  struct tiltCase {
    const char* name;
    int f4s;        // F4 presses from the top-down view: 2 to the crawler, 3 to Roam
    bool lockstep;  // F7 in the Roam view
    game::MonsterKind kind;
    game::Position at;
    bool tilts;
  } cases[] = {
      {"crawler, a rat ahead", 2, false, game::MonsterKindRat, {10, 11}, true},
      {"crawler, a goblin ahead", 2, false, game::MonsterKindGoblin, {10, 11}, false},
      {"crawler, a rat beside", 2, false, game::MonsterKindRat, {11, 10}, false},
      {"Roam Lockstep, a snake ahead of the body", 3, true, game::MonsterKindSnake, {10, 11}, true},
      {"Roam free-look, a rat ahead", 3, false, game::MonsterKindRat, {10, 11}, false},
  };
  for (const tiltCase& c : cases) {
    SCOPED_TRACE(c.name);
    start(0);
    enterPlay();
    placeMonster(c.kind, c.at);
    for (int i = 0; i < c.f4s; i++) frame([] { gfxtest::tapKey(KEY_F4); });
    if (c.lockstep) frame([] { gfxtest::tapKey(KEY_F7); });
    ASSERT_EQ(lp->view, c.f4s == 2 ? viewCrawler : viewRoam);
    const float& tilt = lp->view == viewCrawler ? lp->crawlerPitch : lp->roamLowTilt;
    // The tilt eases in over a few frames.
    frame();
    if (c.tilts) {
      EXPECT_GT(tilt, 0);
      EXPECT_LT(tilt, lowCreatureTilt / 2);
    }
    // A frame after one of a tenth of a second closes the rest (ten times the frame time).
    frameFor(0.1);
    frame();
    const float want = c.tilts ? lowCreatureTilt : 0.0f;
    EXPECT_NEAR(tilt, want, 1e-3f);
    // The eye looks that much further down.
    const float targetY = lp->view == viewCrawler ? 0.88f - want : 1 + std::sin(-want);
    EXPECT_NEAR(lp->cam.target.y, targetY, 1e-3f);
  }
}

TEST_F(GameLoopGL, RealTimeRoamsFirstClickOnlyCapturesTheMouseAndLaterClicksSwingAlongTheView) {
  enterPlay();
  lp->roamLive = true;
  lp->gs.Player.HitPoints = lp->gs.Player.MaxHitPoints = 1000;
  // Around the player at (10, 10), who looks south: a goblin straight ahead, one ahead and to
  // the side (a worse target), one to the east.
  const game::Position me{10, 10}, ahead{10, 11}, aside{11, 11}, east{11, 10};
  for (const game::Position at : {ahead, aside, east}) placeMonster(game::MonsterKindGoblin, at);
  enterRoam();
  ASSERT_NEAR(lp->roamYaw, 0, 1e-6f);
  for (int i = 0; i < 3; i++) frame();
  ASSERT_TRUE(lp->live.init);

  frame(leftClick);
  EXPECT_TRUE(lp->mouseCaptured);
  EXPECT_FALSE(playerSwungThisFrame()) << "the click that captures the mouse never swings";

  frame(leftClick);
  EXPECT_TRUE(struckThisFrame(me, ahead));
  EXPECT_TRUE(lp->acted);
  EXPECT_EQ(lp->gs.Player.Position, me) << "a swing is no step";

  // A quarter turn to the left at 0.003 radians a pixel: the view faces east.
  frame([] { gfxtest::moveMouse(gameWindowW / 2.0f - 523.6f, gameWindowH / 2.0f); });
  EXPECT_NEAR(lp->roamYaw, dirE.yaw(), 1e-3f);
  frame(leftClick);
  EXPECT_TRUE(struckThisFrame(me, east));
}

TEST_F(GameLoopGL, RealTimeRoamGlidesTheBodyAlongTheViewAndSlidesAlongWalls) {
  enterPlay();
  lp->roamLive = true;
  // A wall across the way south, two rows below the player at (10, 10).
  for (int64_t x = 6; x <= 20; x++) lp->gs.CurrentLevel.Tiles[12][x].Type = game::Wall;
  enterRoam();
  ASSERT_NEAR(lp->roamYaw, 0, 1e-6f);
  frame(leftClick);
  ASSERT_TRUE(lp->mouseCaptured);
  frameFor(0.125);  // so that the frames below each see an eighth of a second pass

  // W held: 3.2 cells a second along the view, 0.4 a frame.
  frameFor(0.125, [] { gfxtest::pressKey(KEY_W); });
  EXPECT_FLOAT_EQ(lp->live.px, 10.5f);
  EXPECT_NEAR(lp->live.pz, 10.9f, 1e-4f);
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{10, 10}));
  frameFor(0.125);
  EXPECT_NEAR(lp->live.pz, 11.3f, 1e-4f);
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{10, 11})) << "a new cell is an arrival";
  // The eye and the shown body are where the body is.
  EXPECT_NEAR(lp->cam.position.x, lp->live.px, 1e-5f);
  EXPECT_NEAR(lp->cam.position.z, lp->live.pz, 1e-5f);
  EXPECT_NEAR(lp->an.playerX, lp->live.px, 1e-5f);
  EXPECT_NEAR(lp->an.playerY, lp->live.pz, 1e-5f);

  // The wall stops the body its radius short of it.
  for (int i = 0; i < 4; i++) frameFor(0.125);
  EXPECT_LE(lp->live.pz, 12 - bodyRadius);
  EXPECT_GT(lp->live.pz, 12 - bodyRadius - 0.25f);
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{10, 11}));

  // Turned an eighth to the left (261.8 pixels), toward the south-east, it slides east along
  // the wall.
  const float z = lp->live.pz;
  frameFor(0.125, [] { gfxtest::moveMouse(gameWindowW / 2.0f - 261.8f, gameWindowH / 2.0f); });
  for (int i = 0; i < 3; i++) frameFor(0.125);
  EXPECT_NEAR(lp->live.px, 10.5f + 4 * 0.4f * std::sin(0.7854f), 1e-3f);
  EXPECT_FLOAT_EQ(lp->live.pz, z);
  EXPECT_EQ(lp->gs.Player.Position, (game::Position{11, 11}));
  frame([] { gfxtest::releaseKey(KEY_W); });
}

TEST_F(GameLoopGL, RealTimeRoamRunsTheMonstersEveryThirdOfASecondAndTheUpkeepEveryTwo) {
  enterPlay();
  lp->roamLive = true;
  lp->gs.Player.HitPoints = lp->gs.Player.MaxHitPoints = 1000;
  // A goblin beside the player strikes at it whenever the monsters' phase runs.
  const game::Position goblin{11, 10};
  placeMonster(game::MonsterKindGoblin, goblin);
  // The frame that enters the Roam view seeds the body and starts both timers; it ends when
  // it begins, so every frame below begins exactly an eighth of a second after the last.
  frame([] { gfxtest::tapKey(KEY_F4); });
  frame([] { gfxtest::tapKey(KEY_F4); });
  frameFor(0.125, [] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewRoam);
  const int64_t turns = lp->gs.turns;
  std::vector<int> struckAt, upkeepAt;
  for (int i = 1; i <= 20; i++) {  // 2.5 s in frames of 0.125 s, without input
    const int64_t before = lp->gs.turns;
    frameFor(0.125);
    if (struckThisFrame(goblin, lp->gs.Player.Position)) struckAt.push_back(i);
    if (lp->gs.turns != before) upkeepAt.push_back(i);
  }
  // The first frame at or past 0.3 s after the last phase: every third.
  EXPECT_EQ(struckAt, (std::vector<int>{3, 6, 9, 12, 15, 18}));
  EXPECT_EQ(upkeepAt, (std::vector<int>{16}));
  EXPECT_EQ(lp->gs.turns, turns + 1);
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

// Tens of megabytes of targets are held only while something draws into them: the retro
// look's low-resolution target while the look is on, the text view's targets and kept
// pictures while that view shows.
TEST_F(GameLoopGL, PicturesAreHeldOnlyWhileTheirLookOrViewShows) {
  enterPlay();
  frame();
  EXPECT_EQ(lp->pixels.tex.id, 0u) << "crisp, the scene is drawn straight into the window";
  frame([] { gfxtest::tapKey(KEY_F3); });
  ASSERT_TRUE(lp->retro);
  EXPECT_NE(lp->pixels.tex.id, 0u);
  frame([] { gfxtest::tapKey(KEY_F3); });
  ASSERT_FALSE(lp->retro);
  EXPECT_EQ(lp->pixels.tex.id, 0u);
  frame([] { gfxtest::tapKey(KEY_F3); });
  EXPECT_NE(lp->pixels.tex.id, 0u) << "let go, the target is made again when the look returns";
  frame([] { gfxtest::tapKey(KEY_F3); });

  frame([] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewText);
  frame();
  EXPECT_NE(textRT.texture.id, 0u);
  EXPECT_NE(monitorRT.id, 0u);
  // And kept from frame to frame while the view shows: a mark put on the text target stays
  // (a target made anew, even under the same number, would not carry it).
  auto maxLevel = [] {
    GLint level = 0;
    glBindTexture(GL_TEXTURE_2D, textRT.texture.id);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &level);
    glBindTexture(GL_TEXTURE_2D, 0);
    return level;
  };
  glBindTexture(GL_TEXTURE_2D, textRT.texture.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  ASSERT_EQ(maxLevel(), 3);
  frame();
  EXPECT_EQ(maxLevel(), 3);
  frame([] { gfxtest::tapKey(KEY_F4); });
  ASSERT_EQ(lp->view, viewCrawler);
  EXPECT_EQ(textRT.texture.id, 0u);
  EXPECT_EQ(bloomRT.texture.id, 0u);
  EXPECT_EQ(caseRT.id, 0u);
  EXPECT_EQ(monitorRT.id, 0u);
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

namespace vorn::native {
namespace {

// The seeded play scenes of the reference pictures, the clock standing still.
class ShadowPassGL : public testing::PlaySceneGlTest {
 protected:
  void SetUp() override {
    PlaySceneGlTest::SetUp();
    if (HasFatalFailure()) return;
    // Unpaced frames leave the clock where it is, far enough into the run that the torch
    // flicker and the idle motions are under way: every frame the same but for the map.
    SetTargetFPS(0);
    gfxtest::advance(7.25);
  }
  // n frames, each `seconds` after the one before on the clock.
  void frames(int n, double seconds = 0) {
    for (int i = 0; i < n; i++) {
      gfxtest::advance(seconds);
      gfxtest::poll();
      gameFrame(*lp);
    }
  }
  bool mapBlank() const {
    const std::vector<Color> map = gfxtest::textureTexels(lp->sm.rt.texture);
    return std::all_of(map.begin(), map.end(), [](Color c) { return c.r == 255; });
  }
  void wipeMap() {
    BeginTextureMode(lp->sm.rt);
    ClearBackground(WHITE);
    EndTextureMode();
  }
};

// A map drawn for the camera alone, over the part of it the picture reads with the casters
// that can shade it, gives the picture the whole map gives, to the pixel.
TEST_F(ShadowPassGL, ThePartOfTheMapThePictureReadsGivesTheWholeMapsPicture) {
  struct scene {
    const char* name;
    int64_t depth;
    viewMode view;
    bool toon;
  };
  const scene scenes[] = {
      {"top-down depth 1", 1, viewTopDown, false},
      {"top-down depth 8, cel", 8, viewTopDown, true},
      {"crawler depth 1, cel", 1, viewCrawler, true},
      {"crawler depth 12", 12, viewCrawler, false},
      {"Roam depth 8, cel", 8, viewRoam, true},
  };
  for (const scene& s : scenes) {
    stagePlayScene(*lp, s.depth, s.view, true);
    lp->toon = s.toon;
    lp->shadowKept = false;
    frames(3);
    ASSERT_FALSE(lp->shadowWhole) << s.name;
    EXPECT_LT(double(lp->shadowArea.x1 - lp->shadowArea.x0) *
                  double(lp->shadowArea.y1 - lp->shadowArea.y0),
              0.9 * shadowRes * shadowRes)
        << s.name << ": the camera reads part of the map";
    const size_t partCasters = lp->shadowCasters.walls.size();
    const gfxtest::Picture part = gfxtest::lastShownFrame();

    // As if the view had moved under the same light, off the part drawn: the whole map,
    // every caster.
    lp->shadowSeenArea = {};
    lp->shadowArea = {};
    frames(1);
    ASSERT_TRUE(lp->shadowWhole) << s.name;
    EXPECT_GT(lp->shadowCasters.walls.size(), partCasters) << s.name;
    frames(2);
    const gfxtest::Picture whole = gfxtest::lastShownFrame();
    ASSERT_EQ(part.pixels.size(), whole.pixels.size());
    size_t differ = 0;
    for (size_t i = 0; i < part.pixels.size(); i++) {
      const Color a = part.pixels[i], b = whole.pixels[i];
      differ += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
    }
    EXPECT_EQ(differ, 0u) << s.name;
  }
}

// While the light glides with the player the map is drawn for the camera alone; a turn
// under a light that stays draws the whole map once and keeps it for the rest of the turn.
TEST_F(ShadowPassGL, ATurnInPlaceDrawsTheWholeMapOnceAndKeepsIt) {
  stagePlayScene(*lp, 1, viewCrawler, true);
  frames(3);
  const float x = lp->an.playerX, z = lp->an.playerY, yaw = lp->an.playerYaw;
  lp->an.snapPlayer(x + 0.05f, z, yaw);
  frames(1);
  EXPECT_FALSE(lp->shadowWhole) << "a gliding light draws what the camera reads";
  wipeMap();
  frames(1);
  EXPECT_TRUE(mapBlank()) << "standing still drew the map again";

  // The first frames of the turn may still read the part drawn; once they leave it, the
  // whole map is drawn.
  lp->crawlerFacing = lp->crawlerFacing.yaw() == dirE.yaw() ? dirW : dirE;
  const float from = lp->crawlerYaw;
  for (int i = 0; i < 10 && !lp->shadowWhole; i++) frames(1, 1.0 / 60);
  ASSERT_TRUE(lp->shadowWhole) << "the view moved under the same light";
  EXPECT_FALSE(mapBlank());
  wipeMap();
  const float turning = lp->crawlerYaw;
  EXPECT_NE(turning, from);
  frames(60, 1.0 / 60);
  EXPECT_NE(lp->crawlerYaw, turning) << "the turn went on";
  EXPECT_TRUE(mapBlank()) << "the turn drew the map again";

  lp->an.snapPlayer(x, z, yaw);
  frames(1);
  EXPECT_FALSE(lp->shadowWhole);
  EXPECT_FALSE(mapBlank()) << "the light moved";
}

}  // namespace
}  // namespace vorn::native
