// Everything the model editor draws besides the model itself and the texture previews: the
// floor tile and grid of the viewport, the wire boxes of selected parts, picking a part under
// the pointer, the two side panels with their scrollbars, the bottom bar with the status
// line, and the controls overlay.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "gfx/gfx.h"
#include "models/model.h"
#include "parts/part_renderer.h"

namespace vorn::native {

struct editorState;

// Panel colours.
inline constexpr Color edPanelBg{16, 18, 24, 255};
inline constexpr Color edHighlightRow{44, 52, 74, 255};
inline constexpr Color edSelectedRow{34, 40, 56, 255};
inline constexpr Color edRowText{180, 186, 196, 255};
inline constexpr Color edHiddenText{96, 100, 110, 255};
inline constexpr Color edTitle{232, 200, 120, 255};
inline constexpr Color edBorder{60, 64, 74, 255};
inline constexpr Color edScrollbar{90, 98, 112, 255};
inline constexpr Color edSelectedBox{200, 150, 60, 255};
inline constexpr Color edCurrentBox{255, 220, 90, 255};

// How long a status message stays in the bottom bar before the hint returns, seconds.
inline constexpr double statusShowTime = 4.0;

// One section of the controls overlay: its title and (keys, description) rows.
struct helpSection {
  std::string title;
  std::vector<std::pair<std::string, std::string>> rows;
};
// The overlay's table, in order.
const std::vector<helpSection>& editorHelp();

// Where each overlay section goes: column 0 (left) or 1 (right) and its title's y. Each
// section goes into the column that has reached less far down (the left one on a tie).
struct helpPlace {
  int column;
  int y;
};
std::vector<helpPlace> helpLayout();

// 3D, inside the viewport's pass.
void drawEditorGrid();
void drawEditorFloor(renderer& r, float ox, float oz);
void drawPartHighlight(const models::Model& m, const models::Part& p, float ox, float oz,
                       Color col);

// A part's pick and highlight box (width, height, depth).
std::array<float, 3> partBounds(const models::Part& p);

// The nearest visible part whose box the ray under mp enters becomes current (with Shift, is
// toggled in the selection); a miss changes nothing.
void pickPart(editorState& e, Vector2 mp, Camera3D cam);

// The bottom bar's text: the status while it is younger than statusShowTime, else the hint
// of the current mode. The bool says which.
std::pair<std::string, bool> helpBarLine(const editorState& e, double now);

// 2D, after the 3D pass.
void drawModelPicker(editorState& e);
void drawPartPanel(editorState& e);
void drawScrollbar(int x, int w, float scroll, float max);
void drawHelpBar(const editorState& e);
void drawHelpOverlay();

}  // namespace vorn::native
