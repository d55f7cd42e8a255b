// The editor's input: once per frame, before anything is drawn, one function reads the
// keyboard and mouse of the model-editing mode, keeps the orbit camera, the side-panel width
// and the scroll offsets, and hands the texture mode its own input. Keys are physical key
// codes (letters as on a US layout); Control and Shift accept either key of the pair.
#pragma once

#include <cstdint>

#include "editor_layout.h"
#include "gfx/gfx.h"

namespace vorn::native {

struct editorState;

// Reads and applies this frame's input; cam is the frame's camera, for picking.
void handleInput(editorState& e, Camera3D cam);

// Up (-1) or Down (+1) through the models or the parts, by focus.
void arrowNav(editorState& e, int64_t dir);

}  // namespace vorn::native
