#include "codec/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "file_faults.h"

namespace vorn::codec {
namespace {

namespace fs = std::filesystem;
using testing::ArmedFault;

TEST(FilePaths, DirectoryAndTemporaryNames) {
  struct Case {
    std::string path, dir, suffixed, hidden;
  } cases[] = {
      {"/home/u/.config/Vorn/native.json", "/home/u/.config/Vorn",
       "/home/u/.config/Vorn/native.json.tmp", "/home/u/.config/Vorn/.native.json.tmp"},
      {"rat.json", "", "rat.json.tmp", ".rat.json.tmp"},  // no directory part
      {"/scores.json", "/", "/scores.json.tmp", "/.scores.json.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirOf(c.path), c.dir);
    EXPECT_EQ(TempPathFor(c.path, TempNameSuffix), c.suffixed);
    EXPECT_EQ(TempPathFor(c.path, TempNameHidden), c.hidden);
  }
}

// A fresh directory, removed with its content at the end of the test.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorn-codec-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string at(const std::string& name) const { return dir + "/" + name; }
  static void plant(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  static std::string content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string dir;
};

TEST_F(FileTest, ReaderTakesOnlyRegularFilesUpToItsCap) {
  ::alarm(60);  // a reader that waits on the FIFO fails the test instead of hanging it
  plant(at("small"), "12345");
  plant(at("big"), std::string(1001, 'x'));
  plant(at("full"), std::string(1000, 'x'));
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", at("zero"));
  fs::create_directory(at("folder"));
  fs::create_symlink(at("small"), at("to-small"));

  struct Case {
    std::string name;
    std::string error;  // after the path; empty when the read succeeds
  } cases[] = {
      {"small", ""},
      {"to-small", ""},  // a link to a regular file is read through
      {"full", ""},      // exactly the cap
      {"big", ": larger than 1000 bytes"},
      {"fifo", ": not a regular file"},  // and it returns at once, with no writer
      {"zero", ": not a regular file"},
      {"folder", ": not a regular file"},
      {"missing", ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::string> got = ReadWholeFile(at(c.name), 1000);
    if (c.error.empty()) {
      ASSERT_TRUE(got.Ok()) << got.Message();
      EXPECT_EQ(*got, content(at(c.name)));
    } else {
      ASSERT_FALSE(got.Ok());
      const std::string op = c.name == "missing" ? "open " : "read ";
      EXPECT_EQ(got.Message(), op + at(c.name) + c.error);
    }
  }
  ::alarm(0);
}

TEST_F(FileTest, AtomicWriteGoesThroughLinks) {
  fs::create_directory(at("real"));
  fs::create_directory(at("links"));
  struct Case {
    std::string label;
    std::string link;                                  // the path written to
    std::vector<std::pair<std::string, std::string>> chain;  // link, what it holds
    std::string target;                                // the file that must change
  } cases[] = {
      {"absolute", at("links/a.json"), {{at("links/a.json"), at("real/a.json")}},
       at("real/a.json")},
      {"relative", at("links/b.json"), {{at("links/b.json"), "../real/b.json"}},
       at("real/b.json")},
      {"chain",
       at("links/c.json"),
       {{at("links/c.json"), "c2.json"}, {at("links/c2.json"), at("real/c.json")}},
       at("real/c.json")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    plant(c.target, "old");
    for (const auto& [link, to] : c.chain) fs::create_symlink(to, link);
    ASSERT_FALSE(WriteFileAtomically(c.link, "new", 0600, TempNameSuffix,
                                     FailedRenameKeepsTemp));
    EXPECT_EQ(content(c.target), "new");
    for (const auto& [link, to] : c.chain) {
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      EXPECT_EQ(fs::read_symlink(link).string(), to);
    }
    EXPECT_FALSE(fs::exists(c.target + ".tmp"));
    EXPECT_FALSE(fs::exists(c.link + ".tmp"));
  }

  // A dangling link gets its target created; a loop of links writes nothing.
  fs::create_symlink(at("real/d.json"), at("links/d.json"));
  ASSERT_FALSE(WriteFileAtomically(at("links/d.json"), "d", 0600, TempNameHidden,
                                   FailedRenameRemovesTemp));
  EXPECT_EQ(content(at("real/d.json")), "d");
  fs::create_symlink("loop2", at("links/loop1"));
  fs::create_symlink("loop1", at("links/loop2"));
  std::optional<FileFault> fault =
      WriteFileAtomically(at("links/loop1"), "x", 0600, TempNameSuffix, FailedRenameKeepsTemp);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->Errno, ELOOP);
}

// A write that fails at any step, or a writer killed half way, leaves the old file whole.
TEST_F(FileTest, FailedOrKilledWriteKeepsTheOldFile) {
  struct Case {
    testing::InjectedFault fault;
    FailedRename onRename;
    std::string op;             // the step reported
    std::vector<std::string> left;  // the directory afterwards
  } cases[] = {
      {testing::FaultWrite, FailedRenameKeepsTemp, "write", {"f.json"}},
      {testing::FaultShortThenFail, FailedRenameKeepsTemp, "write", {"f.json"}},
      {testing::FaultSync, FailedRenameKeepsTemp, "sync", {"f.json"}},
      {testing::FaultRename, FailedRenameKeepsTemp, "rename", {"f.json", "f.json.tmp"}},
      {testing::FaultRename, FailedRenameRemovesTemp, "rename", {"f.json"}},
  };
  const std::string path = at("f.json");
  const std::string fresh(200000, 'n');  // long enough to take several writes' worth
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op + (c.onRename == FailedRenameKeepsTemp ? " (keeps temp)" : ""));
    fs::remove(path + ".tmp");
    plant(path, "old");
    std::optional<FileFault> fault;
    {
      ArmedFault armed(c.fault);
      fault = WriteFileAtomically(path, fresh, 0600, TempNameSuffix, c.onRename);
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->Op, c.op);
    EXPECT_EQ(fault->Path, path + ".tmp");
    EXPECT_EQ(content(path), "old");
    EXPECT_EQ(names(), c.left);
  }

  fs::remove(path + ".tmp");
  struct job {
    std::string path, data;
  } j{path, fresh};
  auto write = [](void* arg) {
    auto* w = static_cast<job*>(arg);
    (void)WriteFileAtomically(w->path, w->data, 0600, TempNameSuffix, FailedRenameKeepsTemp);
  };
  ASSERT_TRUE(testing::KilledInChild(testing::FaultKillInWrite, write, &j));
  EXPECT_EQ(content(path), "old");
  // The next write replaces the half-written temporary file and succeeds.
  ASSERT_FALSE(WriteFileAtomically(path, "new", 0600, TempNameSuffix, FailedRenameKeepsTemp));
  EXPECT_EQ(content(path), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"f.json"});
}

}  // namespace
}  // namespace vorn::codec
