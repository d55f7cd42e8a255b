// The editor's keyboard and mouse, its orbit camera, panel widths and scrolling.
#include "editor_input.h"

#include <cmath>

#include "editor_draw.h"
#include "editor_field_edit.h"
#include "editor_ops.h"
#include "editor_state.h"
#include "editor_texture.h"

namespace vorn::native {

namespace {

// Radians of orbit per pixel of drag: 100 pixels turn the yaw by 1 radian.
constexpr float orbitPerPixel = 0.01f;
// Pitch stays within ±1.4 radians, below a right angle, so the camera never looks straight up or
// down along its up axis.
constexpr float pitchLimit = 1.4f;
// Each wheel notch changes the distance by 0.25, kept within [0.5, 8]. For example, 2.2 with two
// notches up gives 1.7.
constexpr float zoomPerNotch = 0.25f;
constexpr float minDist = 0.5f;
constexpr float maxDist = 8;
constexpr float panPerSecond = 1.5f;
constexpr float scrollPerNotch = 52;
// Movement is measured as horizontal plus vertical distance. A 4-pixel move is still a click; a
// 3-by-2 move, 5 in all, is a drag.
constexpr float clickSlop = 4;            // pixels (horizontal plus vertical) a click may move
constexpr double doubleClickTime = 0.35;  // seconds between the two clicks of a double click
constexpr int eyeColumnW = 32;

// If v is below lo, lo is returned without checking hi.
float clampF(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A held key also counts on its auto-repeat frames.
bool pressedOrRepeat(int key) { return IsKeyPressed(key) || IsKeyPressedRepeat(key); }

}  // namespace

void arrowNav(editorState& e, int64_t dir) {
  if (e.focus == focusModels) {
    const int64_t n = static_cast<int64_t>(e.catalog.size());
    // The double modulo wraps any negative sum. Model 0 with dir -1 and n = 3 gives 2, and a
    // partIdx of -1 with dir -1 and n = 5 gives 3. No guardDiscard is called here, so unsaved
    // edits are dropped.
    if (n > 0) selectModel(e, ((e.modelIdx + dir + n) % n + n) % n);
    return;
  }
  const int64_t n = partCount(e);
  if (n > 0) setPart(e, ((e.partIdx + dir + n) % n + n) % n);
}

void handleInput(editorState& e, Camera3D cam) {
  // While a text box is open, all input goes to the text editor, and function keys, camera and
  // mouse are ignored.
  if (e.editing) {
    handleTextEdit(e);
    return;
  }
  if (IsKeyPressed(KEY_F11)) ToggleBorderlessWindowed();
  // F6 is read before the texture-mode branch so it switches both ways. In texture mode, every
  // model-editing key and mouse action below is skipped.
  if (IsKeyPressed(KEY_F6)) e.texMode = !e.texMode;
  if (e.texMode) {
    handleTexInput(e);
    return;
  }
  if (IsKeyPressed(KEY_SLASH) && shiftDown()) e.showHelp = !e.showHelp;
  if (IsKeyPressed(KEY_F5)) e.toon = !e.toon;
  if (IsKeyPressed(KEY_F)) e.showFloor = !e.showFloor;
  if (IsKeyPressed(KEY_M) && e.partIdx >= 0) toggleShiny(e);
  // R reloads only when guardDiscard allows it. With unsaved edits, a first press only sets a
  // status message.
  if (IsKeyPressed(KEY_R) && guardDiscard(e)) reloadModel(e);
  if (IsKeyPressed(KEY_HOME)) resetCamera(e);
  if (IsKeyPressed(KEY_N)) addPart(e);
  if (IsKeyPressed(KEY_DELETE) || IsKeyPressed(KEY_BACKSPACE)) deleteSelected(e);

  const Vector2 mp = GetMousePosition();
  const float sw = static_cast<float>(GetScreenWidth());
  const float pw = e.panelW;
  const float rightEdge = sw - pw;
  // The bounds are strict, so a pointer exactly on a panel edge is outside the viewport.
  const bool inViewport = mp.x > pw && mp.x < rightEdge;
  const bool nearEdge = absf32(mp.x - pw) < edGrabW || absf32(mp.x - rightEdge) < edGrabW;

  // Panel edges: one width for both panels.
  if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
    if (absf32(mp.x - pw) < edGrabW) {
      e.dragPanel = 1;
    } else if (absf32(mp.x - rightEdge) < edGrabW) {
      e.dragPanel = 2;
    }
    // A press that grabs an edge is no press in the viewport, wherever it lies.
    e.pressInViewport = inViewport && e.dragPanel == 0;
  }
  if (IsMouseButtonReleased(MOUSE_BUTTON_LEFT)) e.dragPanel = 0;
  // Dragging the left edge sets the width to the pointer's x. Dragging the right edge sets it to
  // the pointer's distance from the window's right side, so 980 in a 1280 window gives 300. Both
  // are clamped.
  if (e.dragPanel == 1) e.panelW = clampF(mp.x, edMinPanelW, edMaxPanelW);
  if (e.dragPanel == 2) e.panelW = clampF(sw - mp.x, edMinPanelW, edMaxPanelW);
  SetMouseCursor(e.dragPanel != 0 || nearEdge ? MOUSE_CURSOR_RESIZE_EW : MOUSE_CURSOR_DEFAULT);
  // While an edge is being dragged, everything below is skipped this frame, keys included.
  if (e.dragPanel != 0) return;

