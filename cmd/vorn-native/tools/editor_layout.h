// The editor's layout and the questions every part of it asks: the side panels' geometry and
// scrolling, the orbit camera, the current part's field list, and the modifier keys.
#pragma once

#include <cstdint>
#include <vector>

#include "editor_fields.h"
#include "gfx/gfx.h"

namespace vorn::native {

struct editorState;

// Side-panel geometry, in pixels.
inline constexpr int edRowH = 26;        // row height of both side panels
inline constexpr int edTopPad = 48;      // y of the first row
inline constexpr int edMinPanelW = 160;  // limits of the panel width
inline constexpr int edMaxPanelW = 460;
inline constexpr int edGrabW = 6;      // half-width of a panel edge's grab zone
inline constexpr int edHelpBarH = 28;  // the bottom help bar

// The orbit camera of the frame: around target at dist, turned by yaw and raised by pitch.
Camera3D camera(const editorState& e);

// The visible height of a side panel's rows.
float panelViewH();

// How far the model list and the part panel can scroll for the current window height.
float maxModelScroll(const editorState& e);
float maxPartScroll(const editorState& e);

// The current part's field list; empty without a current part.
std::vector<editField> curFields(const editorState& e);

// The content y (before scrolling) where the right panel's field section starts.
int64_t fieldPanelTop(const editorState& e);

float absf32(float v);

// Control or Shift, either key of the pair.
bool ctrlDown();
bool shiftDown();

}  // namespace vorn::native
