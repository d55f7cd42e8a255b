/*
 * Tests for preferences: a save and reload with the exact JSON text and file mode, and how
 * LoadPrefs treats unusual file contents. They also check that ApplyPrefs touches only the
 * auto-pickup mode, and where the default path points when HOME is set, empty or unset.
 * HomeOverride changes HOME for one scope only.
 */
#include "game/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "game/file_io.h"
#include "tempdir.h"

namespace vorn::game {
namespace {

using testing::TempDir;

TEST(Prefs, SaveWritesTheFileAndLoadReadsItBack) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file(".vorn-prefs.json");
  ::umask(022);
  ASSERT_TRUE(Prefs{AutoPickupNoCorpses}.Save(path).Ok());
  EXPECT_EQ(*readWholeFile(path, maxSaveBytes), "{\n  \"autoPickup\": 1\n}");
  EXPECT_EQ(testing::fileMode(path), 0644);
  // A single entry in the directory shows that no temporary file was left beside the saved one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "nothing but the file";
  EXPECT_EQ(LoadPrefs(path).AutoPickup, AutoPickupNoCorpses);

  ASSERT_TRUE(Prefs{AutoPickupOff}.Save(path).Ok());
  EXPECT_EQ(*readWholeFile(path, maxSaveBytes), "{\n  \"autoPickup\": 0\n}");

  // A missing parent directory makes the save fail; it does not create the directory.
  EXPECT_FALSE(Prefs{}.Save(dir.file("missing/dir/p.json")).Ok());
}

TEST(Prefs, FileContents) {
  struct Case {
    const char* text;  // nullptr: no file
    int64_t want;
  };
  // The expected results show that the key matches in any case, unknown keys are ignored, and the
  // last duplicate wins. An out-of-range number is kept, while a wrong type, truncated JSON, a
  // non-object or an empty file leave the default.
  const Case cases[] = {
      {nullptr, AutoPickupOff},
      {R"({"autoPickup": 2})", AutoPickupAll},
      {R"({"AUTOPICKUP": 1, "volume": 3})", AutoPickupNoCorpses},
      {R"({"autoPickup": 1, "autoPickup": 2})", AutoPickupAll},
      {R"({"autoPickup": 7})", 7},  // kept as read; treated as off where it is tested
      {R"({"autoPickup": "2"})", AutoPickupOff},
      {R"({"autoPickup": 2)", AutoPickupOff},
      {"[2]", AutoPickupOff},
      {"", AutoPickupOff},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.file("p.json");
    if (c.text != nullptr) {
      ASSERT_TRUE(writeWholeFile(path, c.text, 0644).Ok());
    }
    EXPECT_EQ(LoadPrefs(path).AutoPickup, c.want) << (c.text ? c.text : "(no file)");
  }
}

TEST(Prefs, ApplySetsOnlyTheAutoPickupMode) {
  GameState gs = NewGameStateFromSeed(9);
  const int64_t turns = gs.turns;
  ApplyPrefs(gs, Prefs{AutoPickupAll});
  EXPECT_EQ(gs.AutoPickup, AutoPickupAll);
  EXPECT_EQ(gs.turns, turns);
  ApplyPrefs(gs, Prefs{});
  EXPECT_EQ(gs.AutoPickup, AutoPickupOff);
}

// Sets HOME for the test's duration and puts the old value back.
class HomeOverride {
 public:
  explicit HomeOverride(const char* value) {
    // old_ stays empty when HOME was unset, so the destructor unsets HOME again rather than
    // setting it.
    if (const char* old = std::getenv("HOME")) old_ = old;
    if (value) {
      ::setenv("HOME", value, 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  ~HomeOverride() {
    if (old_) {
      ::setenv("HOME", old_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(Prefs, DefaultPathIsInTheHomeDirectory) {
  {
    HomeOverride home("/home/someone");
    EXPECT_EQ(DefaultPrefsPath(), "/home/someone/.vorn-prefs.json");
  }
  {
    HomeOverride home("");
    EXPECT_EQ(DefaultPrefsPath(), ".vorn-prefs.json");
  }
  {
    HomeOverride home(nullptr);
    EXPECT_EQ(DefaultPrefsPath(), ".vorn-prefs.json");
  }
}

}  // namespace
}  // namespace vorn::game
