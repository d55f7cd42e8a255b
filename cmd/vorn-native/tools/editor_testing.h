// Test helpers of the model editor: small parts and catalogues, scripted keys without a
// window, a temporary source tree to save into, and an editor-sized window under the virtual
// clock. Without a display the window tests fail in SetUp; they never skip.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "editor_state.h"
#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "models/model.h"
#include "temp_home.h"
#include "font/ui_text.h"

namespace vorn::native::testing {

inline models::Part box(models::Vec3 pos = {0, 0, 0}, std::vector<double> dims = {0.1, 0.1, 0.1}) {
  models::Part p;
  p.Shape = "box";
  p.Dims = std::move(dims);
  p.Color = "#808080";
  p.Pos = pos;
  return p;
}

inline models::Part shaped(std::string shape, std::vector<double> dims,
                           models::Vec3 pos = {0, 0, 0}) {
  models::Part p;
  p.Shape = std::move(shape);
  p.Dims = std::move(dims);
  p.Color = "#808080";
  p.Pos = pos;
  return p;
}

inline models::Model modelWith(std::vector<models::Part> parts) {
  models::Model m;
  m.Parts = std::move(parts);
  return m;
}

// A model of n boxes, part i at x = i / 10.
inline models::Model boxes(int n) {
  models::Model m;
  for (int i = 0; i < n; i++) m.Parts.push_back(box({i / 10.0, 0, 0}));
  return m;
}

inline models::Entry entry(std::string cat, std::string key, models::Model m, std::string path) {
  return models::Entry{std::move(cat), std::move(key), std::move(m), std::move(path)};
}

// An editor over the given entries with the first one loaded.
inline editorState editorOver(std::vector<models::Entry> catalog) {
  editorState e = newEditorState(std::move(catalog), nullptr, TexParams{});
  selectModel(e, 0);
  return e;
}
inline editorState editorOver(models::Model m) {
  return editorOver(
      {entry("monsters", "rat", std::move(m), "internal/models/data/monsters/rat.json")});
}

// Scripted input without a window for as long as it lives: keys held here are down for the
// input functions after the next poll. Everything held is let go at the end.
class ScriptedKeys {
 public:
  ScriptedKeys() {
    gfxtest::useScriptedInput();
    gfxtest::poll();
  }
  ~ScriptedKeys() {
    for (int k : held_) gfxtest::releaseKey(k);
    gfxtest::poll();
    gfxtest::poll();
    gfxtest::restoreDefaults();
  }
  ScriptedKeys(const ScriptedKeys&) = delete;
  ScriptedKeys& operator=(const ScriptedKeys&) = delete;

  void hold(int key) {
    gfxtest::pressKey(key);
    held_.push_back(key);
  }
  // Delivers what was scripted since the last poll.
  void poll() { gfxtest::poll(); }

 private:
  std::vector<int> held_;
};

// A fresh directory holding "internal/models/data/<category>/" for each category given, made
// the working directory while it lives, so saves land there and nowhere else.
class TempTree {
 public:
  explicit TempTree(std::initializer_list<const char*> categories) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorn-editor-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) return;
    root_ = buf.data();
    std::filesystem::create_directories(root_ + "/internal/models/data");
    for (const char* c : categories) {
      std::filesystem::create_directories(root_ + "/internal/models/data/" + c);
    }
    cwd_.emplace(root_);
  }
  ~TempTree() {
    cwd_.reset();
    if (root_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  bool ok() const { return !root_.empty(); }
  const std::string& root() const { return root_; }

  // The bytes of a file under the tree, "" when it cannot be read.
  std::string read(const std::string& rel) const {
    std::ifstream in(root_ + "/" + rel, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& rel) const { return std::filesystem::exists(root_ + "/" + rel); }

 private:
  std::string root_;
  std::optional<ScopedCwd> cwd_;
};

// An editor-sized window with the interface font, the virtual clock and scripted input.
class EditorGlTest : public ::testing::Test {
 protected:
  static constexpr int width = 1280;
  static constexpr int height = 800;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(width, height, "editor test");
    ASSERT_EQ(GetScreenWidth(), width) << "no window: these tests need a display (xvfb-run)";
    ASSERT_EQ(GetScreenHeight(), height);
    loadUIFont();
  }

  void TearDown() override {
    unloadUIFont();
    CloseWindow();
    gfxtest::restoreDefaults();
  }

  // Delivers what was scripted and moves the clock on by dt seconds.
  static void step(double dt = 0.016) {
    gfxtest::advance(dt);
    gfxtest::poll();
  }
};

}  // namespace vorn::native::testing
