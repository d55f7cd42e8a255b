// The model editor's state, catalogue and selection primitives.
#include "editor_state.h"

#include <algorithm>
#include <utility>

#include "editor_fields.h"

namespace vorn::native {

namespace {

// The armour previews, in the order the list shows them.
constexpr const char* previewArmour[] = {"leather", "ring", "chain", "plate"};

// An index outside the model, -1 included, has no fields.
int64_t fieldCountOf(const editorState& e, int64_t part) {
  if (part < 0 || part >= partCount(e)) return 0;
  return static_cast<int64_t>(partFields(e.working.Parts[size_t(part)]).size());
}

}  // namespace

int64_t partCount(const editorState& e) { return static_cast<int64_t>(e.working.Parts.size()); }

models::Part* currentPart(editorState& e) {
  if (e.partIdx < 0 || e.partIdx >= partCount(e)) return nullptr;
  return &e.working.Parts[size_t(e.partIdx)];
}

editorState newEditorState(std::vector<models::Entry> catalog, envShader* env,
                           const TexParams& texParams) {
  editorState e;
  e.catalog = std::move(catalog);
  // No part or field is current until a model is selected.
  e.partIdx = -1;
  e.fieldIdx = -1;
  e.lastScrolledIdx = -1;
  e.panelW = editorStartPanelW;
  e.showFloor = true;
  e.toon = true;
  e.yaw = editorStartYaw;
  e.pitch = editorStartPitch;
  e.dist = editorStartDist;
  e.target = editorStartTarget;
  e.env = env;
  e.texParams = texParams;
  return e;
}

// The body comes from "base:armored", else "base", else an empty model. Each armour found, taken
// in the fixed list order, is appended after the body's parts; a missing armour is skipped. The
// rotation comes from the body alone, and no Path is set, so save treats these entries as
// read-only.
std::vector<models::Entry> playerArmorPreviewsOf(const models::ModelMap& players,
                                                 const models::ModelMap& armour) {
  models::Model base;
  if (auto it = players.find("base:armored"); it != players.end()) {
    base = it->second;
  } else if (auto b = players.find("base"); b != players.end()) {
    base = b->second;
  }
  std::vector<models::Entry> out;
  for (const char* name : previewArmour) {
    auto it = armour.find(name);
    if (it == armour.end()) continue;
    models::Entry en;
    en.Category = previewCategory;
    en.Key = std::string(previewKeyPrefix) + name;
    en.Model.Parts = base.Parts;
    en.Model.Parts.insert(en.Model.Parts.end(), it->second.Parts.begin(), it->second.Parts.end());
    en.Model.Rot = base.Rot;
    out.push_back(std::move(en));
  }
  return out;
}

std::vector<models::Entry> playerArmorPreviews() {
  return playerArmorPreviewsOf(models::Players(), models::PlayerArmor());
}

void selectModel(editorState& e, int64_t i) {
  // Only the catalogue's own indices load; anything else is a caller's slip.
  if (i < 0 || i >= static_cast<int64_t>(e.catalog.size())) return;
  e.modelIdx = i;
  e.working = cloneModel(e.catalog[size_t(i)].Model);
  e.dirty = false;
  e.hidden.clear();
  e.selected.clear();
  e.undoStack.clear();
  e.redoStack.clear();
  e.coalesceTag.clear();
  e.partIdx = -1;
  e.fieldIdx = -1;
  if (!e.working.Parts.empty()) {
    setPart(e, 0);
    // setPart would keep an old in-range field index, so field 0 is set explicitly. An empty model
    // leaves both indices at -1.
    e.fieldIdx = 0;
  }
}

void reloadModel(editorState& e) {
  // The key and category are copied out, because replacing the catalogue below invalidates the
  // entry they come from. modelIdx must index the current catalogue.
  const std::string key = e.catalog[size_t(e.modelIdx)].Key;
  const std::string cat = e.catalog[size_t(e.modelIdx)].Category;
  std::vector<models::Entry> fresh = models::List();
  // The embedded store cannot lose its models; should the list ever come back empty, the
  // editor keeps the catalogue it has rather than be left with nothing loaded.
  if (fresh.empty()) {
    setStatus(e, "reloaded");
    return;
  }
  e.catalog = std::move(fresh);
  for (size_t i = 0; i < e.catalog.size(); i++) {
    if (e.catalog[i].Key == key && e.catalog[i].Category == cat) {
      selectModel(e, static_cast<int64_t>(i));
      setStatus(e, "reloaded from disk");
      return;
    }
  }
  // If the entry is gone, the same position is loaded again, clamped to the new list's length.
  selectModel(e, clampInt(e.modelIdx, 0, static_cast<int64_t>(e.catalog.size()) - 1));
  setStatus(e, "reloaded");
}

void setPart(editorState& e, int64_t i) {
  e.partIdx = i;
  e.editing = false;
  // The selection becomes this part alone.
  e.selected = {i};
  const int64_t n = fieldCountOf(e, i);
  if (n == 0) {
    e.fieldIdx = -1;
  } else if (e.fieldIdx < 0 || e.fieldIdx >= n) {
    e.fieldIdx = clampInt(e.fieldIdx, 0, n - 1);
  }
}

void toggleSelect(editorState& e, int64_t i) {
  if (e.selected.count(i) != 0) {
    e.selected.erase(i);
    // Deselecting the current part passes current to the lowest remaining selected index, or to -1
    // when none remain.
    if (e.partIdx == i) e.partIdx = e.selected.empty() ? -1 : *e.selected.begin();
  } else {
    e.selected.insert(i);
    e.partIdx = i;
  }
  e.editing = false;
  const int64_t n = fieldCountOf(e, e.partIdx);
  // The field index is clamped to the new current part, or set to -1 when that part has no fields.
  e.fieldIdx = n > 0 ? clampInt(e.fieldIdx, 0, n - 1) : -1;
}

void selectAll(editorState& e) {
  const int64_t n = partCount(e);
  if (n == 0) return;
  e.selected.clear();
  for (int64_t i = 0; i < n; i++) e.selected.insert(i);
  // A valid current part is kept; otherwise part 0 becomes current.
  if (e.partIdx < 0 || e.partIdx >= n) e.partIdx = 0;
  e.editing = false;
  e.focus = focusParts;
  setStatus(e, "selected all " + std::to_string(n) + " parts");
}

models::Model cloneModel(const models::Model& m) {
  // Parts are values: a copy owns its sizes, arcs, rotations and optional numbers. An empty
  // list and an absent one are the same thing here.
  return m;
}

models::Model& model(editorState& e) { return e.working; }

models::Model visibleModel(const editorState& e) {
  // Hidden indices are skipped and the model's rotation is kept. With nothing hidden, the working
  // model is returned whole.
  if (e.hidden.empty()) return e.working;
  models::Model m;
  m.Rot = e.working.Rot;
  for (size_t i = 0; i < e.working.Parts.size(); i++) {
    if (e.hidden.count(static_cast<int64_t>(i)) == 0) m.Parts.push_back(e.working.Parts[i]);
  }
  return m;
}

void resetCamera(editorState& e) {
  e.yaw = editorStartYaw;
  e.pitch = editorStartPitch;
  e.dist = editorStartDist;
  e.target = editorStartTarget;
}

void setStatus(editorState& e, const std::string& s) {
  e.status = s;
  // The time is recorded with each message.
  e.statusAt = editorNow();
}

double editorNow() { return GetTime(); }

}  // namespace vorn::native
