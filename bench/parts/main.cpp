// Frame cost of drawing part-based models with the part renderer at 1100 x 760: a room's
// worth of monsters, items and features around the composed player, lit by the key light
// and eight torches, first without and then with the ink outline (the first-person look).
// Run under a display (xvfb-run for the CI figures):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/parts/parts
// Prints the median milliseconds per frame, the parts drawn per frame and the median
// microseconds to compose the player's model.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "models/catalogue.h"
#include "parts/part_draw.h"
#include "parts/part_renderer.h"

namespace {

using namespace vorn;
using clock_type = std::chrono::steady_clock;

constexpr int warmupFrames = 10;
constexpr int measuredFrames = 120;

struct Placed {
  const models::Model* model;
  float x, z, yaw;
};

int partsOf(const models::Model& m) {
  int n = 0;
  for (const models::Part& p : m.Parts) n += p.Child ? partsOf(*p.Child) : 1;
  return n;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  SetTargetFPS(0);
  InitWindow(1100, 760, "bench parts");
  Shader sh = native::loadPartShader({-0.28f, 0.92f, 0.19f}, 0.5f);
  native::renderer r = native::newRenderer(sh);
  r.setLighting(false);

  // Every monster, item, food, potion, curio and feature once, on a grid around the player.
  std::vector<Placed> scene;
  int cell = 0;
  for (const char* cat : {"monsters", "items", "food", "potions", "curios", "features", "weapons", "armor"}) {
    for (const auto& [key, m] : models::category(cat)) {
      float x = float(cell % 10) - 4.5f, z = float(cell / 10) - 3.5f;
      scene.push_back({&m, x, z, float(cell) * 0.7f});
      cell++;
    }
  }
  std::vector<Vector3> torches;
  for (int i = 0; i < 12; i++) torches.push_back({float(i % 4) * 3 - 4.5f, 1.2f, float(i / 4) * 3 - 3.5f});

  std::vector<double> composeUs;
  models::Model player;
  int parts = 0;
  const Camera3D camera{{0, 9, 8}, {0, 0, 0}, {0, 1, 0}, 50, CAMERA_PERSPECTIVE};
  auto frameMs = [&](bool outline) {
    r.setToon(outline);
    r.outlineW = outline ? 0.01f : 0;
    r.outlineFall = outline ? 1.0f : 0;
    std::vector<double> ms;
    for (int f = 0; f < warmupFrames + measuredFrames; f++) {
      auto start = clock_type::now();
      auto c0 = clock_type::now();
      player = native::playerComposed(true, "sword", true, "plate", 0.3 * (f % 5));
      composeUs.push_back(std::chrono::duration<double, std::micro>(clock_type::now() - c0).count());
      BeginDrawing();
      ClearBackground(BLACK);
      BeginMode3D(camera);
      r.setView(camera.position);
      r.setTorches(torches, {0, 0, 0}, GetTime(), false);
      parts = partsOf(player);
      native::placeModelYaw(r, player, 0, 0, 0.4f);
      for (const Placed& p : scene) {
        native::placeModelYaw(r, *p.model, p.x, p.z, p.yaw);
        parts += partsOf(*p.model);
      }
      EndMode3D();
      EndDrawing();
      if (f >= warmupFrames) {
        ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - start).count());
      }
    }
    return median(ms);
  };

  double plain = frameMs(false);
  double inked = frameMs(true);
  std::printf("models per frame      %zu (+ the player)\n", scene.size());
  std::printf("parts per frame       %d\n", parts);
  std::printf("cached meshes         %zu\n", r.cache.size());
  std::printf("frame, lit            %.2f ms (median of %d)\n", plain, measuredFrames);
  std::printf("frame, lit + outline  %.2f ms\n", inked);
  std::printf("playerComposed        %.1f us\n", median(composeUs));

  r.unload();
  UnloadShader(sh);
  CloseWindow();
  return 0;
}