  // Orbit drag, and a click that did not move picks.
  if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
    if (inViewport) {
      e.pressPos = mp;
      e.dragged = false;
    }
  }
  if (IsMouseButtonDown(MOUSE_BUTTON_LEFT) && e.pressInViewport) {
    const Vector2 d = GetMouseDelta();
    // Once past the slop, the press stays a drag until the next press. Movement made before
    // crossing the slop does not orbit.
    if (absf32(mp.x - e.pressPos.x) + absf32(mp.y - e.pressPos.y) > clickSlop) e.dragged = true;
    if (e.dragged && (d.x != 0 || d.y != 0)) {
      e.yaw -= orbitPerPixel * d.x;
      e.pitch = clampF(e.pitch + orbitPerPixel * d.y, -pitchLimit, pitchLimit);
    }
  }
  // A pick needs the release inside the viewport as well as the press.
  if (IsMouseButtonReleased(MOUSE_BUTTON_LEFT) && inViewport && e.pressInViewport && !e.dragged) {
    e.focus = focusParts;
    pickPart(e, mp, cam);
  }

  const float wheel = GetMouseWheelMove();
  if (wheel != 0 && inViewport) e.dist = clampF(e.dist - zoomPerNotch * wheel, minDist, maxDist);

  // With Control held there is no panning, so chords such as Ctrl+S, Ctrl+D and Ctrl+A do not also
  // move the target.
  if (!ctrlDown()) {
    const float s = panPerSecond * GetFrameTime();
    // Forward and right are the camera's horizontal directions, ignoring pitch. Yaw 0 gives
    // forward (0, -1) and right (1, 0) in x and z, and 0.1 s moves 0.15 units.
    const float fx = -std::sin(e.yaw), fz = -std::cos(e.yaw);
    const float rx = std::cos(e.yaw), rz = -std::sin(e.yaw);
    if (IsKeyDown(KEY_E)) e.target.y += s;
    if (IsKeyDown(KEY_Q)) e.target.y -= s;
    if (IsKeyDown(KEY_W)) {
      e.target.x += fx * s;
      e.target.z += fz * s;
    }
    if (IsKeyDown(KEY_S)) {
      e.target.x -= fx * s;
      e.target.z -= fz * s;
    }
    if (IsKeyDown(KEY_D)) {
      e.target.x += rx * s;
      e.target.z += rz * s;
    }
    if (IsKeyDown(KEY_A)) {
      e.target.x -= rx * s;
      e.target.z -= rz * s;
    }
  }

  // A positive wheel move scrolls towards the top, and the offset is clamped to [0, max].
  if (wheel != 0) {
    if (mp.x < pw) {
      e.modelScroll = clampF(e.modelScroll - scrollPerNotch * wheel, 0, maxModelScroll(e));
    } else if (mp.x > rightEdge) {
      e.partScroll = clampF(e.partScroll - scrollPerNotch * wheel, 0, maxPartScroll(e));
    }
  }

