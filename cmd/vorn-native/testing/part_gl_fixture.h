// A window with the part shader and a renderer over it, for the part renderer's and part
// drawing's pixel tests. Without a display the test fails in SetUp; it never skips.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "models/model.h"
#include "parts/part_draw.h"
#include "parts/part_renderer.h"

namespace vorn::native::testing {

// Orthographic cameras 4 world units tall over a 320 by 240 window: 60 pixels per unit.
inline Camera3D topDown() {  // looking down; world -Z at the top of the window
  return {{0, 10, 0}, {0, 0, 0}, {0, 0, -1}, 4, CAMERA_ORTHOGRAPHIC};
}
inline Camera3D fromFront() {  // looking along -Z; world +Y up, +X right
  return {{0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 4, CAMERA_ORTHOGRAPHIC};
}

inline constexpr Color backdrop{0, 0, 90, 255};

// A part whose colour on screen is exactly base x lit: no grain (unlit), no highlight
// (fully rough, not metallic) and no glow.
inline models::Part flatPart(std::string shape, std::vector<double> dims, std::string color,
                             models::Vec3 pos = {0, 0, 0}) {
  models::Part p;
  p.Shape = std::move(shape);
  p.Dims = std::move(dims);
  p.Color = std::move(color);
  p.Rough = 1;
  p.Metal = 0;
  p.Emissive = "#000000";
  p.Unlit = true;
  p.Pos = pos;
  return p;
}

inline models::Model modelOf(std::vector<models::Part> parts) {
  models::Model m;
  m.Parts = std::move(parts);
  return m;
}

inline Color scaled(Color c, double k) {
  auto ch = [k](unsigned char v) {
    double x = std::round(double(v) * k);
    return static_cast<unsigned char>(x > 255 ? 255 : (x < 0 ? 0 : x));
  };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// Red, green and blue within 3 of each other (the window's alpha is not compared).
inline bool nearRGB(Color a, Color b, int tolerance = 3) {
  return std::abs(int(a.r) - int(b.r)) <= tolerance && std::abs(int(a.g) - int(b.g)) <= tolerance &&
         std::abs(int(a.b) - int(b.b)) <= tolerance;
}

inline ::testing::AssertionResult colorsNear(const char* actualText, const char* expectedText,
                                             Color a, Color e) {
  if (nearRGB(a, e)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actualText << " = (" << int(a.r) << "," << int(a.g) << "," << int(a.b)
         << "), expected " << expectedText << " = (" << int(e.r) << "," << int(e.g) << ","
         << int(e.b) << ")";
}

class PartGlTest : public ::testing::Test {
 protected:
  static constexpr int width = 320;
  static constexpr int height = 240;

  Shader sh{};
  renderer r;
  Camera3D cam = topDown();
  bool drawing = false;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(width, height, "part test");
    ASSERT_EQ(GetScreenWidth(), width) << "no window: these tests need a display";
    // Light straight down: lit top faces see no key light or highlight unless a test
    // turns the key light on; ambient 1 shows base colours as they are.
    sh = loadPartShader({0, -1, 0}, 1.0f);
    ASSERT_NE(sh.id, 0u) << "the part shader did not build";
    r = newRenderer(sh);
  }

  void TearDown() override {
    if (drawing) finish();
    r.unload();
    UnloadShader(sh);
    CloseWindow();
    gfxtest::restoreDefaults();
  }

  void setUniform(const char* name, float v) {
    SetShaderValue(sh, GetShaderLocation(sh, name), &v, SHADER_UNIFORM_FLOAT);
  }
  void setUniform(const char* name, Vector3 v) {
    float a[3] = {v.x, v.y, v.z};
    SetShaderValue(sh, GetShaderLocation(sh, name), a, SHADER_UNIFORM_VEC3);
  }

  // Starts a frame and its 3D mode as `c` sees it.
  void begin(Camera3D c) {
    cam = c;
    BeginDrawing();
    ClearBackground(backdrop);
    BeginMode3D(cam);
    r.setView(cam.position);
    drawing = true;
  }
  void begin() { begin(cam); }

  // Leaves 3D mode; the frame stays readable until finish().
  void end() { EndMode3D(); }
  void finish() {
    EndDrawing();
    drawing = false;
  }

  // The pixel that world point w lands on.
  Color at(Vector3 w) {
    Vector2 s = GetWorldToScreen(w, cam);
    return gfxtest::windowPixel(int(std::floor(s.x)), int(std::floor(s.y)));
  }
};

}  // namespace vorn::native::testing

// Compares red, green and blue within 3 and prints both colours on failure; messages can
// be streamed after it.
#define EXPECT_COLOR_NEAR(actual, expected) \
  EXPECT_PRED_FORMAT2(vorn::native::testing::colorsNear, actual, expected)
