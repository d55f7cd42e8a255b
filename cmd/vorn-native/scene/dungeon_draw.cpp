// Dungeon drawing: stone cubes, feature models, doors, wall torches, flames and faded walls.
#include "scene/dungeon_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/fov.h"
#include "models/catalogue.h"
#include "parts/part_draw.h"
#include "scene/occlusion.h"

namespace vorn::native {

// Program-wide mode: true gives tall walls, a ceiling slab over every open cell and lintels over
// doors, and turns wall fading off.
bool firstPerson = false;

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Every feature, door and wall torch model lies within this ball around its cell's centre
// at this height; the view test uses it.
constexpr float featureBallY = 1.0f;
constexpr float featureBallR = 2.0f;

// A torch's flames, embers and halos (the widest 0.3 + 0.6 x 1.1 across) all lie within this
// distance of the halos' centre, just above the flame.
constexpr float torchGlowReach = 1.2f;

// No bounds check; callers test InBounds or stay within the Tiles loops first.
uint8_t kindAt(const game::Level& lvl, int64_t x, int64_t y) {
  return lvl.Tiles[static_cast<size_t>(y)][static_cast<size_t>(x)].Type;
}

bool isKind(const game::Level& lvl, int64_t x, int64_t y, uint8_t kind) {
  return lvl.InBounds(x, y) && kindAt(lvl, x, y) == kind;
}

// A wall that faces the overhead camera: the cell north of it is no wall.
bool frontWall(const game::Level& lvl, int64_t x, int64_t y) {
  return isKind(lvl, x, y, game::Wall) && !isKind(lvl, x, y - 1, game::Wall);
}

// Tint channels also carry per-cell data for the shader (variation seed, edge masks), not only
// colour.
Color cubeTint(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }

}  // namespace

float curWallH() { return firstPerson ? tallWallH : lowWallH; }

// Seen may be shorter or more ragged than Tiles; anything outside it counts as unexplored.
bool explored(const game::Level& lvl, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || y >= static_cast<int64_t>(lvl.Seen.size())) return false;
  const std::vector<bool>& row = lvl.Seen[static_cast<size_t>(y)];
  return x < static_cast<int64_t>(row.size()) && row[static_cast<size_t>(x)];
}

// Starts at 1 in view or 0.4 out of it, then dims by how much of the 24-cell block within two
// steps is off the map or unexplored. The dark fraction f is eased by f²(3−2f) and takes off up to
// 85 %. For example, f = 0.5 gives s = 0.5 and base × 0.575, and f = 1 gives base × 0.15.
float tileBrightness(const game::Level& lvl, const std::vector<std::vector<bool>>& vis, int64_t x,
                     int64_t y) {
  float base = game::inFOV(vis, x, y) ? 1.0f : 0.4f;
  float total = 0, dark = 0;
  for (int64_t dy = -2; dy <= 2; dy++) {
    for (int64_t dx = -2; dx <= 2; dx++) {
      if (dx == 0 && dy == 0) continue;
      // Inverse squared distance: side neighbours weigh 1, diagonals 0.5, two cells straight out
      // 0.25.
      float w = 1.0f / static_cast<float>(dx * dx + dy * dy);
      total += w;
      int64_t nx = x + dx, ny = y + dy;
      if (!lvl.InBounds(nx, ny) || !explored(lvl, nx, ny)) dark += w;
    }
  }
  float f = total > 0 ? dark / total : 0.0f;
  float s = f * f * (3 - 2 * f);
  return base * (1 - 0.85f * s);
}

// A fixed per-cell byte from a coordinate hash (its top eight bits); the same cell always gets the
// same value.
uint8_t tileVarSeed(int64_t x, int64_t y) {
  uint32_t h = static_cast<uint32_t>(x) * 0x165667B1u + static_cast<uint32_t>(y) * 0x27D4EB2Fu;
  h ^= h >> 13;
  h *= 0x4BF19F61u;
  return static_cast<uint8_t>(h >> 24);
}

