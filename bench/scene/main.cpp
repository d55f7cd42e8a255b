// Cost of the scene pass of one play frame: a generated level with every cell explored (the
// worst case of a level walked end to end), its torches, items and monsters, drawn from the
// top-down camera and from the crawler's eye; and the items and entities alone. Run under a
// display (xvfb-run for the CI figures):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/scene/scene
// Prints the median milliseconds per frame of each case, each frame ending when the GPU has
// finished it.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "scene/anim.h"
#include "scene/dungeon_draw.h"
#include "scene/env_shader.h"
#include "game/fov.h"
#include "game/stairs.h"
#include "game/state.h"
#include "gfx/gfx.h"
#include "models/catalogue.h"
#include "parts/part_renderer.h"
#include "scene/scene_entities.h"
#include "scene/scene_pass.h"
#include "shell/views.h"

namespace {

using namespace vorn;
using namespace vorn::native;

constexpr int warmupFrames = 10;
constexpr int measuredFrames = 120;

double medianFrameMs(const std::function<void()>& frame) {
  std::vector<double> ms;
  for (int i = 0; i < warmupFrames + measuredFrames; ++i) {
    auto start = std::chrono::steady_clock::now();
    BeginDrawing();
    frame();
    glFinish();
    auto end = std::chrono::steady_clock::now();
    EndDrawing();
    if (i >= warmupFrames)
      ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Everything explored and in view, so every cube, torch, item and monster is drawn.
void revealAll(game::GameState& gs) {
  game::Level& lvl = gs.CurrentLevel;
  for (size_t y = 0; y < lvl.Tiles.size(); ++y) {
    lvl.Seen[y].assign(lvl.Tiles[y].size(), true);
    gs.visible[y].assign(lvl.Tiles[y].size(), true);
  }
}

}  // namespace

int main() {
  InitWindow(1100, 760, "scene pass bench");
  SetTargetFPS(0);
  Shader ps = loadPartShader({-0.28f, 0.92f, 0.19f}, 0.5f);
  renderer r = newRenderer(ps);
  envShader env = loadEnvShader();
  const models::ModelMap& feats = models::Features();
  const models::ModelMap& mons = models::Monsters();
  std::vector<game::Position> navPath;
  setFOV(100);

  std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("window 1100x760, median of %d frames, whole level explored\n", measuredFrames);
  for (int64_t depth : {1, 8}) {
    game::GameState gs = game::NewGameStateFromSeed(12345);
    while (gs.CurrentLevel.Depth < depth) {
      gs.Player.Position = gs.CurrentLevel.StairDown;
      if (!game::Descend(gs)) break;
    }
    game::updateFOV(gs);
    revealAll(gs);
    anim an = newAnim(gs);
    const game::Level& lvl = gs.CurrentLevel;

    for (bool fp : {false, true}) {
      firstPerson = fp;
      Camera3D cam =
          fp ? crawlerCamPitch(an.playerX, an.playerY, 0, 0)
             : Camera3D{{an.playerX, 40 * std::sin(0.95f), an.playerY + 40 * std::cos(0.95f)},
                        {an.playerX, 0, an.playerY},
                        {0, 1, 0},
                        16,
                        CAMERA_ORTHOGRAPHIC};
      const double ms = medianFrameMs([&] {
        sceneFrame f{.cam = cam,
                     .r = r,
                     .env = env,
                     .toon = true,
                     .retro = false,
                     .view = fp ? viewCrawler : viewTopDown,
                     .now = GetTime(),
                     .lvl = lvl,
                     .gs = gs,
                     .an = an,
                     .feats = feats,
                     .monModels = mons,
                     .hover = {-1, -1},
                     .navPath = navPath};
        drawScene(f);
      });
      // The share of this frame's own figures: ground items and entities alone.
      const double figuresMs = medianFrameMs([&] {
        BeginMode3D(cam);
        r.setView(cam.position);
        drawGroundItems(r, gs, nullptr);
        drawEntities(r, gs, mons, an, GetTime());
        EndMode3D();
      });
      std::printf(
          "depth %2lld, %3zu monsters, %3zu items, %-10s whole scene %8.3f ms, items and entities "
          "%7.3f ms\n",
          static_cast<long long>(lvl.Depth), lvl.Monsters.size(), lvl.Items.size(),
          fp ? "crawler:" : "top-down:", ms, figuresMs);
    }
  }

  env.unload();
  r.unload();
  UnloadShader(ps);
  CloseWindow();
  return 0;
}
