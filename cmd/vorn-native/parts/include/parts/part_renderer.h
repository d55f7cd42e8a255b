// The part renderer: the shared part shader (lighting, cel bands, ink outline, torch
// lights, shadow lookup, surface and wood grain, highlights), its per-frame state, and the
// cache of one GPU model per distinct primitive that every part-based model draws from.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gfx/gfx.h"

namespace vorn::native {

// The part shader's two GLSL 330 stages.
extern const char* const partVertexShader;
extern const char* const partFragmentShader;

// The largest segment count of any generated round mesh.
inline constexpr int64_t maxSeg = 128;

// At most this many torch lights reach the part shader, each lighting a sphere of
// torchLightRadius world units.
inline constexpr int maxTorchLights = 8;
inline constexpr float torchLightRadius = 4.5f;

// The identity of one GPU model. Parts with equal keys share one mesh, whatever model they
// belong to.
struct meshKey {
  std::string shape;
  // The part's first seven sizes (missing ones 0); a partial sphere keeps phiStart,
  // phiLen, thetaStart and thetaLen in slots 1 to 4.
  std::array<double, 7> dims{};
  int64_t seg = 0;

  bool operator==(const meshKey&) const = default;
  auto operator<=>(const meshKey&) const = default;
};

// What setTorches uploaded: eight positions as 24 floats, eight flicker factors, and how
// many of the slots are in use. The environment shader takes the same three values.
struct torchSet {
  std::array<float, 3 * maxTorchLights> flat{};
  std::array<float, maxTorchLights> flick{};
  int64_t n = 0;
};

struct renderer {
  // The shader model draws use: the part shader, or the depth shader during the shadow
  // depth pass. Material, view and outline uniforms go to it; new cached models get it.
  Shader shader{};
  std::map<meshKey, Model> cache;
  // True for cached models whose mesh this renderer generated itself.
  std::map<meshKey, bool> customMesh;

  // Per-draw state set by callers around one model.
  Color liquidTint{};
  bool hasLiquidTint = false;
  float flashRed = 0;

  int locMetal = -1, locRough = -1, locEmis = -1, locGrain = -1, locView = -1, locWood = -1,
      locGrainDir = -1;

  // The part shader itself: cel, lighting, torch and shadow uniforms always go here.
  Shader litShader{};
  int locLightVP = -1, locShadowMap = -1, locShadowsOn = -1, locTorchCount = -1,
      locTorchPos = -1, locTorchFlick = -1, locTorchRadius = -1, locToon = -1,
      locKeyLight = -1, locAmbient = -1, locOutline = -1, locOutlineWidth = -1,
      locOutlineOrtho = -1, locOutlineFall = -1;

  bool orthoCam = false;
  float outlineFall = 0;  // 0: constant screen width; 1: shrinks with distance
  bool outline = false;
  bool skipOutline = false;
  bool drawDouble = false;
  bool suppressOutline = false;
  // Which of a part's draws drawShaped makes: its lit surface and its ink shell together,
  // or one of them alone (placing a model draws every surface, then every shell).
  enum class drawStep { both, surfaces, shells };
  drawStep step = drawStep::both;
  float outlineW = 0;  // clip units; 0 or less means 0.005
  Texture2D shadowTex{};

  // The ink outline's own program: the part shader's outline shell, painted near-black
  // without any of the lit stage's inputs, so each outline triangle costs less to set up.
  // Its width, ortho and falloff values as last uploaded (width < 0: none yet).
  Shader inkShader{};
  // The part shader built without its wood grain code, for the parts without wood grain.
  Shader woodlessShader{};
  // The part shader built without wood grain and without surface grain, for the parts that
  // show neither (smooth, metal, translucent or unlit parts, and every part under cel shading).
  Shader plainShader{};
  // Cel shading as last set: under it the surface grain never shows.
  bool toon = false;
  int locInkWidth = -1, locInkOrtho = -1, locInkFall = -1;
  std::array<float, 3> inkValues{-1, 0, 0};

  // A model's lit surfaces are drawn one look at a time (a look: the tint and material values
  // a part uploads), so that the GL's fragment stage changes state once per look instead of
  // once per part. lookOfSurface holds the look of each of the model's opaque parts in
  // drawing order; while drawingLook is not negative only the parts of that look draw, and
  // surfaceCursor counts the parts passed.
  std::vector<int> lookOfSurface;
  int drawingLook = -1;
  size_t surfaceCursor = 0;

  // The material values the next lit draw takes (metal, rough, emission, grain, wood, grain
  // direction), as setMaterial left them.
  std::array<float, 10> materialValues{};
  bool hasMaterialValues = false;
  // A build of the part shader gets the material values only when it is about to draw with
  // them, and only those it lacks: setting a uniform on three programs in turn costs the
  // software GL more than the draw itself. Each holder is one build's program, its locations
  // of the six material uniforms, and the values it holds.
  struct materialHolder {
    unsigned id = 0;
    std::array<int, 6> loc{-1, -1, -1, -1, -1, -1};
    std::array<float, 10> values{};
    bool has = false;
  };
  std::array<materialHolder, 3> materialHolders{};  // the part shader, woodless, plain

  // Cel shading (bands and a hard glint) and the ink outline together.
  void setToon(bool on);
  // Key light and ambient: the dim first-person look, or the lit overhead one.
  void setLighting(bool firstPerson);
  // Chooses at most eight torch lights (the nearest to `near` when there are more) and
  // uploads them with their flicker at time `now`. steadyFirst calms the first light: the
  // one the player carries.
  torchSet setTorches(std::span<const Vector3> positions, Vector3 near, double now,
                      bool steadyFirst);
  // Turns shadows on with the light's view-projection and its depth map.
  void setShadow(Matrix lightVP, Texture2D shadowMap);
  void setView(Vector3 pos);
  // Gives sh, the part shader or one of its builds, the material values setMaterial left,
  // unless it holds them already.
  void uploadMaterial(Shader sh);
  // Makes sh the shader of every model draw, cached models included.
  void useShader(Shader sh);
  // The GPU model for k, built on first use; found is false for shapes without a mesh.
  std::pair<Model, bool> model(const meshKey& k);
  // Releases every cached model.
  void unload();
};

// A renderer over the loaded part shader; sets no uniform values.
renderer newRenderer(Shader sh);

// Mesh generators for the shapes the library's own generators do not make. Each returns
// an uploaded, unindexed mesh with positions and normals.
Mesh genSphereArc(float r, double phiStart, double phiLen, double thetaStart, double thetaLen,
                  int seg);
Mesh genBoxFrustum(float w, float h, float d, float wTop, float dTop);
Mesh genFrustum(float rTop, float rBot, float height, int slices);

// Loads the part shader from its sources and sets its key light direction and ambient
// level, the two values every run mode sets itself.
Shader loadPartShader(Vector3 lightDir, float ambient);

}  // namespace vorn::native