// Bits: 1 south (y+1), 2 east, 4 north, 8 west, each set when that neighbour is floor-like. Off
// the map is never floor, so a floor cell with floor only to its south gives 1.
uint8_t floorEdgeMask(const game::Level& lvl, int64_t x, int64_t y) {
  auto floorish = [&](int64_t nx, int64_t ny) {
    if (!lvl.InBounds(nx, ny)) return false;
    uint8_t t = kindAt(lvl, nx, ny);
    return t == game::Floor || t == game::StairDown || t == game::StairUp || t == game::Corridor ||
           t == game::DungeonFloor;
  };
  uint8_t m = 0;
  if (floorish(x, y + 1)) m |= 1;
  if (floorish(x + 1, y)) m |= 2;
  if (floorish(x, y - 1)) m |= 4;
  if (floorish(x - 1, y)) m |= 8;
  return m;
}

// The low four bits mark solid sides (wall, closed door, or off the map) in the same order as
// floorEdgeMask. Bits 16, 32, 64 and 128 mark a solid diagonal only when both sides next to it are
// open. For example, a wall to the south-east with open south and east gives 16, but adding a wall
// to the south gives just 1.
uint8_t wallEdgeMask(const game::Level& lvl, int64_t x, int64_t y) {
  auto solid = [&](int64_t nx, int64_t ny) {
    if (!lvl.InBounds(nx, ny)) return true;
    uint8_t t = kindAt(lvl, nx, ny);
    return t == game::Wall || t == game::Door;
  };
  bool s = solid(x, y + 1), e = solid(x + 1, y), n = solid(x, y - 1), w = solid(x - 1, y);
  uint8_t m = 0;
  if (s) m |= 1;
  if (e) m |= 2;
  if (n) m |= 4;
  if (w) m |= 8;
  if (!e && !s && solid(x + 1, y + 1)) m |= 16;
  if (!w && !s && solid(x - 1, y + 1)) m |= 32;
  if (!e && !n && solid(x + 1, y - 1)) m |= 64;
  if (!w && !n && solid(x - 1, y - 1)) m |= 128;
  return m;
}

// For each of the two rows south of the player, adds the front wall directly south. It also adds
// runs of up to three front walls going east and west from px±1, each run stopping at its first
// gap. The result is at most 14 cells.
std::set<std::pair<int64_t, int64_t>> wallFadeSet(const game::Level& lvl, int64_t px, int64_t py) {
  std::set<std::pair<int64_t, int64_t>> out;
  for (int64_t ry : {py + 1, py + 2}) {
    if (frontWall(lvl, px, ry)) out.insert({px, ry});
    for (int64_t x = px + 1; x <= px + 3 && frontWall(lvl, x, ry); x++) out.insert({x, ry});
    for (int64_t x = px - 1; x >= px - 3 && frontWall(lvl, x, ry); x--) out.insert({x, ry});
  }
  return out;
}

