// The editor's input under scripted keys and mouse in an editor-sized window (1280 by 800,
// panels 240 wide: the viewport lies strictly between x = 240 and x = 1040).
#include "editor_input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor_ops.h"
#include "editor_state.h"
#include "editor_testing.h"

namespace vorn::native {
namespace {

using testing::box;
using testing::boxes;
using testing::editorOver;
using testing::entry;
using testing::modelWith;

class EditorInput : public testing::EditorGlTest {
 protected:
  // One frame's worth of input: what was scripted arrives, dt seconds pass, then the editor
  // reads it.
  static void frame(editorState& e, double dt = 0.1) {
    BeginDrawing();
    gfxtest::advance(dt);
    EndDrawing();
    handleInput(e, camera(e));
  }
  static void tap(editorState& e, int key) {
    gfxtest::tapKey(key);
    frame(e);
  }
  // Presses a key while `mod` is held, then lets both go.
  static void chord(editorState& e, int mod, int key) {
    gfxtest::pressKey(mod);
    gfxtest::tapKey(key);
    frame(e);
    gfxtest::releaseKey(mod);
    frame(e);
  }
  static void click(editorState& e, float x, float y, float moveX = 0, float moveY = 0) {
    gfxtest::moveMouse(x, y);
    frame(e);
    gfxtest::pressButton(MOUSE_BUTTON_LEFT);
    frame(e);
    gfxtest::moveMouse(x + moveX, y + moveY);
    frame(e);
    gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
    frame(e);
  }
  static std::vector<models::Entry> manyModels(int n) {
    std::vector<models::Entry> c;
    for (int i = 0; i < n; i++) {
      c.push_back(entry("items", "m" + std::to_string(100 + i), boxes(2),
                        "internal/models/data/items/m" + std::to_string(i) + ".json"));
    }
    return c;
  }
};

TEST_F(EditorInput, OrbitCamera) {
  editorState e = editorOver(boxes(1));
  e.yaw = 0.3f;
  e.pitch = -0.4f;
  e.dist = 3;
  e.target = {1, 2, 3};
  Camera3D c = camera(e);
  const double cp = std::cos(-0.4);
  EXPECT_NEAR(c.position.x, 1 + 3 * std::sin(0.3) * cp, 1e-5);
  EXPECT_NEAR(c.position.y, 2 + 3 * std::sin(-0.4), 1e-5);
  EXPECT_NEAR(c.position.z, 3 + 3 * std::cos(0.3) * cp, 1e-5);
  EXPECT_EQ(c.target.z, 3);
  EXPECT_EQ(c.up.y, 1);
  EXPECT_EQ(c.fovy, 45);
  EXPECT_EQ(c.projection, CAMERA_PERSPECTIVE);
}

TEST_F(EditorInput, PanelEdgesResizeBothPanels) {
  editorState e = editorOver(boxes(3));
  gfxtest::moveMouse(243, 400);  // within the left edge's grab zone
  frame(e);
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  frame(e);
  EXPECT_EQ(e.dragPanel, 1);
  gfxtest::moveMouse(40, 400);
  frame(e);
  EXPECT_EQ(e.panelW, 160);
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  frame(e);
  EXPECT_EQ(e.dragPanel, 0);
  EXPECT_EQ(e.partIdx, 0) << "an edge drag is no click";

  // The right edge now lies at 1280 - 160.
  gfxtest::moveMouse(1120, 400);
  frame(e);
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  frame(e);
  EXPECT_EQ(e.dragPanel, 2);
  gfxtest::moveMouse(980, 400);
  frame(e);
  EXPECT_EQ(e.panelW, 300);
  gfxtest::moveMouse(1279, 400);
  frame(e);
  EXPECT_EQ(e.panelW, 160);
  gfxtest::moveMouse(200, 400);
  frame(e);
  EXPECT_EQ(e.panelW, 460);
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  frame(e);
  EXPECT_EQ(e.dragPanel, 0);
}

TEST_F(EditorInput, ClickPicksAndDragOrbits) {
  // Part 1 sits at the orbit centre, which is the middle of the window.
  editorState e = editorOver(modelWith({box({0.8, 0.1, 0.8}), box({0, 0.5, 0}, {0.3, 0.3, 0.3})}));
  ASSERT_EQ(e.partIdx, 0);
  click(e, 640, 400, 4, 0);  // moved 4 px: still a click
  EXPECT_EQ(e.partIdx, 1);
  EXPECT_FLOAT_EQ(e.yaw, 0.7f);

  setPart(e, 0);
  click(e, 640, 400, 3, 2);  // moved 5 px: a drag
  EXPECT_EQ(e.partIdx, 0);
  EXPECT_TRUE(e.dragged);
  EXPECT_NEAR(e.yaw, 0.7f - 0.03f, 1e-6);
  EXPECT_NEAR(e.pitch, 0.5f + 0.02f, 1e-6);

  // Shift-click toggles the picked part into the selection.
  gfxtest::pressKey(KEY_LEFT_SHIFT);
  click(e, 640, 400);
  gfxtest::releaseKey(KEY_LEFT_SHIFT);
  frame(e);
  EXPECT_EQ(e.selected, (std::set<int64_t>{0, 1}));
  EXPECT_EQ(e.partIdx, 1);

  // Pitch stays within 1.4 radians either way.
  gfxtest::moveMouse(640, 100);
  frame(e);
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  frame(e);
  gfxtest::moveMouse(640, 700);
  frame(e);
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  frame(e);
  EXPECT_FLOAT_EQ(e.pitch, 1.4f);

  // A press on a panel row that slides into the viewport neither orbits nor picks.
  setPart(e, 0);
  const float yaw = e.yaw;
  click(e, 1100, 60, -300, 340);
  EXPECT_EQ(e.yaw, yaw);
  EXPECT_EQ(e.partIdx, 0);
}

TEST_F(EditorInput, WheelZoomsOverTheViewportAndScrollsThePanelUnderIt) {
  editorState e = editorOver(manyModels(60));
  e.working = boxes(40);
  setPart(e, 0);
  gfxtest::moveMouse(640, 400);
  gfxtest::scroll(0, 2);
  frame(e);
  EXPECT_FLOAT_EQ(e.dist, 1.7f);
  EXPECT_EQ(e.modelScroll, 0);
  gfxtest::scroll(0, -40);
  frame(e);
  EXPECT_FLOAT_EQ(e.dist, 8);

  gfxtest::moveMouse(100, 400);
  gfxtest::scroll(0, -1);
  frame(e);
  EXPECT_EQ(e.modelScroll, 52);
  EXPECT_FLOAT_EQ(e.dist, 8);
  gfxtest::scroll(0, -100);
  frame(e);
  EXPECT_EQ(e.modelScroll, maxModelScroll(e));
  EXPECT_EQ(maxModelScroll(e), 26 * 60 - (800 - 76));
  EXPECT_EQ(e.partScroll, 0);

  gfxtest::moveMouse(1200, 400);
  gfxtest::scroll(0, -1);
  frame(e);
  EXPECT_EQ(e.partScroll, 52);
  EXPECT_EQ(maxPartScroll(e), 26 * 40 + 30 + 26 * 28 + 24 - (800 - 76));
}

TEST_F(EditorInput, PanningAndControlChords) {
  editorState e = editorOver({entry("items", "a", boxes(3), "internal/models/data/items/a.json"),
                              entry("preview", "player+ring", boxes(1), "")});
  e.yaw = 0;
  gfxtest::pressKey(KEY_W);
  gfxtest::pressKey(KEY_E);
  frame(e, 0.1);
  gfxtest::releaseKey(KEY_W);
  gfxtest::releaseKey(KEY_E);
  frame(e, 0.1);
  // Yaw 0 looks from +z towards -z: forward is -z.
  EXPECT_NEAR(e.target.z, -0.15f, 1e-4);
  EXPECT_NEAR(e.target.y, 0.65f, 1e-4);
  EXPECT_NEAR(e.target.x, 0, 1e-6);

  const Vector3 before = e.target;
  gfxtest::pressKey(KEY_RIGHT_CONTROL);
  for (int k : {KEY_W, KEY_Q, KEY_E}) gfxtest::pressKey(k);
  frame(e, 0.1);
  for (int k : {KEY_W, KEY_Q, KEY_E}) gfxtest::releaseKey(k);
  frame(e);
  EXPECT_EQ(e.target.y, before.y);
  EXPECT_EQ(e.target.z, before.z);

  gfxtest::tapKey(KEY_A);  // Control still held: select all
  frame(e);
  EXPECT_EQ(e.selected.size(), 3u);
  EXPECT_EQ(e.target.x, before.x);
  gfxtest::tapKey(KEY_D);  // duplicate
  frame(e);
  EXPECT_EQ(e.working.Parts.size(), 6u);
  gfxtest::tapKey(KEY_Z);
  frame(e);
  EXPECT_EQ(e.working.Parts.size(), 3u);
  gfxtest::tapKey(KEY_Y);
  frame(e);
  EXPECT_EQ(e.working.Parts.size(), 6u);
  gfxtest::tapKey(KEY_Z);
  frame(e);
  gfxtest::pressKey(KEY_LEFT_SHIFT);
  gfxtest::tapKey(KEY_Z);
  frame(e);
  EXPECT_EQ(e.working.Parts.size(), 6u) << "Ctrl+Shift+Z redoes";
  gfxtest::releaseKey(KEY_LEFT_SHIFT);
  gfxtest::releaseKey(KEY_RIGHT_CONTROL);
  frame(e);

  // Ctrl+S on the preview refuses.
  selectModel(e, 1);
  chord(e, KEY_LEFT_CONTROL, KEY_S);
  EXPECT_EQ(e.status, "this is a read-only preview -- edit the source model files");
}

TEST_F(EditorInput, ArrowsWalkPartsAndModels) {
  editorState e =
      editorOver({entry("items", "a", boxes(5), "p"), entry("items", "b", boxes(2), "q")});
  toggleSelect(e, 0);
  ASSERT_EQ(e.partIdx, -1);
  tap(e, KEY_RIGHT);
  EXPECT_EQ(e.partIdx, 0);
  toggleSelect(e, 0);
  tap(e, KEY_LEFT);
  EXPECT_EQ(e.partIdx, 3) << "no current part: Left lands on n - 2";
  tap(e, KEY_DOWN);
  EXPECT_EQ(e.partIdx, 4);
  tap(e, KEY_DOWN);
  EXPECT_EQ(e.partIdx, 0);

  // With the model list focused, Up and Down load models without asking.
  e.focus = focusModels;
  e.dirty = true;
  tap(e, KEY_UP);
  EXPECT_EQ(e.modelIdx, 1);
  EXPECT_FALSE(e.dirty);
  tap(e, KEY_DOWN);
  EXPECT_EQ(e.modelIdx, 0);
}

TEST_F(EditorInput, ModelRowsAskBeforeDiscarding) {
  editorState e = editorOver(manyModels(3));
  e.dirty = true;
  click(e, 100, 48 + 26 * 2 + 5);
  EXPECT_EQ(e.modelIdx, 0);
  EXPECT_EQ(e.focus, focusModels);
  EXPECT_EQ(e.status, "unsaved edits -- Ctrl+S to save, or repeat to discard");
  click(e, 100, 48 + 26 * 2 + 5);
  EXPECT_EQ(e.modelIdx, 2);

  // R asks too; repeating within three seconds reloads (here: the shipped list).
  e.dirty = true;
  tap(e, KEY_R);
  EXPECT_EQ(e.status, "unsaved edits -- Ctrl+S to save, or repeat to discard");
  EXPECT_EQ(e.catalog.size(), 3u);
  tap(e, KEY_R);
  EXPECT_GT(e.catalog.size(), 3u);
  EXPECT_EQ(e.status, "reloaded");
}

TEST_F(EditorInput, PartAndFieldRows) {
  editorState e = editorOver(boxes(4));
  const float right = 1040;
  // The eye column hides and shows.
  click(e, right + 10, 48 + 26 * 2 + 5);
  EXPECT_EQ(e.hidden, (std::set<int64_t>{2}));
  EXPECT_EQ(e.partIdx, 0);
  click(e, right + 10, 48 + 26 * 2 + 5);
  EXPECT_TRUE(e.hidden.empty());
  // A row makes its part current; Shift adds it.
  e.focus = focusModels;
  click(e, right + 100, 48 + 26 * 3 + 5);
  EXPECT_EQ(e.partIdx, 3);
  EXPECT_EQ(e.focus, focusParts);
  gfxtest::pressKey(KEY_LEFT_SHIFT);
  click(e, right + 100, 48 + 26 * 1 + 5);
  gfxtest::releaseKey(KEY_LEFT_SHIFT);
  frame(e);
  EXPECT_EQ(e.selected, (std::set<int64_t>{1, 3}));

  // Field rows start 20 px below the section top; the band above them gives field 0.
  const float partsEnd = 48 + 26 * 4 + 10;
  e.fieldIdx = 5;
  click(e, right + 100, partsEnd + 5);
  EXPECT_EQ(e.fieldIdx, 0);
  click(e, right + 100, partsEnd + 20 + 26 * 2 + 3);
  EXPECT_EQ(e.fieldIdx, 2);
  EXPECT_FALSE(e.editing);
  // The press of that click came 0.3 s before this one: a double click opens the text box.
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  frame(e);
  EXPECT_TRUE(e.editing);

  // While the box is open, function keys, the camera and the mouse do nothing.
  const float dist = e.dist;
  gfxtest::tapKey(KEY_F6);
  gfxtest::pressKey(KEY_Q);
  gfxtest::moveMouse(640, 400);
  gfxtest::scroll(0, 3);
  frame(e);
  gfxtest::releaseKey(KEY_Q);
  frame(e);
  EXPECT_FALSE(e.texMode);
  EXPECT_EQ(e.dist, dist);
  EXPECT_FLOAT_EQ(e.target.y, 0.5f);
  EXPECT_TRUE(e.editing);
  tap(e, KEY_ESCAPE);
  EXPECT_FALSE(e.editing);
}

TEST_F(EditorInput, FieldKeysAndToggles) {
  editorState e = editorOver(boxes(2));
  tap(e, KEY_TAB);
  EXPECT_EQ(e.fieldIdx, 1);
  gfxtest::repeatKey(KEY_RIGHT_BRACKET);
  frame(e);
  EXPECT_NEAR(e.working.Parts[0].Pos[1], 0.01, 1e-12) << "auto-repeat nudges";
  tap(e, KEY_LEFT_BRACKET);
  EXPECT_NEAR(e.working.Parts[0].Pos[1], 0, 1e-12);
  tap(e, KEY_ENTER);
  EXPECT_TRUE(e.editing);
  tap(e, KEY_ESCAPE);

  tap(e, KEY_F5);
  EXPECT_FALSE(e.toon);
  tap(e, KEY_F);
  EXPECT_FALSE(e.showFloor);
  chord(e, KEY_RIGHT_SHIFT, KEY_SLASH);
  EXPECT_TRUE(e.showHelp);
  tap(e, KEY_SLASH);
  EXPECT_TRUE(e.showHelp) << "a slash without Shift is no question mark";
  tap(e, KEY_M);
  EXPECT_EQ(e.status, "shiny");
  tap(e, KEY_N);
  EXPECT_EQ(e.working.Parts.size(), 3u);
  tap(e, KEY_BACKSPACE);
  EXPECT_EQ(e.working.Parts.size(), 2u);

  e.yaw = 2;
  e.dist = 5;
  tap(e, KEY_HOME);
  EXPECT_FLOAT_EQ(e.yaw, 0.7f);
  EXPECT_FLOAT_EQ(e.dist, 2.2f);

  tap(e, KEY_F6);
  EXPECT_TRUE(e.texMode);
  tap(e, KEY_N);
  EXPECT_EQ(e.working.Parts.size(), 2u) << "editing keys do nothing in texture mode";
  tap(e, KEY_F6);
  EXPECT_FALSE(e.texMode);
}

TEST_F(EditorInput, TheLoadedModelScrollsIntoView) {
  editorState e = editorOver(manyModels(60));
  e.focus = focusModels;
  frame(e);
  EXPECT_EQ(e.lastScrolledIdx, 0);
  selectModel(e, 40);
  frame(e);
  EXPECT_EQ(e.modelScroll, 26 * 41 - (800 - 76)) << "its row's bottom at the view's bottom";
  selectModel(e, 5);
  frame(e);
  EXPECT_EQ(e.modelScroll, 26 * 5);
}

}  // namespace
}  // namespace vorn::native
