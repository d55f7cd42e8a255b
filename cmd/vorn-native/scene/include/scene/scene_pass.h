// The scene pass: one frame of the 3D play view, from the camera the frame loop prepared for
// the current view, either straight into the window or into the retro look's target. It sets
// the frame's shader state, chooses the torch lights once for both shaders, then draws the
// dungeon, the items, the monsters and the player, the effects, the first-person arm, the
// torch flames, the click-to-move marks and the faded front walls, in that order.
//
// The shadow depth pass, earlier in the same frame, draws its casters with drawCasters.
#pragma once

#include <vector>

#include "scene/anim.h"
#include "scene/click_marks.h"
#include "scene/env_shader.h"
#include "game/level.h"
#include "game/position.h"
#include "game/state.h"
#include "gfx/gfx.h"
#include "models/model.h"
#include "parts/part_renderer.h"
#include "scene/play_views.h"
#include "scene/scene_cull.h"
#include "scene/scene_entities.h"
#include "scene/shadow_mapper.h"
#include "scene/stone_cache.h"

namespace vorn::native {

// What one frame of the scene is drawn from; the frame loop fills one every frame.
struct sceneFrame {
  Camera3D cam{};
  renderer& r;
  envShader& env;
  bool toon = false;
  bool retro = false;
  viewMode view = viewTopDown;
  double now = 0;
  const game::Level& lvl;  // the current level
  game::GameState& gs;
  anim& an;  // doors forget finished swings as they are drawn
  const models::ModelMap& feats;
  const models::ModelMap& monModels;
  float crawlerYaw = 0;
  float roamYaw = 0;
  game::Position hover{-1, -1};  // the cell under the mouse, (-1, -1) for none
  const std::vector<game::Position>& navPath;  // the click-to-move walk still to go
  // The stone kept between frames, or none: without it (or when prepareSceneStone could not
  // ready it) the stone is drawn straight.
  stoneCache* stone = nullptr;
};

// The carried light of the first-person views hangs this high over the displayed player
// position; the torches nearest the point at torchChoiceHeight are the ones that light.
inline constexpr float carriedLightHeight = 0.66f;
inline constexpr float torchChoiceHeight = 0.55f;

// The scene is cleared to this before the 3D pass.
inline constexpr Color sceneClearColor{10, 11, 16, 255};
// The first-person ink outline: clip-space width and falloff with distance.
inline constexpr float sceneOutlineWidth = 0.01f;
inline constexpr float sceneOutlineFall = 1;

// The flame positions of the torches on explored cells, in the level's torch order. A torch
// out of view still lights its room once the player has seen it.
std::vector<Vector3> visibleTorchLights(const game::Level& lvl);

// The lights offered to the torch choice: in first person the carried light at the displayed
// player position (px, pz) first, then the explored torches.
std::vector<Vector3> sceneLights(const game::Level& lvl, bool firstPersonView, float px, float pz);

// Chooses the frame's torch lights once (the eight nearest the player, the carried one steady)
// through the part renderer and gives the same lights to the environment shader.
torchSet setSceneTorches(renderer& r, envShader& env, const game::Level& lvl, const anim& an,
                         double now);

// The shadow casters, inside the depth pass: every explored wall as a white box of the
// current wall height, then the monsters and the player. Walls wholly outside light, the
// volume the light's map covers, are skipped.
void drawCasters(renderer& r, const game::Level& lvl, const game::GameState& gs,
                 const models::ModelMap& monModels, const anim& an, const viewVolume& light = {});

// The same casters worked out before drawing, so that a pass can be skipped when they are
// the same as last time.
struct casterSet {
  float wallH = 0;
  std::vector<Vector3> walls;  // box centres
  entityScene figures;
};
casterSet castersOf(const game::Level& lvl, const game::GameState& gs,
                    const models::ModelMap& monModels, const anim& an, double now,
                    const viewVolume& light);
void drawCasters(renderer& r, const casterSet& c);
// Walls as white boxes h high around the given centres, given row by row (z, then x). A run
// of centres one apart in a row is drawn as one box, and so are runs with the same ends in
// rows one after another: the same outer faces, without the faces between them that no light
// reaches, which would only cost the map their rasterising.
void drawWallCasters(const std::vector<Vector3>& walls, float h);
// Whether the two give the same depth map.
bool sameCasters(const casterSet& a, const casterSet& b);
// Those of c whose outline on sm's map (as last aimed) meets reach: the only ones that can
// shade what the camera of reach shows. A figure counts as the ball its model never leaves.
casterSet castersWithin(const casterSet& c, const shadowMapper& sm, const shadowReach& reach);

// The environment shader's settings of the frame: clock, looks, the depth's colours, cave
// walls and the first-person light.
void setStoneShading(envShader& env, const sceneFrame& f);

// Before the frame's target is bound: gives the shaders the frame's stone settings and torches
// and readies f.stone (if any) for the frame drawn into a target of w x h pixels; drawScene
// then does not give them again.
void prepareSceneStone(const sceneFrame& f, int w, int h);

// Draws the frame; the caller has begun drawing (or the retro target) and ends it.
void drawScene(const sceneFrame& f);

}  // namespace vorn::native
