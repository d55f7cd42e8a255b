// Every test program's own home: before any test runs, HOME and XDG_CONFIG_HOME point at a
// fresh folder under $TMPDIR (or /tmp), removed when the program ends, so that no test can
// read or write the user's own files (the save, the preferences in the home folder...)
// whichever way the program is started: by `make test`, by ctest or by hand. cmake/vorn.cmake
// links this file into every module's test program, as objects: nothing refers to the
// environment by name, so a static library would leave it out.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vorn::testing {

namespace {

class tempHome : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string dir = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                      "/vorn-home-XXXXXX";
    std::error_code ec;
    if (::mkdtemp(dir.data()) == nullptr ||
        !std::filesystem::create_directory(dir + "/.config", ec)) {
      // Running on with the user's own home is what this guards against.
      std::perror(("test home: cannot make " + dir).c_str());
      std::abort();
    }
    dir_ = dir;
    ::setenv("HOME", dir_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "/.config").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new tempHome);

}  // namespace

}  // namespace vorn::testing
