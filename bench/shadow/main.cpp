// Cost of the shadow depth pass that runs every frame: the 2048 x 2048 map cleared and
// drawn with the casters of a real level (every wall next to open ground, as plain boxes,
// runs of walls in a row and runs stacked row on row as one box, as the scene draws them)
// and a crowd of model draws standing for the entities. Run under a display (xvfb-run for
// the CI figures):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/shadow/shadow
// Prints the median milliseconds per pass of each case, each pass ending when the GPU has
// finished it. The game draws only the walls in the light's window, and no pass at all in a
// frame where the light and every caster are where they were.
//
// Then the pass as the frame loop draws it in the play scenes the play-frame bench times
// (the level explored end to end, 1100x760): the whole map with every caster in the light's
// window stage by stage (clear, walls, figures), then with each saving of a moving frame
// added in turn (only the casters that can shade the picture, drawing clipped to the part of
// the map it reads, figures without their ink shells). The ways being compared take turns.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/level.h"
#include "game/levelgen.h"
#include "game_loop.h"
#include "gfx/gfx.h"
#include "play_scene.h"
#include "scene/scene_cull.h"
#include "scene/scene_pass.h"
#include "scene/shadow_mapper.h"

namespace {

constexpr int warmupPasses = 10;
constexpr int measuredPasses = 120;
constexpr int entityCount = 40;
const Vector3 gameLight{-0.28f, 0.92f, 0.19f};
constexpr float gameSpan = 40;

double medianPassMs(const std::function<void()>& pass) {
  std::vector<double> ms;
  for (int i = 0; i < warmupPasses + measuredPasses; ++i) {
    auto start = std::chrono::steady_clock::now();
    pass();
    glFinish();
    auto end = std::chrono::steady_clock::now();
    if (i >= warmupPasses)
      ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Walls that border a non-wall cell: the ones a player can ever see.
std::vector<Vector3> casterWalls(const vorn::game::Level& l) {
  std::vector<Vector3> out;
  for (int64_t y = 0; y < int64_t(l.Tiles.size()); ++y) {
    for (int64_t x = 0; x < int64_t(l.Tiles[y].size()); ++x) {
      if (l.Tiles[y][x].Type != vorn::game::Wall) continue;
      bool edge = false;
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dx = -1; dx <= 1; ++dx)
          if (l.InBounds(x + dx, y + dy) && l.Tiles[y + dy][x + dx].Type != vorn::game::Wall)
            edge = true;
      if (edge) out.push_back({float(x) + 0.5f, 0.55f, float(y) + 0.5f});
    }
  }
  return out;
}

// The medians of passes timed in turn, so that a change in the machine's load falls on all.
std::vector<double> medianTurnsMs(const std::vector<std::function<void()>>& passes) {
  std::vector<std::vector<double>> ms(passes.size());
  for (int i = 0; i < warmupPasses + measuredPasses; ++i) {
    for (size_t k = 0; k < passes.size(); ++k) {
      auto start = std::chrono::steady_clock::now();
      passes[k]();
      glFinish();
      auto end = std::chrono::steady_clock::now();
      if (i >= warmupPasses) {
        ms[k].push_back(std::chrono::duration<double, std::milli>(end - start).count());
      }
    }
  }
  std::vector<double> out;
  for (std::vector<double>& m : ms) {
    std::sort(m.begin(), m.end());
    out.push_back(m[m.size() / 2]);
  }
  return out;
}

const char* viewName(vorn::native::viewMode v) {
  if (v == vorn::native::viewCrawler) return "crawler";
  if (v == vorn::native::viewRoam) return "Roam";
  return "top-down";
}

// The loop's shadow pass in the seeded play scenes: as it was drawn before (the whole map,
// every caster in the light's window, the figures' ink shells when the view has the outline)
// stage by stage, then with each saving added in turn.
void playScenes() {
  using namespace vorn::native;
  std::unique_ptr<gameLoop> lp = startGame(0, false);
  SetTargetFPS(0);
  std::printf(
      "\nplay scenes, %dx%d, ms per pass. Whole map: every caster in the light's window "
      "over the whole map, the figures with their ink shells in the first-person views;\n"
      "its clear alone, its walls alone, its figures alone and all of it. Then: only "
      "the casters that can shade the picture (walls + figures kept), drawing clipped\n"
      "to the part of the map the picture reads (area); and the figures without shells, "
      "as the loop draws a moving frame.\n",
      GetScreenWidth(), GetScreenHeight());
  std::printf("%-9s %5s %6s %6s %6s %7s %7s %9s %8s %6s %18s\n", "view", "depth", "clear", "walls",
              "figures", "whole", "casters", "clipped", "shells", "area", "walls+figures");
  for (viewMode view : {viewTopDown, viewCrawler, viewRoam}) {
    for (int64_t depth : {1, 8, 12}) {
      stagePlayScene(*lp, depth, view, true);
      for (int i = 0; i < 3; ++i) gameFrame(*lp);
      shadowMapper& sm = lp->sm;
      sm.aim({lp->an.playerX, 0, lp->an.playerY}, keyLightDir, shadowSpan);
      const casterSet all = castersOf(lp->gs.CurrentLevel, lp->gs, *lp->monModels, lp->an,
                                      GetTime(), viewVolumeOf(sm.lightCam, 1.0f));
      const shadowReach reach = sm.reachOf(viewVolumeOf(lp->cam, sceneAspect()));
      const casterSet few = castersWithin(all, sm, reach);
      casterSet wallsOnly = all, figuresOnly = all;
      wallsOnly.figures = {};
      figuresOnly.walls.clear();
      const bool inked = lp->r.outline;
      auto pass = [&](const mapRect& area, const casterSet* c, bool shells) {
        return std::function<void()>([&sm, &lp, area, c, shells, inked] {
          sm.beginDepthPass(area);
          if (c != nullptr) {
            lp->r.useShader(sm.depthSh);
            lp->r.outline = inked && shells;
            drawCasters(lp->r, *c);
            lp->r.outline = inked;
            lp->r.useShader(lp->partShader);
          }
          sm.endDepthPass();
        });
      };
      const std::vector<double> stages = medianTurnsMs({
          pass(wholeMap, nullptr, true),
          pass(wholeMap, &wallsOnly, true),
          pass(wholeMap, &figuresOnly, true),
      });
      const std::vector<double> ways = medianTurnsMs({
          pass(wholeMap, &all, true),
          pass(wholeMap, &few, true),
          pass(reach.rect, &few, true),
          pass(reach.rect, &few, false),
      });
      const mapRect& a = reach.rect;
      const double share = 100.0 * double(a.x1 - a.x0) * double(a.y1 - a.y0) /
                           (double(shadowRes) * double(shadowRes));
      auto figureCount = [](const casterSet& c) {
        return c.figures.monsters.size() + (c.figures.player ? 1 : 0) + c.figures.bursts.size();
      };
      const std::string drawn =
          std::to_string(all.walls.size()) + "+" + std::to_string(figureCount(all)) + " -> " +
          std::to_string(few.walls.size()) + "+" + std::to_string(figureCount(few));
      std::printf("%-9s %5lld %6.2f %6.2f %6.2f %7.2f %7.2f %9.2f %8.2f %5.0f%% %18s\n",
                  viewName(view), static_cast<long long>(depth), stages[0], stages[1], stages[2],
                  ways[0], ways[1], ways[2], ways[3], share, drawn.c_str());
      std::fflush(stdout);
    }
  }
  shutdownGame(*lp);
}

}  // namespace

int main() {
  InitWindow(1100, 760, "shadow pass bench");
  SetTargetFPS(0);
  vorn::native::shadowMapper sm = vorn::native::newShadowMapper();
  const vorn::game::Level level =
      vorn::game::GenerateLevel(vorn::game::MapWidth, vorn::game::MapHeight, 1, 12345);
  const std::vector<Vector3> walls = casterWalls(level);
  const Vector3 target{level.Start.X + 0.5f, 0, level.Start.Y + 0.5f};

  Model body = LoadModelFromMesh(GenMeshSphere(0.3f, 12, 12));
  body.materials[0].shader = sm.depthSh;

  auto drawWalls = [&] { vorn::native::drawWallCasters(walls, 1.1f); };
  auto drawEntities = [&] {
    for (int i = 0; i < entityCount; ++i) {
      const Vector3 p{target.x + float(i % 8) - 4, 0.4f, target.z + float(i / 8) - 2};
      DrawModelEx(body, p, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
    }
  };

  const double emptyMs = medianPassMs([&] {
    sm.aim(target, gameLight, gameSpan);
    sm.beginDepthPass();
    sm.endDepthPass();
  });
  const double wallMs = medianPassMs([&] {
    sm.aim(target, gameLight, gameSpan);
    sm.beginDepthPass();
    drawWalls();
    sm.endDepthPass();
  });
  // As the game draws them: only the walls that can reach the light's map.
  sm.aim(target, gameLight, gameSpan);
  const vorn::native::viewVolume light = vorn::native::viewVolumeOf(sm.lightCam, 1.0f);
  std::vector<Vector3> windowWalls;
  for (const Vector3& w : walls) {
    if (light.seesBox(w, {1, 1.1f, 1})) windowWalls.push_back(w);
  }
  const double windowMs = medianPassMs([&] {
    sm.aim(target, gameLight, gameSpan);
    sm.beginDepthPass();
    vorn::native::drawWallCasters(windowWalls, 1.1f);
    drawEntities();
    sm.endDepthPass();
  });
  const double fullMs = medianPassMs([&] {
    sm.aim(target, gameLight, gameSpan);
    sm.beginDepthPass();
    drawWalls();
    drawEntities();
    sm.endDepthPass();
  });

  std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("map %dx%d, median of %d passes\n", vorn::native::shadowRes, vorn::native::shadowRes,
              measuredPasses);
  std::printf("empty pass (clear only):          %.3f ms\n", emptyMs);
  std::printf("%4zu wall boxes:                   %.3f ms\n", walls.size(), wallMs);
  std::printf("%4zu wall boxes + %d model draws:  %.3f ms\n", walls.size(), entityCount, fullMs);
  std::printf("%4zu of them in the light's window + %d model draws:  %.3f ms\n",
              windowWalls.size(), entityCount, windowMs);

  UnloadModel(body);
  sm.unload();
  // The loop's run files and settings come from an empty home; no sound card is needed.
  char home[] = "/tmp/vorn-shadow-bench-XXXXXX";
  if (mkdtemp(home) != nullptr) {
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    playScenes();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
  CloseWindow();
  return 0;
}
