// What the benches that drive the frame loop share: an empty home, so that no save or
// preference of the person running them changes what is drawn, and no sound card; and the
// names they print for the views. Kept to the loop's interface, so that the benches build
// against older commits as well (scripts/bench-compare copies this file there).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_loop.h"

namespace vorn::bench {

// A fresh home under /tmp named from prefix, made the process's home and configuration
// folder, removed when the bench ends.
class emptyHome {
 public:
  explicit emptyHome(const std::string& prefix) : path_("/tmp/" + prefix + "-XXXXXX") {
    if (mkdtemp(path_.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    setenv("HOME", path_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path_ + "/.config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~emptyHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  emptyHome(const emptyHome&) = delete;
  emptyHome& operator=(const emptyHome&) = delete;

 private:
  std::string path_;
};

inline const char* viewName(native::viewMode v) {
  if (v == native::viewCrawler) return "crawler";
  if (v == native::viewRoam) return "Roam";
  return "top-down";
}

}  // namespace vorn::bench
