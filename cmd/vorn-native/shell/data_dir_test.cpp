/*
 * Tests the data-directory rules and the start of a run inside a TempHome directory, using scoped
 * environment variables and a scoped working directory. The directory tests cover XDG_CONFIG_HOME,
 * HOME and the relative fallback, and check that the directory gets created. Before each test, the
 * RunStart fixture stores preferences with AutoPickupAll. A run showing that value received the
 * stored preferences, and one showing AutoPickupOff did not.
 */
#include "data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "game/level.h"
#include "game/prefs.h"
#include "game/save.h"
#include "temp_home.h"

namespace vorn::native {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScopedCwd;
using testing::ScopedEnv;
using testing::TempHome;
using testing::writeFile;

TEST(DataDir, LiesInTheConfigDirectoryAndIsCreatedWithItsParents) {
  TempHome home;
  ASSERT_TRUE(home.ok());
  {
    // The trailing slash disappears through lexically_normal in joinPath, as the expected path
    // shows.
    ScopedEnv xdg("XDG_CONFIG_HOME", home.path() + "/deep/er/config/");
    EXPECT_EQ(dataDir(), home.path() + "/deep/er/config/Vorn");
    EXPECT_TRUE(fs::is_directory(home.path() + "/deep/er/config/Vorn"));
    EXPECT_EQ(saveFile(), home.path() + "/deep/er/config/Vorn/native.json");
  }
  // Without XDG_CONFIG_HOME, or with a relative one, the home's ".config" is used.
  for (const std::optional<std::string>& xdgValue :
       {std::optional<std::string>(), std::optional<std::string>("rel/cfg"),
        std::optional<std::string>("")}) {
    // Unset, relative and empty values all fail the leading-slash test, so each falls back to
    // HOME/.config.
    ScopedEnv xdg("XDG_CONFIG_HOME", xdgValue);
    EXPECT_EQ(dataDir(), home.path() + "/.config/Vorn");
    EXPECT_TRUE(fs::is_directory(home.path() + "/.config/Vorn"));
  }
}

TEST(DataDir, FallsBackToARelativeDirectoryWithoutAnyConfigDirectory) {
  TempHome home;
  ASSERT_TRUE(home.ok());
  ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv noHome("HOME", std::nullopt);
  // With neither variable set, the relative "vorn-saves" is created under this working directory.
  ScopedCwd cwd(home.path());
  EXPECT_EQ(userConfigDir(), "");
  EXPECT_EQ(dataDir(), "vorn-saves");
  EXPECT_TRUE(fs::is_directory(home.path() + "/vorn-saves"));
  EXPECT_EQ(saveFile(), "vorn-saves/native.json");
}

// An empty HOME is no home; a home of one character is one.
TEST(DataDir, AHomeOfOneCharacterIsAHome) {
  ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
  // An empty HOME gives an empty result; "/" joined with ".config" normalises to "/.config".
  for (const auto& [home, config] : {std::pair<std::string, std::string>{"", ""},
                                     {"/", "/.config"},
                                     {"/h", "/h/.config"}}) {
    ScopedEnv value("HOME", home);
    EXPECT_EQ(userConfigDir(), config) << "HOME=" << home;
  }
}

TEST(DataDir, AnUncreatableDirectoryIsStillReturned) {
  TempHome home;
  ASSERT_TRUE(home.ok());
  // A regular file at the config path makes directory creation fail; dataDir ignores the failure
  // and returns the path anyway.
  writeFile(home.path() + "/blocked", "a file where a directory should be");
  ScopedEnv xdg("XDG_CONFIG_HOME", home.path() + "/blocked");
  EXPECT_EQ(dataDir(), home.path() + "/blocked/Vorn");
  EXPECT_EQ(saveFile(), home.path() + "/blocked/Vorn/native.json");
}

class RunStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.ok());
    game::Prefs p;
    p.AutoPickup = game::AutoPickupAll;
    ASSERT_TRUE(p.Save(game::DefaultPrefsPath()).Ok());
  }
  TempHome home;
};

