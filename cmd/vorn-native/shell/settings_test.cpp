#include "settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data_dir.h"
#include "file_faults.h"
#include "temp_home.h"

namespace vorn::native {
namespace {

using testing::readFile;
using testing::TempHome;
using testing::writeFile;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(home.ok()); }
  TempHome home;
};

TEST_F(SettingsFile, LivesInTheDataDirectory) {
  EXPECT_EQ(settingsFile(), home.path() + "/.config/Vorn/settings.json");
}

TEST_F(SettingsFile, MissingOrInvalidFilesGiveTheDefaults) {
  const settings defaults{45, 80, 100};
  EXPECT_EQ(defaultSettings(), defaults);
  EXPECT_EQ(loadSettings(), defaults);  // no file yet

  const std::string path = settingsFile();
  for (const char* text : {
           "",
           "{",
           "{\"musicVolume\": 10,}",
           "{\"musicVolume\": \"10\", \"sfxVolume\": 20, \"fov\": 90}",
           "{\"musicVolume\": 10, \"sfxVolume\": 20, \"fov\": 90.5}",
           "{\"musicVolume\": 10, \"sfxVolume\": true}",
           "{\"fov\": 99999999999999999999}",
           "[10, 20, 90]",
           "12",
           "{\"musicVolume\": 10} trailing",
       }) {
    writeFile(path, text);
    EXPECT_EQ(loadSettings(), defaults) << text;
  }
}

// A link to a device, a FIFO or a directory in place of the file gives the defaults at once:
// start-up neither waits on the FIFO nor reads the device without end.
TEST_F(SettingsFile, SpecialFilesGiveTheDefaults) {
  ::alarm(60);  // a reader that waits on the FIFO fails the test instead of hanging it
  const settings defaults{45, 80, 100};
  const std::string path = settingsFile();
  std::filesystem::create_symlink("/dev/zero", path);
  EXPECT_EQ(loadSettings(), defaults);
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(loadSettings(), defaults);
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_EQ(loadSettings(), defaults);
  ::alarm(0);
}

TEST_F(SettingsFile, ValuesAreClampedAndAbsentKeysAreZero) {
  struct Case {
    const char* text;
    settings want;
  };
  const Case cases[] = {
      {"{}", {0, 0, 100}},
      {"null", {0, 0, 100}},
      {"{\"musicVolume\": 30, \"sfxVolume\": 55, \"fov\": 115}", {30, 55, 115}},
      {"{\"fov\": 0}", {0, 0, 100}},
      {"{\"fov\": 50}", {0, 0, 70}},
      {"{\"fov\": 200}", {0, 0, 130}},
      {"{\"fov\": -3}", {0, 0, 70}},
      {"{\"musicVolume\": 150, \"sfxVolume\": -5}", {100, 0, 100}},
      // Names in any letter case, unknown members ignored, the last repeat wins, null is absent.
      {"{\"MUSICVOLUME\": 5, \"extra\": [1], \"sfxvolume\": 7, \"sfxVolume\": 9, \"fov\": null}",
       {5, 9, 100}},
  };
  for (const Case& c : cases) {
    writeFile(settingsFile(), c.text);
    EXPECT_EQ(loadSettings(), c.want) << c.text;
  }
}

TEST_F(SettingsFile, SavesTheThreeKeysInOrderAndReadsThemBack) {
  const settings s{35, 0, 125};
  saveSettings(s);
  const std::string path = settingsFile();
  EXPECT_EQ(readFile(path), "{\n  \"musicVolume\": 35,\n  \"sfxVolume\": 0,\n  \"fov\": 125\n}\n");
  EXPECT_EQ(loadSettings(), s);
  for (const auto& e : std::filesystem::directory_iterator(dataDir()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  // Every key holding something other than zero comes back.
  saveSettings(settings{60, 70, 90});
  EXPECT_EQ(loadSettings(), (settings{60, 70, 90}));

  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777 & ~0644u, 0u);
  EXPECT_EQ(st.st_mode & 0600, 0600u);
}

TEST_F(SettingsFile, AFailedSaveLeavesTheOldFile) {
  const std::string path = settingsFile();
  saveSettings(settings{10, 20, 90});
  const std::string before = readFile(path);
  {
    codec::testing::ArmedFault full(codec::testing::FaultWrite);
    saveSettings(settings{50, 50, 100});
  }
  EXPECT_EQ(readFile(path), before);

  // A FIFO in place of the file stays one: nothing is written.
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  saveSettings(settings{50, 50, 100});
  EXPECT_EQ(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::fifo);

  // Into a directory that cannot exist: nothing happens, nothing is thrown.
  writeFile(home.path() + "/plain", "x");
  saveSettings(settings{1, 2, 80}, home.path() + "/plain/settings.json");
  EXPECT_EQ(readFile(home.path() + "/plain"), "x");
}

}  // namespace
}  // namespace vorn::native
