// The editor's start-up state, catalogue with armour previews, and selection primitives.
#include "editor_state.h"

#include <gtest/gtest.h>

#include "editor_testing.h"
#include "models/catalogue.h"

namespace vorn::native {
namespace {

using testing::box;
using testing::boxes;
using testing::editorOver;
using testing::entry;
using testing::modelWith;

// Start-up values come from newEditorState alone, since no model is loaded until selectModel;
// lastScrolledIdx starts at -1, not the 0 its field declaration gives.
TEST(EditorState, StartValuesAndFirstModel) {
  editorState e = newEditorState(
      {entry("monsters", "rat", boxes(3), "p"), entry("monsters", "bat", models::Model{}, "q")},
      nullptr, TexParams{});
  EXPECT_EQ(e.partIdx, -1);
  EXPECT_EQ(e.lastScrolledIdx, -1);
  EXPECT_EQ(e.panelW, 240);
  // showFloor and toon start on although both default to false in the struct, so newEditorState
  // sets them itself.
  EXPECT_TRUE(e.showFloor);
  EXPECT_TRUE(e.toon);
  EXPECT_FALSE(e.showHelp);
  EXPECT_FLOAT_EQ(e.yaw, 0.7f);
  EXPECT_FLOAT_EQ(e.pitch, 0.5f);
  EXPECT_FLOAT_EQ(e.dist, 2.2f);
  EXPECT_FLOAT_EQ(e.target.y, 0.5f);
  EXPECT_EQ(e.focus, focusParts);

  // Loading the three-box rat makes its first part the current one and the only selected one, and
  // puts the field cursor on row 0.
  selectModel(e, 0);
  EXPECT_EQ(e.partIdx, 0);
  EXPECT_EQ(e.selected, (std::set<int64_t>{0}));
  EXPECT_EQ(e.fieldIdx, 0);
  EXPECT_FALSE(e.dirty);

  // A model without parts leaves nothing current.
  selectModel(e, 1);
  EXPECT_EQ(e.modelIdx, 1);
  EXPECT_EQ(e.partIdx, -1);
  EXPECT_EQ(e.fieldIdx, -1);
  EXPECT_TRUE(e.selected.empty());

  // An index outside the catalogue loads nothing.
  selectModel(e, 5);
  EXPECT_EQ(e.modelIdx, 1);
}

// selectModel resets only what belongs to the loaded model (hidden parts, selection, both history
// stacks, the coalescing tag and the dirty flag). Editor-wide state survives it: the clipboard,
// the list scroll, texture mode, the discard arm and coalesceAt.
TEST(EditorState, SelectModelResetsTheModelsStateOnly) {
  editorState e = editorOver({entry("a", "x", boxes(4), "p"), entry("a", "y", boxes(2), "q")});
  e.hidden = {1};
  e.selected = {1, 2};
  e.undoStack.push_back(models::Model{});
  e.redoStack.push_back(models::Model{});
  e.coalesceTag = "nudge:0";
  e.coalesceAt = 5;
  e.dirty = true;
  e.clip = {box()};
  e.modelScroll = 30;
  e.texMode = true;
  e.discardArmed = 2;
  selectModel(e, 1);
  EXPECT_TRUE(e.hidden.empty());
  // The selection is not emptied but reset to the new model's first part, as on any fresh load.
  EXPECT_EQ(e.selected, (std::set<int64_t>{0}));
  EXPECT_TRUE(e.undoStack.empty());
  EXPECT_TRUE(e.redoStack.empty());
  EXPECT_EQ(e.coalesceTag, "");
  EXPECT_EQ(e.coalesceAt, 5);
  EXPECT_FALSE(e.dirty);
  EXPECT_EQ(e.clip.size(), 1u);
  EXPECT_EQ(e.modelScroll, 30);
  EXPECT_TRUE(e.texMode);
  EXPECT_EQ(e.discardArmed, 2);
}

// Edits to the working copy must not reach the catalogue entry, down to each part's Dims vector (a
// box has three dims), so the load copies the model deeply.
TEST(EditorState, WorkingCopyIsTheEditorsOwn) {
  editorState e = editorOver(boxes(2));
  e.working.Parts[0].Pos[0] = 9;
  e.working.Parts[1].Dims.push_back(1);
  EXPECT_EQ(e.catalog[0].Model.Parts[0].Pos[0], 0);
  EXPECT_EQ(e.catalog[0].Model.Parts[1].Dims.size(), 3u);
}

TEST(EditorState, ArmourPreviews) {
  models::ModelMap players;
  players["base"] = modelWith({box({0, 1, 0})});
  models::ModelMap armour;
  armour["plate"] = modelWith({box({0, 2, 0}), box({0, 3, 0})});
  armour["leather"] = modelWith({box({0, 4, 0})});
  armour["cloak"] = modelWith({box()});

  // Without "base:armored" the plain base carries the armour; only the four known kinds show.
  std::vector<models::Entry> pv = playerArmorPreviewsOf(players, armour);
  // Only leather and plate exist among the four known kinds, and cloak is not one of them, so two
  // entries come back in the fixed leather, ring, chain, plate order.
  ASSERT_EQ(pv.size(), 2u);
  EXPECT_EQ(pv[0].Key, "player+leather");
  EXPECT_EQ(pv[1].Key, "player+plate");
  EXPECT_EQ(pv[1].Category, "preview");
  EXPECT_EQ(pv[1].Path, "");
  // The plate preview is the base's one part followed by the plate's two, so Parts[0] sits at y 1
  // and Parts[2] at y 3.
  ASSERT_EQ(pv[1].Model.Parts.size(), 3u);
  EXPECT_EQ(pv[1].Model.Parts[0].Pos[1], 1);
  EXPECT_EQ(pv[1].Model.Parts[2].Pos[1], 3);

  // Once an armoured body exists it replaces the base, and its model-level Rot is carried over as
  // well as its parts.
  players["base:armored"] = modelWith({box({0, 7, 0})});
  players["base:armored"].Rot = models::Vec3{0, 1, 0};
  pv = playerArmorPreviewsOf(players, armour);
  EXPECT_EQ(pv[0].Model.Parts[0].Pos[1], 7);
  EXPECT_EQ(pv[0].Model.Rot, (models::Vec3{0, 1, 0}));

  // Empty maps give no previews at all.
  EXPECT_TRUE(playerArmorPreviewsOf({}, {}).empty());

  // The shipped catalogue has all four, armoured body first.
  pv = playerArmorPreviews();
  ASSERT_EQ(pv.size(), 4u);
  const char* order[] = {"player+leather", "player+ring", "player+chain", "player+plate"};
  for (size_t i = 0; i < 4; i++) EXPECT_EQ(pv[i].Key, order[i]);
  const models::Model& body = models::Players().at("base:armored");
  const models::Model& plate = models::PlayerArmor().at("plate");
  // The count shows the body's parts plus the armour's, with nothing dropped or merged.
  EXPECT_EQ(pv[3].Model.Parts.size(), body.Parts.size() + plate.Parts.size());
}

TEST(EditorState, ToggleSelect) {
  editorState e = editorOver(boxes(8));
  setPart(e, 2);
  toggleSelect(e, 5);
  toggleSelect(e, 7);
  // Toggling a part into the selection makes it current.
  EXPECT_EQ(e.partIdx, 7);
  EXPECT_EQ(e.selected, (std::set<int64_t>{2, 5, 7}));
  toggleSelect(e, 7);
  EXPECT_EQ(e.partIdx, 2) << "the lowest remaining selected part becomes current";
  toggleSelect(e, 5);
  EXPECT_EQ(e.partIdx, 2);
  // fieldIdx is set by hand so the next toggle can show it being cleared to -1 along with the last
  // selected part.
  e.fieldIdx = 12;
  toggleSelect(e, 2);
  EXPECT_EQ(e.partIdx, -1);
  EXPECT_EQ(e.fieldIdx, -1);
  EXPECT_TRUE(e.selected.empty());
  toggleSelect(e, 4);
  EXPECT_EQ(e.partIdx, 4);
  EXPECT_EQ(e.fieldIdx, 0) << "back to a part: the field is clamped into its list";
}

TEST(EditorState, SetPartKeepsAFieldInRange) {
  models::Model m = modelWith({box(), testing::shaped("sphere", {0.1})});
  editorState e = editorOver(m);
  e.fieldIdx = 27;  // "shape" of the box
  // The field index is kept where it fits the new part and clamped where it does not: 27 becomes
  // 26 for the sphere.
  setPart(e, 1);
  EXPECT_EQ(e.fieldIdx, 26) << "the sphere's last row";
  e.fieldIdx = 3;
  e.editing = true;
  // setPart closes the exact-value text box even when the field index stays 3, so an open edit
  // never carries over to another part.
  setPart(e, 0);
  EXPECT_EQ(e.fieldIdx, 3);
  EXPECT_FALSE(e.editing);
}

TEST(EditorState, SelectAll) {
  editorState e = editorOver(boxes(12));
  // Toggling part 0, the only selected part, out leaves nothing current, so select-all must make
  // part 0 current itself.
  toggleSelect(e, 0);
  ASSERT_EQ(e.partIdx, -1);
  // Focus on the model list is switched back to the parts.
  e.focus = focusModels;
  e.fieldIdx = -1;
  selectAll(e);
  EXPECT_EQ(e.selected.size(), 12u);
  EXPECT_EQ(e.partIdx, 0);
  EXPECT_EQ(e.focus, focusParts);
  EXPECT_EQ(e.status, "selected all 12 parts");
  EXPECT_EQ(e.fieldIdx, -1) << "select-all leaves the field alone";

  // With no parts there is nothing to select and no status message is set.
  editorState none = editorOver(models::Model{});
  selectAll(none);
  EXPECT_TRUE(none.selected.empty());
  EXPECT_EQ(none.status, "");
}

TEST(EditorState, VisibleModelLeavesHiddenPartsOut) {
  models::Model m = boxes(4);
  m.Rot = models::Vec3{0, 0.5, 0};
  editorState e = editorOver(m);
  // With nothing hidden, the visible model equals the working copy.
  EXPECT_EQ(visibleModel(e), e.working);
  e.hidden = {1, 3};
  models::Model v = visibleModel(e);
  ASSERT_EQ(v.Parts.size(), 2u);
  // Hiding parts 1 and 3 keeps parts 0 and 2 in order, so the second remaining part is the one at
  // x 0.2; the model-level Rot is carried over.
  EXPECT_EQ(v.Parts[0].Pos[0], 0);
  EXPECT_EQ(v.Parts[1].Pos[0], 0.2);
  EXPECT_EQ(v.Rot, m.Rot);
}

// When hi is below lo, the result depends on the side v falls on: -1 is below lo and gives 0,
// while 4 passes the lo check and gives hi, -1.
TEST(EditorState, ClampInt) {
  struct Case {
    int64_t v, lo, hi, want;
  } cases[] = {{5, 0, 9, 5}, {-3, 0, 9, 0}, {12, 0, 9, 9}, {-1, 0, -1, 0}, {4, 0, -1, -1}};
  for (const Case& c : cases) EXPECT_EQ(clampInt(c.v, c.lo, c.hi), c.want);
}

TEST(EditorState, ReloadFindsTheModelAgainAndDropsThePreviews) {
  std::vector<models::Entry> catalog = models::List();
  const size_t listed = catalog.size();
  std::vector<models::Entry> previews = playerArmorPreviews();
  // The listed catalogue with the previews appended after it, the same layout as the editor's own
  // catalogue.
  catalog.insert(catalog.end(), previews.begin(), previews.end());

  editorState e = editorOver(catalog);
  selectModel(e, 3);
  e.working.Parts.clear();
  e.dirty = true;
  reloadModel(e);
  // Reloading lists the catalogue again without the previews, so the size drops back to the listed
  // count.
  EXPECT_EQ(e.catalog.size(), listed);
  EXPECT_EQ(e.modelIdx, 3);
  EXPECT_EQ(e.status, "reloaded from disk");
  EXPECT_FALSE(e.dirty);
  // The cleared parts and the dirty flag are thrown away, and the working copy equals the disk
  // model again.
  EXPECT_EQ(e.working, e.catalog[3].Model);

  // A preview is not listed again: the same index, clamped to the new list.
  editorState p = editorOver(catalog);
  // The last entry is a preview, which has no Path.
  selectModel(p, static_cast<int64_t>(catalog.size()) - 1);
  reloadModel(p);
  EXPECT_EQ(p.modelIdx, static_cast<int64_t>(listed) - 1);
  // A preview has no file behind it, so the status reads just "reloaded" rather than "reloaded
  // from disk".
  EXPECT_EQ(p.status, "reloaded");
}

}  // namespace
}  // namespace vorn::native
