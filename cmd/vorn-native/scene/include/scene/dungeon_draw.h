// Dungeon drawing: the level's explored cells as stone cubes through the environment shader,
// the feature models (stairs, fountains, altars, rubble, moss, the orb), swinging doors, wall
// torches with their flames and glow halos, and in the overhead view the walls in front of
// the player drawn translucent.
//
// World layout: cell (x, y) spans world x .. x + 1 and z = y .. y + 1, y is up. Floor slabs
// fill 0 .. 0.12; walls rise to curWallH(); in first person ceiling slabs fill 2.2 .. 2.32
// and a lintel closes the gap above each door.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "scene/anim.h"
#include "scene/env_shader.h"
#include "game/level.h"
#include "gfx/gfx.h"
#include "models/model.h"
#include "parts/part_renderer.h"
#include "scene/scene_cull.h"

namespace vorn::native {

// True in the crawler and Roam views while the whole-map view is off; the frame loop sets it
// every frame. It selects tall walls, ceilings and the dim first-person lighting.
extern bool firstPerson;

inline constexpr float floorSlabH = 0.12f;
inline constexpr float lowWallH = 1.1f;
inline constexpr float tallWallH = 2.2f;
inline constexpr float lintelBottom = 1.27f;
inline constexpr uint8_t fadedWallAlpha = 90;

// 2.2 in first person, 1.1 otherwise.
float curWallH();

// Draws the explored level and returns the wall cubes to draw faded at the end of the frame.
// (px, py) is the player's cell, vis the current visibility grid, now the clock; doors take
// their hinge angle from the animation, which forgets a swing once it has ended. What lies
// wholly outside seen is not drawn; the stone's depth is laid first, nearest first, so that
// its shading runs once per visible pixel.
std::vector<envCube> drawDungeon(renderer& r, envShader& env, const game::Level& lvl,
                                 const std::vector<std::vector<bool>>& vis,
                                 const models::ModelMap& feats, int64_t px, int64_t py, anim& an,
                                 double now, const viewVolume& seen = {});

// The cubes of the stone pass, per material, in drawing order: what drawDungeon draws with
// the environment shader (faded walls excluded).
struct cubeBatches {
  std::vector<envCube> byMat[5];
  std::vector<envCube> faded;
};
cubeBatches dungeonCubes(const game::Level& lvl, const std::vector<std::vector<bool>>& vis,
                         int64_t px, int64_t py);

// The stone of one frame: the batches with what lies wholly outside seen left out, and every
// cube but the faded walls once more, nearest the eye first, for laying depth.
struct stoneSet {
  cubeBatches batches;
  std::vector<envCube> depthFirst;
};
stoneSet stoneOf(const game::Level& lvl, const std::vector<std::vector<bool>>& vis, int64_t px,
                 int64_t py, const viewVolume& seen = {});
// The stone lit and drawn straight: depth first, then each material's batch.
void drawStone(envShader& env, const stoneSet& st);
// The feature models, the doors and the wall torches of the explored cells in seen.
void drawFeatures(renderer& r, const game::Level& lvl, const models::ModelMap& feats, anim& an,
                  double now, const viewVolume& seen = {});

// Whether the player has explored (x, y); off the map is unexplored.
bool explored(const game::Level& lvl, int64_t x, int64_t y);

// 1 in view, 0.4 remembered, falling to 15 % of that toward the frontier of the explored area.
float tileBrightness(const game::Level& lvl, const std::vector<std::vector<bool>>& vis, int64_t x,
                     int64_t y);
// A per-cell hash byte that varies the stone from tile to tile.
uint8_t tileVarSeed(int64_t x, int64_t y);
// Sides (1 south, 2 east, 4 north, 8 west) bordering open floor: where rubble frays.
uint8_t floorEdgeMask(const game::Level& lvl, int64_t x, int64_t y);
// Solid sides (1 south, 2 east, 4 north, 8 west; the map border counts) and solid outer
// corners whose two sides are open (16 south-east, 32 south-west, 64 north-east, 128
// north-west): where floors take a contact shadow.
uint8_t wallEdgeMask(const game::Level& lvl, int64_t x, int64_t y);

// The walls in the two rows south of the player that would hide the player from the
// overhead camera: up to seven front walls per row, in a run through the player's column.
std::set<std::pair<int64_t, int64_t>> wallFadeSet(const game::Level& lvl, int64_t px, int64_t py);
void drawFadedWalls(envShader& env, const std::vector<envCube>& walls);

// The yaw of a door's frame: pi/2 between jambs north and south only, else 0.
float doorYaw(const game::Level& lvl, int64_t x, int64_t y);
// A fixed random yaw per rubble cell.
float rubbleYaw(int64_t x, int64_t y);

// Where a wall torch hangs: offset from its cell's centre toward the first open side
// (south, north, east, west) and the yaw facing out of that side.
struct torchMountAt {
  float ox = 0;
  float oz = 0;
  float yaw = 0;
};
torchMountAt torchMount(const game::Level& lvl, int64_t x, int64_t y);
Vector3 torchFlamePos(const game::Level& lvl, int64_t x, int64_t y);

// The flames and glow halos of the explored torches, additive and without depth writes; a
// torch wholly outside seen is left out.
void drawTorchGlows(const game::Level& lvl, double now, const viewVolume& seen = {});
// One flame: four flickering tongues and two rising embers. Runs inside the additive state
// of its caller.
void drawTorchFlame(float fx, float fy, float fz, double now, int64_t seed);

}  // namespace vorn::native
