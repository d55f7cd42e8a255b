// Edits of the current field on the editor's selection: the nudge with its multi-selection
// rules, turning a selection as one body, copying a colour across the selection, and the
// exact-value text box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::native {

struct editorState;

// "color" while the current field is a colour channel, "emissive" while it is a glow
// channel, else empty.
std::string groupColorField(const editorState& e);
// Copies the current part's whole glow text (which = "emissive") or colour text (anything
// else) to every other selected part.
void applyColorToGroup(editorState& e, std::string_view which);

// Steps the current field by dir (-1 or +1) times its step (five steps with Shift held),
// across the whole selection; a choice row cycles the current part only.
void nudge(editorState& e, double dir);
// Turns the selected parts about their common centre by ang radians about axis 0 (x), 1 (y)
// or 2 (z), and adds ang to each part's own rotation about that axis.
void rotateGroup(editorState& e, int64_t axis, double ang);

// Opens the text box on the current field (a choice row cycles forwards instead).
void beginEdit(editorState& e);
// The frame's input while the text box is open.
void handleTextEdit(editorState& e);

}  // namespace vorn::native
