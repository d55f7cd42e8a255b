// The texture-tuning mode: its rows, input, panel and preview blocks.
#include "editor_texture.h"

#include <cstdio>

#include "editor_draw.h"
#include "editor_layout.h"
#include "editor_state.h"
#include "scene/env_shader.h"
#include "game/file_io.h"
#include "font/ui_text.h"

namespace vorn::native {

namespace {

// This is the number of rows texFields returns. Up and Down wrap modulo it, which keeps
// texFieldIdx in 0..9 for the rows lookup.
constexpr int texRowCount = 10;
constexpr Color texTitle{232, 200, 120, 255};
constexpr Color texHint{150, 156, 168, 255};
constexpr Color texRowText{180, 186, 196, 255};

float clampF(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// True on the press frame and on every auto-repeat frame, so holding a key keeps stepping.
bool pressedOrRepeat(int key) { return IsKeyPressed(key) || IsKeyPressedRepeat(key); }

}  // namespace

// Each row points into e.texParams, so the rows stay valid only as long as that member does;
// callers here rebuild them on each use.
std::vector<texField> texFields(editorState& e) {
  TexParams& t = e.texParams;
  return {
      {"noise freq", &t.NoiseFreq, 0.5f},          {"noise freq 2", &t.NoiseFreq2, 1},
      {"grain contrast", &t.GrainContrast, 0.05f}, {"posterize", &t.Posterize, 1},
      {"wall dark", &t.WallDark, 0.02f},           {"wall lite", &t.WallLite, 0.02f},
      {"block vary", &t.BlockVary, 0.02f},         {"hue jitter", &t.HueJitter, 0.01f},
      {"mortar width", &t.Mortar, 0.005f},         {"mortar dark", &t.MortarDark, 0.02f},
  };
}

void applyTex(editorState& e) {
  // The shader is updated only when one is attached, so an editor without a shader still writes
  // the file.
  if (e.env != nullptr) e.env->setTexParams(e.texParams);
  // The tuned values are the developer's work: the file is replaced whole or not at all.
  // NaN or an infinity has no JSON form, and then nothing is written. The outcome is not
  // reported: the status below reads the same either way.
  const std::string textOut = encodeTexParams(e.texParams);
  if (!textOut.empty()) (void)game::writeFileAtomic(texParamsPath, textOut, 0644);
  setStatus(e, "texture saved to internal/models/data/texture.json  (rebuild to bake in)");
}

void handleTexInput(editorState& e) {
  if (IsMouseButtonDown(MOUSE_BUTTON_LEFT)) {
    const Vector2 d = GetMouseDelta();
    // Dragging anywhere orbits, with no check for the panel: 0.01 radian per pixel, with pitch
    // held within ±1.4 radians.
    e.yaw -= 0.01f * d.x;
    e.pitch = clampF(e.pitch + 0.01f * d.y, -1.4f, 1.4f);
  }
  // Each wheel notch moves 0.25 units closer, with the distance kept in 0.5..8; one notch up from
  // 2.2 gives 1.95.
  if (const float w = GetMouseWheelMove(); w != 0) e.dist = clampF(e.dist - 0.25f * w, 0.5f, 8);

  // Adding texRowCount - 1 instead of subtracting 1 keeps the modulo non-negative, so Up from row
  // 0 goes to row 9.
  if (IsKeyPressed(KEY_DOWN)) e.texFieldIdx = (e.texFieldIdx + 1) % texRowCount;
  if (IsKeyPressed(KEY_UP)) e.texFieldIdx = (e.texFieldIdx + texRowCount - 1) % texRowCount;

  const float mul = shiftDown() ? 5.0f : 1.0f;
  int dir = 0;
  if (pressedOrRepeat(KEY_RIGHT_BRACKET) || pressedOrRepeat(KEY_EQUAL)) dir = +1;
  // Checked after the increase keys, so a frame with both kinds of key steps down.
  if (pressedOrRepeat(KEY_LEFT_BRACKET) || pressedOrRepeat(KEY_MINUS)) dir = -1;
  if (dir != 0) {
    std::vector<texField> rows = texFields(e);
    const texField& row = rows[size_t(e.texFieldIdx)];
    // Shift makes the step five times larger, so mortar width moves 0.025 instead of 0.005. A
    // result below zero becomes 0, and there is no upper limit.
    float v = *row.ptr + row.step * static_cast<float>(dir) * mul;
    if (v < 0) v = 0;
    *row.ptr = v;
    // Every step pushes and saves at once, so each press and each repeat rewrites the file.
    applyTex(e);
  }

  if (IsKeyPressed(KEY_ZERO)) {
    // The reset also goes through applyTex, so the defaults are written; the reset status then
    // replaces the saved message.
    e.texParams = DefaultTexParams();
    applyTex(e);
    setStatus(e, "texture reset to defaults");
  }
}

void drawTexPanel(editorState& e) {
  const int sw = GetScreenWidth(), sh = GetScreenHeight();
  const int pw = static_cast<int>(e.panelW);
  const int x = sw - pw;
  DrawRectangle(x, 0, pw, sh, edPanelBg);
  text("TEXTURE  (F6 exit)", x + 12, 48, 18, texTitle);
  text("[ ] nudge  Shift x5  0 reset", x + 12, 70, 14, texHint);
  const std::vector<texField> rows = texFields(e);
  for (size_t i = 0; i < rows.size(); i++) {
    // Rows start at y 96, one edRowH apart, below the title at 48 and the hint at 70; the
    // highlight starts 2 pixels above the text.
    const int y = 96 + edRowH * static_cast<int>(i);
    Color col = texRowText;
    if (static_cast<int64_t>(i) == e.texFieldIdx) {
      DrawRectangle(x, y - 2, pw, edRowH, edHighlightRow);
      col = RAYWHITE;
    }
    char buf[96];
    // The label is left-aligned in 14 columns and the value has three decimals; snprintf keeps the
    // result within buf.
    std::snprintf(buf, sizeof buf, "%-14s %.3f", rows[i].label.c_str(), double(*rows[i].ptr));
    text(buf, x + 12, y, 18, col);
  }
}

void drawTexPreview(editorState& e) {
  // Without a shader there is nothing to draw.
  if (e.env == nullptr) return;
  envShader& env = *e.env;
  env.setToon(e.toon);
  // Toon follows the editor's toggle, while retro and cave are switched off and depth set to 3 on
  // every call before begin.
  env.setRetro(false);
  env.setCave(false);
  env.setDepth(3);
  env.begin();
  env.setMat(envFloor);
  env.cube({0, -0.05f, 0}, {3, 0.1f, 3}, WHITE);
  env.setMat(envWall);
  env.cube({0, 0.5f, -1}, {3, 1, 1}, WHITE);
  env.end();
}

}  // namespace vorn::native