// Builds per-material cube lists for explored cells in row order. Walls carry brightness in red
// and blue; floors carry brightness in red and an edge mask in blue. Green always carries the
// variation seed.
cubeBatches dungeonCubes(const game::Level& lvl, const std::vector<std::vector<bool>>& vis,
                         int64_t px, int64_t py) {
  cubeBatches b;
  std::set<std::pair<int64_t, int64_t>> fade;
  // Only the overhead view fades walls; in first person the set stays empty.
  if (!firstPerson) fade = wallFadeSet(lvl, px, py);
  float wallH = curWallH();
  for (int64_t y = 0; y < static_cast<int64_t>(lvl.Tiles.size()); y++) {
    for (int64_t x = 0; x < static_cast<int64_t>(lvl.Tiles[static_cast<size_t>(y)].size()); x++) {
      if (!explored(lvl, x, y)) continue;
      uint8_t t = kindAt(lvl, x, y);
      auto bright = static_cast<uint8_t>(tileBrightness(lvl, vis, x, y) * 255.0f);
      uint8_t var = tileVarSeed(x, y);
      float cx = static_cast<float>(x) + 0.5f, cz = static_cast<float>(y) + 0.5f;
      if (t == game::Wall) {
        // Centred at half height so the wall stands on y = 0.
        envCube c{{cx, wallH / 2, cz}, {1, wallH, 1}, cubeTint(bright, var, bright)};
        // Faded walls leave the wall batch entirely, so stoneOf neither culls them nor lays their
        // depth.
        if (fade.contains({x, y})) {
          c.tint.a = fadedWallAlpha;
          b.faded.push_back(c);
        } else {
          b.byMat[envWall].push_back(c);
        }
        continue;
      }
      // The ceiling slab sits on top of the tall walls. A door also gets a lintel filling
      // lintelBottom up to the wall top; with walls 2.2 high that lintel is 0.93 tall and centred
      // at 1.735.
      if (firstPerson) {
        b.byMat[envWall].push_back({{cx, tallWallH + floorSlabH / 2, cz},
                                    {1, floorSlabH, 1},
                                    cubeTint(bright, var, bright)});
        if (t == game::Door || t == game::DoorOpen) {
          float h = wallH - lintelBottom;
          b.byMat[envWall].push_back(
              {{cx, lintelBottom + h / 2, cz}, {1, h, 1}, cubeTint(bright, var, bright)});
        }
      }
      // Stairs down get no floor slab, since the feature model fills the cell; in first person
      // they still keep the ceiling pushed above.
      if (t == game::StairDown) continue;
      Vector3 pos{cx, floorSlabH / 2, cz}, size{1, floorSlabH, 1};
      if (t == game::Lava) {
        // Lava ignores brightness, so it looks the same in and out of view.
        b.byMat[envLava].push_back({pos, size, cubeTint(255, 255, wallEdgeMask(lvl, x, y))});
      } else if (t == game::Rubble) {
        // Rubble carries the floor edge mask in blue; the other floors carry the wall edge mask.
        b.byMat[envRubble].push_back({pos, size, cubeTint(bright, var, floorEdgeMask(lvl, x, y))});
      } else if (t == game::Moss) {
        b.byMat[envMoss].push_back({pos, size, cubeTint(bright, var, wallEdgeMask(lvl, x, y))});
      } else {
        b.byMat[envFloor].push_back({pos, size, cubeTint(bright, var, wallEdgeMask(lvl, x, y))});
      }
    }
  }
  return b;
}

// Jambs are walls, doors or open doors; off the map is no jamb. The yaw is a quarter turn only
// with jambs north and south and not also west and east; every other case gives 0.
float doorYaw(const game::Level& lvl, int64_t x, int64_t y) {
  auto jamb = [&](int64_t nx, int64_t ny) {
    if (!lvl.InBounds(nx, ny)) return false;
    uint8_t t = kindAt(lvl, nx, ny);
    return t == game::Wall || t == game::Door || t == game::DoorOpen;
  };
  bool vertical = jamb(x, y - 1) && jamb(x, y + 1);
  bool horizontal = jamb(x - 1, y) && jamb(x + 1, y);
  return vertical && !horizontal ? pi / 2 : 0.0f;
}

// Hashes the cell to a fixed yaw in the range 0 to 2π by scaling the 32-bit hash by 2⁻³².
float rubbleYaw(int64_t x, int64_t y) {
  uint32_t h = (static_cast<uint32_t>(x) * 0x058894F7u) ^ (static_cast<uint32_t>(y) * 0x2915B14Bu);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h) * 0x1p-32f * 2 * pi;
}

// Tries south, north, east, then west; the first in-bounds non-wall neighbour decides. The torch
// sits 0.52 toward that face, with the yaw facing it. A torch walled in on all sides falls back to
// the south face.
torchMountAt torchMount(const game::Level& lvl, int64_t x, int64_t y) {
  auto open = [&](int64_t nx, int64_t ny) {
    return lvl.InBounds(nx, ny) && kindAt(lvl, nx, ny) != game::Wall;
  };
  if (open(x, y + 1)) return {0, 0.52f, 0};
  if (open(x, y - 1)) return {0, -0.52f, pi};
  if (open(x + 1, y)) return {0.52f, 0, pi / 2};
  if (open(x - 1, y)) return {-0.52f, 0, -pi / 2};
  return {0, 0.52f, 0};
}

