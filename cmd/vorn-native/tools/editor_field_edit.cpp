// Nudging, turning a selection, copying colours and the exact-value text box.
#include "editor_field_edit.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "editor_fields.h"
#include "editor_layout.h"
#include "editor_ops.h"
#include "editor_state.h"

namespace vorn::native {

namespace {

// Matches the three row labels of the base colour.
bool isColorChannel(const std::string& label) {
  return label == "col.r" || label == "col.g" || label == "col.b";
}
// Matches the three row labels of the emissive colour.
bool isEmissiveChannel(const std::string& label) {
  return label == "emis.r" || label == "emis.g" || label == "emis.b";
}

}  // namespace

// Returns "color" or "emissive" when the current field row is one of that colour's channels. It
// returns an empty string for any other row or when fieldIdx is out of range.
std::string groupColorField(const editorState& e) {
  std::vector<editField> fs = curFields(e);
  if (e.fieldIdx < 0 || e.fieldIdx >= static_cast<int64_t>(fs.size())) return "";
  const std::string& label = fs[size_t(e.fieldIdx)].label;
  if (isColorChannel(label)) return "color";
  if (isEmissiveChannel(label)) return "emissive";
  return "";
}

// Copies the current part's whole colour string, all three channels at once, to every other
// selected part. Selected indices outside the part list are skipped. Any value of which other than
// "emissive" means the base colour.
void applyColorToGroup(editorState& e, std::string_view which) {
  models::Part* cur = currentPart(e);
  if (cur == nullptr) return;
  const bool emissive = which == "emissive";
  const std::string text = emissive ? cur->Emissive : cur->Color;
  for (int64_t i : e.selected) {
    if (i == e.partIdx || i < 0 || i >= static_cast<int64_t>(e.working.Parts.size())) continue;
    models::Part& p = e.working.Parts[size_t(i)];
    (emissive ? p.Emissive : p.Color) = text;
  }
}

void nudge(editorState& e, double dir) {
  models::Part* cur = currentPart(e);
  if (cur == nullptr) return;
  std::vector<editField> fs = partFields(*cur);
  if (e.fieldIdx < 0 || e.fieldIdx >= static_cast<int64_t>(fs.size())) return;
  const editField& f = fs[size_t(e.fieldIdx)];

  // A cycle field, the shape row, steps by the truncated direction instead of adding a step.
  if (f.cycle) {
    pushUndo(e, "");
    cur = currentPart(e);
    f.cycle(*cur, truncInt(dir));
    e.dirty = true;
    // The row list may have changed length with the shape: stay on the "shape" row.
    e.fieldIdx = static_cast<int64_t>(partFields(*cur).size()) - 1;
    return;
  }

  // Shift multiplies the step by five, so a step of 0.01 becomes 0.05.
  double step = f.step;
  if (shiftDown()) step *= 5;
  pushUndo(e, "nudge:" + std::to_string(e.fieldIdx));
  cur = currentPart(e);
  const double delta = step * dir;
  const size_t n = e.selected.size();

  // With more than one part selected, rows 3 to 5 turn the whole group about its centroid, using
  // axis fieldIdx - 3, instead of changing each part's own rotation.
  if (n > 1 && e.fieldIdx >= 3 && e.fieldIdx <= 5) {
    rotateGroup(e, e.fieldIdx - 3, delta);
    e.dirty = true;
    return;
  }

  // The current part is changed first; the other selected parts follow from its value or from the
  // same delta.
  f.set(*cur, f.get(*cur) + delta);
  if (n > 1) {
    const std::string group = groupColorField(e);
    // From row 9 up, colour channels copy the whole colour to the group. Other rows are matched by
    // label and set to the current part's new absolute value. A part whose shape lacks that row is
    // left alone.
    if (e.fieldIdx >= 9) {
      if (!group.empty()) {
        applyColorToGroup(e, group);
      } else {
        const double v = f.get(*cur);
        for (int64_t i : e.selected) {
          if (i == e.partIdx || i >= static_cast<int64_t>(e.working.Parts.size())) continue;
          models::Part& p = e.working.Parts[size_t(i)];
          for (const editField& g : partFields(p)) {
            if (g.label == f.label && g.set) {
              g.set(p, v);
              break;
            }
          }
        }
      }
    } else {
      // Position and scale rows are the same nine on every shape: each part moves or
      // scales by the same amount from its own value.
      for (int64_t i : e.selected) {
        if (i == e.partIdx || i >= static_cast<int64_t>(e.working.Parts.size())) continue;
        models::Part& p = e.working.Parts[size_t(i)];
        const std::vector<editField> gs = partFields(p);
        // The row is looked up by index, which holds only because rows 0 to 8 are the same on
        // every shape.
        const editField& g = gs[size_t(e.fieldIdx)];
        g.set(p, g.get(p) + delta);
      }
    }
  }
  e.dirty = true;
}

// The centre is the mean of the selected parts' positions. Each offset from it is turned about the
// axis, and ang is added to that axis of each part's Rot, which is created as zero if absent. For
// axis 1 and ang π/2, an offset of (1, 0, 0) becomes (0, 0, -1).
void rotateGroup(editorState& e, int64_t axis, double ang) {
  std::vector<int64_t> idxs = selectedSorted(e);
  std::erase_if(
      idxs, [&](int64_t i) { return i < 0 || i >= static_cast<int64_t>(e.working.Parts.size()); });
  if (idxs.empty()) return;
  double cx = 0, cy = 0, cz = 0;
  for (int64_t i : idxs) {
    const models::Vec3& p = e.working.Parts[size_t(i)].Pos;
    cx += p[0];
    cy += p[1];
    cz += p[2];
  }
  const double count = static_cast<double>(idxs.size());
  cx /= count;
  cy /= count;
  cz /= count;
  const double s = std::sin(ang), c = std::cos(ang);
  for (int64_t i : idxs) {
    models::Part& p = e.working.Parts[size_t(i)];
    double x = p.Pos[0] - cx, y = p.Pos[1] - cy, z = p.Pos[2] - cz;
    double nx = x, ny = y, nz = z;
    if (axis == 0) {
      ny = y * c - z * s;
      nz = y * s + z * c;
    } else if (axis == 1) {
      nx = x * c + z * s;
      nz = -x * s + z * c;
    } else {
      nx = x * c - y * s;
      ny = x * s + y * c;
    }
    p.Pos = {nx + cx, ny + cy, nz + cz};
    if (!p.Rot) p.Rot = models::Vec3{0, 0, 0};
    (*p.Rot)[size_t(clampInt(axis, 0, 2))] += ang;
  }
}

// On a cycle field there is nothing to type, so the shape steps forward instead. Otherwise the box
// opens with the current value as shortestText gives it, with the caret at the end.
void beginEdit(editorState& e) {
  models::Part* cur = currentPart(e);
  if (cur == nullptr) return;
  std::vector<editField> fs = partFields(*cur);
  if (e.fieldIdx < 0 || e.fieldIdx >= static_cast<int64_t>(fs.size())) return;
  const editField& f = fs[size_t(e.fieldIdx)];
  if (f.cycle) {
    nudge(e, +1);
    return;
  }
  e.editing = true;
  e.editBuf = shortestText(f.get(*cur));
  e.editCaret = static_cast<int64_t>(e.editBuf.size());
}

void handleTextEdit(editorState& e) {
  // Only digits, '.', '-', '+' and 'e' are accepted; every other typed character is dropped.
  for (int ch = GetCharPressed(); ch != 0; ch = GetCharPressed()) {
    const bool allowed =
        (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e';
    if (!allowed) continue;
    e.editBuf.insert(size_t(e.editCaret), 1, static_cast<char>(ch));
    e.editCaret++;
  }
  // The length is read after the typed characters are inserted, so Right and End can reach the new
  // end.
  const int64_t len = static_cast<int64_t>(e.editBuf.size());
  auto pressedOrRepeat = [](int key) { return IsKeyPressed(key) || IsKeyPressedRepeat(key); };
  if (pressedOrRepeat(KEY_LEFT) && e.editCaret > 0) e.editCaret--;
  if (pressedOrRepeat(KEY_RIGHT) && e.editCaret < len) e.editCaret++;
  if (IsKeyPressed(KEY_HOME)) e.editCaret = 0;
  if (IsKeyPressed(KEY_END)) e.editCaret = len;
  if (pressedOrRepeat(KEY_BACKSPACE) && e.editCaret > 0) {
    e.editBuf.erase(size_t(e.editCaret - 1), 1);
    e.editCaret--;
  }
  if (pressedOrRepeat(KEY_DELETE) && e.editCaret < static_cast<int64_t>(e.editBuf.size())) {
    e.editBuf.erase(size_t(e.editCaret), 1);
  }
  // Escape closes the box without changing the part.
  if (IsKeyPressed(KEY_ESCAPE)) {
    e.editing = false;
    return;
  }
  // If Enter brings a number that parses and a field with a setter, the value is written under a
  // new undo entry and copied to the group for colour rows. The box closes on Enter even when the
  // number does not parse.
  if (IsKeyPressed(KEY_ENTER) || IsKeyPressed(KEY_KP_ENTER)) {
    std::optional<double> v = parseTypedNumber(e.editBuf);
    models::Part* cur = currentPart(e);
    if (v && cur != nullptr) {
      std::vector<editField> fs = partFields(*cur);
      if (e.fieldIdx >= 0 && e.fieldIdx < static_cast<int64_t>(fs.size()) &&
          fs[size_t(e.fieldIdx)].set) {
        pushUndo(e, "");
        cur = currentPart(e);
        fs[size_t(e.fieldIdx)].set(*cur, *v);
        if (e.selected.size() > 1) {
          const std::string group = groupColorField(e);
          if (!group.empty()) applyColorToGroup(e, group);
        }
        e.dirty = true;
      }
    }
    e.editing = false;
  }
}

}  // namespace vorn::native
