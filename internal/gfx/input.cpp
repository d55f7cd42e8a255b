// Keyboard, mouse, gestures and the close request, sampled once per frame.
//
// Each poll first moves "current" to "previous" and empties the per-poll records (key and
// character queues, repeat flags, wheel, press/release latches), then lets the events in.
// Press and release events are latched per key and button so that a press and release
// arriving inside the same poll still count as one pressed frame and one released frame.
#include <cmath>

#include "core_state.h"

namespace gfxi {

namespace {

bool validKey(int key) { return key > 0 && key < keyCount; }
bool validButton(int b) { return b >= 0 && b < mouseButtonCount; }

void glfwKey(GLFWwindow*, int key, int, int action, int) { onKey(key, action); }
void glfwChar(GLFWwindow*, unsigned int cp) { onChar(cp); }
void glfwButton(GLFWwindow*, int button, int action, int) { onMouseButton(button, action); }
void glfwCursor(GLFWwindow*, double x, double y) { onCursorPos(x, y); }
void glfwScroll(GLFWwindow*, double dx, double dy) { onScroll(dx, dy); }
void glfwClose(GLFWwindow* w) {
  glfwSetWindowShouldClose(w, GLFW_FALSE);
  onCloseRequest();
}

}  // namespace

void installCallbacks(GLFWwindow* window) {
  glfwSetKeyCallback(window, glfwKey);
  glfwSetCharCallback(window, glfwChar);
  glfwSetMouseButtonCallback(window, glfwButton);
  glfwSetCursorPosCallback(window, glfwCursor);
  glfwSetScrollCallback(window, glfwScroll);
  glfwSetWindowCloseCallback(window, glfwClose);
}

void resetInput() {
  Input& in = core().input;
  in = Input{};
  if (core().window != nullptr) {
    double x = 0, y = 0;
    glfwGetCursorPos(core().window, &x, &y);
    in.mouse = in.mousePrev = {float(x), float(y)};
  }
}

void onKey(int key, int action) {
  Input& in = core().input;
  if (!validKey(key)) return;
  if (action == GLFW_PRESS) {
    in.keyDown[size_t(key)] = true;
    in.keyPressEvent[size_t(key)] = true;
    if (in.keyQueueCount < queueCapacity) in.keyQueue[in.keyQueueCount++] = key;
    if (key == core().exitKey) in.closeRequested = true;
  } else if (action == GLFW_RELEASE) {
    in.keyDown[size_t(key)] = false;
    in.keyReleaseEvent[size_t(key)] = true;
  } else if (action == GLFW_REPEAT) {
    in.keyRepeat[size_t(key)] = true;
  }
}

void onChar(unsigned int codepoint) {
  Input& in = core().input;
  if (in.charQueueCount < queueCapacity) in.charQueue[in.charQueueCount++] = int(codepoint);
}

void onMouseButton(int button, int action) {
  Input& in = core().input;
  if (!validButton(button)) return;
  if (action == GLFW_PRESS) {
    in.buttonDown[size_t(button)] = true;
    in.buttonPressEvent[size_t(button)] = true;
    if (button == MOUSE_BUTTON_LEFT && (in.gestureFlags & GESTURE_TAP)) in.tap = true;
  } else if (action == GLFW_RELEASE) {
    in.buttonDown[size_t(button)] = false;
    in.buttonReleaseEvent[size_t(button)] = true;
  }
}

void onCursorPos(double x, double y) { core().input.mouse = {float(x), float(y)}; }

void onScroll(double dx, double dy) {
  // The last scroll event of the poll wins; its larger axis, vertical on a tie.
  core().input.wheel = float(std::fabs(dx) > std::fabs(dy) ? dx : dy);
}

void onCloseRequest() { core().input.closeRequested = true; }

void pollInput() {
  Input& in = core().input;
  in.keyPrev = in.keyDown;
  in.buttonPrev = in.buttonDown;
  in.keyPressEvent.fill(false);
  in.keyReleaseEvent.fill(false);
  in.keyRepeat.fill(false);
  in.buttonPressEvent.fill(false);
  in.buttonReleaseEvent.fill(false);
  in.keyQueueCount = 0;
  in.charQueueCount = 0;
  in.wheel = 0;
  in.tap = false;
  in.closeRequested = false;
  in.mousePrev = in.mouse;
  hooks().pollEvents();
  if (in.settleMouse) {
    in.mousePrev = in.mouse;
    in.settleMouse = false;
  }
}

}  // namespace gfxi

