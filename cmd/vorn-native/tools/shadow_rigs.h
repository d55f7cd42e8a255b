// The two shadow test modes. The test rig draws primitive shapes on a floor with a minimal
// flat shader under a known light, so the place and shape of every shadow can be predicted;
// the validation scene draws the walls, player and monsters of a fresh first level with the
// part renderer and an untextured scene shader. Both draw the 3D picture through the retro
// low-resolution target, so a misplaced shadow texel shows as a block, show the light's depth
// map in an inset, read no input but the window's close request and touch no file.
//
// Each mode is split so that a test can drive it: start*, a frame function and end*; the
// run* functions of run_modes.h are the three in a row.
#pragma once

#include <memory>

#include "scene/anim.h"
#include "scene/env_shader.h"
#include "game/level.h"
#include "game/state.h"
#include "gfx/gfx.h"
#include "models/model.h"
#include "parts/part_renderer.h"
#include "parts/pixel_target.h"
#include "scene/shadow_mapper.h"

namespace vorn::native {

// Both rigs light from here (pointing towards the light).
inline constexpr Vector3 rigLightDir{0.2f, 0.92f, -0.22f};
// Their fixed cameras look down at this elevation (radians) from this far away.
inline constexpr float rigCamElevation = 0.95f;
inline constexpr float rigCamDistance = 40;
inline constexpr Color rigClear{10, 11, 16, 255};

// The flat shader's two GLSL 330 stages: vertex colour x material colour x a plain
// half-Lambert term x a single hard shadow-map sample.
extern const char* const flatVertexShader;
extern const char* const flatFragmentShader;
// The validation scene's fragment stage, joined to the part shader's vertex stage: plain
// diffuse light and a 3 by 3 filtered shadow lookup, no texture, grain or highlight.
extern const char* const sceneFragmentShader;

struct flatShader {
  Shader sh{};
  int locLightDir = -1, locLightVP = -1, locShadowMap = -1, locShadowsOn = -1;
  Texture2D shadowTex{};  // bound to every model drawFlat draws

  // Turns shadows on with the light's view-projection and its depth map.
  void setShadow(Texture2D shadow, Matrix lightVP);
  // Draws model at position, unturned, scaled, tinted, with the shadow map bound.
  void drawModelFlat(Model model, Vector3 position, Vector3 scale, Color tint);
  void unload();
};

// Loads the flat shader with its light direction set; material map 1 of any model drawn with
// it binds to its "shadowMap" sampler.
flatShader loadFlatShader();

// The explored walls of the level as boxes 1.1 high, tinted colour: rows outer, columns inner.
void sceneWalls(renderer& r, const game::Level& lvl, Color colour);

// The validation scene's shadow casters: the walls in white, then the monsters and the player.
void sceneCasters(renderer& r, const game::Level& lvl, const game::GameState& gs,
                  const models::ModelMap& monModels, const anim& an);

// The validation scene's test monster: a goblin-looking rat that never acts, on the cell east
// of the player, or south of it when the east cell is a wall; marked visible when that cell
// lies in the visibility grid.
void placeRigMonster(game::GameState& gs);

// The fixed overhead camera of the rigs looking at (x, 0, z), fovy world units tall.
Camera3D rigCamera(float x, float z, float fovy);

// The test rig.
struct shadowTestMode {
  flatShader flat;
  shadowMapper sm;
  pixelTarget px;
  Model floor{}, cube{}, sphere{}, post{};
  Camera3D cam{};
};

// Where the rig's casters stand, and the light's aim.
inline constexpr Vector3 rigCubePos{4.5f, 1, 4.5f};       // 1 x 2 x 1
inline constexpr Vector3 rigSpherePos{8.5f, 1.5f, 4.5f};  // radius 1, floating
inline constexpr Vector3 rigPostPos{6.5f, 1.5f, 8.5f};    // 0.3 x 3 x 0.3
inline constexpr Vector3 rigTarget{6, 0, 6};
inline constexpr float rigSpan = 26;
inline constexpr float rigFovy = 18;

std::unique_ptr<shadowTestMode> startShadowTest();
void shadowTestFrame(shadowTestMode& m);
void endShadowTest(shadowTestMode& m);

// The validation scene.
struct shadowSceneMode {
  Shader sh{};
  renderer r;
  envShader env;
  shadowMapper sm;
  pixelTarget px;
  game::GameState gs;
  anim an;
  Camera3D cam{};
};

inline constexpr float sceneSpan = 18;
inline constexpr float sceneFovy = 16;
inline constexpr Color sceneWallTint{120, 124, 135, 255};

// Opens the window and loads everything; gs is the run to show (runShadowScene passes a fresh
// run on its first level), to which the test monster is added.
std::unique_ptr<shadowSceneMode> startShadowScene(game::GameState gs);
void shadowSceneFrame(shadowSceneMode& m);
void endShadowScene(shadowSceneMode& m);

}  // namespace vorn::native
