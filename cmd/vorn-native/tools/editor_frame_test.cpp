// Whole editor frames over the shipped catalogue with the real shaders, under scripted keys;
// and the mode entry opening and closing its own window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "editor_draw.h"
#include "editor_frame.h"
#include "editor_input.h"
#include "editor_state.h"
#include "editor_testing.h"
#include "editor_texture.h"
#include "scene/env_shader.h"
#include "models/catalogue.h"
#include "parts/part_draw.h"
#include "parts/part_renderer.h"
#include "tools/run_modes.h"

namespace vorn::native {
namespace {

// Must match editorFrame's clear colour, since the pixel checks compare against it.
constexpr Color editorClear{24, 26, 34, 255};

// Alpha is forced to 255 on both sides, so only the red, green and blue channels are compared,
// within the tolerance.
bool sameRGB(Color a, Color b, int tolerance = 3) {
  return gfxtest::near(Color{a.r, a.g, a.b, 255}, Color{b.r, b.g, b.b, 255}, tolerance);
}

class EditorFrames : public testing::EditorGlTest {
 protected:
  Shader partShader{};
  renderer r;
  envShader env;

  void SetUp() override {
    testing::EditorGlTest::SetUp();
    // If the base setup failed fatally, no shaders are loaded.
    if (HasFatalFailure()) return;
    partShader = loadPartShader({-0.28f, 0.92f, 0.19f}, 0.5f);
    // A zero shader id is treated as a failed load.
    ASSERT_NE(partShader.id, 0u);
    r = newRenderer(partShader);
    env = loadEnvShader();
    ASSERT_NE(env.sh.id, 0u);
  }
  void TearDown() override {
    env.unload();
    r.unload();
    UnloadShader(partShader);
    testing::EditorGlTest::TearDown();
  }

  // Delivers what was scripted, then runs one editor frame over it.
  void frame(editorState& e) {
    // 0.02 s of virtual time passes before the scripted input is polled, so the frame sees a
    // nonzero frame time.
    gfxtest::advance(0.02);
    gfxtest::poll();
    editorFrame(e, r);
  }
  // Draws the current state again without ending the frame, for pixel reads.
  void look(editorState& e, const std::function<void()>& check) {
    // Repeats editorFrame's drawing without the floor, highlights or help overlay. It runs check
    // before EndDrawing so pixels are read from this frame, and it must stay in step with
    // editorFrame's layout.
    const Camera3D cam = camera(e);
    BeginDrawing();
    ClearBackground(editorClear);
    const int pw = static_cast<int>(e.panelW);
    BeginScissorMode(pw, 0, GetScreenWidth() - 2 * pw, GetScreenHeight());
    BeginMode3D(cam);
    r.setView(cam.position);
    r.setToon(e.toon);
    drawEditorGrid();
    placeModelYaw(r, visibleModel(e), 0, 0, 0);
    EndMode3D();
    EndScissorMode();
    if (!e.texMode) {
      drawModelPicker(e);
      drawPartPanel(e);
    }
    drawHelpBar(e);
    check();
    EndDrawing();
  }
};

TEST_F(EditorFrames, ScriptedSession) {
  testing::TempTree tree({});
  ASSERT_TRUE(tree.ok());
  std::vector<models::Entry> catalog = models::List();
  std::vector<models::Entry> previews = playerArmorPreviews();
  catalog.insert(catalog.end(), previews.begin(), previews.end());
  editorState e = newEditorState(std::move(catalog), &env, loadTexParams());
  selectModel(e, 0);
  const size_t parts = e.working.Parts.size();
  // At least two parts are needed because Right must move from part 0 to part 1.
  ASSERT_GT(parts, 1u);

  frame(e);
  gfxtest::tapKey(KEY_RIGHT);
  frame(e);
  EXPECT_EQ(e.partIdx, 1);
  gfxtest::tapKey(KEY_RIGHT_BRACKET);
  frame(e);
  EXPECT_TRUE(e.dirty);
  gfxtest::tapKey(KEY_N);
  frame(e);
  EXPECT_EQ(e.working.Parts.size(), parts + 1);
  // Control is held across the Z tap and released a frame later, so the frame that reads Z sees
  // Control down.
  gfxtest::pressKey(KEY_LEFT_CONTROL);
  gfxtest::tapKey(KEY_Z);
  frame(e);
  gfxtest::releaseKey(KEY_LEFT_CONTROL);
  frame(e);
  EXPECT_EQ(e.working.Parts.size(), parts);
  // Shift plus the slash key is the question mark that toggles help.
  gfxtest::pressKey(KEY_LEFT_SHIFT);
  gfxtest::tapKey(KEY_SLASH);
  frame(e);
  gfxtest::releaseKey(KEY_LEFT_SHIFT);
  frame(e);
  EXPECT_TRUE(e.showHelp);
  gfxtest::tapKey(KEY_F6);
  frame(e);
  EXPECT_TRUE(e.texMode);
  // Here the keys go to the texture-mode handler. The expectations are that Down and then a ] step
  // raise NoiseFreq2 by one and write texture.json inside the temporary tree.
  gfxtest::tapKey(KEY_DOWN);
  frame(e);
  gfxtest::tapKey(KEY_RIGHT_BRACKET);
  frame(e);
  EXPECT_EQ(e.texParams.NoiseFreq2, DefaultTexParams().NoiseFreq2 + 1);
  EXPECT_TRUE(tree.exists("internal/models/data/texture.json"));
  gfxtest::tapKey(KEY_F6);
  frame(e);
  EXPECT_FALSE(e.texMode);

  // The panels, the loaded model's row, and a model in the middle of the viewport.
  e.showHelp = false;
  look(e, [&] {
    // With rows starting at y = 48 and 26 pixels high, y = 50 lies in row 0, the loaded model at
    // index 0. The points at y = 30 sit in the panels above any row.
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(200, 50), edHighlightRow)) << "the loaded model";
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(120, 30), edPanelBg));
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(1200, 30), edPanelBg));
    EXPECT_TRUE(sameRGB(gfxtest::windowPixel(300, 20), editorClear)) << "viewport corner";
    // Samples the 200-by-200 square at the window's centre every 4 pixels, 2500 samples in all,
    // counting those more than 12 off the clear colour.
    int modelPixels = 0;
    for (int y = 300; y < 500; y += 4)
      for (int x = 540; x < 740; x += 4)
        if (!sameRGB(gfxtest::windowPixel(x, y), editorClear, 12)) modelPixels++;
    EXPECT_GT(modelPixels, 20) << "something is drawn at the orbit centre";
  });
}

