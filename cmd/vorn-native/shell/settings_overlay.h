// The settings overlay: one slider per setting, moved with the arrow keys (or h j k l) or
// dragged with the mouse. Every change takes effect at once; the frame loop writes the file
// whenever the update reports a change, and owns the settings and the selected row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio_player.h"
#include "settings.h"

namespace vorn::native {

// One slider: its range and step, the text after its value, and how it reads and writes the
// settings. `set` clamps the value, applies it (to the audio player for the volumes) and
// reports whether it changed anything.
struct sliderDef {
  std::string label;
  int64_t min = 0, max = 0, step = 0;
  std::string suffix;
  std::function<int64_t(const settings&)> get;
  std::function<bool(settings&, int64_t, audioPlayer&)> set;
};

// Music, SFX and FOV, in display order.
const std::vector<sliderDef>& settingsSliders();

struct sliderRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

struct settingsLayout {
  int32_t panelX = 0, panelY = 0, panelW = 0, panelH = 0;
  std::vector<sliderRect> sliders;
};

// The panel and slider tracks, for the current window or a given size.
settingsLayout computeSettingsLayout();
settingsLayout computeSettingsLayout(int screenW, int screenH);

// The value a drag at mouse x gives on a track.
int64_t sliderValueAt(const sliderDef& s, const sliderRect& track, int mouseX);

// Applies this frame's keys and mouse to the settings and the selected row; whether any
// setting changed.
bool updateSettingsOverlay(settings& cfg, int64_t& sel, audioPlayer& audio);

void drawSettingsOverlay(const settings& cfg, int64_t sel);

}  // namespace vorn::native
