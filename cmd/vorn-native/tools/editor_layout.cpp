// The editor's panel geometry, orbit camera, field list and modifier keys.
#include "editor_layout.h"

#include <cmath>

#include "editor_state.h"

namespace vorn::native {

// The rows get the window height minus the 48-pixel top pad and the 28-pixel help bar; a 720-pixel
// window leaves 644 pixels.
float panelViewH() { return static_cast<float>(GetScreenHeight() - edTopPad - edHelpBarH); }

bool ctrlDown() { return IsKeyDown(KEY_LEFT_CONTROL) || IsKeyDown(KEY_RIGHT_CONTROL); }
bool shiftDown() { return IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT); }

float absf32(float v) { return v < 0 ? -v : v; }

// The camera sits on a sphere of radius dist around target. The direction (sin yaw·cos pitch, sin
// pitch, cos yaw·cos pitch) has unit length, so yaw 0 and pitch 0 put the camera at target + (0,
// 0, dist).
Camera3D camera(const editorState& e) {
  // Sines and cosines in double precision, rounded once before the distance scales them.
  const double sy = std::sin(double(e.yaw)), cy = std::cos(double(e.yaw));
  const double sp = std::sin(double(e.pitch)), cp = std::cos(double(e.pitch));
  const float dx = static_cast<float>(sy * cp);
  const float dy = static_cast<float>(sp);
  const float dz = static_cast<float>(cy * cp);
  Camera3D cam{};
  cam.position = {e.target.x + e.dist * dx, e.target.y + e.dist * dy, e.target.z + e.dist * dz};
  cam.target = e.target;
  cam.up = {0, 1, 0};
  cam.fovy = 45;
  cam.projection = CAMERA_PERSPECTIVE;
  return cam;
}

// The content is one 26-pixel row per catalogue entry. 30 entries give 780 pixels, which is 136
// pixels of scroll in a 644-pixel view; a list that fits gives 0.
float maxModelScroll(const editorState& e) {
  const float content = static_cast<float>(edRowH) * static_cast<float>(e.catalog.size());
  const float m = content - panelViewH();
  return m > 0 ? m : 0;
}

float maxPartScroll(const editorState& e) {
  // The part rows plus a 30-pixel gap, and, with a current part, its field rows plus 24 more.
  float content = static_cast<float>(edRowH * partCount(e) + 30);
  if (e.partIdx >= 0) {
    content += static_cast<float>(edRowH * static_cast<int64_t>(curFields(e).size()) + 24);
  }
  const float m = content - panelViewH();
  return m > 0 ? m : 0;
}

// Ten pixels below the last part row.
int64_t fieldPanelTop(const editorState& e) { return edTopPad + edRowH * partCount(e) + 10; }

std::vector<editField> curFields(const editorState& e) {
  // A partIdx of -1 or one beyond the list gives no fields rather than reading out of range.
  if (e.partIdx < 0 || e.partIdx >= partCount(e)) return {};
  return partFields(e.working.Parts[size_t(e.partIdx)]);
}

}  // namespace vorn::native