using namespace gfxi;

namespace {

// Removes and returns the head of a queue, 0 when empty.
int popQueue(int* queue, int& count) {
  if (count == 0) return 0;
  int head = queue[0];
  for (int i = 1; i < count; i++) queue[i - 1] = queue[i];
  count--;
  return head;
}

}  // namespace

bool IsKeyDown(int key) { return validKey(key) && core().input.keyDown[size_t(key)]; }

bool IsKeyPressed(int key) {
  if (!validKey(key)) return false;
  const Input& in = core().input;
  size_t k = size_t(key);
  return (!in.keyPrev[k] && in.keyDown[k]) || in.keyPressEvent[k];
}

bool IsKeyReleased(int key) {
  if (!validKey(key)) return false;
  const Input& in = core().input;
  size_t k = size_t(key);
  return (in.keyPrev[k] && !in.keyDown[k]) || in.keyReleaseEvent[k];
}

bool IsKeyPressedRepeat(int key) { return validKey(key) && core().input.keyRepeat[size_t(key)]; }

int GetKeyPressed() {
  Input& in = core().input;
  return popQueue(in.keyQueue, in.keyQueueCount);
}

int GetCharPressed() {
  Input& in = core().input;
  return popQueue(in.charQueue, in.charQueueCount);
}

Vector2 GetMousePosition() { return core().input.mouse; }

Vector2 GetMouseDelta() {
  const Input& in = core().input;
  return {in.mouse.x - in.mousePrev.x, in.mouse.y - in.mousePrev.y};
}

bool IsMouseButtonPressed(int button) {
  if (!validButton(button)) return false;
  const Input& in = core().input;
  size_t b = size_t(button);
  return (!in.buttonPrev[b] && in.buttonDown[b]) || in.buttonPressEvent[b];
}

bool IsMouseButtonDown(int button) {
  return validButton(button) && core().input.buttonDown[size_t(button)];
}

bool IsMouseButtonReleased(int button) {
  if (!validButton(button)) return false;
  const Input& in = core().input;
  size_t b = size_t(button);
  return (in.buttonPrev[b] && !in.buttonDown[b]) || in.buttonReleaseEvent[b];
}

float GetMouseWheelMove() { return core().input.wheel; }

void DisableCursor() {
  Core& c = core();
  if (!windowReady()) return;
  Vector2 centre{float(c.screenW) / 2.0f, float(c.screenH) / 2.0f};
  glfwSetCursorPos(c.window, centre.x, centre.y);
  c.input.mouse = c.input.mousePrev = centre;
  c.input.settleMouse = true;
  glfwSetInputMode(c.window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
  // Once captured, GLFW reports a virtual position: start it at the centre too, so the
  // first motion is measured from where the frame believes the cursor is.
  glfwSetCursorPos(c.window, centre.x, centre.y);
  if (glfwRawMouseMotionSupported()) glfwSetInputMode(c.window, GLFW_RAW_MOUSE_MOTION, GLFW_TRUE);
}

void EnableCursor() {
  Core& c = core();
  if (!windowReady()) return;
  glfwSetInputMode(c.window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
  if (glfwRawMouseMotionSupported()) glfwSetInputMode(c.window, GLFW_RAW_MOUSE_MOTION, GLFW_FALSE);
  Vector2 centre{float(c.screenW) / 2.0f, float(c.screenH) / 2.0f};
  glfwSetCursorPos(c.window, centre.x, centre.y);
  c.input.mouse = centre;
  c.input.mousePrev = c.input.mouse;
}

void SetGesturesEnabled(unsigned int flags) { core().input.gestureFlags = flags; }

int GetGestureDetected() { return core().input.tap ? GESTURE_TAP : GESTURE_NONE; }

bool CheckCollisionPointRec(Vector2 p, Rectangle r) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
