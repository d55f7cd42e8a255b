// The model editor's frame, on top of its other files: input, then the viewport and the
// panels of the current mode.
#pragma once

#include "editor_state.h"
#include "parts/part_renderer.h"

namespace vorn::native {

// One editor frame: input, then the viewport and the panels of the current mode.
void editorFrame(editorState& e, renderer& r);

}  // namespace vorn::native
