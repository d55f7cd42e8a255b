// The peak memory of loading a hostile save: for each shape of file that costs the loader
// the most per byte (long arrays of the smallest values a record takes), a document of that
// shape just under the save's size cap is loaded in a child process, and the child's peak
// resident size above that of an idle child is printed, with its ratio to the file's size.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/file_io.h"
#include "game/save.h"

using namespace vorn::game;

namespace {

struct shape {
  const char* name;
  std::string head, element, tail;
};

// head + element, element, ... + tail, as long as it stays within the cap. The elements are
// separated by commas (each element text carries its own).
std::string fill(const shape& s) {
  std::string out = s.head;
  const size_t room = maxSaveBytes - s.head.size() - s.tail.size();
  const size_t n = room / (s.element.size() + 1);
  out.reserve(maxSaveBytes);
  for (size_t i = 0; i < n; i++) {
    if (i > 0) out += ',';
    out += s.element;
  }
  out += s.tail;
  return out;
}

// The peak resident kilobytes of a child that loads `path` (or loads nothing when it is empty).
long peakKb(const std::string& path) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!path.empty()) (void)LoadGame(path);
    ::_exit(0);
  }
  int status = 0;
  struct rusage ru {};
  if (::wait4(pid, &status, 0, &ru) != pid) return -1;
  return ru.ru_maxrss;
}

}  // namespace

int main() {
  const std::string level = R"({"Version":1,"CurrentDepth":1,"LevelCache":{"1":{"Depth":1,)";
  const std::vector<shape> shapes = {
      {"log entries", R"({"Messages":[)", "{}", "]}"},
      {"monsters", level + R"("Monsters":[)", "{}", "]}}}"},
      {"ground items", level + R"("Items":[)", "{}", "]}}}"},
      {"torches", level + R"("Torches":[)", "{}", "]}}}"},
      {"rooms", level + R"("Rooms":[)", "{}", "]}}}"},
      {"altar uses", level + R"("AltarUses":[)", "{}", "]}}}"},
      {"tile rows", level + R"("Tiles":[)", "[]", "]}}}"},
      {"cells in a row", level + R"("Tiles":[[)", "{}", "]]}}}"},
      {"seen rows", level + R"("Seen":[)", "[]", "]}}}"},
      {"seen cells", level + R"("Seen":[[)", "true", "]]}}}"},
      {"quest texts", R"({"Quest":{"Intro":[)", R"("")", "]}}"},
      {"cached levels", R"({"LevelCache":{)", R"("1":{})", "}}"},
      {"unknown numbers", R"({"x":[)", "0", "]}"},
      {"unknown arrays", R"({"x":[)", "[]", "]}"},
      {"unknown members", R"({"x":{)", R"("":0)", "}}"},
  };

  const char* base = std::getenv("TMPDIR");
  std::string dir = std::string(base && *base ? base : "/tmp") + "/vorn-loadmem-XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const long idle = peakKb("");
  std::printf("save cap %zu bytes; peak above an idle process (%ld kB)\n", maxSaveBytes, idle);
  long worst = 0;
  for (const shape& s : shapes) {
    const std::string path = dir + "/native.json";
    size_t bytes = 0;
    {
      const std::string text = fill(s);
      bytes = text.size();
      std::ofstream(path, std::ios::binary) << text;
    }
    const long kb = peakKb(path) - idle;
    if (kb > worst) worst = kb;
    std::printf("%-16s %8zu bytes  %7.1f MB  %5.1f x\n", s.name, bytes, kb / 1024.0,
                kb * 1024.0 / static_cast<double>(bytes));
  }
  std::printf("worst            %7.1f MB\n", worst / 1024.0);
  std::filesystem::remove_all(dir);
  return 0;
}
