// The editor's texture-tuning mode (F6): steps the ten wall-texture parameters of the
// environment shader while a floor slab and a wall block show the result. Every step goes to
// the shader at once and writes the parameter file in the source tree.
#pragma once

#include <string>
#include <vector>

namespace vorn::native {

struct editorState;

// One tunable row: its label, the parameter it changes and the change per step.
struct texField {
  std::string label;
  float* ptr = nullptr;
  float step = 0;
};

// The ten rows, bound to e's texParams.
std::vector<texField> texFields(editorState& e);

// Pushes the parameters to the shader and writes the parameter file.
void applyTex(editorState& e);

// The frame's input while the mode is on.
void handleTexInput(editorState& e);

// The right-hand panel (2D) and the two preview blocks (inside the 3D pass).
void drawTexPanel(editorState& e);
void drawTexPreview(editorState& e);

}  // namespace vorn::native
