// The editor's whole-part operations (copy, paste, add, delete, shiny or matte), the undo and
// redo history, the guard that keeps unsaved edits from being thrown away by accident, and
// saving the working model back to its file in the source tree.
//
// History holds copies of the whole working model, oldest first, at most maxUndo of them.
// Steps of one field that follow each other within coalesceWindow seconds share one snapshot,
// so a burst of nudges undoes as one step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::native {

struct editorState;

inline constexpr size_t maxUndo = 200;
inline constexpr double coalesceWindow = 0.6;
// How long a refused discard stays armed: a second guarded action within it goes ahead.
inline constexpr double discardWindow = 3.0;

// Saving writes only below this directory, relative to the working directory.
inline constexpr const char* modelDataDir = "internal/models/data/";

void copyParts(editorState& e);
void pasteParts(editorState& e);
// Shiny (metal 0.9, rough 0.2) or back to the renderer's defaults, for the whole selection,
// by the current part's metalness.
void toggleShiny(editorState& e);
// Appends a grey 0.1 box at (0, 0.5, 0) and makes it current.
void addPart(editorState& e);
void deleteSelected(editorState& e);

// The selected part indices in ascending order.
std::vector<int64_t> selectedSorted(const editorState& e);

// Whether an action that would throw away unsaved edits may go ahead: at once when there are
// none, else only when it repeats a refused one within discardWindow seconds.
bool guardDiscard(editorState& e);

// Takes a snapshot before a change; a non-empty tag equal to the last one within
// coalesceWindow seconds only renews the time.
void pushUndo(editorState& e, const std::string& tag);
void undo(editorState& e);
void redo(editorState& e);
// Puts selection, fields and flags right after the working model was swapped.
void afterHistoryJump(editorState& e);

// Writes the working model over the loaded entry's file (read-only previews refuse).
void save(editorState& e);

}  // namespace vorn::native
