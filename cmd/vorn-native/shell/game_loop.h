// The game application: one window, the resources the game draws and plays with, the run
// being played, and the frame loop that hands each frame's input to exactly one consumer
// (a screen, a dialog, an overlay or the play input), turns a taken turn into sound, and
// draws. Everything loaded at start-up is released in reverse order when the loop ends;
// nothing is saved on the way out.
//
// The loop is split so that a test can drive it: startGame opens everything, gameFrame runs
// one frame and says whether the loop goes on, shutdownGame releases. runGame is the three
// in a row.
#pragma once

#include <cstdint>
#include <memory>

#include "loop_state.h"

namespace vorn::native {

// Opens the window, loads every resource and makes the run to start with: at a start depth
// above 1 a fresh run walked down to it, else the saved run when it loads, else a new one.
// A resumed run starts in play, any other on the title screen.
std::unique_ptr<gameLoop> startGame(int64_t startDepth, bool retro);

// One frame: input to one consumer, a taken turn's sound, drawing. False when the loop ends
// (the window's close control, or Quit on the title screen); nothing is drawn then.
bool gameFrame(gameLoop& lp);

// Makes the audio player (the device, the decoded clips, the music started) at the volumes the
// settings hold now, once; later calls do nothing.
void startAudio(gameLoop& lp);

// Makes the environment shader and the shadow mapper, once.
void loadSceneResources(gameLoop& lp);

// Releases what start-up created, the last first; closes the window.
void shutdownGame(gameLoop& lp);

// A new run: a fresh game state with a new controller; the stored preferences are not
// applied. The view and look settings stay.
void startNewRun(gameLoop& lp);

// Makes gs the run being played, with a new controller, not yet in the hall of fame.
void adoptRun(gameLoop& lp, game::GameState gs);

// The direction a throw flies in the current view, for the controller.
ui::FacingDir throwDirFor(const gameLoop& lp);

// The overhead camera looking at world (cx, cz) and showing h world units top to bottom.
Camera3D topDownCamera(float cx, float cz, float h);

// The overhead camera of the whole-map view: a level of w columns and h rows framed in a
// window of the given aspect (width over height).
Camera3D mapViewCamera(int64_t w, int64_t h, float aspect);

// F4: the next view, with what entering and leaving a view brings.
void nextView(gameLoop& lp);

}  // namespace vorn::native