Vector3 torchFlamePos(const game::Level& lvl, int64_t x, int64_t y) {
  torchMountAt m = torchMount(lvl, x, y);
  // Dividing the mount offset by 0.52 gives a unit direction, so the flame sits 0.52 + 0.16 = 0.68
  // out from the cell's centre.
  return {static_cast<float>(x) + 0.5f + m.ox + 0.16f * m.ox / 0.52f, 0.72f,
          static_cast<float>(y) + 0.5f + m.oz + 0.16f * m.oz / 0.52f};
}

// Four flickering cones at different speeds and phases, jittered around the flame point by the
// seed and alternating yellow and orange. Two embers follow, each rising 0.35 over a repeating
// cycle while shrinking and fading out as the cycle phase p goes from 0 to 1.
void drawTorchFlame(float fx, float fy, float fz, double now, int64_t seed) {
  float tn = static_cast<float>(now);
  float sd = static_cast<float>(seed);
  // Adding 9 back keeps the result in 0..8 for negative values, because % keeps the sign of the
  // dividend.
  auto mod9 = [](int64_t v) { return ((v % 9) + 9) % 9; };
  for (int64_t i = 0; i < 4; i++) {
    float fi = static_cast<float>(i);
    float phase = 1.7f * fi + sd;
    float speed = 1.4f + 0.4f * static_cast<float>(i % 3);
    float h = 0.8f + 0.4f * std::sin(1.6f * tn * speed + phase);
    float jx = static_cast<float>(mod9(7 * seed + 13 * i)) / 9.0f - 0.5f;
    float jz = static_cast<float>(mod9(11 * seed + 5 * i)) / 9.0f - 0.5f;
    float sway = 0.03f * std::sin(1.9f * tn * speed + phase);
    Vector3 base{fx + 0.1f * jx + sway, fy, fz + 0.1f * jz};
    Vector3 tip{base.x, base.y + 0.26f * clampf(h, 0.3f, 1.6f), base.z};
    Color c = i % 2 == 0 ? Color{255, 224, 112, 220} : Color{255, 82, 18, 200};
    DrawCylinderEx(base, tip, 0.07f * (0.6f + 0.6f * h), 0.0f, 7, c);
  }
  for (int64_t j = 0; j < 2; j++) {
    double cyc = 0.7 * now + 0.5 * static_cast<double>(j) + 0.13 * static_cast<double>(seed);
    // Fractional part of cyc, so each ember restarts from the bottom every cycle.
    auto p = static_cast<float>(cyc - std::floor(cyc));
    float q = static_cast<float>(seed + j);
    Vector3 at{fx + 0.06f * std::sin(2.1f * q), fy + 0.1f + 0.35f * p,
               fz + 0.06f * std::sin(1.3f * q)};
    float radius = 0.02f * (1 - 0.6f * p) + 0.008f;
    DrawSphere(at, radius, {255, 200, 90, static_cast<unsigned char>(200.0f * (1 - p))});
  }
}