TEST_F(RunStart, WithoutASaveANewRunGetsTheStoredPreferences) {
  startedRun run = loadOrStartGame();
  EXPECT_FALSE(run.resumed);
  EXPECT_EQ(run.gs.CurrentLevel.Depth, 1);
  EXPECT_EQ(run.gs.AutoPickup, game::AutoPickupAll);
  // Starting without a save does not write one.
  EXPECT_FALSE(game::SaveExists(saveFile()));
}

TEST_F(RunStart, AValidSaveIsResumedWithTheStoredPreferences) {
  game::GameState saved = game::NewGameState();
  ASSERT_TRUE(game::Save(saved, saveFile()).Ok());

  startedRun run = loadOrStartGame();
  EXPECT_TRUE(run.resumed);
  EXPECT_EQ(run.gs.runSeed, saved.runSeed);
  EXPECT_EQ(run.gs.Player.Position, saved.Player.Position);
  EXPECT_EQ(run.gs.AutoPickup, game::AutoPickupAll);
  EXPECT_TRUE(game::SaveExists(saveFile()));
}

TEST_F(RunStart, ACorruptSaveGivesANewRunAndStaysInPlace) {
  const std::string path = saveFile();
  for (const std::string& junk :
       {std::string("{\"Version\": 1, \"CurrentDepth\": "), std::string(""),
        std::string("{\"Player\": {\"HitPoints\": \"many\"}}")}) {
    writeFile(path, junk);
    startedRun run = loadOrStartGame();
    EXPECT_FALSE(run.resumed);
    EXPECT_EQ(run.gs.CurrentLevel.Depth, 1);
    EXPECT_EQ(run.gs.AutoPickup, game::AutoPickupAll);
    EXPECT_EQ(readFile(path), junk);
  }
}

TEST_F(RunStart, DebugStartWalksDownWithoutPreferencesOrTheSave) {
  game::GameState saved = game::NewGameState();
  ASSERT_TRUE(game::Save(saved, saveFile()).Ok());
  // The save's bytes are captured so the debug start can be shown not to rewrite them.
  const std::string before = readFile(saveFile());

  game::GameState gs = debugGameAtDepth(4);
  EXPECT_EQ(gs.CurrentLevel.Depth, 4);
  // Each descent leaves the player on the up stairs of the new level.
  EXPECT_EQ(gs.Player.Position, gs.CurrentLevel.StairUp);
  // The levels passed through on the way down are kept in levelCache.
  for (int64_t d = 1; d <= 3; d++) EXPECT_TRUE(gs.levelCache.contains(d)) << d;
  // A seed different from the saved run's shows that the debug start did not load the save.
  EXPECT_NE(gs.runSeed, saved.runSeed);
  EXPECT_EQ(gs.AutoPickup, game::AutoPickupOff);
  EXPECT_EQ(readFile(saveFile()), before);
}

TEST_F(RunStart, DebugStartAtOneOrBelowIsAFreshRun) {
  // At 1 or below, the descent loop's condition is false from the start.
  for (int64_t depth : {1, 0, -7}) {
    game::GameState gs = debugGameAtDepth(depth);
    EXPECT_EQ(gs.CurrentLevel.Depth, 1) << depth;
    EXPECT_FALSE(gs.levelCache.contains(2)) << depth;
  }
}

TEST_F(RunStart, DebugStartBelowTheBottomStopsOnTheBottomLevel) {
  // Far past the bottom, the loop stops on the bottom level because it has no down stairs there.
  game::GameState gs = debugGameAtDepth(1000);
  EXPECT_EQ(gs.CurrentLevel.Depth, game::bottomDepth);
  // The player stays on the map rather than being moved to the off-map StairDown.
  EXPECT_TRUE(gs.CurrentLevel.InBounds(gs.Player.Position));
  EXPECT_EQ(gs.Player.Position, gs.CurrentLevel.StairUp);
}

}  // namespace
}  // namespace vorn::native
