// The record the frame loop keeps for the life of the window (the resources, the run being
// played, the views and the screens), the constants it is tuned by, and the few helpers on it
// that the loop and the play input share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio_player.h"
#include "click_move.h"
#include "game/state.h"
#include "gfx/gfx.h"
#include "models/catalogue.h"
#include "parts/part_renderer.h"
#include "parts/pixel_target.h"
#include "roam_view.h"
#include "scene/anim.h"
#include "scene/env_shader.h"
#include "scene/scene_pass.h"
#include "scene/shadow_mapper.h"
#include "settings.h"
#include "shell/views.h"
#include "ui/controller.h"

namespace vorn::native {

// The top-level screen.
enum screenMode : int64_t {
  scrPlay = 0,   // the game view of the current run
  scrTitle = 1,  // title screen with the player-name box
  scrIntro = 2,  // quest intro of a new run
  scrOver = 3,   // end screen after death or victory
};

inline constexpr int gameWindowW = 1100;
inline constexpr int gameWindowH = 760;
inline constexpr int gameWindowMinW = 640;
inline constexpr int gameWindowMinH = 480;
inline constexpr int gameFPS = 60;
inline constexpr const char* gameWindowTitle = "Vorn";

// The overhead key light, pointing towards the light, and the ambient level it starts with.
inline constexpr Vector3 keyLightDir{-0.28f, 0.92f, 0.19f};
inline constexpr float keyLightAmbient = 0.5f;

// The shadow map covers this many world units around the player.
inline constexpr float shadowSpan = 40;

// The window is cleared to this every frame.
inline constexpr Color gameClearColor{6, 7, 11, 255};

// The top-down zoom: the world height the camera shows, changed by 1.5 per wheel notch.
inline constexpr float viewTilesDefault = 16;
inline constexpr float viewTilesMin = 6;
inline constexpr float viewTilesMax = 28;
inline constexpr float viewTilesPerNotch = 1.5f;

// Two clicks on one tile this close together are a double click.
inline constexpr double doubleClickGap = 0.4;

// How long toasts show, in seconds.
inline constexpr double toastLook = 1.5;  // look toggles and the plain views
inline constexpr double toastCrawler = 2.0;
inline constexpr double toastRoam = 2.5;
inline constexpr double toastSaved = 2.0;

// The overhead cameras look down at this elevation (radians) from this far away.
inline constexpr float camElevation = 0.95f;
inline constexpr float camDistance = 40;
// The whole-map framing leaves this much room around the level.
inline constexpr float mapViewMargin = 1.08f;

// The player name is kept to this many bytes.
inline constexpr size_t playerNameMax = 20;

// Everything the loop keeps for the life of the window. It holds the address of itself in
// the controller's throw-direction provider, so it never moves: startGame hands it out on
// the heap.
struct gameLoop {
  gameLoop() = default;
  gameLoop(const gameLoop&) = delete;
  gameLoop& operator=(const gameLoop&) = delete;

  bool retro = false;

  // Resources, created once at start-up.
  Shader partShader{};
  renderer r;
  settings cfg;
  // Silent until startAudio makes it, after the title's first frame is shown.
  audioPlayer audio;
  bool audioStarted = false;
  bool firstFrameShown = false;
  // The environment shader and the shadow mapper serve the 3D scene only: they are made
  // before the first frame that draws it (loadSceneResources), not before the title.
  envShader env;
  pixelTarget pixels;  // the retro look's low-resolution target
  shadowMapper sm;
  bool sceneLoaded = false;
  // The stone's unlit colour, kept while the camera, the stone and its settings stay.
  stoneCache stone;
  // What the shadow map holds, so that a frame with the same light and casters keeps it:
  // either every caster in the light's window over the whole map (shadowWhole), or those
  // that can shade what one camera showed, over the part of the map it reads (shadowArea).
  bool shadowKept = false;
  Matrix shadowVP{};
  casterSet shadowCasters;
  bool shadowWhole = false;
  mapRect shadowArea{};
  // The part of the map the last frame's camera read.
  mapRect shadowSeenArea{};
  const models::ModelMap* feats = nullptr;  // the catalogue's features, by tile kind
  const models::ModelMap* monModels = nullptr;

  // The run; replaced together whenever a new or loaded run takes over.
  game::GameState gs;
  ui::Controller ctrl;
  anim an;

  bool resumed = false;  // the start-up run came from the save file or the depth flag
  // The save file is there but did not load: it is moved aside before this run replaces or
  // deletes it (keepUnreadableSave).
  bool unreadableSave = false;
  screenMode screen = scrTitle;
  bool helpOpen = false;
  bool settingsOpen = false;
  bool hofOpen = false;
  bool confirmOpen = false;
  int64_t settingsSel = 0;
  bool scored = false;  // the current run is in the hall of fame
  int64_t myRank = 0;
  std::string playerName;
  std::string toast;
  double toastUntil = 0;

  // The views.
  viewMode view = viewTopDown;
  bool mapView = false;  // the whole-map framing of the top-down camera
  float viewTiles = viewTilesDefault;
  heading crawlerFacing = dirN;
  float crawlerYaw = dirN.yaw();
  float crawlerPitch = 0;
  bool strafeOn = false;
  float roamYaw = dirN.yaw();
  float roamPitch = 0;
  heading roamBody = dirN;
  bool roamLockstep = false;  // the Lockstep movement feel instead of free-look
  float roamTurnTo = dirN.yaw();
  bool roamTurning = false;
  float roamLowTilt = 0;
  double lastRoamMove = 0;
  bool mouseCaptured = false;  // hidden and captured for mouse look
  liveState live;              // the body of the real-time Roam mode
  // The Roam view runs in real time: VORN_ROAM at start-up (roamLiveArmed); a test arms it
  // directly.
  bool roamLive = false;
  bool toon = true;  // cel shading of the scene

  // Click-to-move.
  mouseNav nav;
  game::Position lastClickTile{-1, -1};
  double lastClickAt = -1;

  // Keyboard movement.
  double lastMoveAt = -1;
  bool moveLockout = false;

  // Per frame.
  double now = 0;
  bool acted = false;  // a key or click of this frame took a turn
  int64_t prevX = 0, prevY = 0;
  Camera3D pickCam{};  // the top-down camera around the player, for the tile under the mouse
  game::Position hoverTile{-1, -1};  // (-1, -1): none
  Camera3D cam{};                    // the scene camera
  bool scene3D = false;              // the 3D scene is drawn this frame

  bool quit = false;  // the player quit from the title screen

  // What start-up created, in order of creation; shutdown runs them backwards.
  std::vector<std::function<void()>> releases;
};

// A toast that shows until `seconds` from now; it replaces any toast still showing.
void showToast(gameLoop& lp, std::string msg, double seconds);

// Lets go of the captured mouse.
void releaseMouse(gameLoop& lp);

// Before the save file is written or deleted: one that did not load is moved aside to
// native.json.unreadable, so the player's old run can be recovered, and the run's log says so.
void keepUnreadableSave(gameLoop& lp);

}  // namespace vorn::native