// Draws with additive blending and depth writes off, so glows only brighten what is already drawn
// and never hide what is drawn later. Both states are restored at the end. Torches on unexplored
// cells, outside the view volume or behind walls are skipped.
void drawTorchGlows(const game::Level& lvl, double now, const viewVolume& seen) {
  const wallHorizon behind = sceneHorizon(lvl, seen);
  BeginBlendMode(BLEND_ADDITIVE);
  rlDisableDepthMask();
  for (const game::Position& t : lvl.Torches) {
    if (!explored(lvl, t.X, t.Y)) continue;
    Vector3 p = torchFlamePos(lvl, t.X, t.Y);
    const float glowY = p.y + 0.06f;
    if (!seen.sees({p.x, glowY, p.z}, torchGlowReach)) continue;
    // Drawn depth-tested: a glow the walls hide adds nothing.
    if (behind.hidesUpright(p.x, p.z, torchGlowReach, glowY - torchGlowReach,
                            glowY + torchGlowReach)) {
      continue;
    }
    // A per-torch seed keeps neighbouring torches from flickering in step.
    int64_t seed = 7 * t.X + 13 * t.Y;
    auto a = static_cast<float>(11.0 * now + static_cast<double>(seed));
    auto b = static_cast<float>(27.0 * now + 1.7 * static_cast<double>(seed));
    drawTorchFlame(p.x, p.y, p.z, now, seed);
    // Radii use the raw flick, about 0.46..1.1, while alpha uses it clamped to 1. At flick 1 the
    // three halos have radii 0.26, 0.54 and 0.9.
    float flick = 0.78f + 0.22f * std::sin(a) + 0.1f * std::sin(b);
    float c = clampf(flick, 0, 1);
    Vector3 centre{p.x, p.y + 0.06f, p.z};
    auto alpha = [&](float k) { return static_cast<unsigned char>(k * c); };
    DrawSphere(centre, 0.08f + 0.18f * flick, {255, 190, 90, alpha(42)});
    DrawSphere(centre, 0.18f + 0.36f * flick, {255, 130, 44, alpha(20)});
    DrawSphere(centre, 0.30f + 0.6f * flick, {255, 110, 36, alpha(9)});
  }
  rlEnableDepthMask();
  EndBlendMode();
}

// Draws with depth writes off, so blocks drawn later below a faded wall still show through it. An
// empty list skips the shader entirely.
void drawFadedWalls(envShader& env, const std::vector<envCube>& walls) {
  if (walls.empty()) return;
  env.begin();
  env.setMat(envWall);
  rlDisableDepthMask();
  for (const envCube& c : walls) env.cube(c.pos, c.size, c.tint);
  rlEnableDepthMask();
  env.end();
}

// Keeps from each material batch only the cubes that the view volume sees and the walls leave
// uncovered. It also gathers those same cubes sorted nearest the eye first, by squared distance,
// for the depth pass.
stoneSet stoneOf(const game::Level& lvl, const std::vector<std::vector<bool>>& vis, int64_t px,
                 int64_t py, const viewVolume& seen) {
  stoneSet st;
  cubeBatches& b = st.batches;
  b = dungeonCubes(lvl, vis, px, py);

  // Only what the camera can show and the walls leave uncovered, in the same order; and its
  // depth first, nearest first.
  const wallHorizon behind = sceneHorizon(lvl, seen);
  std::vector<std::pair<float, envCube>> front;
  for (std::vector<envCube>& batch : b.byMat) {
    std::erase_if(batch, [&](const envCube& c) {
      return !seen.seesBox(c.pos, c.size) || behind.hidesBox(c.pos, c.size);
    });
    for (const envCube& c : batch) {
      const float dx = c.pos.x - seen.eye.x, dy = c.pos.y - seen.eye.y, dz = c.pos.z - seen.eye.z;
      front.push_back({dx * dx + dy * dy + dz * dz, c});
    }
  }
  std::sort(front.begin(), front.end(),
            [](const auto& a, const auto& c) { return a.first < c.first; });
  st.depthFirst.reserve(front.size());
  for (const auto& [d, c] : front) st.depthFirst.push_back(c);
  return st;
}

// Lays depth for all kept cubes nearest first, then draws each material batch in a fixed order,
// setting its material once.
void drawStone(envShader& env, const stoneSet& st) {
  env.layDepth(st.depthFirst);
  env.begin();
  for (int m : {envWall, envFloor, envRubble, envMoss, envLava}) {
    const std::vector<envCube>& batch = st.batches.byMat[m];
    if (batch.empty()) continue;
    env.setMat(m);
    for (const envCube& c : batch) env.cube(c.pos, c.size, c.tint);
  }
  env.end();
}

