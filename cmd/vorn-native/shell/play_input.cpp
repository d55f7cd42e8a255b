#include "play_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data_dir.h"
#include "shell/flags.h"
#include "game/ground.h"
#include "game/level.h"
#include "game/log.h"
#include "game/realtime.h"
#include "game/save.h"
#include "overlays.h"
#include "title_screen.h"

namespace vorn::native {

namespace {

// The vi movement letters, which reach the controller as movement keys rather than typed.
bool isMoveLetter(char32_t c) {
  switch (c) {
    case U'b':
    case U'h':
    case U'j':
    case U'k':
    case U'l':
    case U'n':
    case U'u':
    case U'y':
      return true;
    default:
      return false;
  }
}

// A key answered a menu: when it closed it, the same key still held must not walk on.
void lockIfClosed(gameLoop& lp, const ui::Outcome& out) {
  if (out.Closed) lp.moveLockout = true;
}

// A movement letter: a step in most views; in the crawler view a turn on the spot or a step
// relative to the facing.
void movementCommand(gameLoop& lp, char32_t letter) {
  if (lp.view != viewCrawler) {
    lp.acted = sendCommand(lp, letter).Acted;
    lp.lastMoveAt = lp.now;
    return;
  }
  const crawlerMove cm = crawlerStep(letter, lp.crawlerFacing, lp.strafeOn);
  if (cm.rotate != 0) {
    lp.crawlerFacing = lp.crawlerFacing.rotated(cm.rotate);
    lp.lastMoveAt = lp.now;
  } else if (cm.moveRune != 0) {
    lp.acted = sendCommand(lp, cm.moveRune).Acted;
    lp.lastMoveAt = lp.now;
  }
}

// The Roam view's typed commands: its own lower-case letters move and turn, so only the shell's
// keys and the item and feature commands are taken, drop and eat as capitals.
void roamTypedInput(gameLoop& lp) {
  const keyPick typed = pressedGameKey(false);
  if (!typed.ok) return;
  switch (typed.ch) {
    case U'S':
      saveAndQuit(lp);
      return;
    case U'Q':
      releaseMouse(lp);
      lp.confirmOpen = true;
      return;
    case U'?':
      releaseMouse(lp);
      lp.helpOpen = true;
      return;
    case U'D':
    case U'E': {
      const char32_t lower = typed.ch == U'D' ? U'd' : U'e';
      lp.acted = sendCommand(lp, lower).Acted || lp.acted;
      if (lp.ctrl.Active()) releaseMouse(lp);
      return;
    }
    case U',':
    case U'<':
    case U'>':
    case U'A':
    case U'O':
    case U'c':
    case U'i':
    case U't':
      lp.acted = sendCommand(lp, typed.ch).Acted || lp.acted;
      if (lp.ctrl.Active() && typed.ch != U'c') releaseMouse(lp);
      return;
    default:
      return;
  }
}

// The real-time Roam mode: mouse look, a click swings at what is ahead (never the click that
// captured the mouse), a right click acts on the cell underfoot, W A S D glide the body.
void liveRoamInput(gameLoop& lp, bool wasCaptured, bool clicked) {
  if (lp.mouseCaptured) {
    const Vector2 d = GetMouseDelta();
    lp.roamYaw -= mouseLookRate * d.x;
    lp.roamPitch = std::clamp(lp.roamPitch - mouseLookRate * d.y, -pitchLimit, pitchLimit);
  }
  lp.acted = false;
  if (wasCaptured && clicked && lp.live.init) {
    lp.acted =
        game::MeleeSwing(lp.gs, lp.live.px, lp.live.pz, std::sin(lp.roamYaw), std::cos(lp.roamYaw));
  }
  if (IsMouseButtonPressed(MOUSE_BUTTON_RIGHT))
    lp.acted = roamContextAction(lp.gs, lp.ctrl).Acted || lp.acted;
  lp.acted = updateLiveRoam(lp.gs, lp.live, lp.roamYaw, lp.now, lp.mouseCaptured) || lp.acted;
}

// The Roam view with no menu open and the map view off: a click captures the mouse for
// looking, Escape frees it; then the view's movement, one step at a time or in real time.
void roamInput(gameLoop& lp) {
  const bool wasCaptured = lp.mouseCaptured;
  const bool clicked = leftClicked();
  if (IsKeyPressed(KEY_ESCAPE)) {
    releaseMouse(lp);
  } else if (clicked && !lp.mouseCaptured) {
    lp.mouseCaptured = true;
    DisableCursor();
  }
  if (roamLiveArmed) {
    liveRoamInput(lp, wasCaptured, clicked);
  } else {
    lp.acted = handleRoamInput(lp.gs, lp.ctrl, lp.now, lp.roamYaw, lp.roamPitch, lp.roamTurnTo,
                               lp.roamTurning, lp.roamBody, lp.roamLockstep, lp.lastRoamMove,
                               lp.mouseCaptured, lp.moveLockout);
  }
  roamTypedInput(lp);
}

// What a double click on the player's own cell does there: take the stairs, or pick up.
char32_t ownTileAction(const game::GameState& gs) {
  const game::Position p = gs.Player.Position;
  const uint8_t kind = game::TileUnderPlayer(gs);
  if (kind == game::StairDown) return U'>';
  if (kind == game::StairUp) return U'<';
  for (const game::PlacedItem& it : gs.CurrentLevel.Items)
    if (it.Position == p) return U',';
  return 0;
}

// Click-to-move: a click plans a walk (a double click on the player's own cell acts there),
// and each settled glide hands the plan's next step to the controller.
void clickToMove(gameLoop& lp) {
  if (leftClicked()) {
    if (const cellPick pick = tileUnderMouse(lp.pickCam, lp.gs.CurrentLevel); pick.ok) {
      const game::Position here = lp.gs.Player.Position;
      const bool doubleClick =
          pick.cell == lp.lastClickTile && lp.now - lp.lastClickAt <= doubleClickGap;
      const char32_t action = ownTileAction(lp.gs);
      if (doubleClick && pick.cell == here && action != 0) {
        lp.nav.cancel();
        lp.acted = sendCommand(lp, action).Acted;
        lp.lastClickAt = -1;
      } else {
        (void)lp.nav.planClick(lp.gs, lp.gs.visible, pick.cell);
        lp.lastClickTile = pick.cell;
        lp.lastClickAt = lp.now;
      }
    }
  }
  if (!lp.acted && lp.nav.active() && lp.an.player.settled(lp.now)) {
    if (const navStep st = lp.nav.nextStep(lp.gs, lp.gs.visible); st.ok)
      lp.acted = sendCommand(lp, st.letter).Acted;
  }
}

// The standard input of every view; each step that applies ends the frame's handling.
void standardInput(gameLoop& lp) {
  // A click on a row of the menu drawn last frame sends that row's key; the keys below
  // still have their say, seeing the menu as the click left it.
  bool rowClicked = false;
  if (lp.ctrl.Active() && leftClicked()) {
    const Vector2 m = GetMousePosition();
    for (const overlayRow& row : overlayRows) {
      if (!CheckCollisionPointRec(m, row.rect)) continue;
      lp.nav.cancel();
      lp.acted = sendCommand(lp, row.key).Acted;
      rowClicked = true;
      break;
    }
  }

  if (IsKeyPressed(KEY_ESCAPE)) {
    lp.ctrl.Cancel();
    lp.nav.cancel();
    return;
  }
  const bool menuOpen = lp.ctrl.Active();
  if (IsKeyPressed(KEY_Z) && !menuOpen) {
    lp.mapView = !lp.mapView;
    return;
  }
  if (menuOpen) {
    if (const keyPick arrow = arrowKey(); arrow.ok) {
      const ui::Outcome out = sendCommand(lp, arrow.ch);
      lp.acted = out.Acted;
      lockIfClosed(lp, out);
      return;
    }
  }
  if (!menuOpen && !lp.moveLockout) {
    if (const keyPick mv = movementKey(lp.now, lp.lastMoveAt, moveRepeat); mv.ok) {
      lp.nav.cancel();
      movementCommand(lp, mv.ch);
      return;
    }
  }
  if (const keyPick typed = pressedGameKey(menuOpen); typed.ok) {
    lp.nav.cancel();
    if (!menuOpen && typed.ch == U'S') {
      saveAndQuit(lp);
    } else if (!menuOpen && typed.ch == U'Q') {
      lp.confirmOpen = true;
    } else if (!menuOpen && typed.ch == U'?') {
      lp.helpOpen = true;
    } else {
      const ui::Outcome out = sendCommand(lp, typed.ch);
      lp.acted = out.Acted;
      lockIfClosed(lp, out);
    }
    return;
  }
  if (!lp.ctrl.Active() && !lp.mapView && lp.view != viewCrawler && !rowClicked) clickToMove(lp);
}

}  // namespace

keyPick pressedGameKey(bool ctrlActive) {
  for (;;) {
    const int c = GetCharPressed();
    if (c == 0) return {};
    const char32_t ch = static_cast<char32_t>(c);
    if (!ctrlActive && isMoveLetter(ch)) continue;
    return {ch, true};
  }
}

bool anyMoveKeyDown() {
  for (int k : heldMoveKeys)
    if (IsKeyDown(k)) return true;
  return false;
}

keyPick arrowKey() {
  if (IsKeyPressed(KEY_UP)) return {U'k', true};
  if (IsKeyPressed(KEY_DOWN)) return {U'j', true};
  if (IsKeyPressed(KEY_LEFT)) return {U'h', true};
  if (IsKeyPressed(KEY_RIGHT)) return {U'l', true};
  return {};
}

keyPick movementKey(double now, double lastMoveAt, double repeat) {
  for (const moveBinding& b : moveBindings)
    for (int k : b.keys)
      if (k != KEY_NULL && IsKeyPressed(k)) return {b.letter, true};
  if (now - lastMoveAt < repeat) return {};
  for (const moveBinding& b : moveBindings)
    for (int k : b.keys)
      if (k != KEY_NULL && IsKeyDown(k)) return {b.letter, true};
  return {};
}

bool anyKeyPressed() {
  if (GetKeyPressed() != 0) return true;
  return GetCharPressed() != 0;
}

ui::Outcome sendCommand(gameLoop& lp, char32_t ch) {
  game::ClearLastAttacks(lp.gs);
  return lp.ctrl.Key(lp.gs, ch);
}

void saveAndQuit(gameLoop& lp) {
  const codec::Status st = game::Save(lp.gs, saveFile());
  if (st.Ok()) {
    showToast(lp, "Game saved.", toastSaved);
    lp.screen = scrTitle;
    return;
  }
  game::Log(lp.gs, "Save failed: " + st.Message());
}

void playInput(gameLoop& lp) {
  // The middle button opens the pack from any view, outside the attack bookkeeping: opening a
  // menu takes no turn.
  if (IsMouseButtonPressed(MOUSE_BUTTON_MIDDLE) && !lp.ctrl.Active()) {
    (void)lp.ctrl.Key(lp.gs, U'i');
    if (lp.ctrl.Active()) releaseMouse(lp);
  }
  if (lp.view == viewRoam && !lp.ctrl.Active() && !lp.mapView) {
    roamInput(lp);
    return;
  }
  standardInput(lp);
}

keyPick facingRune(viewMode view, heading crawlerFacing, heading roamBody, float roamYaw,
                   bool roamLockstep) {
  if (view == viewCrawler) return {crawlerFacing.worldRune(), true};
  if (view == viewRoam) {
    const heading h = roamLockstep ? roamBody : facingFromYaw(roamYaw);
    return {h.worldRune(), true};
  }
  return {};
}

void answerFacingPrompts(gameLoop& lp) {
  if (lp.view == viewCrawler && lp.ctrl.Mode() == ui::ModeThrowDirection) {
    lp.acted = sendCommand(lp, lp.crawlerFacing.worldRune()).Acted || lp.acted;
    lp.moveLockout = true;
  }
  if (lp.ctrl.Mode() == ui::ModeCloseDoorDirection) {
    const keyPick f =
        facingRune(lp.view, lp.crawlerFacing, lp.roamBody, lp.roamYaw, lp.roamLockstep);
    if (f.ok) {
      lp.acted = sendCommand(lp, f.ch).Acted || lp.acted;
      lp.moveLockout = true;
    }
  }
}

}  // namespace vorn::native
