// The texture-tuning mode: rows, steps and their limits, the reset, the written file and the
// status, driven through the editor's input in an editor-sized window.
#include "editor_texture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor_input.h"
#include "editor_state.h"
#include "editor_testing.h"
#include "scene/env_shader.h"

namespace vorn::native {
namespace {

using testing::boxes;
using testing::editorOver;
using testing::TempTree;

// applyTex sets this same text whether or not the file was written.
constexpr const char* savedStatus =
    "texture saved to internal/models/data/texture.json  (rebuild to bake in)";

class EditorTexture : public testing::EditorGlTest {
 protected:
  // One frame: the clock moves 0.05 s between BeginDrawing and EndDrawing, then the editor's full
  // input handler runs. These tests rely on it routing to the texture input while texMode is set.
  static void frame(editorState& e) {
    BeginDrawing();
    gfxtest::advance(0.05);
    EndDrawing();
    handleInput(e, camera(e));
  }
  // A key pressed and released, then one frame.
  static void tap(editorState& e, int key) {
    gfxtest::tapKey(key);
    frame(e);
  }
  static editorState texEditor() {
    editorState e = editorOver(boxes(2));
    e.texMode = true;
    return e;
  }
};

// Each row's label, step and the exact TexParams member it points to, in display order; a wrong
// pointer would make a row step some other parameter.
TEST_F(EditorTexture, Rows) {
  editorState e = texEditor();
  std::vector<texField> rows = texFields(e);
  ASSERT_EQ(rows.size(), 10u);
  const char* labels[] = {"noise freq",   "noise freq 2", "grain contrast", "posterize",
                          "wall dark",    "wall lite",    "block vary",     "hue jitter",
                          "mortar width", "mortar dark"};
  const float steps[] = {0.5f, 1, 0.05f, 1, 0.02f, 0.02f, 0.02f, 0.01f, 0.005f, 0.02f};
  float TexParams::*fields[] = {&TexParams::NoiseFreq,     &TexParams::NoiseFreq2,
                                &TexParams::GrainContrast, &TexParams::Posterize,
                                &TexParams::WallDark,      &TexParams::WallLite,
                                &TexParams::BlockVary,     &TexParams::HueJitter,
                                &TexParams::Mortar,        &TexParams::MortarDark};
  for (size_t i = 0; i < 10; i++) {
    EXPECT_EQ(rows[i].label, labels[i]);
    EXPECT_EQ(rows[i].step, steps[i]);
    EXPECT_EQ(rows[i].ptr, &(e.texParams.*fields[i])) << labels[i];
  }
}

TEST_F(EditorTexture, StepsWriteTheFileAndStopAtZero) {
  // TempTree makes the temporary tree the working directory, so the relative texture path lands
  // inside it.
  TempTree tree({});
  ASSERT_TRUE(tree.ok());
  editorState e = texEditor();
  e.texFieldIdx = 3;  // posterize, 3
  // Ten decreases of 1 from 3 would reach -7, but any result below zero is held at 0.
  for (int i = 0; i < 10; i++) tap(e, KEY_LEFT_BRACKET);
  EXPECT_EQ(e.texParams.Posterize, 0);
  EXPECT_EQ(e.status, savedStatus);
  // The file holds exactly what encodeTexParams gives, and it reads back with Posterize 0.
  EXPECT_EQ(tree.read("internal/models/data/texture.json"), encodeTexParams(e.texParams));
  EXPECT_EQ(texParamsFromJSON(tree.read("internal/models/data/texture.json")).Posterize, 0);

  e.texFieldIdx = 8;  // mortar width
  const float mortar = e.texParams.Mortar;
  // Shift is held over the press: 5 × 0.005 = 0.025.
  gfxtest::pressKey(KEY_LEFT_SHIFT);
  tap(e, KEY_RIGHT_BRACKET);
  gfxtest::releaseKey(KEY_LEFT_SHIFT);
  frame(e);
  EXPECT_FLOAT_EQ(e.texParams.Mortar, mortar + 0.025f);

  // "=" and "-" act like "]" and "[", auto-repeat included; "[" wins a frame with both.
  e.texFieldIdx = 0;
  const float noise = e.texParams.NoiseFreq;
  gfxtest::repeatKey(KEY_EQUAL);
  frame(e);
  EXPECT_FLOAT_EQ(e.texParams.NoiseFreq, noise + 0.5f);
  gfxtest::repeatKey(KEY_MINUS);
  frame(e);
  EXPECT_FLOAT_EQ(e.texParams.NoiseFreq, noise);
  gfxtest::tapKey(KEY_RIGHT_BRACKET);
  gfxtest::tapKey(KEY_LEFT_BRACKET);
  // With ] and [ in the same frame the decrease is checked last, so the value goes down 0.5
  // instead of the two cancelling.
  frame(e);
  EXPECT_FLOAT_EQ(e.texParams.NoiseFreq, noise - 0.5f);
}

TEST_F(EditorTexture, RowsWrapAndResetRestoresTheDefaults) {
  TempTree tree({});
  ASSERT_TRUE(tree.ok());
  editorState e = texEditor();
  // Up from row 0 wraps to the last row, 9, and Down from 9 wraps back to 0.
  tap(e, KEY_UP);
  EXPECT_EQ(e.texFieldIdx, 9);
  tap(e, KEY_DOWN);
  EXPECT_EQ(e.texFieldIdx, 0);

  e.texParams.WallDark = 0.1f;
  e.texParams.Mortar = 0.3f;
  tap(e, KEY_ZERO);
  // The defaults in TexParams member order, written out literally, so any change to
  // DefaultTexParams shows up here.
  const TexParams want{6, 22, 1.5f, 3, 0.72f, 1.5f, 0.2f, 0.12f, 0.035f, 0.4f};
  EXPECT_EQ(e.texParams, want);
  EXPECT_EQ(e.status, "texture reset to defaults");
  EXPECT_EQ(tree.read("internal/models/data/texture.json"), encodeTexParams(want));
}

TEST_F(EditorTexture, StatusIsTheSameWhenTheFileCannotBeWritten) {
  TempTree tree({});
  ASSERT_TRUE(tree.ok());
  // With the internal directory gone the atomic write cannot succeed, yet the value still changes
  // and the status stays the same.
  std::filesystem::remove_all("internal");  // nowhere to write the file
  editorState e = texEditor();
  tap(e, KEY_RIGHT_BRACKET);
  // NoiseFreq starts at its default of 6, and one ] adds 0.5.
  EXPECT_EQ(e.texParams.NoiseFreq, 6.5f);
  EXPECT_EQ(e.status, savedStatus);
  EXPECT_FALSE(tree.exists("internal/models/data/texture.json"));
}

TEST_F(EditorTexture, DraggingAnywhereOrbitsAndOnlyTextureKeysCount) {
  TempTree tree({});
  ASSERT_TRUE(tree.ok());
  editorState e = texEditor();
  // x 1200 lies inside the right panel (the window is 1280 wide and the panel 240), yet in texture
  // mode a press there still orbits.
  gfxtest::moveMouse(1200, 300);  // over the right panel
  frame(e);
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  frame(e);
  gfxtest::moveMouse(1210, 302);
  frame(e);
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  frame(e);
  // 10 pixels to the right turn yaw by -0.1, and 2 pixels down raise pitch by 0.02.
  EXPECT_NEAR(e.yaw, 0.7f - 0.1f, 1e-6);
  EXPECT_NEAR(e.pitch, 0.5f + 0.02f, 1e-6);
  gfxtest::scroll(0, 1);
  frame(e);
  // One notch up: 2.2 - 0.25 = 1.95.
  EXPECT_FLOAT_EQ(e.dist, 1.95f);

  const editorState before = e;
  // Model-editor keys, Shift+/ among them, must change nothing while texture mode is on.
  for (int k : {KEY_N, KEY_M, KEY_F, KEY_F5, KEY_HOME, KEY_TAB, KEY_DELETE}) tap(e, k);
  gfxtest::pressKey(KEY_RIGHT_SHIFT);
  tap(e, KEY_SLASH);
  gfxtest::releaseKey(KEY_RIGHT_SHIFT);
  frame(e);
  EXPECT_EQ(e.working, before.working);
  EXPECT_EQ(e.toon, before.toon);
  EXPECT_EQ(e.showFloor, before.showFloor);
  EXPECT_EQ(e.showHelp, before.showHelp);
  EXPECT_EQ(e.yaw, before.yaw);
  EXPECT_EQ(e.fieldIdx, before.fieldIdx);
}

}  // namespace
}  // namespace vorn::native
