/*
 * Keeps a fixed table of three sliders, each pairing a getter with a setter that clamps, stores
 * and (for the volumes) pushes the value to the audio player. The layout is recomputed from the
 * window size on each call, so the update and the draw agree on where the tracks sit. The update
 * moves the selection with up and down, steps the selected slider with left and right, and sets
 * any slider under a held left button from the mouse x. The draw dims the screen, then shows the
 * panel, each track filled to its value with a knob, and the selected row in gold.
 */
#include "settings_overlay.h"

#include <algorithm>

#include "gfx/gfx.h"
#include "font/ui_text.h"

namespace vorn::native {

namespace {

constexpr Color goldCol{232, 192, 96, 255};
constexpr Color rowCol{200, 205, 212, 255};

// Stores v when it differs; whether it did.
bool store(int64_t& field, int64_t v) {
  if (field == v) return false;
  field = v;
  return true;
}

}  // namespace

const std::vector<sliderDef>& settingsSliders() {
  // Built once on the first call; the returned reference stays valid for the rest of the run.
  static const std::vector<sliderDef> sliders = {
      {"Music", 0, 100, 5, "", [](const settings& s) { return s.MusicVolume; },
       [](settings& s, int64_t v, audioPlayer& audio) {
         if (!store(s.MusicVolume, clampVol(v))) return false;
         audio.setMusicVol(s.MusicVolume);
         return true;
       }},
      {"SFX", 0, 100, 5, "", [](const settings& s) { return s.SFXVolume; },
       [](settings& s, int64_t v, audioPlayer& audio) {
         if (!store(s.SFXVolume, clampVol(v))) return false;
         audio.setSFXVol(s.SFXVolume);
         return true;
       }},
      {"FOV", fovMin, fovMax, 5, "°", [](const settings& s) { return s.FOV; },
       [](settings& s, int64_t v, audioPlayer&) { return store(s.FOV, clampFOV(v)); }},
  };
  return sliders;
}

settingsLayout computeSettingsLayout() {
  return computeSettingsLayout(GetScreenWidth(), GetScreenHeight());
}

settingsLayout computeSettingsLayout(int screenW, int screenH) {
  const int n = static_cast<int>(settingsSliders().size());
  settingsLayout l;
  l.panelW = 360;
  // With three sliders the panel is 3*52+96 = 252 high; in a 1100x760 window it sits at (370,
  // 254).
  l.panelH = n * 52 + 96;
  l.panelX = (screenW - 360) / 2;
  l.panelY = (screenH - l.panelH) / 2;
  for (int i = 0; i < n; i++)
    l.sliders.push_back(
        sliderRect{l.panelX + 74, l.panelY + 70 + i * 46, int32_t(settingsSliderW), 8});
  return l;
}

int64_t sliderValueAt(const sliderDef& s, const sliderRect& track, int mouseX) {
  double fraction = 0;
  // A drag past either end pins at min or max, and a zero-width track gives min. The +0.5 rounds:
  // on the FOV track, 130 px in gives 0.5*60+0.5 = 30.5, so 70+30 = 100.
  if (track.w > 0) fraction = std::clamp(double(mouseX - track.x) / double(track.w), 0.0, 1.0);
  return s.min + static_cast<int64_t>(fraction * double(s.max - s.min) + 0.5);
}

bool updateSettingsOverlay(settings& cfg, int64_t& sel, audioPlayer& audio) {
  const std::vector<sliderDef>& sliders = settingsSliders();
  const int64_t n = static_cast<int64_t>(sliders.size());
  bool changed = false;

  // The outer +n and %n bring a negative sel back into 0..n-1; from 0 with n = 3, up gives 2.
  if (IsKeyPressed(KEY_UP) || IsKeyPressed(KEY_K)) sel = ((sel + n - 1) % n + n) % n;
  if (IsKeyPressed(KEY_DOWN) || IsKeyPressed(KEY_J)) sel = ((sel + 1) % n + n) % n;

  int64_t dir = 0;
  if (IsKeyPressed(KEY_LEFT) || IsKeyPressed(KEY_H)) dir = -1;
  if (IsKeyPressed(KEY_RIGHT) || IsKeyPressed(KEY_L)) dir = 1;
  if (dir != 0 && sel >= 0 && sel < n) {
    const sliderDef& s = sliders[size_t(sel)];
    // The setter clamps, so a right press at volume 100 asks for 105, stores 100 again and reports
    // no change.
    changed = s.set(cfg, s.get(cfg) + dir * s.step, audio);
  }

  // Checked while held, not on press, so a drag updates every frame; the hit box reaches 8 px
  // beyond each end and 14 px above and below the track.
  if (IsMouseButtonDown(MOUSE_BUTTON_LEFT)) {
    const Vector2 mouse = GetMousePosition();
    const int mx = static_cast<int>(mouse.x), my = static_cast<int>(mouse.y);
    const settingsLayout l = computeSettingsLayout();
    for (size_t i = 0; i < sliders.size(); i++) {
      const sliderRect& t = l.sliders[i];
      if (mx < t.x - 8 || mx > t.x + t.w + 8 || my < t.y - 14 || my > t.y + t.h + 14) continue;
      sel = int64_t(i);
      if (sliders[i].set(cfg, sliderValueAt(sliders[i], t, mx), audio)) changed = true;
    }
  }
  return changed;
}

void drawSettingsOverlay(const settings& cfg, int64_t sel) {
  const std::vector<sliderDef>& sliders = settingsSliders();
  const settingsLayout l = computeSettingsLayout();
  DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), Color{0, 0, 0, 150});
  DrawRectangle(l.panelX, l.panelY, l.panelW, l.panelH, Color{10, 12, 18, 240});
  DrawRectangleLines(l.panelX, l.panelY, l.panelW, l.panelH, Color{90, 102, 120, 255});
  text("Settings", l.panelX + (l.panelW - textWidth("Settings", 26)) / 2, l.panelY + 18, 26,
       goldCol);

  for (size_t i = 0; i < sliders.size(); i++) {
    const sliderDef& s = sliders[i];
    const sliderRect& t = l.sliders[i];
    const Color colour = int64_t(i) == sel ? goldCol : rowCol;
    const int64_t value = s.get(cfg);
    text(s.label, l.panelX + 18, t.y - 8, 18, colour);
    DrawRectangle(t.x, t.y, t.w, 8, Color{40, 46, 58, 255});
    const int filled = static_cast<int>(double(value - s.min) / double(s.max - s.min) * t.w);
    if (filled > 0) DrawRectangle(t.x, t.y, filled, 8, Color{90, 150, 90, 255});
    DrawCircle(t.x + filled, t.y + t.h / 2, 8, colour);
    text(std::to_string(value) + s.suffix, t.x + t.w + 14, t.y - 8, 18, Color{150, 156, 165, 255});
  }

  const std::string hint = "Up/Down pick  Left/Right adjust  (or drag)  ·  Esc close";
  text(hint, l.panelX + (l.panelW - textWidth(hint, 13)) / 2, l.panelY + l.panelH - 26, 13,
       Color{120, 128, 140, 255});
}

}  // namespace vorn::native