TEST_F(EditorFrames, TextureModeDrawsItsPanelAndNoModelList) {
  testing::TempTree tree({});
  ASSERT_TRUE(tree.ok());
  editorState e = newEditorState(models::List(), &env, loadTexParams());
  selectModel(e, 0);
  e.texMode = true;
  e.showFloor = false;
  frame(e);
  // Read back a frame drawn the same way.
  BeginDrawing();
  ClearBackground(editorClear);
  const Camera3D cam = camera(e);
  // The scissor is fixed for 240-pixel panels in a 1280-wide window, leaving the viewport from 240
  // to 1040.
  BeginScissorMode(240, 0, 800, 800);
  BeginMode3D(cam);
  drawTexPreview(e);
  EndMode3D();
  EndScissorMode();
  drawTexPanel(e);
  EXPECT_TRUE(sameRGB(gfxtest::windowPixel(100, 400), editorClear)) << "no model list";
  // The right panel starts at x = 1040. Texture rows begin at y = 96, 26 pixels apart, so row 0 is
  // highlighted and row 1, 26 pixels lower, shows the panel background.
  EXPECT_TRUE(sameRGB(gfxtest::windowPixel(1040 + 235, 96 + 5), edHighlightRow)) << "row 0";
  EXPECT_TRUE(sameRGB(gfxtest::windowPixel(1040 + 235, 96 + 26 + 5), edPanelBg));
  // The floor slab fills the bottom of the viewport's middle.
  EXPECT_FALSE(sameRGB(gfxtest::windowPixel(640, 600), editorClear, 6)) << "the floor slab";
  EndDrawing();
}

TEST(EditorMode, OpensAndClosesItsWindow) {
  // runEditor opens a real window, so an X display is required.
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "no display: run under xvfb-run";
  testing::TempTree tree({});
  ASSERT_TRUE(tree.ok());
  gfxtest::useVirtualClock();
  gfxtest::useScriptedInput();
  // The close request is made first, so runEditor's loop finds the window asking to close.
  gfxtest::requestClose();
  runEditor();
  gfxtest::restoreDefaults();
  // A session with no edits must write no texture file.
  EXPECT_FALSE(std::filesystem::exists("internal/models/data/texture.json")) << "nothing written";
}

}  // namespace
}  // namespace vorn::native