  // The model list.
  if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT) && mp.x < pw && mp.y > edTopPad) {
    // The row is found from the distance below the top pad plus the scroll, divided by the row
    // height. A click at 48 + 26 × 2 + 5 with no scroll is row 2.
    const int64_t i = static_cast<int64_t>((mp.y - edTopPad + e.modelScroll) / edRowH);
    if (i >= 0 && i < static_cast<int64_t>(e.catalog.size())) {
      e.focus = focusModels;
      // Clicking the loaded model's row only moves focus. Any other row loads only when
      // guardDiscard allows it.
      if (i != e.modelIdx && guardDiscard(e)) selectModel(e, i);
    }
  }

  // The part rows and the field rows of the right panel.
  if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT) && mp.x > rightEdge && mp.y > edTopPad) {
    // y is in scrolled panel coordinates. Part rows end at fieldPanelTop, and field rows below it
    // respond only while a part is current.
    const float y = mp.y + e.partScroll;
    const float partsEnd = static_cast<float>(fieldPanelTop(e));
    if (y < partsEnd) {
      const int64_t i = static_cast<int64_t>((y - edTopPad) / edRowH);
      if (i >= 0 && i < partCount(e)) {
        // A click in the leftmost 32 pixels of a row hides or shows that part, leaving the current
        // part and the focus unchanged.
        if (mp.x - rightEdge < eyeColumnW) {
          if (e.hidden.count(i) != 0) {
            e.hidden.erase(i);
          } else {
            e.hidden.insert(i);
          }
        } else if (shiftDown()) {
          e.focus = focusParts;
          toggleSelect(e, i);
        } else {
          e.focus = focusParts;
          setPart(e, i);
        }
      }
    } else if (e.partIdx >= 0) {
      // Truncation toward zero: the 20-pixel band above the first field row also gives 0.
      const int64_t fi = static_cast<int64_t>((y - partsEnd - 20) / edRowH);
      if (fi >= 0 && fi < static_cast<int64_t>(curFields(e).size())) {
        const double now = editorNow();
        // A double click is two clicks on the same field row less than 0.35 s apart. The first
        // click only selects the field.
        const bool isDouble = e.lastClickIdx == fi && now - e.lastClickAt < doubleClickTime;
        e.fieldIdx = fi;
        if (isDouble) beginEdit(e);
        e.lastClickIdx = fi;
        e.lastClickAt = now;
      }
    }
  }

  if (IsKeyPressed(KEY_DOWN)) arrowNav(e, +1);
  if (IsKeyPressed(KEY_UP)) arrowNav(e, -1);

  if (const int64_t n = partCount(e); n > 0) {
    // Left and Right walk parts whatever the focus. With no current part (-1), Right gives 0 and
    // Left gives n - 2.
    if (IsKeyPressed(KEY_RIGHT)) setPart(e, (e.partIdx + 1) % n);
    if (IsKeyPressed(KEY_LEFT)) setPart(e, (e.partIdx + n - 1) % n);
  }

  if (!curFields(e).empty()) {
    const int64_t nf = static_cast<int64_t>(curFields(e).size());
    if (IsKeyPressed(KEY_TAB)) e.fieldIdx = (e.fieldIdx + 1) % nf;
    if (IsKeyPressed(KEY_ENTER) || IsKeyPressed(KEY_KP_ENTER)) beginEdit(e);
    if (pressedOrRepeat(KEY_LEFT_BRACKET)) nudge(e, -1);
    if (pressedOrRepeat(KEY_RIGHT_BRACKET)) nudge(e, +1);
  }

  if (ctrlDown()) {
    // Redo is tested before plain Z so that Ctrl+Shift+Z does not undo. Ctrl+D copies and then
    // pastes at once.
    if ((IsKeyPressed(KEY_Z) && shiftDown()) || IsKeyPressed(KEY_Y)) {
      redo(e);
    } else if (IsKeyPressed(KEY_Z)) {
      undo(e);
    } else if (IsKeyPressed(KEY_S)) {
      save(e);
    } else if (IsKeyPressed(KEY_C)) {
      copyParts(e);
    } else if (IsKeyPressed(KEY_V)) {
      pasteParts(e);
    } else if (IsKeyPressed(KEY_D)) {
      copyParts(e);
      pasteParts(e);
    } else if (IsKeyPressed(KEY_A)) {
      selectAll(e);
    }
  }

  // Keep the loaded model's row in view once per change of model.
  if (e.modelIdx != e.lastScrolledIdx) {
    const float rowY = static_cast<float>(edRowH * e.modelIdx);
    const float viewH = panelViewH();
    if (e.modelScroll > rowY) {
      e.modelScroll = rowY;
    } else if (rowY + edRowH > e.modelScroll + viewH) {
      e.modelScroll = rowY + edRowH - viewH;
    }
    e.lastScrolledIdx = e.modelIdx;
  }
  // Clamped every frame because the number of parts and the window's size can change between
  // frames.
  e.modelScroll = clampF(e.modelScroll, 0, maxModelScroll(e));
  e.partScroll = clampF(e.partScroll, 0, maxPartScroll(e));
}

}  // namespace vorn::native
