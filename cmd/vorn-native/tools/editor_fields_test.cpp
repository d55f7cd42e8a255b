// The editor's field table, colour texts, nudges across a selection and the text box. No
// window: keys come from the platform layer's scripted input.
#include "editor_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "editor_field_edit.h"
#include "editor_input.h"
#include "editor_ops.h"
#include "editor_state.h"
#include "editor_testing.h"

namespace vorn::native {
namespace {

using testing::box;
using testing::editorOver;
using testing::modelWith;
using testing::ScriptedKeys;
using testing::shaped;

// The table is rebuilt from the part, so labels follow its current shape and sizes.
std::vector<std::string> labelsOf(const models::Part& p) {
  std::vector<std::string> out;
  for (const editField& f : partFields(p)) out.push_back(f.label);
  return out;
}

// Gives -1 when the part has no such row. Tests use a fresh box() to find rows for a model's box
// part, relying on both having the same row order.
int64_t indexOf(const models::Part& p, const std::string& label) {
  std::vector<std::string> ls = labelsOf(p);
  for (size_t i = 0; i < ls.size(); i++)
    if (ls[i] == label) return static_cast<int64_t>(i);
  return -1;
}

// Sets field `label` of p to v through the table, as a typed value does.
void setField(models::Part& p, const std::string& label, double v) {
  for (const editField& f : partFields(p)) {
    if (f.label == label) {
      f.set(p, v);
      return;
    }
  }
  ADD_FAILURE() << "no field " << label;
}

// Returns 0 after flagging the missing row, so the test reports the failure and carries on.
double getField(const models::Part& p, const std::string& label) {
  for (const editField& f : partFields(p))
    if (f.label == label) return f.get(p);
  ADD_FAILURE() << "no field " << label;
  return 0;
}

// The full lists fix the row order; the field indices used in the later tests depend on it.
TEST(EditorFields, RowsPerShape) {
  EXPECT_EQ(
      labelsOf(box()),
      (std::vector<std::string>{
          "pos.x",    "pos.y",    "pos.z",     "rot.x",      "rot.y",     "rot.z",    "scl.x",
          "scl.y",    "scl.z",    "dim width", "dim height", "dim depth", "dim topW", "dim topD",
          "dim botW", "dim botD", "col.r",     "col.g",      "col.b",     "emis.r",   "emis.g",
          "emis.b",   "opacity",  "metal",     "rough",      "emisInt",   "double",   "shape"}));
  EXPECT_EQ(labelsOf(shaped("sphere", {0.2})),
            (std::vector<std::string>{
                "pos.x",   "pos.y", "pos.z",      "rot.x",    "rot.y",  "rot.z",      "scl.x",
                "scl.y",   "scl.z", "dim radius", "phiStart", "phiLen", "thetaStart", "thetaLen",
                "sides",   "col.r", "col.g",      "col.b",    "emis.r", "emis.g",     "emis.b",
                "opacity", "metal", "rough",      "emisInt",  "double", "shape"}));
  // A box with no sizes still has its seven size rows; other shapes one row per number.
  EXPECT_EQ(partFields(box({0, 0, 0}, {})).size(), 28u);
  // A torus has 9 transform rows, 2 sizes, 3 colour, 3 glow, 4 optional numbers and 2 choice rows:
  // 23, with no arc and no sides.
  EXPECT_EQ(partFields(shaped("torus", {0.1, 0.02})).size(), 9u + 2 + 3 + 3 + 4 + 2);
  EXPECT_EQ(indexOf(shaped("torus", {0.1, 0.02}), "sides"), -1) << "a torus has no segment row";
  // A cylinder storing four numbers gets four size rows; the fourth has no name and shows as
  // "dim[3]".
  EXPECT_EQ(labelsOf(shaped("cylinder", {0.1, 0.1, 0.3, 9}))[9], "dim rTop");
  EXPECT_EQ(labelsOf(shaped("cylinder", {0.1, 0.1, 0.3, 9}))[11], "dim height");
  EXPECT_EQ(labelsOf(shaped("cylinder", {0.1, 0.1, 0.3, 9}))[12], "dim[3]");
  // A group stores no sizes and has no sides row, leaving 21 rows.
  EXPECT_EQ(labelsOf(shaped("group", {})).size(), 9u + 0 + 3 + 3 + 4 + 2);
}

TEST(EditorFields, DimLabels) {
  struct Case {
    const char* shape;
    int64_t d;
    const char* want;
  } cases[] = {
      {"box", 0, "dim width"},   {"box", 6, "dim botD"},  {"box", 7, "dim[7]"},
      {"octa", 0, "dim radius"}, {"circle", 1, "dim[1]"}, {"cone", 1, "dim height"},
      {"torus", 1, "dim tube"},  {"dodeca", 0, "dim[0]"}, {"group", 2, "dim[2]"},
  };
  // "circle" names only its radius, and dodeca and group have no names, so their rows use the
  // indexed form.
  for (const Case& c : cases) EXPECT_EQ(dimLabel(c.shape, c.d), c.want) << c.shape << " " << c.d;
}

// Reading an absent member gives its default without creating it; the first write creates it.
TEST(EditorFields, ReadingAndWritingCreateWhatIsMissing) {
  models::Part p = box();
  EXPECT_EQ(getField(p, "rot.x"), 0);
  EXPECT_EQ(getField(p, "scl.y"), 1);
  setField(p, "rot.x", 0.05);
  ASSERT_TRUE(p.Rot);
  EXPECT_EQ(*p.Rot, (models::Vec3{0.05, 0, 0}));
  setField(p, "scl.x", 1.01);
  ASSERT_TRUE(p.Scale);
  EXPECT_EQ(*p.Scale, (models::Vec3{1.01, 1, 1}));

  models::Part empty = box({0, 0, 0}, {});
  EXPECT_EQ(getField(empty, "dim width"), 0);
  setField(empty, "dim botD", 0.2);
  EXPECT_EQ(empty.Dims, (std::vector<double>{0, 0, 0, 0, 0, 0, 0.2}));

  models::Part sphere = shaped("sphere", {0.1});
  EXPECT_DOUBLE_EQ(getField(sphere, "phiLen"), 2 * std::numbers::pi);
  setField(sphere, "phiLen", 3);
  EXPECT_EQ(sphere.SphereArc, (std::vector<double>{0, 3, 0, std::numbers::pi}));
  setField(sphere, "thetaStart", -1);
  EXPECT_EQ(sphere.SphereArc[2], 0) << "arc angles stop at 0";

  models::Part cone = shaped("cone", {0.1, 0.2});
  // The cone's sides cover each branch: 200 clamps to the limit, 2.5 rounds up to 3, -7 rounds to
  // -6 and clamps to 0, and 1e300 saturates before clamping.
  setField(cone, "sides", 200);
  EXPECT_EQ(cone.Seg, 128);
  setField(cone, "sides", 2.5);
  EXPECT_EQ(cone.Seg, 3);
  setField(cone, "sides", -7);
  EXPECT_EQ(cone.Seg, 0);
  setField(cone, "sides", 1e300);
  EXPECT_EQ(cone.Seg, 128) << "a huge typed value saturates instead of overflowing";
}

TEST(EditorFields, OptionalNumbersClampAndVanishAtTheirDefault) {
  struct Case {
    const char* label;
    double typed;
    std::optional<double> models::Part::*member;
    std::optional<double> want;
  } cases[] = {
      {"opacity", 0.95, &models::Part::Opacity, 0.95},
      {"opacity", 1, &models::Part::Opacity, std::nullopt},
      {"opacity", 1.7, &models::Part::Opacity, std::nullopt},
      {"opacity", -2, &models::Part::Opacity, 0.0},
      {"metal", 0.1, &models::Part::Metal, std::nullopt},
      {"metal", 0, &models::Part::Metal, 0.0},
      {"rough", 0.65, &models::Part::Rough, std::nullopt},
      {"rough", 2, &models::Part::Rough, 1.0},
      {"emisInt", 9, &models::Part::EmissiveInt, 4.0},
      {"emisInt", 1, &models::Part::EmissiveInt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Every member starts away from its default, so a case that expects nullopt shows the write
    // actually cleared it.
    models::Part p = box();
    p.Opacity = 0.5;
    p.Metal = 0.5;
    p.Rough = 0.5;
    p.EmissiveInt = 2;
    setField(p, c.label, c.typed);
    EXPECT_EQ(p.*c.member, c.want) << c.label << " typed " << c.typed;
  }
}

TEST(EditorFields, ColourTexts) {
  struct Chan {
    const char* s;
    int64_t r, g, b;
  } chans[] = {
      {"#a0B0c0", 0xa0, 0xb0, 0xc0}, {"", 0, 0, 0},        {"#12", 0x12, 0, 0},
      {"a0b0c0", 0, 0, 0},           {"#zz1234", 0, 0, 0}, {"#12345", 0x12, 0x34, 5},
  };
  // "#12345" reads its third channel from a single digit, giving 5; "a0b0c0" has no '#' and reads
  // as black.
  for (const Chan& c : chans) {
    EXPECT_EQ(colorChannel(c.s, 0), c.r) << c.s;
    EXPECT_EQ(colorChannel(c.s, 1), c.g) << c.s;
    EXPECT_EQ(colorChannel(c.s, 2), c.b) << c.s;
    EXPECT_EQ(colorChannel(c.s, 7), c.b) << "any other channel is blue";
  }
  EXPECT_EQ(setColorChannel("#a0a0a0", 1, 0xa4), "#a0a4a0");
  EXPECT_EQ(setColorChannel("", 0, 4), "#040000");
  // 300 clamps to ff, and the untouched channels come back in lowercase.
  EXPECT_EQ(setColorChannel("#ABCDEF", 2, 300), "#abcdff");
  EXPECT_EQ(setColorChannel("#ABCDEF", 0, -5), "#00cdef");

  struct Swatch {
    const char* s;
    Color want;
  } swatches[] = {
      {"#102030", {16, 32, 48, 255}},    {"#12345", {120, 120, 120, 255}},
      {"123456", {120, 120, 120, 255}},  {"#1234567", {120, 120, 120, 255}},
      {"#12zz56", {120, 120, 120, 255}}, {"", {120, 120, 120, 255}},
  };
  for (const Swatch& s : swatches) {
    Color c = hexColor(s.s);
    EXPECT_TRUE(c.r == s.want.r && c.g == s.want.g && c.b == s.want.b && c.a == 255) << s.s;
  }
}

TEST(EditorFields, ColourRowsStepAndBlackGlowIsNoGlow) {
  models::Part p = box();
  p.Color = "#a0a0a0";
  editorState e = editorOver(modelWith({p}));
  e.fieldIdx = indexOf(p, "col.g");
  // col.g steps by 4: a0 becomes a4. Below, fd + 4 clamps to ff and stays there, and an empty
  // colour reads as black, so a red step gives "#040000".
  nudge(e, +1);
  EXPECT_EQ(e.working.Parts[0].Color, "#a0a4a0");

  e.working.Parts[0].Color = "#fffdff";
  nudge(e, +1);
  EXPECT_EQ(e.working.Parts[0].Color, "#ffffff");
  nudge(e, +1);
  EXPECT_EQ(e.working.Parts[0].Color, "#ffffff") << "a channel stops at ff";

  e.working.Parts[0].Color = "";
  e.fieldIdx = indexOf(p, "col.r");
  nudge(e, +1);
  EXPECT_EQ(e.working.Parts[0].Color, "#040000");

  e.working.Parts[0].Emissive = "#040000";
  e.fieldIdx = indexOf(p, "emis.r");
  // Glow red 04 minus one step of 4 is 0, giving "#000000", which the row turns into an empty
  // text.
  nudge(e, -1);
  EXPECT_EQ(e.working.Parts[0].Emissive, "") << "black glow leaves the member out";
}

TEST(EditorFields, OpacityStepsBackToAbsent) {
  editorState e = editorOver(modelWith({box()}));
  e.fieldIdx = indexOf(box(), "opacity");
  // Opacity starts absent, reading 1; one step of 0.05 down gives 0.95, and one step back lands on
  // the default and clears it.
  nudge(e, -1);
  EXPECT_EQ(e.working.Parts[0].Opacity, 0.95);
  nudge(e, +1);
  EXPECT_FALSE(e.working.Parts[0].Opacity) << "1 again is the default, so absent";
}

TEST(EditorFields, ChoiceRowsCycleAndLandOnShape) {
  editorState e = editorOver(modelWith({box(), box()}));
  const int64_t shapeRow = indexOf(box(), "shape");
  e.fieldIdx = shapeRow;
  // Box is first in the cycle, so -1 wraps to octa. The current field then sits on the new table's
  // last row, because the row count has changed.
  nudge(e, -1);
  EXPECT_EQ(e.working.Parts[0].Shape, "octa");
  EXPECT_EQ(e.working.Parts[0].Dims, (std::vector<double>{0.1}));
  EXPECT_EQ(e.fieldIdx, static_cast<int64_t>(partFields(e.working.Parts[0]).size()) - 1);
  nudge(e, +1);
  EXPECT_EQ(e.working.Parts[0].Shape, "box");
  nudge(e, +1);
  EXPECT_EQ(e.working.Parts[0].Shape, "sphere");
  // The sphere has 27 rows, and the shape row is last, at index 26.
  EXPECT_EQ(e.fieldIdx, 26) << "a sphere of one size has 27 rows";
  EXPECT_EQ(e.working.Parts[1].Shape, "box") << "only the current part cycles";

  struct Case {
    const char* from;
    int64_t dir;
    const char* to;
    std::vector<double> dims;
  } cases[] = {
      {"group", +1, "sphere", {0.1}},
      {"dodeca", -1, "octa", {0.1}},
      {"sphere", +1, "cylinder", {0.05, 0.05, 0.2}},
      {"cylinder", +1, "cone", {0.06, 0.14}},
      {"cone", +1, "torus", {0.1, 0.03}},
      {"torus", +1, "circle", {0.1}},
      {"octa", +1, "box", {0.1, 0.1, 0.1}},
  };
  for (const Case& c : cases) {
    models::Part p = shaped(c.from, {});
    // back() is the shape row, which is always last in the table.
    partFields(p).back().cycle(p, c.dir);
    EXPECT_EQ(p.Shape, c.to) << c.from;
    EXPECT_EQ(p.Dims, c.dims) << c.from;
  }

  // "double" flips either way and moves the current field to "shape".
  editorState d = editorOver(modelWith({box()}));
  // beginEdit on a choice row cycles it instead of opening the text box; the current field then
  // moves to the shape row and the model is marked dirty.
  d.fieldIdx = indexOf(box(), "double");
  beginEdit(d);
  EXPECT_TRUE(d.working.Parts[0].Double);
  EXPECT_FALSE(d.editing) << "a choice row cycles instead of opening the box";
  EXPECT_EQ(d.fieldIdx, shapeRow);
  EXPECT_TRUE(d.dirty);
}

TEST(EditorFields, NudgeReachesTheWholeSelection) {
  models::Model m = modelWith({box({0, 0, 0}, {0.1, 0.1, 0.1}), box({0.2, 0.1, 0}, {0.3, 0.1, 0.1}),
                               shaped("sphere", {0.2}, {0, 0.3, 0.2})});
  m.Parts[1].Color = "#101010";
  m.Parts[2].Color = "#202020";

  {  // Position: each part moves by the same amount.
    editorState e = editorOver(m);
    selectAll(e);
    // Position rows add the step (0.01) to each selected part's own value: 0 to 0.01, 0.1 to 0.11,
    // 0.3 to 0.31.
    e.fieldIdx = 1;  // pos.y
    nudge(e, +1);
    EXPECT_NEAR(e.working.Parts[0].Pos[1], 0.01, 1e-12);
    EXPECT_NEAR(e.working.Parts[1].Pos[1], 0.11, 1e-12);
    EXPECT_NEAR(e.working.Parts[2].Pos[1], 0.31, 1e-12);
  }
  {  // Another row: the selection takes the current part's new value where it has the row.
    editorState e = editorOver(m);
    selectAll(e);
    // Part 1's width was 0.3, yet it becomes 0.105 (the current part's 0.1 plus 0.005), not 0.305.
    // The sphere is skipped because it has no "dim width" row.
    e.fieldIdx = indexOf(box(), "dim width");
    nudge(e, +1);
    EXPECT_NEAR(e.working.Parts[0].Dims[0], 0.105, 1e-12);
    EXPECT_NEAR(e.working.Parts[1].Dims[0], 0.105, 1e-12);
    EXPECT_EQ(e.working.Parts[2].Dims, (std::vector<double>{0.2})) << "a sphere has no width";
  }
  {  // A colour channel: the selection takes the whole colour text.
    editorState e = editorOver(m);
    selectAll(e);
    // The current box's "#808080" gains 4 in red, giving "#848080", and that whole text replaces
    // "#101010" and "#202020" on the other parts.
    e.fieldIdx = indexOf(box(), "col.r");
    EXPECT_EQ(groupColorField(e), "color");
    nudge(e, +1);
    EXPECT_EQ(e.working.Parts[0].Color, "#848080");
    EXPECT_EQ(e.working.Parts[1].Color, "#848080");
    EXPECT_EQ(e.working.Parts[2].Color, "#848080");
  }
  {  // A rotation turns the positions about their centroid and each part's own rotation.
    editorState e = editorOver(m);
    selectAll(e);
    e.fieldIdx = 4;  // rot.y
    nudge(e, +1);
    // The centroid of x values (0, 0.2, 0) and z values (0, 0, 0.2) is (0.2/3, 0.2/3). Part 2
    // turns about it by 0.05 in the x-z plane, and its y stays 0.3.
    const double a = 0.05, s = std::sin(a), c = std::cos(a);
    const double cx = 0.2 / 3, cz = 0.2 / 3;
    const double x = 0 - cx, z = 0.2 - cz;
    EXPECT_NEAR(e.working.Parts[2].Pos[0], x * c + z * s + cx, 1e-12);
    EXPECT_NEAR(e.working.Parts[2].Pos[2], -x * s + z * c + cz, 1e-12);
    EXPECT_NEAR(e.working.Parts[2].Pos[1], 0.3, 1e-12);
    for (const models::Part& p : e.working.Parts) {
      ASSERT_TRUE(p.Rot);
      EXPECT_EQ(*p.Rot, (models::Vec3{0, 0.05, 0}));
    }
  }
  {  // Alone, a rotation row only changes the part's own rotation.
    editorState e = editorOver(m);
    // Without selectAll only the current part is selected, so only its own rotation changes: no
    // position moves and part 1 gets no rotation.
    e.fieldIdx = 4;
    nudge(e, -1);
    EXPECT_EQ(e.working.Parts[0].Pos, (models::Vec3{0, 0, 0}));
    EXPECT_EQ(*e.working.Parts[0].Rot, (models::Vec3{0, -0.05, 0}));
    EXPECT_FALSE(e.working.Parts[1].Rot);
  }
}

TEST(EditorFields, RotateGroupAboutEachAxis) {
  // Two parts one unit either side of the centroid along the axis after the turned one.
  struct Case {
    int64_t axis;
    models::Vec3 a, wantA;
  } cases[] = {
      {0, {0, 1, 0}, {0, 0, 1}},  // about x: +y goes to +z
      {1, {0, 0, 1}, {1, 0, 0}},  // about y: +z goes to +x
      {2, {1, 0, 0}, {0, 1, 0}},  // about z: +x goes to +y
  };
  for (const Case& c : cases) {
    // The two parts mirror each other through the origin, so the centroid is the origin and a
    // quarter turn moves part 0 onto the next axis.
    editorState e = editorOver(modelWith({box(c.a), box({-c.a[0], -c.a[1], -c.a[2]})}));
    selectAll(e);
    rotateGroup(e, c.axis, std::numbers::pi / 2);
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(e.working.Parts[0].Pos[size_t(k)], c.wantA[size_t(k)], 1e-12);
    // Part 1 had no rotation, so turning it creates one holding the whole angle on the turned
    // axis.
    EXPECT_NEAR((*e.working.Parts[1].Rot)[size_t(c.axis)], std::numbers::pi / 2, 1e-12);
  }
}

TEST(EditorFields, ShiftMakesFiveSteps) {
  ScriptedKeys keys;
  // Holding Shift through the scripted input makes one nudge five steps: 5 × 0.01 = 0.05.
  keys.hold(KEY_RIGHT_SHIFT);
  keys.poll();
  editorState e = editorOver(modelWith({box()}));
  e.fieldIdx = 0;
  nudge(e, +1);
  EXPECT_NEAR(e.working.Parts[0].Pos[0], 0.05, 1e-12);
}

TEST(EditorFields, ShortestTextAndTypedNumbers) {
  struct Out {
    double v;
    // 123456 (exponent 5) stays in fixed form, 1e21 uses the exponent form, and
    // 0.30000000000000004 needs all 17 digits to read back as the same value.
    const char* want;
  } outs[] = {
      {0, "0"},           {0.1, "0.1"},
      {-0.05, "-0.05"},   {1e-05, "1e-05"},
      {0.0001, "0.0001"}, {1.5e6, "1.5e+06"},
      {123456, "123456"}, {1e21, "1e+21"},
      {2.5, "2.5"},       {0.30000000000000004, "0.30000000000000004"},
  };
  for (const Out& o : outs) EXPECT_EQ(shortestText(o.v), o.want) << o.v;

  struct In {
    const char* s;
    std::optional<double> want;
  } ins[] = {
      {"1.5", 1.5},  {"-2", -2},    {"+3", 3},         {".5", 0.5},   {"-.25", -0.25},
      {"7.", 7},     {"1e3", 1000}, {"1.5e-2", 0.015}, {"2e+1", 20},  {"1.5-3", 1.5},
      {"4e5e", 4e5}, {"1.5e", {}},  {"1e+", {}},       {"", {}},      {".", {}},
      {"-", {}},     {"e5", {}},    {"+-1", {}},       {"1e999", {}},
  };
  for (const In& i : ins) EXPECT_EQ(parseTypedNumber(i.s), i.want) << '"' << i.s << '"';
}

TEST(EditorFields, TextBoxTypesAndCommits) {
  ScriptedKeys keys;
  editorState e = editorOver(modelWith({box({0.25, 0, 0}), box()}));
  e.fieldIdx = 0;
  // The box opens holding shortestText of the value, "0.25", with the caret at its end (4).
  beginEdit(e);
  ASSERT_TRUE(e.editing);
  EXPECT_EQ(e.editBuf, "0.25");
  EXPECT_EQ(e.editCaret, 4);

  // Caret moves, a dropped letter, a deletion, then typing before the point.
  for (int ch : {'x', '7'}) gfxtest::typeChar(ch);
  keys.poll();
  handleTextEdit(e);
  EXPECT_EQ(e.editBuf, "0.257");
  gfxtest::tapKey(KEY_HOME);
  keys.poll();
  handleTextEdit(e);
  EXPECT_EQ(e.editCaret, 0);
  // With the caret at 0, Delete removes the leading '0'; the typed "-1" then goes in before the
  // point.
  gfxtest::tapKey(KEY_DELETE);
  keys.poll();
  handleTextEdit(e);
  EXPECT_EQ(e.editBuf, ".257");
  gfxtest::typeChar('-');
  gfxtest::typeChar('1');
  keys.poll();
  handleTextEdit(e);
  EXPECT_EQ(e.editBuf, "-1.257");
  gfxtest::tapKey(KEY_END);
  keys.poll();
  handleTextEdit(e);
  gfxtest::repeatKey(KEY_BACKSPACE);
  keys.poll();
  handleTextEdit(e);
  EXPECT_EQ(e.editBuf, "-1.25");
  EXPECT_EQ(e.editCaret, 5);
  // Typing alone does not mark the model dirty; only a commit does.
  EXPECT_FALSE(e.dirty);

  gfxtest::tapKey(KEY_KP_ENTER);
  keys.poll();
  handleTextEdit(e);
  EXPECT_FALSE(e.editing);
  // Keypad Enter commits the typed value to the current part only and pushes one undo entry.
  EXPECT_EQ(e.working.Parts[0].Pos[0], -1.25);
  EXPECT_EQ(e.working.Parts[1].Pos[0], 0) << "a typed value reaches only the current part";
  EXPECT_TRUE(e.dirty);
  EXPECT_EQ(e.undoStack.size(), 1u);

  // An incomplete exponent leaves the value and closes the box.
  beginEdit(e);
  // "1.5e" cannot be read, so Enter closes the box, leaves the value and pushes no undo entry.
  e.editBuf = "1.5e";
  gfxtest::tapKey(KEY_ENTER);
  keys.poll();
  handleTextEdit(e);
  EXPECT_FALSE(e.editing);
  EXPECT_EQ(e.working.Parts[0].Pos[0], -1.25);
  EXPECT_EQ(e.undoStack.size(), 1u) << "nothing read, nothing to undo";

  // Escape closes without a change.
  beginEdit(e);
  e.editBuf = "9";
  // Escape discards the text even though "9" would have been readable.
  gfxtest::tapKey(KEY_ESCAPE);
  keys.poll();
  handleTextEdit(e);
  EXPECT_FALSE(e.editing);
  EXPECT_EQ(e.working.Parts[0].Pos[0], -1.25);
}

TEST(EditorFields, TypedColourSpreadsOverTheSelection) {
  ScriptedKeys keys;
  editorState e = editorOver(modelWith({box(), box(), box()}));
  setPart(e, 0);
  // Parts 0 and 2 are now selected, with part 2 current.
  toggleSelect(e, 2);  // part 2 becomes current
  e.fieldIdx = indexOf(box(), "col.b");
  beginEdit(e);
  e.editBuf = "255";
  gfxtest::tapKey(KEY_ENTER);
  keys.poll();
  handleTextEdit(e);
  // Blue 255 typed over the default "#808080" gives "#8080ff", and the whole colour text spreads
  // to part 0, the other selected part.
  EXPECT_EQ(e.working.Parts[2].Color, "#8080ff");
  EXPECT_EQ(e.working.Parts[0].Color, "#8080ff");
  EXPECT_EQ(e.working.Parts[1].Color, "#808080") << "not selected";
}

}  // namespace
}  // namespace vorn::native
