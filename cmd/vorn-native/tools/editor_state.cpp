// The model editor's state, catalogue, selection primitives, frame and mode entry.
#include "editor_state.h"

#include <algorithm>
#include <utility>

#include "editor_draw.h"
#include "editor_fields.h"
#include "editor_input.h"
#include "editor_texture.h"
#include "parts/part_draw.h"
#include "tools/run_modes.h"
#include "font/ui_text.h"

namespace vorn::native {

namespace {

constexpr Color editorClear{24, 26, 34, 255};

// The armour previews, in the order the list shows them.
constexpr const char* previewArmour[] = {"leather", "ring", "chain", "plate"};

int64_t partCount(const editorState& e) { return static_cast<int64_t>(e.working.Parts.size()); }

int64_t fieldCountOf(const editorState& e, int64_t part) {
  if (part < 0 || part >= partCount(e)) return 0;
  return static_cast<int64_t>(partFields(e.working.Parts[size_t(part)]).size());
}

}  // namespace

editorState newEditorState(std::vector<models::Entry> catalog, envShader* env,
                           const TexParams& texParams) {
  editorState e;
  e.catalog = std::move(catalog);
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
    e.fieldIdx = 0;
  }
}

void reloadModel(editorState& e) {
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
  selectModel(e, clampInt(e.modelIdx, 0, static_cast<int64_t>(e.catalog.size()) - 1));
  setStatus(e, "reloaded");
}

void setPart(editorState& e, int64_t i) {
  e.partIdx = i;
  e.editing = false;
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
    if (e.partIdx == i) e.partIdx = e.selected.empty() ? -1 : *e.selected.begin();
  } else {
    e.selected.insert(i);
    e.partIdx = i;
  }
  e.editing = false;
  const int64_t n = fieldCountOf(e, e.partIdx);
  e.fieldIdx = n > 0 ? clampInt(e.fieldIdx, 0, n - 1) : -1;
}

void selectAll(editorState& e) {
  const int64_t n = partCount(e);
  if (n == 0) return;
  e.selected.clear();
  for (int64_t i = 0; i < n; i++) e.selected.insert(i);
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
  e.statusAt = editorNow();
}

int64_t clampInt(int64_t v, int64_t lo, int64_t hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

double editorNow() { return GetTime(); }

void editorFrame(editorState& e, renderer& r) {
  const Camera3D cam = camera(e);
  handleInput(e, cam);

  BeginDrawing();
  ClearBackground(editorClear);
  const int pw = static_cast<int>(e.panelW);
  BeginScissorMode(pw, 0, GetScreenWidth() - 2 * pw, GetScreenHeight());
  BeginMode3D(cam);
  r.setView(cam.position);
  r.setToon(e.toon);
  drawEditorGrid();

  if (e.texMode) {
    drawTexPreview(e);
    EndMode3D();
    EndScissorMode();
    drawTexPanel(e);
    drawHelpBar(e);
    if (e.showHelp) drawHelpOverlay();
    EndDrawing();
    return;
  }

  if (e.showFloor) drawEditorFloor(r, 0, 0);
  placeModelYaw(r, visibleModel(e), 0, 0, 0);
  const int64_t n = partCount(e);
  for (int64_t i : e.selected) {
    if (i < n && e.hidden.count(i) == 0 && i != e.partIdx) {
      drawPartHighlight(e.working, e.working.Parts[size_t(i)], 0, 0, edSelectedBox);
    }
  }
  if (e.partIdx >= 0 && e.partIdx < n && e.hidden.count(e.partIdx) == 0) {
    drawPartHighlight(e.working, e.working.Parts[size_t(e.partIdx)], 0, 0, edCurrentBox);
  }
  EndMode3D();
  EndScissorMode();
  drawModelPicker(e);
  drawPartPanel(e);
  drawHelpBar(e);
  if (e.showHelp) drawHelpOverlay();
  EndDrawing();
}

void runEditor() {
  SetConfigFlags(FLAG_WINDOW_RESIZABLE);
  InitWindow(1280, 800, "Vorn -- model editor");
  SetTargetFPS(60);
  SetExitKey(0);
  loadUIFont();
  // The editor sets only the key light direction and the ambient level: no key light, torch
  // or shadow ever reaches the part shader here, so models show ambient, highlights and glow.
  Shader partShader = loadPartShader({-0.28f, 0.92f, 0.19f}, 0.5f);
  renderer r = newRenderer(partShader);
  envShader env = loadEnvShader();
  const TexParams texParams = loadTexParams();
  env.setTexParams(texParams);

  std::vector<models::Entry> catalog = models::List();
  std::vector<models::Entry> previews = playerArmorPreviews();
  catalog.insert(catalog.end(), previews.begin(), previews.end());
  editorState e = newEditorState(std::move(catalog), &env, texParams);

  if (!e.catalog.empty()) {
    selectModel(e, 0);
    while (!WindowShouldClose()) editorFrame(e, r);
  }

  env.unload();
  r.unload();
  UnloadShader(partShader);
  unloadUIFont();
  CloseWindow();
}

}  // namespace vorn::native
