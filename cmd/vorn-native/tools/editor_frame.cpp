// The model editor's frame and mode entry.
#include "editor_frame.h"

#include <utility>

#include "editor_draw.h"
#include "editor_input.h"
#include "editor_layout.h"
#include "editor_texture.h"
#include "font/ui_text.h"
#include "parts/part_draw.h"
#include "tools/run_modes.h"

namespace vorn::native {

namespace {

// The viewport's clear colour. The tests declare the same value and compare pixels against it, so
// the two must change together.
constexpr Color editorClear{24, 26, 34, 255};

}  // namespace

void editorFrame(editorState& e, renderer& r) {
  // The camera is built once, before input is read. handleInput picks with it, and the drawing
  // below uses it too, so an orbit or zoom made this frame shows only on the next frame.
  const Camera3D cam = camera(e);
  handleInput(e, cam);

  BeginDrawing();
  ClearBackground(editorClear);
  const int pw = static_cast<int>(e.panelW);
  // 3D drawing is clipped to the strip between the two side panels, each panelW wide. With a
  // 1280-pixel window and 240-pixel panels, that strip runs from x = 240, 800 pixels wide.
  BeginScissorMode(pw, 0, GetScreenWidth() - 2 * pw, GetScreenHeight());
  BeginMode3D(cam);
  r.setView(cam.position);
  r.setToon(e.toon);
  drawEditorGrid();

  // Texture mode ends the 3D pass and the scissor before its 2D panel, then returns. The floor,
  // the model, the part highlights, the model picker and the part panel are all skipped.
  if (e.texMode) {
    drawTexPreview(e);
    EndMode3D();
    EndScissorMode();
    drawTexPanel(e);
    drawHelpBar(e);
    if (e.showHelp) drawHelpOverlay();
    EndDrawing();
    return;
  }

  if (e.showFloor) drawEditorFloor(r, 0, 0);
  placeModelYaw(r, visibleModel(e), 0, 0, 0);
  const int64_t n = partCount(e);
  // Each selected part other than the current one gets the selection box. Indices at or past the
  // part count and hidden parts are skipped, so the selection set may hold stale indices without
  // harm.
  for (int64_t i : e.selected) {
    if (i < n && e.hidden.count(i) == 0 && i != e.partIdx) {
      drawPartHighlight(e.working, e.working.Parts[size_t(i)], 0, 0, edSelectedBox);
    }
  }
  // The current part's box is drawn after the selection boxes so it lies over them. A partIdx of
  // -1 means there is no current part and nothing is drawn.
  if (e.partIdx >= 0 && e.partIdx < n && e.hidden.count(e.partIdx) == 0) {
    drawPartHighlight(e.working, e.working.Parts[size_t(e.partIdx)], 0, 0, edCurrentBox);
  }
  EndMode3D();
  EndScissorMode();
  // The panels are drawn after EndScissorMode so they are not clipped to the viewport strip.
  drawModelPicker(e);
  drawPartPanel(e);
  drawHelpBar(e);
  if (e.showHelp) drawHelpOverlay();
  EndDrawing();
}

void runEditor() {
  SetConfigFlags(FLAG_WINDOW_RESIZABLE);
  InitWindow(1280, 800, "Vorn -- model editor");
  SetTargetFPS(60);
  // With no exit key, Escape is left free for the editor's own input, and only a window close
  // request ends the loop.
  SetExitKey(0);
  loadUIFont();
  // The editor sets only the key light direction and the ambient level: no key light, torch
  // or shadow ever reaches the part shader here, so models show ambient, highlights and glow.
  Shader partShader = loadPartShader({-0.28f, 0.92f, 0.19f}, 0.5f);
  renderer r = newRenderer(partShader);
  envShader env = loadEnvShader();
  const TexParams texParams = loadTexParams();
  env.setTexParams(texParams);

  // Preview entries are appended after the shipped models, so indices below models::List().size()
  // refer to shipped models.
  std::vector<models::Entry> catalog = models::List();
  std::vector<models::Entry> previews = playerArmorPreviews();
  catalog.insert(catalog.end(), previews.begin(), previews.end());
  editorState e = newEditorState(std::move(catalog), &env, texParams);

  // With an empty catalogue no frame runs, and everything is released at once.
  if (!e.catalog.empty()) {
    selectModel(e, 0);
    while (!WindowShouldClose()) editorFrame(e, r);
  }

  // Shaders and the font are released before CloseWindow, while the window's graphics context
  // still exists.
  env.unload();
  r.unload();
  UnloadShader(partShader);
  unloadUIFont();
  CloseWindow();
}

}  // namespace vorn::native
