#include "game_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "data_dir.h"
#include "dialogs.h"
#include "scene/dungeon_draw.h"
#include "shell/flags.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/prefs.h"
#include "game/save.h"
#include "hall_of_fame.h"
#include "hud.h"
#include "overlays.h"
#include "play_input.h"
#include "player_name.h"
#include "shell/run_game.h"
#include "scene/scene_entities.h"
#include "scene/scene_pass.h"
#include "settings_overlay.h"
#include "textview/text_view.h"
#include "title_screen.h"
#include "font/ui_text.h"

namespace vorn::native {

namespace {

// A new controller for the current run, asking the loop which way a throw flies.
ui::Controller newController(gameLoop& lp) {
  ui::Controller c = ui::New();
  gameLoop* loop = &lp;
  c.SetThrowDir([loop] { return throwDirFor(*loop); });
  return c;
}

// The function keys act on every screen, whatever is open; each acts once per press.
void functionKeys(gameLoop& lp) {
  if (IsKeyPressed(KEY_F3)) {
    lp.retro = !lp.retro;
    showToast(lp, lp.retro ? "Retro pixel look: ON" : "Retro pixel look: OFF", toastLook);
  }
  if (IsKeyPressed(KEY_F4)) nextView(lp);
  if (IsKeyPressed(KEY_F5)) {
    lp.toon = !lp.toon;
    showToast(lp, lp.toon ? "Cel-shading: ON" : "Cel-shading: OFF", toastLook);
  }
  if (IsKeyPressed(KEY_F8)) lp.settingsOpen = !lp.settingsOpen;
  if (IsKeyPressed(KEY_F6) && lp.view == viewCrawler) {
    lp.strafeOn = !lp.strafeOn;
    showToast(lp, lp.strafeOn ? "Strafe: ON  (y/u/b/n sidestep)" : "Strafe: OFF", toastLook);
  }
  if (IsKeyPressed(KEY_F7) && lp.view == viewRoam) {
    lp.roamLockstep = !lp.roamLockstep;
    lp.roamTurning = false;
    if (lp.roamLockstep) {
      lp.roamBody = facingFromYaw(lp.roamYaw);
      lp.roamYaw = lp.roamBody.yaw();
    }
    showToast(lp,
              lp.roamLockstep ? "Roam feel: Lockstep  (Q/E turn, WASD strafe/step)"
                              : "Roam feel: free-look  (WASD moves where you look)",
              toastRoam);
  }
}

// The end of a run, tested only on the play screen so that it happens once: the save goes,
// the end screen shows.
void checkRunOver(gameLoop& lp) {
  if (lp.screen != scrPlay || !game::IsGameOver(lp.gs)) return;
  keepUnreadableSave(lp);
  (void)game::DeleteSave(saveFile());
  if (!lp.scored) lp.myRank = recordRun(lp.gs, lp.playerName);
  lp.scored = true;
  lp.screen = scrOver;
}

// Enter on the title screen: the name is kept; then the saved run when it loads, else the
// intro of the current run.
void startFromTitle(gameLoop& lp) {
  lp.playerName = trimName(lp.playerName);
  savePlayerName(lp.playerName);
  const std::string path = saveFile();
  if (game::SaveExists(path)) {
    codec::Result<game::GameState> loaded = game::LoadGame(path);
    if (loaded) {
      game::ApplyPrefs(*loaded, game::LoadPrefs(game::DefaultPrefsPath()));
      adoptRun(lp, std::move(*loaded));
      lp.unreadableSave = false;
      lp.screen = scrPlay;
      return;
    }
    lp.unreadableSave = true;
  }
  lp.screen = scrIntro;
}

void settingsInput(gameLoop& lp) {
  if (updateSettingsOverlay(lp.cfg, lp.settingsSel, lp.audio)) saveSettings(lp.cfg);
  if (IsKeyPressed(KEY_ESCAPE)) lp.settingsOpen = false;
  (void)GetCharPressed();
}

void hallOfFameInput(gameLoop& lp) {
  if (anyKeyPressed() || leftClicked()) lp.hofOpen = false;
  (void)GetCharPressed();
}

void titleInput(gameLoop& lp) {
  titleView = lp.view;
  if (IsKeyPressed(KEY_ESCAPE) || quitClicked()) {
    lp.quit = true;
  } else if (rendererClicked()) {
    lp.view = lp.view.next();
  } else if (IsKeyPressed(KEY_F2)) {
    lp.hofOpen = true;
  } else if (IsKeyPressed(KEY_ENTER) || IsKeyPressed(KEY_KP_ENTER) || descendClicked()) {
    startFromTitle(lp);
  } else {
    lp.playerName = editName(lp.playerName);
  }
}

void introInput(gameLoop& lp) {
  if (anyKeyPressed() || leftClicked()) lp.screen = scrPlay;
}

void endScreenInput(gameLoop& lp) {
  if (IsKeyPressed(KEY_F2)) {
    lp.hofOpen = true;
  } else if (IsKeyPressed(KEY_R)) {
    startNewRun(lp);
    lp.screen = scrIntro;
  } else if (IsKeyPressed(KEY_Q)) {
    startNewRun(lp);
    lp.screen = scrTitle;
  }
}

void confirmInput(gameLoop& lp) {
  if (IsKeyPressed(KEY_Y)) {
    keepUnreadableSave(lp);
    (void)game::DeleteSave(saveFile());
    startNewRun(lp);
    lp.confirmOpen = false;
    lp.screen = scrTitle;
  } else if (IsKeyPressed(KEY_N) || IsKeyPressed(KEY_ESCAPE)) {
    lp.confirmOpen = false;
  }
  (void)GetCharPressed();
}

void helpInput(gameLoop& lp) {
  if (IsKeyPressed(KEY_ESCAPE) || IsKeyPressed(KEY_SLASH)) {
    lp.helpOpen = false;
    return;
  }
  (void)GetCharPressed();
}

// Exactly one consumer takes the frame's input, the first open in this order.
void consumeInput(gameLoop& lp) {
  // Only play in the Roam view keeps the mouse captured: every overlay and screen is worked
  // with the pointer, whichever way play was left (save and quit, death, F8).
  if (lp.settingsOpen || lp.hofOpen || lp.screen != scrPlay) releaseMouse(lp);
  if (lp.settingsOpen) return settingsInput(lp);
  if (lp.hofOpen) return hallOfFameInput(lp);
  if (lp.screen == scrTitle) return titleInput(lp);
  if (lp.screen == scrIntro) return introInput(lp);
  if (lp.screen == scrOver) return endScreenInput(lp);
  if (lp.confirmOpen) return confirmInput(lp);
  if (lp.helpOpen) return helpInput(lp);
  playInput(lp);
}

// A frame that took a turn starts the turn's animations from its records and plays its
// queued sounds; otherwise the sounds wait in the game state for the next turn. The
// real-time Roam mode shows the body where it stands and plays sounds every frame.
void stepTurn(gameLoop& lp) {
  if (lp.view == viewRoam && lp.roamLive) {
    if (lp.live.init) lp.an.snapPlayer(lp.live.px, lp.live.pz, lp.roamYaw);
    lp.an.monGlideDur = realtimeMonGlideDur;
    if (lp.acted) {
      lp.an.onWorldStep(lp.gs, lp.now);
      game::ClearLastAttacks(lp.gs);
    }
    lp.an.update(lp.now);
    lp.audio.drain(lp.gs);
    return;
  }
  if (!lp.acted) return;
  lp.an.onTurn(lp.gs, lp.prevX, lp.prevY, lp.now);
  lp.an.update(lp.now);
  lp.audio.drain(lp.gs);
}

// The eased tilt toward a low creature in the cell ahead, or back to level.
float easeTilt(float cur, bool lowAhead) {
  const float target = lowAhead ? lowCreatureTilt : 0.0f;
  const float k = std::clamp(10 * GetFrameTime(), 0.0f, 1.0f);
  return cur + (target - cur) * k;
}

// The scene camera of this frame; firstPerson tells the scene whose eyes it looks through.
void sceneCamera(gameLoop& lp) {
  firstPerson = lp.view.firstPersonView() && !lp.mapView;
  if (!firstPerson) {
    if (lp.mapView) {
      const game::Level& lv = lp.gs.CurrentLevel;
      const int64_t rows = static_cast<int64_t>(lv.Tiles.size());
      const int64_t cols = rows > 0 ? static_cast<int64_t>(lv.Tiles[0].size()) : 0;
      const float aspect =
          GetScreenHeight() > 0 ? float(GetScreenWidth()) / float(GetScreenHeight()) : 16.0f / 9.0f;
      lp.cam = mapViewCamera(cols, rows, aspect);
    } else {
      lp.cam = topDownCamera(lp.an.playerX, lp.an.playerY, lp.viewTiles);
    }
    return;
  }
  setFOV(lp.cfg.FOV);
  if (lp.view == viewCrawler) {
    lp.crawlerYaw = easeYaw(lp.crawlerYaw, lp.crawlerFacing.yaw(), GetFrameTime());
    const bool low = game::LowCreatureInFront(lp.gs, lp.crawlerFacing.dx(), lp.crawlerFacing.dz());
    lp.crawlerPitch = easeTilt(lp.crawlerPitch, low);
    lp.cam = crawlerCamPitch(lp.an.playerX, lp.an.playerY, lp.crawlerYaw, lp.crawlerPitch);
    return;
  }
  const bool low =
      lp.roamLockstep && game::LowCreatureInFront(lp.gs, lp.roamBody.dx(), lp.roamBody.dz());
  lp.roamLowTilt = easeTilt(lp.roamLowTilt, low);
  const bool atBody = lp.roamLive && lp.live.init;
  const float eyeX = atBody ? lp.live.px : lp.an.playerX;
  const float eyeZ = atBody ? lp.live.pz : lp.an.playerY;
  lp.cam = roamCam(eyeX, eyeZ, lp.roamYaw, lp.roamPitch - lp.roamLowTilt);
}

// The light's depth map of this frame, from the displayed player position, handed to both
// shaders. While the light moves (a step's glide) only the part of the map that the camera's
// receivers read is drawn, with the casters that can shade it; when the view moves under a
// light that stays (a turn, a look around), the whole map is drawn once and kept for every
// view until the light or a caster moves.
void shadowPass(gameLoop& lp) {
  lp.sm.aim({lp.an.playerX, 0, lp.an.playerY}, keyLightDir, shadowSpan);
  casterSet casters = castersOf(lp.gs.CurrentLevel, lp.gs, *lp.monModels, lp.an, GetTime(),
                                viewVolumeOf(lp.sm.lightCam, 1.0f));
  const shadowReach reach = lp.sm.reachOf(viewVolumeOf(lp.cam, sceneAspect()));
  const bool sameLight =
      lp.shadowKept && std::memcmp(&lp.sm.lightVP, &lp.shadowVP, sizeof(Matrix)) == 0;
  const bool viewMoved = !(reach.rect == lp.shadowSeenArea);
  lp.shadowSeenArea = reach.rect;
  // Standing still draws the map once: it is kept while the light and every caster that
  // can shade the picture stay, and it covers the part of the map the picture reads.
  casterSet shading = castersWithin(casters, lp.sm, reach);
  bool kept = false;
  if (sameLight && lp.shadowWhole) {
    kept = sameCasters(casters, lp.shadowCasters);
  } else if (sameLight && lp.shadowArea.contains(reach.rect)) {
    kept = sameCasters(shading, lp.shadowCasters);
  }
  if (!kept) {
    const bool whole = sameLight && viewMoved;
    const mapRect area = whole ? wholeMap : reach.rect;
    casterSet& drawn = whole ? casters : shading;
    if (!area.empty()) {
      lp.sm.beginDepthPass(area);
      lp.r.useShader(lp.sm.depthSh);
      // The ink outline's shells are the back faces of the surfaces: they would only cost
      // the map their triangles.
      const bool inked = lp.r.outline;
      lp.r.outline = false;
      drawCasters(lp.r, drawn);
      lp.r.outline = inked;
      lp.r.useShader(lp.partShader);
      lp.sm.endDepthPass();
    }
    lp.shadowCasters = std::move(drawn);
    lp.shadowVP = lp.sm.lightVP;
    lp.shadowWhole = whole;
    lp.shadowArea = area;
    lp.shadowKept = true;
  }
  lp.r.setShadow(lp.sm.lightVP, lp.sm.rt.texture);
  lp.env.setShadow(lp.sm.lightVP, lp.sm.rt.texture, !kept);
}

sceneFrame frameOf(gameLoop& lp) {
  return sceneFrame{
      .cam = lp.cam,
      .r = lp.r,
      .env = lp.env,
      .toon = lp.toon,
      .retro = lp.retro,
      .view = lp.view,
      .now = lp.now,
      .lvl = lp.gs.CurrentLevel,
      .gs = lp.gs,
      .an = lp.an,
      .feats = *lp.feats,
      .monModels = *lp.monModels,
      .crawlerYaw = lp.crawlerYaw,
      .roamYaw = lp.roamYaw,
      .hover = lp.hoverTile,
      .navPath = lp.nav.path,
      .stone = &lp.stone,
  };
}

void scene(gameLoop& lp) { drawScene(frameOf(lp)); }

// The stone's layers for this frame, sized to the target the scene is drawn into.
void stonePass(gameLoop& lp) {
  const bool toPixels = lp.retro && lp.pixels.tex.id != 0;
  const int w = toPixels ? lp.pixels.tex.texture.width : GetRenderWidth();
  const int h = toPixels ? lp.pixels.tex.texture.height : GetRenderHeight();
  prepareSceneStone(frameOf(lp), w, h);
}

// The 2D layers over the scene or the text view, then the screens and dialogs.
void draw(gameLoop& lp) {
  BeginDrawing();
  ClearBackground(gameClearColor);
  if (lp.screen != scrTitle) {
    if (lp.view == viewText) {
      drawTextMode(lp.gs);
    } else {
      if (lp.retro) {
        lp.pixels.blit();
      } else {
        scene(lp);
      }
      drawHUD(lp.gs);
      if (firstPerson) drawMinimap(lp.gs, lp.view == viewRoam ? lp.roamYaw : lp.crawlerYaw);
    }
    drawOverlay(lp.ctrl.View(lp.gs));
  }
  switch (lp.screen) {
    case scrIntro:
      drawIntro(lp.gs);
      break;
    case scrOver:
      drawEndScreen(lp.gs, lp.myRank);
      break;
    case scrPlay:
      if (lp.helpOpen) drawHelp(lp.view);
      break;
    case scrTitle:
      drawTitle(lp.playerName);
      break;
  }
  if (lp.settingsOpen) drawSettingsOverlay(lp.cfg, lp.settingsSel);
  if (lp.hofOpen) drawHallOfFame(lp.myRank);
  if (lp.confirmOpen) drawConfirmAbandon();
  if (!lp.toast.empty() && lp.now < lp.toastUntil) drawToast(lp.toast);
  EndDrawing();
  lp.firstFrameShown = true;
}

}  // namespace

ui::FacingDir throwDirFor(const gameLoop& lp) {
  if (lp.view == viewCrawler) return {lp.crawlerFacing.dx(), lp.crawlerFacing.dz(), true};
  if (lp.view == viewRoam) {
    const heading h = lp.roamLockstep ? lp.roamBody : facingFromYaw(lp.roamYaw);
    return {h.dx(), h.dz(), true};
  }
  return {};
}

Camera3D topDownCamera(float cx, float cz, float h) {
  Camera3D c{};
  c.position = {cx, camDistance * std::sin(camElevation),
                cz + camDistance * std::cos(camElevation)};
  c.target = {cx, 0, cz};
  c.up = {0, 1, 0};
  c.fovy = h;
  c.projection = CAMERA_ORTHOGRAPHIC;
  return c;
}

Camera3D mapViewCamera(int64_t w, int64_t h, float aspect) {
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float span = mapViewMargin * std::max(fh / std::sin(camElevation), fw / aspect);
  return topDownCamera(fw / 2, fh / 2, span);
}

void nextView(gameLoop& lp) {
  const viewMode left = lp.view;
  lp.view = lp.view.next();
  lp.nav.cancel();
  if (left == viewRoam) {
    game::SetActionHinter(lp.gs, nullptr);
    releaseMouse(lp);
  }
  if (lp.view == viewCrawler) {
    lp.crawlerFacing = facingFromYaw(lp.an.playerYaw);
    lp.crawlerYaw = lp.crawlerFacing.yaw();
    showToast(lp, "View: Crawler  (h/l turn, k/j step)", toastCrawler);
  } else if (lp.view == viewRoam) {
    lp.roamYaw = lp.an.playerYaw;
    lp.roamPitch = 0;
    lp.roamBody = facingFromYaw(lp.an.playerYaw);
    lp.roamTurnTo = lp.roamYaw;
    lp.roamTurning = false;
    game::SetActionHinter(lp.gs, roamActionHint);
    showToast(lp, "View: Roam  (WASD move, mouse look, click attack, right-click use)", toastRoam);
  } else {
    showToast(lp, "View: " + lp.view.label(), toastLook);
  }
}

void adoptRun(gameLoop& lp, game::GameState gs) {
  lp.gs = std::move(gs);
  lp.ctrl = newController(lp);
  lp.an = newAnim(lp.gs);
  lp.scored = false;
}

void startNewRun(gameLoop& lp) { adoptRun(lp, game::NewGameState()); }

std::unique_ptr<gameLoop> startGame(int64_t startDepth, bool retro) {
  auto lp = std::make_unique<gameLoop>();
  lp->retro = retro;
  lp->roamLive = roamLiveArmed;

  SetConfigFlags(FLAG_WINDOW_RESIZABLE);
  InitWindow(gameWindowW, gameWindowH, gameWindowTitle);
  lp->releases.emplace_back([] { CloseWindow(); });
  SetWindowMinSize(gameWindowMinW, gameWindowMinH);
  SetTargetFPS(gameFPS);
  SetGesturesEnabled(GESTURE_TAP);
  SetExitKey(KEY_NULL);

  loadUIFont();
  lp->releases.emplace_back([] { unloadUIFont(); });
  loadLogo();
  lp->releases.emplace_back([] { unloadLogo(); });

  gameLoop* loop = lp.get();
  lp->partShader = loadPartShader(keyLightDir, keyLightAmbient);
  lp->releases.emplace_back([loop] { UnloadShader(loop->partShader); });
  lp->r = newRenderer(lp->partShader);
  lp->releases.emplace_back([loop] { loop->r.unload(); });

  lp->cfg = loadSettings();
  // Decoding the clips takes longer than everything else start-up does, and the title
  // needs none of them: the player is made once the title is up (startAudio).
  lp->releases.emplace_back([loop] { loop->audio.unload(); });

  lp->releases.emplace_back([loop] {
    if (loop->sceneLoaded) loop->env.unload();
  });
  lp->releases.emplace_back([loop] { loop->stone.unload(); });

  lp->pixels = newPixelTarget(retro);
  lp->releases.emplace_back([loop] { loop->pixels.unload(); });
  lp->releases.emplace_back([] { releaseTextView(); });

  lp->releases.emplace_back([loop] {
    if (loop->sceneLoaded) loop->sm.unload();
  });

  if (startDepth > 1) {
    lp->gs = debugGameAtDepth(startDepth);
    lp->resumed = true;
  } else {
    startedRun run = loadOrStartGame();
    lp->gs = std::move(run.gs);
    lp->resumed = run.resumed;
    lp->unreadableSave = run.unreadableSave;
  }
  if (animTestRequested()) spawnAnimTestMonster(lp->gs);
  lp->ctrl = newController(*lp);
  lp->feats = &models::Features();
  lp->monModels = &models::Monsters();
  lp->an = newAnim(lp->gs);
  lp->playerName = loadPlayerName();
  lp->screen = lp->resumed ? scrPlay : scrTitle;
  return lp;
}

void startAudio(gameLoop& lp) {
  if (lp.audioStarted) return;
  lp.audio = newAudioPlayer(lp.cfg);
  lp.audioStarted = true;
}

void loadSceneResources(gameLoop& lp) {
  if (lp.sceneLoaded) return;
  lp.env = loadEnvShader();
  lp.env.setTexParams(loadTexParams());
  lp.sm = newShadowMapper();
  lp.sceneLoaded = true;
}

bool gameFrame(gameLoop& lp) {
  if (WindowShouldClose()) return false;
  // The title's first frame is shown before the clips are decoded; any other screen (a
  // resumed run starts in play) has them from its first frame, so no sound is lost.
  if (lp.firstFrameShown || lp.screen != scrTitle) startAudio(lp);
  lp.audio.update();
  tickClicks();

  const float wheel = GetMouseWheelMove();
  if (wheel != 0) {
    lp.viewTiles = std::clamp(lp.viewTiles - viewTilesPerNotch * wheel, viewTilesMin, viewTilesMax);
  }

  lp.now = GetTime();
  lp.an.update(lp.now);
  if (lp.moveLockout && !anyMoveKeyDown()) lp.moveLockout = false;
  lp.pickCam = topDownCamera(lp.an.playerX, lp.an.playerY, lp.viewTiles);
  lp.hoverTile = {-1, -1};
  if (lp.screen == scrPlay && !lp.helpOpen && !lp.mapView && !lp.ctrl.Active() &&
      !lp.view.firstPersonView()) {
    if (const cellPick pick = tileUnderMouse(lp.pickCam, lp.gs.CurrentLevel); pick.ok)
      lp.hoverTile = pick.cell;
  }

  checkRunOver(lp);
  functionKeys(lp);

  lp.prevX = lp.gs.Player.Position.X;
  lp.prevY = lp.gs.Player.Position.Y;
  lp.acted = false;
  consumeInput(lp);
  if (lp.quit) return false;

  answerFacingPrompts(lp);
  stepTurn(lp);

  sceneCamera(lp);
  // Without the retro look the scene is drawn straight into the window: no target is held.
  if (lp.retro) {
    lp.pixels.resizeToWindow(true);
  } else {
    lp.pixels.unload();
  }
  // The text view's pictures are kept only while it shows.
  if (lp.screen == scrTitle || lp.view != viewText) releaseTextPictures();
  lp.scene3D = lp.screen != scrTitle && lp.view != viewText;
  if (lp.scene3D) {
    loadSceneResources(lp);
    shadowPass(lp);
    stonePass(lp);
    if (lp.retro) {
      BeginTextureMode(lp.pixels.tex);
      scene(lp);
      EndTextureMode();
    }
  } else if (lp.stone.target.id != 0) {
    // The stone's layers (tens of MB at a full window) are worth keeping only while the scene
    // shows: the text view and the screens without it let them go, and the first frames back
    // draw the stone straight and make them again.
    lp.stone.unload();
  }
  draw(lp);
  return true;
}

void shutdownGame(gameLoop& lp) {
  while (!lp.releases.empty()) {
    std::function<void()> release = std::move(lp.releases.back());
    lp.releases.pop_back();
    release();
  }
}

void runGame(int64_t startDepth, bool retro) {
  std::unique_ptr<gameLoop> lp = startGame(startDepth, retro);
  // However the loop is left, what start-up created is released.
  struct releaser {
    gameLoop& lp;
    ~releaser() { shutdownGame(lp); }
  } atExit{*lp};
  while (gameFrame(*lp)) {
  }
}

}  // namespace vorn::native
