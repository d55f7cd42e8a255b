#include "player_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "file_faults.h"
#include "screens_gl_fixture.h"
#include "temp_home.h"

namespace vorn::native {
namespace {

using testing::readFile;
using testing::TempHome;
using testing::writeFile;

TEST(PlayerNameTest, TrimAndCut) {
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {"  Ada Lovelace \n", "Ada Lovelace"},
      {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},   // 25 bytes: the first 20
      {"   abcdefghijklmnopqrstu  ", "abcdefghijklmnopqrst"},  // trimmed before the cut
  };
  for (const Case& c : cases) EXPECT_EQ(trimName(c.in), c.want) << '"' << c.in << '"';
}

TEST(PlayerNameTest, LoadsTheStoredNameElseTheAccountElseWanderer) {
  TempHome home;
  ASSERT_TRUE(home.ok());
  EXPECT_EQ(nameFile(), home.path() + "/.config/Vorn/name.txt");

  std::string account = trimName(accountUserName());
  const std::string fallback = account.empty() ? "wanderer" : account;
  EXPECT_EQ(loadPlayerName(), fallback);  // no file

  writeFile(nameFile(), "  Ada Lovelace \n");
  EXPECT_EQ(loadPlayerName(), "Ada Lovelace");
  writeFile(nameFile(), "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(loadPlayerName(), "abcdefghijklmnopqrst");
  writeFile(nameFile(), " \n");  // blank counts as no name
  EXPECT_EQ(loadPlayerName(), fallback);
}

TEST(PlayerNameTest, SaveWritesTheBareBytes) {
  TempHome home;
  ASSERT_TRUE(home.ok());
  savePlayerName("a much longer old name");
  savePlayerName("Bo");
  EXPECT_EQ(readFile(nameFile()), "Bo");  // replaced whole, no line end
  struct stat st {};
  ASSERT_EQ(stat(nameFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(loadPlayerName(), "Bo");
}

// name.txt is replaced whole or not at all: a write that fails, or a process killed in the
// middle of one, leaves the old name. (Written in place, it was left cut or empty.)
TEST(PlayerNameTest, AFailedOrKilledSaveKeepsTheOldName) {
  TempHome home;
  ASSERT_TRUE(home.ok());
  savePlayerName("Ada");
  for (codec::testing::InjectedFault f : {codec::testing::FaultWrite,
                                          codec::testing::FaultShortThenFail,
                                          codec::testing::FaultSync, codec::testing::FaultRename}) {
    codec::testing::ArmedFault armed(f);
    savePlayerName("Grace Hopper");
  }
  EXPECT_EQ(readFile(nameFile()), "Ada");
  auto save = [](void*) { savePlayerName("Grace Hopper"); };
  ASSERT_TRUE(codec::testing::KilledInChild(codec::testing::FaultKillInWrite, save, nullptr));
  EXPECT_EQ(loadPlayerName(), "Ada");
}

// A link to a device or a FIFO in place of name.txt falls back to the account name at once,
// and stays as it is.
TEST(PlayerNameTest, ASpecialNameFileFallsBack) {
  TempHome home;
  ASSERT_TRUE(home.ok());
  ::alarm(60);  // a reader that waits on the FIFO fails the test instead of hanging it
  const std::string account = trimName(accountUserName());
  const std::string fallback = account.empty() ? "wanderer" : account;
  std::filesystem::create_symlink("/dev/zero", nameFile());
  EXPECT_EQ(loadPlayerName(), fallback);
  std::filesystem::remove(nameFile());
  ASSERT_EQ(::mkfifo(nameFile().c_str(), 0600), 0);
  EXPECT_EQ(loadPlayerName(), fallback);
  // Nor is such a file replaced when the name is kept.
  savePlayerName("Ada");
  EXPECT_EQ(std::filesystem::symlink_status(nameFile()).type(), std::filesystem::file_type::fifo);
  ::alarm(0);
}

class EditNameTest : public testing::ScreensGlTest {
 protected:
  // One frame's typing applied to the name.
  std::string frame(std::string name, const std::vector<int>& chars, bool backspace = false) {
    if (backspace) gfxtest::tapKey(KEY_BACKSPACE);
    for (int c : chars) gfxtest::typeChar(c);
    gfxtest::poll();
    return editName(std::move(name));
  }
};

TEST_F(EditNameTest, TypingAndBackspace) {
  EXPECT_EQ(frame("", {'B', 'o', ' ', '!'}), "Bo !");
  EXPECT_EQ(frame("Bo", {}), "Bo");
  EXPECT_EQ(frame("Bob", {'x'}, true), "Box");  // Backspace first, then the typing
  EXPECT_EQ(frame("", {}, true), "");           // Backspace on an empty name does nothing
  EXPECT_EQ(frame("A", {0xE9, 0x263A, '\t', 127, 'b'}), "Ab");  // only printable ASCII
  EXPECT_EQ(frame("abcdefghijklmnopqrs", {'t', 'u', 'v'}), "abcdefghijklmnopqrst");  // 20 at most
}

}  // namespace
}  // namespace vorn::native
