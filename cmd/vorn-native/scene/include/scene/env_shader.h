// The environment shader: every wall, floor, rubble, moss and lava cube of the dungeon is a
// flat immediate-mode cube, and this one shader turns it into stone. It derives all colour
// from world coordinates, the depth's colour band, the ten wall-texture parameters and three
// bytes each cube carries in its vertex colour, and applies the key light, the shadow map,
// the torch lights and the cel and retro looks.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "gfx/gfx.h"
#include "scene/tex_params.h"

namespace vorn::native {

// Material families, the value of "matType".
inline constexpr int envWall = 0;
inline constexpr int envFloor = 1;
inline constexpr int envRubble = 2;
inline constexpr int envMoss = 3;
inline constexpr int envLava = 4;
// The index in envShader::matSh of the build for walls of a cave level.
inline constexpr size_t envCaveWallBuild = 5;

// One cube drawn with the shader. The tint carries the shader's per-cube data: R the fog
// brightness, G the tile's variation seed, B an edge mask (walls and lava ignore it), A the
// opacity of the result (255, or 90 for a faded wall).
struct envCube {
  Vector3 pos{};
  Vector3 size{};
  Color tint{};
};

// The base colours of a depth, channels 0..1.
struct bandColors {
  Vector3 wall{};
  Vector3 floor{};
};
bandColors depthBand(int64_t depth);
// How densely cracks cover built walls at a depth: min(1, 0.12 + 0.06 depth).
float crackDensityOf(int64_t depth);

// At most this many torches light the stone, each within torchRadius world units.
inline constexpr int envMaxTorches = 8;
inline constexpr float envTorchRadius = 4.5f;

// The shader's two GLSL 330 stages; the fragment stage holds every material, and each
// material's build specialises it.
extern const char* const envVertexShader;
extern const std::string envFragmentShader;

struct envShader {
  // The shared shader: it holds every uniform's value and hands each to the builds below,
  // which draw; drawn with itself, the cubes take their own colour.
  Shader sh{};
  int32_t locLight = -1, locAmb = -1, locType = -1, locTime = -1, locWall = -1, locFloor = -1,
          locCrack = -1, locCave = -1, locLightVP = -1, locShadowMap = -1, locShadowsOn = -1,
          locRetro = -1, locToon = -1, locKeyLight = -1, locTorchCount = -1, locTorchPos = -1,
          locTorchFlick = -1, locTorchRadius = -1, locLayersOut = -1;
  // The ten "tp" uniform names to their locations.
  std::map<std::string, int32_t> locTex;
  // The shadow map bound at every begin and setMat; id 0 until setShadow.
  Texture2D shadowTex{};
  // One more build of the shader per material, "matType" fixed in its source (and "isCave" off
  // for the wall), and one of the wall with "isCave" on, so a batch runs its own material's code
  // only; each made the first time its material is drawn (matTried), so a level links only the
  // builds it shows, and following every value set on sh from then on.
  std::array<Shader, 6> matSh{};
  std::array<bool, 6> matTried{};
  bool cave = false;  // the last value given to setCave: picks the wall build
  // The same builds with "keyLight" fixed at 0, for first person (setLighting); each made
  // when first needed.
  std::array<Shader, 6> darkSh{};
  bool dark = false;
  // The values last given to setDepth, setRetro, setToon (colourGen follows their changes).
  int64_t depthSet = -1;
  bool retroSet = false;
  bool toonSet = false;
  // The same vertex stage with a fragment stage that only lays depth: drawn first, it leaves
  // the costly stone shading to run once per visible pixel.
  Shader depthOnly{};
  // For the stone kept between frames (stoneCache): the material builds write the stone's
  // unlit colour and its face into two layers while layersOn ("layersOut" set on all of
  // them); the pass that works out the key light of those pixels (with its twin for the dark
  // first-person light), and the pass that lights them into the target, each made when first
  // needed.
  bool layersOn = false;
  Shader shadeSh{};
  Shader shadeDarkSh{};
  Shader relightSh{};
  Shader relightDepthSh{};
  // Goes up whenever a setting changes the stone's unlit colour: the texture parameters, the
  // depth, the cel or retro look, the cave walls.
  uint64_t colourGen = 0;
  // Goes up whenever the light on the stone may change other than by the torch flicker: a
  // shadow map drawn anew or moved, the first-person light switched, other torches chosen.
  uint64_t lightGen = 0;
  Matrix shadowVP{};
  int torchesSet = -1;
  std::array<float, 3 * envMaxTorches> torchPosSet{};

  // First person: no key light and a dim ambient; otherwise the lit overhead look.
  void setLighting(bool firstPerson);
  void setTexParams(const TexParams& p);
  // flat: eight positions (24 floats), flick: eight factors, count: the slots in use. Slots
  // past count light nothing whatever they hold.
  void setTorches(std::span<const float> flat, std::span<const float> flick, int64_t count);
  // redrawn: whether the map was drawn since the last call (a kept map with the same
  // lightVP keeps lightGen).
  void setShadow(Matrix lightVP, Texture2D shadowMap, bool redrawn = true);
  // The depth's colour band and crack density.
  void setDepth(int64_t depth);
  void setTime(double t);
  void setRetro(bool on);
  void setToon(bool on);
  void setCave(bool on);

  // A batch of cubes: begin, then per material setMat and its cubes, then end.
  void begin();
  void setMat(int m);
  void cube(Vector3 pos, Vector3 size, Color tint);
  void end();
  // Writes the depth of the cubes and leaves the colours as they are (its output has alpha 0
  // under the normal blending), so that the batches drawn next shade only the front surface
  // of each pixel. Outside a begin/end pair.
  void layDepth(std::span<const envCube> cubes);
  // Instead of setMat, into a target with two colour layers and blending off: material m's
  // cubes write their unlit colour and their face and fog. Not for lava, which changes every
  // frame.
  void setLayerMat(int m);
  // Inside 3D mode as the layers were drawn, into a target of three layers the size of the
  // stone's: for each pixel the face layer marks as stone, at the place the layers' depth
  // puts it, its key light and shadow times its fog, and how much each of the current torches
  // lights it before flicker. Pixels without stone are left as they are. Blending must be off.
  void shade(Texture2D face, Texture2D depth);
  // Inside 3D mode: lights the pixels the layers hold from their light layers (from shade)
  // and the current torch flicker, as the stone drawn straight would be lit, and gives them
  // the depth the layers' depth holds; a depth of id 0 says the target holds that depth
  // already, and the pass leaves it as it is. Pixels the layers do not hold are left as they
  // are.
  void relight(Texture2D colour, std::span<const Texture2D, 3> light, Texture2D depth);
  void unload();
};

// Builds the shader, finds its uniforms and sets the key light (-0.28, 0.92, 0.19), ambient
// 0.5, key light on, retro off and the default texture parameters.
envShader loadEnvShader();

}  // namespace vorn::native
