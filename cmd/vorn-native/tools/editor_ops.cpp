// Copy, paste, add, delete, shiny or matte; undo and redo; the unsaved-edits guard; saving.
#include "editor_ops.h"

#include <string_view>

#include "editor_fields.h"
#include "editor_layout.h"
#include "editor_state.h"
#include "models/model_file.h"

namespace vorn::native {

namespace {

// A save may only land on a model file below modelDataDir: a relative path without any ".."
// step, so a damaged catalogue path can never overwrite something else in the tree.
bool insideModelData(std::string_view path) {
  // The prefix must match and the path must be longer than it, so the bare directory itself is
  // refused. An absolute path such as "/tmp/axe.json" fails here too.
  const std::string_view dir = modelDataDir;
  if (path.size() <= dir.size() || path.substr(0, dir.size()) != dir) return false;
  size_t start = 0;
  // Each slash-separated segment is checked, the last one included: when no slash is left, slash
  // becomes path.size() and start passes the end. "internal/models/data/../model.cpp" is refused
  // at its ".." segment.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (path.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

}  // namespace

std::vector<int64_t> selectedSorted(const editorState& e) {
  // selected is an ordered set, so the copy is already ascending.
  return std::vector<int64_t>(e.selected.begin(), e.selected.end());
}

void pushUndo(editorState& e, const std::string& tag) {
  const double now = editorNow();
  // A repeat of the same non-empty tag within the window only moves coalesceAt forward. A burst
  // therefore keeps one snapshot as long as each gap stays under 0.6 s. An empty tag always takes
  // a new snapshot.
  if (!tag.empty() && tag == e.coalesceTag && now - e.coalesceAt < coalesceWindow) {
    e.coalesceAt = now;
    return;
  }
  e.undoStack.push_back(cloneModel(e.working));
  // A new edit ends any redo branch.
  e.redoStack.clear();
  e.coalesceTag = tag;
  e.coalesceAt = now;
  // The oldest snapshots are dropped from the front: 205 pushes leave the newest 200.
  if (e.undoStack.size() > maxUndo) {
    e.undoStack.erase(e.undoStack.begin(), e.undoStack.begin() + static_cast<std::ptrdiff_t>(
                                                                     e.undoStack.size() - maxUndo));
  }
}

void undo(editorState& e) {
  if (e.undoStack.empty()) {
    setStatus(e, "nothing to undo");
    return;
  }
  // The current model goes onto the redo stack before the swap, so redo can bring it back.
  e.redoStack.push_back(cloneModel(e.working));
  e.working = std::move(e.undoStack.back());
  e.undoStack.pop_back();
  afterHistoryJump(e);
  setStatus(e, "undo");
}

void redo(editorState& e) {
  if (e.redoStack.empty()) {
    setStatus(e, "nothing to redo");
    return;
  }
  e.undoStack.push_back(cloneModel(e.working));
  e.working = std::move(e.redoStack.back());
  e.redoStack.pop_back();
  afterHistoryJump(e);
  setStatus(e, "redo");
}

void afterHistoryJump(editorState& e) {
  // Even a jump back to the saved state counts as an edit: the file may differ from it.
  e.dirty = true;
  e.coalesceTag.clear();
  e.editing = false;
  // Hidden indices could name other parts in the swapped model, so they are all shown again.
  e.hidden.clear();
  const int64_t n = partCount(e);
  if (n == 0) {
    e.partIdx = -1;
    e.fieldIdx = -1;
    e.selected.clear();
    return;
  }
  // A partIdx of -1 becomes 0, and one past the new end becomes the last part.
  e.partIdx = clampInt(e.partIdx, 0, n - 1);
  // Selected indices past the new part count are dropped, and the current part is always kept
  // selected.
  std::erase_if(e.selected, [n](int64_t i) { return i >= n; });
  e.selected.insert(e.partIdx);
  const int64_t nf = static_cast<int64_t>(curFields(e).size());
  if (nf > 0) e.fieldIdx = clampInt(e.fieldIdx, 0, nf - 1);
}

bool guardDiscard(editorState& e) {
  if (!e.dirty) return true;
  const double now = editorNow();
  // A discardArmed of 0 means not armed, so a refusal at clock time 0 cannot be told apart from no
  // refusal. A second call within 3 s goes ahead and disarms the guard.
  if (e.discardArmed != 0 && now - e.discardArmed < discardWindow) {
    e.discardArmed = 0;
    return true;
  }
  e.discardArmed = now;
  setStatus(e, "unsaved edits -- Ctrl+S to save, or repeat to discard");
  return false;
}

void copyParts(editorState& e) {
  const std::vector<int64_t> idxs = selectedSorted(e);
  if (idxs.empty()) return;
  e.clip.clear();
  for (int64_t i : idxs) {
    // Indices outside the model are skipped, so the clipboard can hold fewer parts than the
    // selection.
    if (i >= 0 && i < partCount(e)) e.clip.push_back(e.working.Parts[size_t(i)]);
  }
  setStatus(e, "copied " + std::to_string(e.clip.size()) + " part(s)");
}

void pasteParts(editorState& e) {
  if (e.clip.empty()) return;
  // The clipboard is checked first, so an empty paste records no history. An empty tag makes each
  // paste its own undo step.
  pushUndo(e, "");
  const int64_t base = partCount(e);
  for (const models::Part& c : e.clip) {
    models::Part p = c;
    // Each copy lands 0.05 right and up from its clipboard original. The clipboard itself is
    // unchanged, so repeated pastes land on the same spot.
    p.Pos[0] += 0.05;
    p.Pos[1] += 0.05;
    e.working.Parts.push_back(std::move(p));
  }
  const int64_t count = static_cast<int64_t>(e.clip.size());
  e.selected.clear();
  // The pasted parts become the selection, and the last of them becomes current.
  for (int64_t i = base; i < base + count; i++) e.selected.insert(i);
  e.partIdx = base + count - 1;
  const int64_t nf = static_cast<int64_t>(curFields(e).size());
  e.fieldIdx = clampInt(e.fieldIdx, 0, nf - 1);
  e.dirty = true;
  setStatus(e, "pasted " + std::to_string(count) + " part(s)");
}

void toggleShiny(editorState& e) {
  models::Part* cur = currentPart(e);
  if (cur == nullptr) return;
  pushUndo(e, "");
  cur = currentPart(e);
  // The choice follows only the current part: no metalness or one below 0.5 makes the whole
  // selection shiny, otherwise all of it goes matte.
  const bool shiny = !cur->Metal || *cur->Metal < 0.5;
  for (int64_t i : e.selected) {
    if (i < 0 || i >= partCount(e)) continue;
    models::Part& p = e.working.Parts[size_t(i)];
    if (shiny) {
      p.Metal = 0.9;
      p.Rough = 0.2;
    } else {
      // Unsetting both values leaves the part to the renderer's defaults.
      p.Metal = std::nullopt;
      p.Rough = std::nullopt;
    }
  }
  e.dirty = true;
  setStatus(e, shiny ? "shiny" : "matte");
}

void addPart(editorState& e) {
  pushUndo(e, "");
  models::Part p;
  p.Shape = "box";
  p.Dims = {0.1, 0.1, 0.1};
  p.Color = "#888888";
  p.Pos = {0, 0.5, 0};
  e.working.Parts.push_back(std::move(p));
  setPart(e, partCount(e) - 1);
  e.dirty = true;
  setStatus(e, "added part");
}

void deleteSelected(editorState& e) {
  if (currentPart(e) == nullptr || e.selected.empty()) return;
  std::vector<models::Part> kept;
  // The kept list is built before any snapshot. Deleting every part is refused with the history
  // untouched, redo included.
  for (int64_t i = 0; i < partCount(e); i++) {
    if (e.selected.count(i) == 0) kept.push_back(e.working.Parts[size_t(i)]);
  }
  if (kept.empty()) {
    setStatus(e, "can't delete the last part");
    return;
  }
  pushUndo(e, "");
  // The lowest selected index becomes current, clamped to the parts left. Deleting {3, 4} of five
  // parts leaves three, and 3 clamps to 2.
  const int64_t lowest = *e.selected.begin();
  const size_t removed = e.selected.size();
  const int64_t keptCount = static_cast<int64_t>(kept.size());
  e.working.Parts = std::move(kept);
  e.hidden.clear();
  e.dirty = true;
  setPart(e, clampInt(lowest, 0, keptCount - 1));
  setStatus(e, "deleted " + std::to_string(removed) + " part(s)");
}

void save(editorState& e) {
  // With no loaded model there is nothing to write.
  if (e.modelIdx < 0 || e.modelIdx >= static_cast<int64_t>(e.catalog.size())) return;
  models::Entry& en = e.catalog[size_t(e.modelIdx)];
  // An entry without a path is a preview built in memory, such as the armour previews.
  if (en.Path.empty()) {
    setStatus(e, "this is a read-only preview -- edit the source model files");
    return;
  }
  if (!insideModelData(en.Path)) {
    setStatus(e, "save failed: " + en.Path + " is not a model file under " + modelDataDir);
    return;
  }
  // The catalogue's writer lays the file out exactly as the catalogue reads it and replaces
  // the old file only once the new one is whole.
  codec::Status st = models::WriteModelFile(en.Path, en.Key, e.working);
  // On failure the edits stay unsaved and the catalogue keeps its old model.
  if (!st) {
    setStatus(e, "save failed: " + st.Message());
    return;
  }
  // The catalogue entry takes the saved model, so selecting the model again loads what is on disk.
  // The undo history is kept.
  en.Model = cloneModel(e.working);
  e.dirty = false;
  setStatus(e, "saved " + en.Path + "  (rebuild to bake into the binary)");
}

}  // namespace vorn::native
