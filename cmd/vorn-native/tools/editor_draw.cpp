// The editor's viewport extras, picking, side panels, bottom bar and controls overlay.
#include "editor_draw.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "editor_fields.h"
#include "editor_layout.h"
#include "editor_state.h"
#include "models/names.h"
#include "parts/part_draw.h"
#include "font/ui_text.h"

namespace vorn::native {

namespace {

constexpr Color helpBarFill{0, 0, 0, 170};
constexpr Color statusColour{150, 230, 150, 255};
constexpr Color hintColour{160, 166, 178, 255};
constexpr Color overlayFill{0, 0, 0, 190};
constexpr Color overlayDim{170, 176, 188, 255};
constexpr Color sectionTitle{120, 180, 230, 255};
constexpr Color eyeClosed{120, 126, 138, 255};
constexpr Color eyeOpen{150, 200, 150, 255};
constexpr Color eyePupil{20, 24, 30, 255};
constexpr Color editBoxFill{20, 24, 34, 255};
constexpr Color editText{255, 230, 140, 255};
constexpr Color swatchOutline{90, 96, 110, 255};

// Layout of the controls overlay, in pixels: helpTop is the y of the first section title in each
// column, helpTitleGap is the space below a title, helpRowGap is the height of each row, and
// helpSectionGap is the space between sections. For example, View has eight rows, so it runs from
// 120 to 120 + 28 + 22 * 8 = 324, and the next section in that column starts at 338.
constexpr int helpTop = 120;
constexpr int helpTitleGap = 28;
constexpr int helpRowGap = 22;
constexpr int helpSectionGap = 14;

// The bottom bar shows modelHint normally and textureHint in texture mode; helpBarLine picks
// between them.
constexpr const char* modelHint =
    "click select  |  orbit drag  |  Tab field  |  [ ] nudge  |  Ctrl+S save  |  F6 texture"
    "        --        press ? for all controls";
constexpr const char* textureHint =
    "TEXTURE MODE  |  up/down param  |  [ ] nudge (Shift x5)  |  0 reset  |  orbit drag  |  "
    "F6 exit";

// Gives 0.1 for a dim the part does not have, so a part with too few dims still gets a box. A box
// with no dims gives a 0.1 cube.
float dimOr(const models::Part& p, size_t i) {
  return i < p.Dims.size() ? static_cast<float>(p.Dims[i]) : 0.1f;
}

// Formats a field value with exactly three decimals, so 0.5 shows as "0.500".
std::string threeDecimals(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace

// The table is built once, on the first call, and returned by reference. helpLayout and
// drawHelpOverlay both walk it in this order, so entry s of the layout belongs to section s here.
const std::vector<helpSection>& editorHelp() {
  static const std::vector<helpSection> help = {
      {"View",
       {{"drag", "orbit the camera"},
        {"wheel", "zoom (over viewport)"},
        {"WASD", "strafe the view (pan/sidestep)"},
        {"Q / E", "pan view down / up"},
        {"Home", "reset the camera"},
        {"F", "toggle floor tile"},
        {"F5", "toggle cel-shaded preview"},
        {"F11", "fullscreen"}}},
      {"Navigate",
       {{"click model", "load it (then up/down cycle models)"},
        {"click part", "select it (then up/down cycle parts)"},
        {"left / right", "cycle parts"},
        {"eye icon", "show / hide a part"},
        {"wheel", "scroll a side panel"},
        {"drag edge", "resize a side panel"}}},
      {"Select",
       {{"click", "select one part"},
        {"Shift+click", "add / remove from selection"},
        {"Ctrl+A", "select the whole model"}}},
      {"Edit fields",
       {{"Tab", "next field"},
        {"[ / ]", "nudge value (Shift = x5)"},
        {"Enter / dbl-click", "type an exact value"},
        {"Esc", "cancel typing"}}},
      {"Transform",
       {{"pos / scl / dim", "per-part (or group move if multi)"},
        {"rot (multi)", "rotates the group as one shape"}}},
      {"Material",
       {{"col.r/g/b", "color channels (0-255)"},
        {"emis.r/g/b + emisInt", "glow (blank = auto)"},
        {"opacity", "0 clear .. 1 solid"},
        {"metal / rough", "shininess"},
        {"M", "toggle shiny / matte"}}},
      {"Parts",
       {{"N", "add a new part (a box)"},
        {"shape field + [ ]", "change to sphere, cylinder, ..."},
        {"Del / Backspace", "delete selected part(s)"},
        {"Ctrl+C / Ctrl+V", "copy / paste"},
        {"Ctrl+D", "duplicate in place"}}},
      {"History & save",
       {{"Ctrl+Z", "undo"},
        {"Ctrl+Shift+Z / Ctrl+Y", "redo"},
        {"Ctrl+S", "save to the JSON file"},
        {"R", "reload from disk (discard edits)"}}},
  };
  return help;
}

// Fills the two columns greedily. View goes left at 120, and the left column then reaches 338.
// Navigate goes right at 120 and ends at 294. Select goes right at 294 because 294 < 338 and ends
// at 402. Edit fields then goes left at 338.
std::vector<helpPlace> helpLayout() {
  std::vector<helpPlace> places;
  int colY[2] = {helpTop, helpTop};
  for (const helpSection& s : editorHelp()) {
    // A tie goes to the left column, which is why the first two sections start side by side at
    // helpTop.
    const int col = colY[0] <= colY[1] ? 0 : 1;
    places.push_back({col, colY[col]});
    const int end = colY[col] + helpTitleGap + helpRowGap * static_cast<int>(s.rows.size());
    colY[col] = end + helpSectionGap;
  }
  return places;
}

// Draws a grid of 10 slices spaced 0.25 apart, plus 0.3-long axis markers at the origin: x red, y
// green, z blue.
void drawEditorGrid() {
  DrawGrid(10, 0.25f);
  DrawLine3D({0, 0, 0}, {0.3f, 0, 0}, Color{200, 80, 80, 255});
  DrawLine3D({0, 0, 0}, {0, 0.3f, 0}, Color{80, 200, 80, 255});
  DrawLine3D({0, 0, 0}, {0, 0, 0.3f}, Color{80, 120, 220, 255});
}

// Draws a 1 x 0.12 x 1 box centred at y 0.06, so it spans y from 0 to 0.12 under the model at (ox,
// oz). The same box gets a wire outline.
void drawEditorFloor(renderer& r, float ox, float oz) {
  models::Part floor;
  floor.Color = "#3a3c48";
  floor.Emissive = "#000000";
  // The material comes from a throwaway Part that holds only the tile's colours.
  setMaterial(r, floor);
  meshKey k;
  k.shape = "box";
  k.dims = {1.0, 0.12, 1.0, 0, 0, 0, 0};
  k.seg = 0;
  drawShaped(r, k, {ox, 0.06f, oz}, std::nullopt, std::nullopt, Color{58, 60, 72, 255});
  DrawCubeWiresV({ox, 0.06f, oz}, {1, 0.12f, 1}, Color{110, 116, 130, 255});
}

// Gives an axis-aligned size from the shape's dims times Scale. The part's rotation is ignored. A
// cylinder with dims {0.1, 0.2, 0.5} takes the larger radius, 0.2, and gives 0.4 x 0.5 x 0.4. A
// torus with dims {0.3, 0.05} has an outer radius of 0.35 and gives 0.7 x 0.7 x 0.1.
std::array<float, 3> partBounds(const models::Part& p) {
  float sx = 1, sy = 1, sz = 1;
  if (p.Scale) {
    sx = static_cast<float>((*p.Scale)[0]);
    sy = static_cast<float>((*p.Scale)[1]);
    sz = static_cast<float>((*p.Scale)[2]);
  }
  const std::string& s = p.Shape;
  if (s == "box") return {dimOr(p, 0) * sx, dimOr(p, 1) * sy, dimOr(p, 2) * sz};
  if (s == "octa" || s == "sphere") {
    const float d = 2 * dimOr(p, 0);
    return {d * sx, d * sy, d * sz};
  }
  if (s == "cylinder") {
    const float r = std::fmax(dimOr(p, 0), dimOr(p, 1));
    return {2 * r * sx, dimOr(p, 2) * sy, 2 * r * sz};
  }
  if (s == "cone") return {2 * dimOr(p, 0) * sx, dimOr(p, 1) * sy, 2 * dimOr(p, 0) * sz};
  if (s == "torus") {
    const float o = dimOr(p, 0) + dimOr(p, 1);
    return {2 * o * sx, 2 * o * sy, 2 * dimOr(p, 1) * sz};
  }
  // A group gets a fixed 0.3 cube whatever its Scale. Any shape not listed, such as circle, gets a
  // 0.15 cube times Scale.
  if (s == "group") return {0.3f, 0.3f, 0.3f};
  return {0.15f * sx, 0.15f * sy, 0.15f * sz};
}

// Applies the model offset, the model rotation, the part position and the part rotation, in that
// order. A circle also gets a quarter turn about x. The box therefore turns with both rotations,
// unlike the boxes pickPart tests. The push must be matched by the pop below.
void drawPartHighlight(const models::Model& m, const models::Part& p, float ox, float oz,
                       Color col) {
  const std::array<float, 3> b = partBounds(p);
  rlPushMatrix();
  rlTranslatef(ox, 0, oz);
  if (m.Rot) applyEuler(*m.Rot);
  rlTranslatef(f(p.Pos[0]), f(p.Pos[1]), f(p.Pos[2]));
  if (p.Rot) applyEuler(*p.Rot);
  if (p.Shape == "circle") rlRotatef(90, 1, 0, 0);
  DrawCubeWiresV({0, 0, 0}, {b[0], b[1], b[2]}, col);
  rlPopMatrix();
}

// Tests the mouse ray against each part's axis-aligned box from partBounds. Only the model's yaw
// (Rot[1]) moves the boxes: each part's x/z position is turned about y, and no offset is added.
// With yaw π/2, s = 1 and c = 0, so a part at (0.5, 0.5, 0) is tested at (0, 0.5, -0.5).
void pickPart(editorState& e, Vector2 mp, Camera3D cam) {
  const Ray ray = GetScreenToWorldRay(mp, cam);
  const float yaw = e.working.Rot ? static_cast<float>((*e.working.Rot)[1]) : 0.0f;
  const float s = std::sin(yaw), c = std::cos(yaw);
  int64_t best = -1;
  float bestDist = FLT_MAX;
  for (size_t i = 0; i < e.working.Parts.size(); i++) {
    // Hidden parts are skipped, so a part behind a hidden one can still be picked.
    if (e.hidden.count(static_cast<int64_t>(i)) != 0) continue;
    const models::Part& p = e.working.Parts[i];
    const std::array<float, 3> b = partBounds(p);
    float px = f(p.Pos[0]), pz = f(p.Pos[2]);
    if (yaw != 0) {
      const float rx = px * c + pz * s;
      const float rz = -px * s + pz * c;
      px = rx;
      pz = rz;
    }
    const float py = f(p.Pos[1]);
    const BoundingBox box{{px - b[0] / 2, py - b[1] / 2, pz - b[2] / 2},
                          {px + b[0] / 2, py + b[1] / 2, pz + b[2] / 2}};
    const RayCollision hit = GetRayCollisionBox(ray, box);
    // A hit must be strictly nearer, so on equal distances the lower index wins.
    if (hit.hit && hit.distance < bestDist) {
      best = static_cast<int64_t>(i);
      bestDist = hit.distance;
    }
  }
  // On a miss, the function returns here before touching the selection or the current part.
  if (best < 0) return;
  if (shiftDown()) {
    toggleSelect(e, best);
  } else {
    setPart(e, best);
  }
}

// The status shows only while it is non-empty and younger than statusShowTime. With statusAt at
// 10, it shows at 13.9 and the hint returns at 14.
std::pair<std::string, bool> helpBarLine(const editorState& e, double now) {
  if (!e.status.empty() && now - e.statusAt < statusShowTime) return {e.status, true};
  return {e.texMode ? textureHint : modelHint, false};
}

// Row i sits at edRowH * i + edTopPad - modelScroll. Rows above 22 or below the screen are
// skipped, and the scissor clips the rest to the band between the top pad and the help bar.
void drawModelPicker(editorState& e) {
  const int sh = GetScreenHeight();
  const int w = static_cast<int>(e.panelW);
  DrawRectangle(0, 0, w, sh, edPanelBg);
  BeginScissorMode(0, edTopPad, w, sh - edTopPad - edHelpBarH);
  for (size_t i = 0; i < e.catalog.size(); i++) {
    const int y = static_cast<int>(float(edRowH) * float(i) + float(edTopPad) - e.modelScroll);
    if (y < 22 || y > sh) continue;
    Color col = edRowText;
    if (static_cast<int64_t>(i) == e.modelIdx) {
      DrawRectangle(0, y - 2, w, edRowH, edHighlightRow);
      col = RAYWHITE;
    }
    const models::Entry& en = e.catalog[i];
    std::string label = en.Category + "/" + en.Key;
    // A features entry is labelled with its FeatureName when that name is non-empty, and with its
    // raw key otherwise.
    if (en.Category == "features") {
      const std::string name = models::FeatureName(en.Key);
      if (!name.empty()) label = "features/" + name;
    }
    text(label, 12, y, 18, col);
  }
  EndScissorMode();
  // The header, border and scrollbar are drawn after the scissor ends, so they sit on top of any
  // rows.
  DrawRectangle(0, 0, w, 44, edPanelBg);
  text("MODELS", 12, 14, 22, edTitle);
  DrawLine(w, 0, w, sh, edBorder);
  drawScrollbar(0, w, e.modelScroll, maxModelScroll(e));
}

// The panel sits at the right edge, x = sw - panelW. Rows use the same y formula as the model
// picker, with partScroll. A part listed in selected gets edHighlightRow when it is the current
// part and edSelectedRow otherwise. A hidden part keeps its dim text even when it is current.
void drawPartPanel(editorState& e) {
  const int sw = GetScreenWidth(), sh = GetScreenHeight();
  const int pw = static_cast<int>(e.panelW);
  const int x = sw - pw;
  DrawRectangle(x, 0, pw, sh, edPanelBg);
  BeginScissorMode(x, edTopPad, pw, sh - edTopPad - edHelpBarH);

  for (size_t i = 0; i < e.working.Parts.size(); i++) {
    const int64_t idx = static_cast<int64_t>(i);
    const int y = static_cast<int>(float(edRowH) * float(i) + float(edTopPad) - e.partScroll);
    if (y < 22 || y > sh) continue;
    const models::Part& p = e.working.Parts[i];
    const bool hidden = e.hidden.count(idx) != 0;
    Color col = hidden ? edHiddenText : edRowText;
    if (e.selected.count(idx) != 0) {
      if (idx == e.partIdx) {
        DrawRectangle(x, y - 2, pw, edRowH, edHighlightRow);
        if (!hidden) col = RAYWHITE;
      } else {
        DrawRectangle(x, y - 2, pw, edRowH, edSelectedRow);
      }
    }
    if (hidden) {
      DrawCircleLines(x + 18, y + 9, 6, eyeClosed);
    } else {
      DrawCircle(x + 18, y + 9, 6, eyeOpen);
      DrawCircle(x + 18, y + 9, 2.5f, eyePupil);
    }
    DrawRectangle(x + 34, y + 2, 12, 12, hexColor(p.Color));
    std::string label = std::to_string(i) + " " + p.Shape;
    // A group with a child shows its child part count, for example "2 group (3)".
    if (p.Shape == "group" && p.Child) {
      label = std::to_string(i) + " group (" + std::to_string(p.Child->Parts.size()) + ")";
    }
    text(label, x + 52, y, 18, col);
  }

  // The field rows show only while partIdx is a valid index. Their top comes from fieldPanelTop
  // and scrolls with partScroll, so they move with the part list.
  if (e.partIdx >= 0 && e.partIdx < static_cast<int64_t>(e.working.Parts.size())) {
    const models::Part& cur = e.working.Parts[size_t(e.partIdx)];
    const int top = static_cast<int>(float(fieldPanelTop(e)) - e.partScroll);
    DrawLine(x, top - 6, sw, top - 6, edBorder);
    text("FIELD  ([ ] nudge, Shift x5)", x + 12, top, 16, edTitle);
    const std::vector<editField> fs = partFields(cur);
    for (size_t fi = 0; fi < fs.size(); fi++) {
      const int y = top + 20 + edRowH * static_cast<int>(fi);
      Color col = edRowText;
      if (static_cast<int64_t>(fi) == e.fieldIdx) {
        DrawRectangle(x, y - 2, pw, edRowH, edHighlightRow);
        col = RAYWHITE;
      }
      text(fs[fi].label, x + 12, y, 18, col);
      // While typing, the row shows editBuf, and the caret is placed at the width of the text
      // before editCaret.
      if (e.editing && static_cast<int64_t>(fi) == e.fieldIdx) {
        DrawRectangle(x + 122, y - 1, pw - 134, 24, editBoxFill);
        text(e.editBuf, x + 128, y, 18, editText);
        // A one-second blink: on while the whole part of twice the time is even.
        if (static_cast<int64_t>(GetTime() * 2) % 2 == 0) {
          const std::string before = e.editBuf.substr(0, size_t(e.editCaret));
          DrawRectangle(x + 128 + textWidth(before, 18), y, 2, 22, editText);
        }
      } else if (fs[fi].getText) {
        text(fs[fi].getText(cur), x + 128, y, 18, col);
      } else {
        text(threeDecimals(fs[fi].get(cur)), x + 128, y, 18, col);
      }
      // The colour swatch is drawn on the col.b row, at the far right.
      if (fs[fi].label == "col.b") {
        DrawRectangle(sw - 30, y + 1, 18, 16, hexColor(cur.Color));
        DrawRectangleLines(sw - 30, y + 1, 18, 16, swatchOutline);
      }
    }
  }

  EndScissorMode();
  DrawRectangle(x, 0, pw, 44, edPanelBg);
  // The " *" marks unsaved edits, read from dirty.
  text(e.dirty ? "PARTS *" : "PARTS", x + 12, 14, 22, edTitle);
  DrawLine(x, 0, x, sh, edBorder);
  drawScrollbar(x, pw, e.partScroll, maxPartScroll(e));
}

// Draws nothing when there is nothing to scroll. The thumb's height is viewH * viewH / (viewH +
// max), and scroll from 0 to max moves its top from edTopPad to edTopPad + viewH - barH. With
// viewH = 700 and max = 700, barH is 350, and at full scroll the thumb ends exactly at the help
// bar's top.
void drawScrollbar(int x, int w, float scroll, float max) {
  if (max <= 0) return;
  const float viewH = static_cast<float>(GetScreenHeight() - edTopPad - edHelpBarH);
  const float barH = viewH * viewH / (viewH + max);
  const float barY = edTopPad + (scroll / max) * (viewH - barH);
  DrawRectangle(x + w - 4, static_cast<int>(barY), 3, static_cast<int>(barH), edScrollbar);
}

// The bar spans only the gap between the two side panels. A status is drawn larger in green, a
// hint smaller in grey.
void drawHelpBar(const editorState& e) {
  const int sw = GetScreenWidth(), sh = GetScreenHeight();
  const int pw = static_cast<int>(e.panelW);
  DrawRectangle(pw, sh - edHelpBarH, sw - 2 * pw, edHelpBarH, helpBarFill);
  const auto [line, isStatus] = helpBarLine(e, editorNow());
  if (isStatus) {
    text(line, pw + 12, sh - 23, 17, statusColour);
  } else {
    text(line, pw + 12, sh - 23, 15, hintColour);
  }
}

// The columns sit at centre - 520 and at centre. Each section starts at the y from helpLayout and
// advances by the same title and row gaps that helpLayout counted, so the sections do not overlap.
void drawHelpOverlay() {
  const int sw = GetScreenWidth(), sh = GetScreenHeight();
  DrawRectangle(0, 0, sw, sh, overlayFill);
  const int x0 = sw / 2;
  text("MODEL EDITOR -- CONTROLS", x0 - 160, 40, 26, edTitle);
  text("press ? to close", x0 - 70, 72, 15, overlayDim);
  const int colX[2] = {x0 - 520, x0};
  const std::vector<helpPlace> places = helpLayout();
  const std::vector<helpSection>& help = editorHelp();
  for (size_t s = 0; s < help.size(); s++) {
    const int x = colX[places[s].column];
    int y = places[s].y;
    text(help[s].title, x, y, 19, sectionTitle);
    y += helpTitleGap;
    for (const auto& [keys, what] : help[s].rows) {
      text(keys, x + 8, y, 16, WHITE);
      text(what, x + 210, y, 16, overlayDim);
      y += helpRowGap;
    }
  }
}

}  // namespace vorn::native
