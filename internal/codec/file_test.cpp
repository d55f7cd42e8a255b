#include "codec/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
       "/home/u/.config/Vorn/native.json.7-3.tmp", "/home/u/.config/Vorn/.native.json.7-3.tmp"},
      {"rat.json", "", "rat.json.7-3.tmp", ".rat.json.7-3.tmp"},  // no directory part
      {"/scores.json", "/", "/scores.json.7-3.tmp", "/.scores.json.7-3.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirOf(c.path), c.dir);
    EXPECT_EQ(TempPathFor(c.path, TempNameSuffix, "7-3"), c.suffixed);
    EXPECT_EQ(TempPathFor(c.path, TempNameHidden, "7-3"), c.hidden);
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
  // What the directory (or one under it) holds, sorted.
  std::vector<std::string> names(const std::string& sub = "") const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(sub.empty() ? dir : at(sub)))
      out.push_back(e.path().filename().string());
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
    ASSERT_FALSE(WriteFileAtomically(c.link, "new", 0600, TempNameSuffix));
    EXPECT_EQ(content(c.target), "new");
    for (const auto& [link, to] : c.chain) {
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      EXPECT_EQ(fs::read_symlink(link).string(), to);
    }
    for (const char* sub : {"real", "links"}) {
      for (const std::string& name : names(sub)) EXPECT_EQ(name.find(".tmp"), std::string::npos);
    }
  }

  // A dangling link gets its target created; a loop of links writes nothing.
  fs::create_symlink(at("real/d.json"), at("links/d.json"));
  ASSERT_FALSE(WriteFileAtomically(at("links/d.json"), "d", 0600, TempNameHidden));
  EXPECT_EQ(content(at("real/d.json")), "d");
  fs::create_symlink("loop2", at("links/loop1"));
  fs::create_symlink("loop1", at("links/loop2"));
  std::optional<FileFault> fault = WriteFileAtomically(at("links/loop1"), "x", 0600, TempNameSuffix);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->Errno, ELOOP);
}

// A FIFO, a socket or a directory at the path, or at the end of its links, is never replaced
// (a link to /dev/zero once had the device itself replaced by a file): nothing is written,
// nothing removed, and the fault names the path written to.
TEST_F(FileTest, AtomicWriteReplacesOnlyRegularFiles) {
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(at("socket").size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, at("socket").c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  fs::create_directory(at("folder"));
  fs::create_symlink("fifo", at("to-fifo"));
  fs::create_symlink("to-folder", at("to-to-folder"));
  fs::create_symlink(at("folder"), at("to-folder"));
  const std::vector<std::string> before = names();

  struct Case {
    std::string name;
    fs::file_type kind;  // of the end of the links, afterwards
    std::string end;
  } cases[] = {
      {"fifo", fs::file_type::fifo, "fifo"},
      {"socket", fs::file_type::socket, "socket"},
      {"folder", fs::file_type::directory, "folder"},
      {"to-fifo", fs::file_type::fifo, "fifo"},
      {"to-to-folder", fs::file_type::directory, "folder"},
  };
  for (const Case& c : cases) {
    for (TempName rule : {TempNameSuffix, TempNameHidden}) {
      SCOPED_TRACE(c.name + (rule == TempNameHidden ? " (hidden temp)" : ""));
      std::optional<FileFault> fault = WriteFileAtomically(at(c.name), "data", 0600, rule);
      ASSERT_TRUE(fault);
      EXPECT_EQ(fault->Op + " " + fault->Path + ": " + fault->Why(),
                "write " + at(c.name) + ": not a regular file");
      EXPECT_EQ(fs::symlink_status(at(c.end)).type(), c.kind);
      EXPECT_EQ(names(), before);
      EXPECT_TRUE(names("folder").empty());
    }
  }
  ::close(sock);
}

// Each write makes a temporary file of its own, and the file it replaces keeps the
// permissions the user gave it; a temporary file of a writer that is still running is left,
// one of a writer that died is removed.
TEST_F(FileTest, AtomicWriteHasItsOwnTemporaryFileAndKeepsPermissions) {
  const std::string path = at("f.json");
  ::umask(022);
  ASSERT_FALSE(WriteFileAtomically(path, "one", 0640, TempNameSuffix));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
  fs::permissions(path, fs::perms(0604));
  ASSERT_FALSE(WriteFileAtomically(path, "two", 0600, TempNameSuffix));
  EXPECT_EQ(content(path), "two");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0604));

  // A process that has ended, and one that runs (this one's parent).
  const pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  const std::string deadTemp = TempPathFor(path, TempNameSuffix, std::to_string(dead) + "-1");
  const std::string liveTemp =
      TempPathFor(path, TempNameSuffix, std::to_string(::getppid()) + "-1");
  plant(deadTemp, "half");
  plant(liveTemp, "half");
  plant(at("f.json.tmp"), "not ours");
  plant(at("f.json.1-x.tmp"), "not ours");
  ASSERT_FALSE(WriteFileAtomically(path, "three", 0600, TempNameSuffix));
  EXPECT_EQ(content(path), "three");
  EXPECT_FALSE(fs::exists(deadTemp));
  EXPECT_EQ(content(liveTemp), "half");
  EXPECT_EQ(names().size(), 4u);
}

