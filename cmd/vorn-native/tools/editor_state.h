// The model editor: one part-based model at a time in an orbit view between two side panels
// (the catalogue on the left, the parts and the current part's fields on the right), with a
// second mode that tunes the wall-texture parameters on two preview blocks.
//
// This header holds the editor's whole state record, its start-up values, the catalogue with
// the read-only armour previews, the selection primitives every other editor file uses, and
// the frame. Input is editor_input.h, the field table editor_fields.h, editing operations,
// history and saving editor_ops.h, drawing and picking editor_draw.h, texture tuning
// editor_texture.h.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "editor_fields.h"
#include "scene/env_shader.h"
#include "gfx/gfx.h"
#include "models/catalogue.h"
#include "models/model.h"
#include "parts/part_renderer.h"

namespace vorn::native {

// Which list the Up and Down keys walk.
enum editorFocus : int64_t {
  focusParts = 0,
  focusModels = 1,
};

// The orbit the editor starts with and Home goes back to.
inline constexpr float editorStartYaw = 0.7f;
inline constexpr float editorStartPitch = 0.5f;
inline constexpr float editorStartDist = 2.2f;
inline constexpr Vector3 editorStartTarget{0, 0.5f, 0};

// The width both side panels start with.
inline constexpr float editorStartPanelW = 240;

// The category and key prefix of the armour previews.
inline constexpr const char* previewCategory = "preview";
inline constexpr const char* previewKeyPrefix = "player+";

// The editor's whole state: one instance for the life of the editor mode.
struct editorState {
  // Every catalogue entry, then the armour previews (entries with an empty Path: read-only).
  std::vector<models::Entry> catalog;
  int64_t modelIdx = 0;   // the loaded entry
  models::Model working;  // the copy being edited
  int64_t partIdx = -1;   // the current part, -1 for none
  int64_t fieldIdx = -1;  // the current field of the current part, -1 for none
  bool dirty = false;     // edits that were not saved
  std::string status;     // the bottom bar's message
  double statusAt = 0;    // window time it was set
  float yaw = 0;          // orbit, radians
  float pitch = 0;
  float dist = 0;               // world units
  Vector3 target{};             // orbit centre
  float panelW = 0;             // width of each side panel, pixels
  float modelScroll = 0;        // model list scroll, pixels
  int64_t lastScrolledIdx = 0;  // the modelIdx the list was last scrolled to
  float partScroll = 0;         // part panel scroll, pixels
  int64_t dragPanel = 0;        // 0 none, 1 the left panel's edge, 2 the right one's
  Vector2 pressPos{};           // the last left press inside the viewport
  bool dragged = false;         // that press has turned into a drag
  // The left button went down inside the viewport (and not on a panel): only such a press
  // orbits or picks, so holding the button on a panel row never turns the camera.
  bool pressInViewport = false;
  bool editing = false;  // the exact-value text box is open
  std::string editBuf;
  int64_t editCaret = 0;   // byte index into editBuf
  double lastClickAt = 0;  // the last click on a field row
  int64_t lastClickIdx = 0;
  std::set<int64_t> hidden;        // parts left out of the view
  std::set<int64_t> selected;      // the multi-selection
  std::vector<models::Part> clip;  // the clipboard
  editorFocus focus = focusParts;
  std::vector<models::Model> undoStack;  // oldest first
  std::vector<models::Model> redoStack;  // oldest first
  std::string coalesceTag;               // tag of the last undo push
  double coalesceAt = 0;                 // time of the last push or coalesced step
  bool showFloor = false;
  bool showHelp = false;
  bool toon = false;
  double discardArmed = 0;  // time of the last refused discard, 0 when not armed
  bool texMode = false;
  TexParams texParams;       // the wall-texture parameters being tuned
  int64_t texFieldIdx = 0;   // the current texture row, 0..9
  envShader* env = nullptr;  // the environment shader; none in tests of the state alone
};

// The start-up state over a catalogue, before any model is loaded.
editorState newEditorState(std::vector<models::Entry> catalog, envShader* env,
                           const TexParams& texParams);

// The read-only armour previews: the armoured player body with each worn armour's parts
// appended, for "leather", "ring", "chain" and "plate" in that order (those that exist).
std::vector<models::Entry> playerArmorPreviews();
// The same from given "player" and "playerArmor" categories.
std::vector<models::Entry> playerArmorPreviewsOf(const models::ModelMap& players,
                                                 const models::ModelMap& armour);

// Loads catalogue entry i into the working copy and resets selection, history and flags.
void selectModel(editorState& e, int64_t i);
// Lists the catalogue again (without the previews) and reloads the current entry.
void reloadModel(editorState& e);
// Makes part i the only selected part and the current one.
void setPart(editorState& e, int64_t i);
// Adds part i to the multi-selection or takes it out.
void toggleSelect(editorState& e, int64_t i);
// Selects every part.
void selectAll(editorState& e);

// A copy of a model for the working copy, the history and the clipboard.
models::Model cloneModel(const models::Model& m);

// The working model, and the same without its hidden parts.
models::Model& model(editorState& e);
models::Model visibleModel(const editorState& e);

void resetCamera(editorState& e);
void setStatus(editorState& e, const std::string& s);

// The window time every editor timestamp is read from.
double editorNow();

// How many parts the working copy has.
int64_t partCount(const editorState& e);
// The current part of the working copy; null without one.
models::Part* currentPart(editorState& e);

}  // namespace vorn::native