// Places a model for every explored feature, door and wall torch.
void drawFeatures(renderer& r, const game::Level& lvl, const models::ModelMap& feats, anim& an,
                  double now, const viewVolume& seen) {
  const wallHorizon behind = sceneHorizon(lvl, seen);
  // Whether the walls hide all of m placed at (x, z), its ink outline (if drawn) included.
  auto hidden = [&](const models::Model& m, float x, float z, bool plain) {
    // With no active horizon, nothing counts as hidden.
    if (!behind.active) return false;
    const uprightReach u = modelUpright(m);
    return behind.hidesUpright(x, z, u.radius, u.lo, u.hi, inkOf(r, plain));
  };
  for (int64_t y = 0; y < static_cast<int64_t>(lvl.Tiles.size()); y++) {
    for (int64_t x = 0; x < static_cast<int64_t>(lvl.Tiles[static_cast<size_t>(y)].size()); x++) {
      if (!explored(lvl, x, y)) continue;
      uint8_t t = kindAt(lvl, x, y);
      float cx = static_cast<float>(x) + 0.5f, cz = static_cast<float>(y) + 0.5f;
      const bool inView = seen.sees({cx, featureBallY, cz}, featureBallR);
      switch (t) {
        case game::StairDown:
        case game::StairUp:
        case game::Fountain:
        case game::Orb:
        case game::Altar:
        case game::DriedFountain:
        case game::Rubble:
        case game::Moss: {
          if (!inView) break;
          // Feature models are keyed by the kind's number as text; a kind with no model draws
          // nothing.
          auto it = feats.find(std::to_string(t));
          if (it == feats.end()) break;
          bool plain = t == game::Rubble || t == game::Moss;
          if (hidden(it->second, cx, cz, plain)) break;
          // The renderer is shared, so the outline switch must be put back after each plain model.
          if (plain) r.suppressOutline = true;
          placeModelYaw(r, it->second, cx, cz, t == game::Rubble ? rubbleYaw(x, y) : 0.0f);
          if (plain) r.suppressOutline = false;
          break;
        }
        case game::Door:
        case game::DoorOpen: {
          // Asked even out of view: the animation forgets a finished swing when asked.
          double h = an.doorHingeYaw(x, y, t == game::DoorOpen, now);
          if (!inView) break;
          const models::Model door = models::DoorModelYaw(h);
          if (hidden(door, cx, cz, false)) break;
          placeModelYaw(r, door, cx, cz, doorYaw(lvl, x, y));
          break;
        }
        default:
          break;
      }
    }
  }

  const models::ModelMap& items = models::Items();
  if (auto torch = items.find("torch"); torch != items.end()) {
    for (const game::Position& p : lvl.Torches) {
      if (!explored(lvl, p.X, p.Y)) continue;
      torchMountAt m = torchMount(lvl, p.X, p.Y);
      const float tx = static_cast<float>(p.X) + 0.5f, tz = static_cast<float>(p.Y) + 0.5f;
      // The view test uses the cell centre, and the 2.0 ball also covers the 0.52 mount offset.
      if (!seen.sees({tx, featureBallY, tz}, featureBallR)) continue;
      if (hidden(torch->second, tx + m.ox, tz + m.oz, false)) continue;
      placeModelYaw(r, torch->second, tx + m.ox, tz + m.oz, m.yaw);
    }
  }
}

// Draws stone, then features, and returns the faded walls so the caller can draw them afterwards.
std::vector<envCube> drawDungeon(renderer& r, envShader& env, const game::Level& lvl,
                                 const std::vector<std::vector<bool>>& vis,
                                 const models::ModelMap& feats, int64_t px, int64_t py, anim& an,
                                 double now, const viewVolume& seen) {
  stoneSet st = stoneOf(lvl, vis, px, py, seen);
  drawStone(env, st);
  drawFeatures(r, lvl, feats, an, now, seen);
  return std::move(st.batches.faded);
}

}  // namespace vorn::native
