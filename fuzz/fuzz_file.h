// Fuzz support: the loaders that take a path read the input from a file, so the whole
// path (the bounded reader included) is what is fuzzed.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vorn::fuzz {

// A private directory for this process, made on first use and left for the runner's scratch
// area to remove.
inline const std::string& scratchDir() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorn-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return dir;
}

// Writes the input to `path`, replacing what was there.
inline void writeInput(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Writes the input to `name` in the scratch directory and returns its path.
inline std::string inputFile(const char* name, const uint8_t* data, size_t size) {
  const std::string path = scratchDir() + "/" + name;
  writeInput(path, data, size);
  return path;
}

// The whole content of a file ("" when it cannot be read).
inline std::string fileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A broken promise of a loader: report it the way a sanitizer reports a fault.
#define FUZZ_CHECK(cond)                                                              \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

}  // namespace vorn::fuzz
