// The editor's pick boxes, picking from a known camera, the overlay's layout, the bottom bar
// and the side panels' pixels.
#include "editor_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "editor_input.h"
#include "editor_state.h"
#include "editor_testing.h"

namespace vorn::native {
namespace {

using testing::box;
using testing::boxes;
using testing::editorOver;
using testing::modelWith;
using testing::shaped;

TEST(EditorDraw, PartBounds) {
  models::Part scaledBox = box({0, 0, 0}, {0.2, 0.4, 0.6});
  scaledBox.Scale = models::Vec3{2, 1, 0.5};
  models::Part rotated = box({0, 0, 0}, {0.2, 0.4, 0.6});
  rotated.Rot = models::Vec3{1, 1, 1};
  models::Part group = shaped("group", {});
  group.Scale = models::Vec3{5, 5, 5};
  struct Case {
    models::Part p;
    std::array<float, 3> want;
  } cases[] = {
      {box({0, 0, 0}, {}), {0.1f, 0.1f, 0.1f}},
      {shaped("sphere", {}), {0.2f, 0.2f, 0.2f}},
      {shaped("cone", {}), {0.2f, 0.1f, 0.2f}},
      {scaledBox, {0.4f, 0.4f, 0.3f}},
      {rotated, {0.2f, 0.4f, 0.6f}},
      {shaped("octa", {0.3}), {0.6f, 0.6f, 0.6f}},
      {shaped("cylinder", {0.1, 0.2, 0.5}), {0.4f, 0.5f, 0.4f}},
      {shaped("torus", {0.3, 0.05}), {0.7f, 0.7f, 0.1f}},
      {group, {0.3f, 0.3f, 0.3f}},
      {shaped("circle", {0.4}), {0.15f, 0.15f, 0.15f}},
      {shaped("dodeca", {0.4}), {0.15f, 0.15f, 0.15f}},
  };
  for (const Case& c : cases) {
    std::array<float, 3> b = partBounds(c.p);
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(b[size_t(k)], c.want[size_t(k)], 1e-6) << c.p.Shape << " " << k;
  }
}

TEST(EditorDraw, HelpOverlayColumns) {
  const std::vector<helpSection>& help = editorHelp();
  ASSERT_EQ(help.size(), 8u);
  std::vector<helpPlace> places = helpLayout();
  ASSERT_EQ(places.size(), 8u);
  for (size_t i = 0; i < help.size(); i++) {
    const bool left = help[i].title == "View" || help[i].title == "Edit fields" ||
                      help[i].title == "Material" || help[i].title == "History & save";
    EXPECT_EQ(places[i].column, left ? 0 : 1) << help[i].title;
  }
  EXPECT_EQ(places[0].y, 120);
  EXPECT_EQ(places[1].y, 120);
  EXPECT_EQ(places[3].y, 120 + 28 + 22 * 8 + 14) << "Edit fields under View";
}

TEST(EditorDraw, StatusShowsForFourSeconds) {
  editorState e = editorOver(boxes(1));
  e.status = "saved";
  e.statusAt = 10;
  EXPECT_EQ(helpBarLine(e, 13.9), std::make_pair(std::string("saved"), true));
  auto hint = helpBarLine(e, 14);
  EXPECT_FALSE(hint.second);
  EXPECT_EQ(hint.first,
            "click select  |  orbit drag  |  Tab field  |  [ ] nudge  |  Ctrl+S save  |  F6 texture"
            "        --        press ? for all controls");
  e.texMode = true;
  EXPECT_EQ(
      helpBarLine(e, 20).first,
      "TEXTURE MODE  |  up/down param  |  [ ] nudge (Shift x5)  |  0 reset  |  orbit drag  |  "
      "F6 exit");
  e.status.clear();
  EXPECT_FALSE(helpBarLine(e, 10).second) << "an empty status never shows";
}

class EditorPick : public testing::EditorGlTest {
 protected:
  // Picks at the window point where world point w appears.
  static void pickAt(editorState& e, Vector3 w) {
    const Camera3D cam = camera(e);
    pickPart(e, GetWorldToScreen(w, cam), cam);
  }
};

TEST_F(EditorPick, NearestVisibleBoxWins) {
  // The default orbit looks at (0, 0.5, 0). Part 1 sits there; part 2 lies behind it on the
  // same line of sight; part 0 is off to the side.
  editorState e = editorOver(modelWith({box({0.9, 0.05, -0.9}), box({0, 0.5, 0}, {0.2, 0.2, 0.2}),
                                        box({-0.4, 0.2, -0.4}, {0.2, 0.2, 0.2})}));
  const Camera3D cam = camera(e);
  const Vector3 eye = cam.position;
  const Vector3 mid{0, 0.5f, 0};
  Vector3 dir{mid.x - eye.x, mid.y - eye.y, mid.z - eye.z};
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  dir = {dir.x / len, dir.y / len, dir.z / len};
  e.working.Parts[2].Pos = {mid.x + dir.x * 0.6, mid.y + dir.y * 0.6, mid.z + dir.z * 0.6};

  pickAt(e, mid);
  EXPECT_EQ(e.partIdx, 1);
  e.hidden = {1};
  pickAt(e, mid);
  EXPECT_EQ(e.partIdx, 2) << "a hidden part is never picked";
  e.hidden.clear();

  // A miss changes nothing.
  setPart(e, 0);
  e.selected = {0, 2};
  pickPart(e, {250, 790}, camera(e));
  EXPECT_EQ(e.partIdx, 0);
  EXPECT_EQ(e.selected, (std::set<int64_t>{0, 2}));
}

TEST_F(EditorPick, ModelYawTurnsTheBoxesButPartRotationDoesNot) {
  models::Model m = modelWith({box({0.5, 0.5, 0}, {0.2, 0.2, 0.2}), box({0, 0, 0.9})});
  m.Rot = models::Vec3{0, std::numbers::pi / 2, 0};
  editorState e = editorOver(m);
  setPart(e, 1);
  pickAt(e, {0.5f, 0.5f, 0});
  EXPECT_EQ(e.partIdx, 1) << "the unturned place is empty";
  pickAt(e, {0, 0.5f, -0.5f});
  EXPECT_EQ(e.partIdx, 0);

  // A part's own rotation leaves its pick box axis-aligned: a long thin box turned a quarter
  // turn about y is still picked along x, not along z.
  models::Part stick = box({0, 0.5, 0}, {0.8, 0.05, 0.05});
  stick.Rot = models::Vec3{0, std::numbers::pi / 2, 0};
  editorState s = editorOver(modelWith({box({0.9, 0, 0.9}), stick}));
  pickAt(s, {0.35f, 0.5f, 0});
  EXPECT_EQ(s.partIdx, 1);
}

class EditorPanels : public testing::EditorGlTest {
 protected:
  static Color px(int x, int y) { return gfxtest::windowPixel(x, y); }
  static bool same(Color a, Color b) {
    return gfxtest::near(Color{a.r, a.g, a.b, 255}, Color{b.r, b.g, b.b, 255});
  }
};

TEST_F(EditorPanels, RowsHighlightsAndScrollbar) {
  std::vector<models::Entry> cat;
  for (int i = 0; i < 60; i++) cat.push_back(testing::entry("items", "k", boxes(1), "p"));
  editorState e = editorOver(cat);
  e.modelScroll = maxModelScroll(e);
  selectModel(e, 59);  // the loaded row is the last one, in view at full scroll
  e.working = boxes(5);
  setPart(e, 1);
  toggleSelect(e, 3);  // part 3 current, part 1 selected
  e.hidden = {4};

  BeginDrawing();
  ClearBackground(Color{24, 26, 34, 255});
  drawModelPicker(e);
  drawPartPanel(e);
  drawHelpBar(e);

  // Left panel: background, header and the loaded row's highlight at the bottom.
  EXPECT_TRUE(same(px(200, 30), edPanelBg));
  const int lastRowY = static_cast<int>(26 * 59 + 48 - e.modelScroll);
  EXPECT_TRUE(same(px(200, lastRowY + 10), edHighlightRow));
  EXPECT_TRUE(same(px(200, lastRowY - 10), edPanelBg));
  EXPECT_TRUE(same(px(240, 400), edBorder) || same(px(239, 400), edBorder));
  // The scrollbar at full scroll reaches down to the help bar's top edge (up to the pixel its
  // truncated top and height lose), never into it.
  EXPECT_TRUE(same(px(237, 800 - 30), edScrollbar));
  EXPECT_FALSE(same(px(237, 800 - 27), edScrollbar));

  // Right panel: the current part's row, another selected part's row, and eye icons.
  const int x = 1040;
  EXPECT_TRUE(same(px(x + 200, 48 + 26 * 3 + 5), edHighlightRow));
  EXPECT_TRUE(same(px(x + 200, 48 + 26 * 1 + 5), edSelectedRow));
  EXPECT_TRUE(same(px(x + 200, 48 + 26 * 2 + 5), edPanelBg));
  EXPECT_TRUE(same(px(x + 18, 48 + 26 * 2 + 9 - 4), Color{150, 200, 150, 255}))
      << "shown: filled eye";
  EXPECT_TRUE(same(px(x + 18, 48 + 26 * 4 + 9), edPanelBg)) << "hidden: an outline only";
  EXPECT_TRUE(same(px(x + 39, 48 + 26 * 0 + 7), Color{128, 128, 128, 255})) << "colour swatch";
  // The field section: field 0 of the current part is highlighted.
  const int top = 48 + 26 * 5 + 10;
  EXPECT_TRUE(same(px(x + 230, top + 20 + 5), edHighlightRow));
  EXPECT_TRUE(same(px(x + 230, top + 20 + 26 + 5), edPanelBg));
  EndDrawing();
}

}  // namespace
}  // namespace vorn::native
