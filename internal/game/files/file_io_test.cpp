// The per-user files the rules keep (the save, the scoreboard, the preferences) against
// special files, huge files, links and writes that fail or die half way.
#include "game/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "file_faults.h"
#include "game/prefs.h"
#include "game/save.h"
#include "game/scoreboard.h"
#include "tempdir.h"

namespace vorn::game {
namespace {

namespace fs = std::filesystem;
namespace faults = codec::testing;
using testing::TempDir;

// One per-user file: how to write a first and a second version of it and what a load gives.
struct perUserFile {
  const char* name;
  std::function<void(const std::string&)> writeOld, writeNew;
  // What a load of the path shows: "old", "new", or "fallback" (what a missing file gives).
  std::function<std::string(const std::string&)> load;
};

std::vector<perUserFile> perUserFiles() {
  auto stateWithTurns = [](int64_t turns) {
    GameState gs = NewGameStateFromSeed(11);
    gs.turns = turns;
    return gs;
  };
  return {
      {"native.json",
       [=](const std::string& p) {
         GameState gs = stateWithTurns(100);
         ASSERT_TRUE(Save(gs, p).Ok());
       },
       [=](const std::string& p) {
         GameState gs = stateWithTurns(200);
         (void)Save(gs, p);
       },
       [](const std::string& p) {
         codec::Result<GameState> gs = LoadGame(p);
         if (!gs) return std::string("fallback");
         return std::string(gs->turns == 100 ? "old" : gs->turns == 200 ? "new" : "?");
       }},
      {"scores.json",
       [](const std::string& p) { RecordScore(p, ScoreEntry{"ann", 500, 1, false, "a rat"}); },
       [](const std::string& p) { RecordScore(p, ScoreEntry{"bob", 900, 2, false, "a bat"}); },
       [](const std::string& p) {
         const std::vector<ScoreEntry> board = LoadScoreboard(p);
         if (board.empty()) return std::string("fallback");
         return std::string(board.size() == 1 ? "old" : board.size() == 2 ? "new" : "?");
       }},
      {".vorn-prefs.json",
       [](const std::string& p) { ASSERT_TRUE(Prefs{AutoPickupAll}.Save(p).Ok()); },
       [](const std::string& p) { (void)Prefs{AutoPickupNoCorpses}.Save(p); },
       [](const std::string& p) {
         switch (LoadPrefs(p).AutoPickup) {
           case AutoPickupAll: return std::string("old");
           case AutoPickupNoCorpses: return std::string("new");
           default: return std::string("fallback");
         }
       }},
  };
}

// A link to /dev/zero once took start-up down, a FIFO blocked it for ever and a huge file
// took many times its size in memory: each now gives the fallback a missing file gives, at once.
TEST(PerUserFiles, SpecialAndHugeFilesGiveTheFallback) {
  ::alarm(60);  // a reader that waits on the FIFO fails the test instead of hanging it
  for (const perUserFile& f : perUserFiles()) {
    SCOPED_TRACE(f.name);
    const char* kinds[] = {"zero", "fifo", "directory", "huge"};
    for (const char* kind : kinds) {
      SCOPED_TRACE(kind);
      TempDir dir;
      ASSERT_TRUE(dir.ok());
      const std::string path = dir.file(f.name);
      const std::string k = kind;
      if (k == "zero") fs::create_symlink("/dev/zero", path);
      if (k == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      }
      if (k == "directory") fs::create_directory(path);
      if (k == "huge") {
        // A valid start and more bytes than any of these files may hold.
        f.writeOld(path);
        fs::resize_file(path, maxSaveBytes + 1);
      }
      EXPECT_EQ(f.load(path), "fallback");
    }
  }
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("native.json");
  fs::create_symlink("/dev/zero", path);
  codec::Result<GameState> refused = LoadGame(path);
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Message(), "read " + path + ": not a regular file");
  ::alarm(0);
}

// A FIFO or a directory in place of a file, or at the end of its link, is never replaced by
// a write (a link to a device once had the device replaced): it stays what it was, nothing
// is written beside it, and the save says why it failed.
TEST(PerUserFiles, OnlyRegularFilesAreReplaced) {
  for (const perUserFile& f : perUserFiles()) {
    SCOPED_TRACE(f.name);
    for (const char* kind : {"fifo", "directory", "link to a fifo"}) {
      SCOPED_TRACE(kind);
      TempDir dir;
      ASSERT_TRUE(dir.ok());
      const std::string path = dir.file(f.name);
      const std::string k = kind;
      std::string end = path;
      if (k == "link to a fifo") {
        end = dir.file("fifo");
        fs::create_symlink("fifo", path);
      }
      if (k == "directory") {
        fs::create_directory(path);
      } else {
        ASSERT_EQ(::mkfifo(end.c_str(), 0600), 0);
      }
      f.writeNew(path);
      EXPECT_EQ(fs::symlink_status(end).type(),
                k == "directory" ? fs::file_type::directory : fs::file_type::fifo);
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), path == end ? 1 : 2);
    }
  }
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("native.json");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  GameState gs = NewGameStateFromSeed(2);
  codec::Status st = Save(gs, path);
  ASSERT_FALSE(st.Ok());
  EXPECT_EQ(st.Message(), "write " + path + ": not a regular file");
}

// A path that is a link keeps being a link, and the file it points at is the one updated.
TEST(PerUserFiles, WritesGoThroughLinks) {
  for (const perUserFile& f : perUserFiles()) {
    SCOPED_TRACE(f.name);
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    fs::create_directory(dir.file("synced"));
    const std::string target = dir.file("synced/") + f.name;
    const std::string link = dir.file(f.name);
    fs::create_symlink("synced/" + std::string(f.name), link);
    f.writeOld(link);
    f.writeNew(link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(f.load(target), "new");
    EXPECT_EQ(f.load(link), "new");
  }
}

// A write that fails at any step, or a process killed in the middle of one, leaves the old
// file loadable. (Preferences written in place were left empty by a kill.)
TEST(PerUserFiles, FailedOrKilledWritesKeepTheOldFile) {
  const faults::InjectedFault kinds[] = {faults::FaultWrite, faults::FaultShortThenFail,
                                         faults::FaultSync, faults::FaultRename};
  for (const perUserFile& f : perUserFiles()) {
    SCOPED_TRACE(f.name);
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.file(f.name);
    f.writeOld(path);
    for (faults::InjectedFault kind : kinds) {
      SCOPED_TRACE(kind);
      {
        faults::ArmedFault armed(kind);
        f.writeNew(path);
      }
      EXPECT_EQ(f.load(path), "old");
    }
    struct job {
      const perUserFile* f;
      std::string path;
    } j{&f, path};
    auto write = [](void* arg) {
      auto* w = static_cast<job*>(arg);
      w->f->writeNew(w->path);
    };
    ASSERT_TRUE(faults::KilledInChild(faults::FaultKillInWrite, write, &j));
    EXPECT_EQ(f.load(path), "old");
    // And the next write, over whatever the dead one left, goes through.
    f.writeNew(path);
    EXPECT_EQ(f.load(path), "new");
  }
}

}  // namespace
}  // namespace vorn::game