// A write that fails at any step, or a writer killed half way, leaves the old file whole and
// no temporary file behind.
TEST_F(FileTest, FailedOrKilledWriteKeepsTheOldFile) {
  struct Case {
    testing::InjectedFault fault;
    std::string op;  // the step reported
  } cases[] = {
      {testing::FaultWrite, "write"},
      {testing::FaultShortThenFail, "write"},
      {testing::FaultSync, "sync"},
      {testing::FaultRename, "rename"},
  };
  const std::string path = at("f.json");
  const std::string fresh(200000, 'n');  // long enough to take several writes' worth
  for (const Case& c : cases) {
    for (TempName rule : {TempNameSuffix, TempNameHidden}) {
      SCOPED_TRACE(c.op + (rule == TempNameHidden ? " (hidden temp)" : ""));
      plant(path, "old");
      std::optional<FileFault> fault;
      {
        ArmedFault armed(c.fault);
        fault = WriteFileAtomically(path, fresh, 0600, rule);
      }
      ASSERT_TRUE(fault);
      EXPECT_EQ(fault->Op, c.op);
      EXPECT_EQ(fs::path(fault->Path).parent_path(), fs::path(dir));
      EXPECT_NE(fault->Path.find("f.json."), std::string::npos) << fault->Path;
      EXPECT_EQ(content(path), "old");
      EXPECT_EQ(names(), std::vector<std::string>{"f.json"});
    }
  }

  struct job {
    std::string path, data;
  } j{path, fresh};
  auto write = [](void* arg) {
    auto* w = static_cast<job*>(arg);
    (void)WriteFileAtomically(w->path, w->data, 0600, TempNameSuffix);
  };
  ASSERT_TRUE(testing::KilledInChild(testing::FaultKillInWrite, write, &j));
  EXPECT_EQ(content(path), "old");
  EXPECT_EQ(names().size(), 2u) << "the dead writer's half file";
  // The next write succeeds and removes what the dead one left.
  ASSERT_FALSE(WriteFileAtomically(path, "new", 0600, TempNameSuffix));
  EXPECT_EQ(content(path), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"f.json"});
}

// The document writer `w` writes the `n`th time: every byte depends on both, and the length
// varies, so that a read of a mix of two writes, or of half a write, shows.
std::string stressDocument(int w, int n) {
  std::string doc = "{\"writer\":" + std::to_string(w) + ",\"write\":" + std::to_string(n) + ",\"pad\":\"";
  const int pad = 1000 + (n * 7919 + w * 104729) % 7000;
  for (int i = 0; i < pad; i++) doc += static_cast<char>('a' + (w * 13 + n + i) % 26);
  return doc + "\"}";
}

// Two games open on one data folder: two processes write the same file thousands of times each
// while this one reads it. Every write succeeds, every read finds one whole document of one of
// the writers, and no temporary file is left. VORN_STRESS_WRITES sets the writes per process
// (two thousand by default; more for a longer soak).
TEST_F(FileTest, TwoWritersAndAReaderShareOneFile) {
  const char* env = std::getenv("VORN_STRESS_WRITES");
  const int writes = env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 2000;
  // In memory where the system has a folder for that: flushing to a disk would make the
  // thousands of writes take a minute.
  std::string pattern = "/dev/shm/vorn-codec-XXXXXX";
  if (fs::is_directory("/dev/shm") && ::mkdtemp(pattern.data()) != nullptr) {
    fs::remove_all(dir);
    dir = pattern;
  }
  const std::string path = at("scores.json");
  plant(path, stressDocument(0, 0));

  std::vector<pid_t> writers;
  for (int w = 1; w <= 2; w++) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failed = 0;
      for (int n = 1; n <= writes; n++) {
        std::optional<FileFault> fault =
            WriteFileAtomically(path, stressDocument(w, n), 0644, TempNameSuffix);
        if (fault && failed++ < 5) {
          std::fprintf(stderr, "writer %d: %s %s: %s\n", w, fault->Op.c_str(),
                       fault->Path.c_str(), fault->Why().c_str());
        }
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
    writers.push_back(pid);
  }

  int reads = 0, torn = 0, running = 2;
  std::vector<int> status(2, -1);
  while (running > 0) {
    Result<std::string> got = ReadWholeFile(path, 1 << 20);
    reads++;
    int w = -1, n = -1;
    if (!got || std::sscanf(got->c_str(), "{\"writer\":%d,\"write\":%d,", &w, &n) != 2 ||
        *got != stressDocument(w, n)) {
      if (torn++ < 5) ADD_FAILURE() << "read " << reads << ": " << (got ? got->substr(0, 40) : got.Message());
    }
    for (size_t i = 0; i < writers.size(); i++) {
      if (status[i] != -1) continue;
      int st = 0;
      if (::waitpid(writers[i], &st, WNOHANG) == writers[i]) {
        status[i] = st;
        running--;
      }
    }
  }
  for (int st : status) EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "a write failed";
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_GT(reads, 0);
  EXPECT_EQ(names(), std::vector<std::string>{"scores.json"});
}

}  // namespace
}  // namespace vorn::codec
