// The play input: on the play screen, when nothing of higher priority took the frame's input,
// the keyboard and the mouse become one-character commands for the controller, or one of the
// few actions the shell keeps for itself (save and quit, the abandon confirmation, the
// controls help, the whole-map view, menu clicks).
#pragma once

#include <array>
#include <cstdint>

#include "loop_state.h"
#include "gfx/gfx.h"
#include "ui/controller.h"

namespace vorn::native {

// Held movement keys step again this long after the last step.
inline constexpr double moveRepeat = 0.14;

// A movement letter and the physical keys that send it, tested in this order.
struct moveBinding {
  char32_t letter;
  std::array<int, 2> keys;  // KEY_NULL for an unused slot
};
inline constexpr std::array<moveBinding, 8> moveBindings{{
    {U'k', {KEY_UP, KEY_K}},
    {U'j', {KEY_DOWN, KEY_J}},
    {U'h', {KEY_LEFT, KEY_H}},
    {U'l', {KEY_RIGHT, KEY_L}},
    {U'y', {KEY_Y, KEY_NULL}},
    {U'u', {KEY_U, KEY_NULL}},
    {U'b', {KEY_B, KEY_NULL}},
    {U'n', {KEY_N, KEY_NULL}},
}};

// The keys whose being held keeps the movement lockout on: the arrows, the vi letters and
// the Roam view's W A S D.
inline constexpr std::array<int, 16> heldMoveKeys{
    KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_H, KEY_J, KEY_K, KEY_L,
    KEY_Y,  KEY_U,    KEY_B,    KEY_N,     KEY_W, KEY_A, KEY_S, KEY_D,
};

// A character read from the input, ok false when there was none.
struct keyPick {
  char32_t ch = 0;
  bool ok = false;

  bool operator==(const keyPick&) const = default;
};

// The next typed character of this frame for the controller. With no menu open the lower-case
// movement letters b h j k l n u y are skipped: movementKey handles them.
keyPick pressedGameKey(bool ctrlActive);

// Any key of the held-movement set is down.
bool anyMoveKeyDown();

// 'k', 'j', 'h' or 'l' for the first of Up, Down, Left, Right pressed this frame.
keyPick arrowKey();

// A movement key pressed this frame gives its letter at once; otherwise, once `repeat`
// seconds have passed since lastMoveAt, a movement key held down gives its letter.
keyPick movementKey(double now, double lastMoveAt, double repeat);

// A key press or, failing that, a typed character was waiting; both are consumed.
bool anyKeyPressed();

// The move letter of the way the player faces in a first-person view: the crawler's facing;
// in the Roam view the body's heading in the Lockstep feel, else the heading nearest the yaw.
keyPick facingRune(viewMode view, heading crawlerFacing, heading roamBody, float roamYaw,
                   bool roamLockstep);

// Clears the attack events and sends one command to the controller, so that the records read
// after it belong to it alone.
ui::Outcome sendCommand(gameLoop& lp, char32_t ch);

// Saves the run and goes to the title screen with the toast "Game saved."; a failure goes into
// the message log as "Save failed: " and the reason, and play goes on.
void saveAndQuit(gameLoop& lp);

// The play screen's share of this frame's input.
void playInput(gameLoop& lp);

// Direction prompts the first-person views answer with the way the player faces; every frame,
// after the input consumer.
void answerFacingPrompts(gameLoop& lp);

}  // namespace vorn::native
