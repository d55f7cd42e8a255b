// Test helper: sets NO_COLOR and TERM for one test and puts the old values back after it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vorn::render::testing {

class ColorEnv {
 public:
  ColorEnv() : noColor_(read("NO_COLOR")), term_(read("TERM")) {}
  ~ColorEnv() {
    restore("NO_COLOR", noColor_);
    restore("TERM", term_);
  }
  ColorEnv(const ColorEnv&) = delete;
  ColorEnv& operator=(const ColorEnv&) = delete;

  // Unset NO_COLOR and a TERM that allows colour.
  void colour() {
    unsetenv("NO_COLOR");
    setenv("TERM", "xterm-256color", 1);
  }
  void plain() { setenv("NO_COLOR", "", 1); }

 private:
  static std::optional<std::string> read(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void restore(const char* name, const std::optional<std::string>& v) {
    if (v)
      setenv(name, v->c_str(), 1);
    else
      unsetenv(name);
  }

  std::optional<std::string> noColor_;
  std::optional<std::string> term_;
};

}  // namespace vorn::render::testing
