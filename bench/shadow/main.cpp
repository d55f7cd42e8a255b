// Cost of the shadow depth pass that runs every frame: the 2048 x 2048 map cleared and
// drawn with the casters of a real level (every wall next to open ground, as plain boxes,
// one box for each run of walls in a row, as the scene draws them) and a crowd of model
// draws standing for the entities. Run under a
// display (xvfb-run for the CI figures):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/shadow/shadow
// Prints the median milliseconds per pass of each case, each pass ending when the GPU has
// finished it. The game draws only the walls in the light's window, and no pass at all in a
// frame where the light and every caster are where they were.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "game/level.h"
#include "game/levelgen.h"
#include "gfx/gfx.h"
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
  CloseWindow();
  return 0;
}
