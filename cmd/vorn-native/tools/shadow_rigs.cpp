/*
 * Two shadow-debugging rigs that share one window setup and one per-frame pattern: the shadow test
 * lights primitive casters with a small flat shader, while the shadow scene lights a real level
 * through the part renderer and the floor shader. Each frame aims the shadow mapper at a target,
 * draws only the casters into its depth map with their shader swapped to the depth shader and
 * back, hands the map and light matrix to the lit shaders, renders into a pixel target, blits it
 * and overlays the depth inset and text. Each rig is start, frame repeated until the window
 * closes, then end.
 */
#include "shadow_rigs.h"

#include <cmath>
#include <string>

#include "scene/dungeon_draw.h"
#include "game/monster.h"
#include "game/state.h"
#include "models/catalogue.h"
#include "parts/part_draw.h"
#include "tools/run_modes.h"
#include "scene/scene_entities.h"
#include "font/ui_text.h"

namespace vorn::native {

// The world position feeds the fragment stage's lookup into light space; drawModelFlat never
// rotates a model, and every shown call passes a scale of one.
const char* const flatVertexShader = R"(#version 330
in vec3 vertexPosition;
in vec3 vertexNormal;
in vec4 vertexColor;

uniform mat4 mvp;
uniform mat4 matModel;

out vec3 fragWorld;
out vec3 fragNormal;
out vec4 fragColor;

void main() {
  fragWorld = (matModel * vec4(vertexPosition, 1.0)).xyz;
  // The rig never turns a model, so the mesh normal is already the world normal.
  fragNormal = vertexNormal;
  fragColor = vertexColor;
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";

// Lighting is an ambient floor of 0.35 plus 0.65 of the Lambert term, so ndotl 0.5 gives 0.675;
// the hard shadow multiplies the whole colour, so a shadowed fragment turns black, ambient
// included, and alpha is always 1.
const char* const flatFragmentShader = R"(#version 330
in vec3 fragWorld;
in vec3 fragNormal;
in vec4 fragColor;

uniform vec4 colDiffuse;
uniform vec3 lightDir;
uniform mat4 lightVP;
uniform sampler2D shadowMap;
uniform float shadowsOn;

out vec4 finalColor;

// One hard sample: 0 behind a caster, 1 lit. Off the map or past its far side is lit.
float shadow(vec3 world) {
  if (shadowsOn < 0.5) return 1.0;
  vec4 c = lightVP * vec4(world, 1.0);
  vec3 p = c.xyz / c.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float d = texture(shadowMap, p.xy).r;
  return p.z - 0.002 <= d ? 1.0 : 0.0;
}

void main() {
  vec3 n = normalize(fragNormal);
  float ndotl = max(dot(n, normalize(lightDir)), 0.0);
  float diffuse = 0.35 + 0.65 * ndotl;
  finalColor = vec4(fragColor.rgb * colDiffuse.rgb * diffuse * shadow(fragWorld), 1.0);
}
)";

// The part shader's vertex stage hands over the world position as fragPosition.
const char* const sceneFragmentShader = R"(#version 330
in vec3 fragPosition;
in vec3 fragNormal;
in vec3 fragLocal;
in vec4 fragColor;

uniform vec4 colDiffuse;
uniform vec3 lightDir;
uniform mat4 lightVP;
uniform sampler2D shadowMap;
uniform float shadowsOn;

out vec4 finalColor;

// The share of a 3 by 3 block of map texels that sees the light; the bias grows on
// surfaces turned away from it. Off the map or past its far side is lit.
float shadow(vec3 world, float ndotl) {
  if (shadowsOn < 0.5) return 1.0;
  vec4 c = lightVP * vec4(world, 1.0);
  vec3 p = c.xyz / c.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = max(0.006 * (1.0 - ndotl), 0.0025);
  float lit = 0.0;
  for (int dy = -1; dy <= 1; dy++) {
    for (int dx = -1; dx <= 1; dx++) {
      float d = texture(shadowMap, p.xy + vec2(float(dx), float(dy)) / 2048.0).r;
      if (p.z - bias <= d) lit += 1.0;
    }
  }
  return lit / 9.0;
}

void main() {
  vec3 n = normalize(fragNormal);
  float ndotl = max(dot(n, normalize(lightDir)), 0.0);
  float diffuse = 0.4 + 0.6 * ndotl;
  float shade = mix(0.35, 1.0, shadow(fragPosition, ndotl));
  vec3 base = fragColor.rgb * colDiffuse.rgb;
  finalColor = vec4(base * diffuse * shade, fragColor.a * colDiffuse.a);
}
)";

namespace {

// Looks the location up on every call; startShadowScene calls it once, right after building the
// shader.
void setLightDir(Shader sh, Vector3 d) {
  float v[3] = {d.x, d.y, d.z};
  SetShaderValue(sh, GetShaderLocation(sh, "lightDir"), v, SHADER_UNIFORM_VEC3);
}

// Both rigs open the same kind of window: resizable, maximised, and only closed by its
// close control.
void openRigWindow(const char* title) {
  // Resizable so the pixel target can follow the window; the exit key is cleared so Escape does
  // not close the rig, which leaves the close control as the only way out.
  SetConfigFlags(FLAG_WINDOW_RESIZABLE);
  InitWindow(1100, 800, title);
  MaximizeWindow();
  SetTargetFPS(60);
  SetExitKey(KEY_NULL);
  loadUIFont();
}

// The light's depth map in the top-right corner, upright, with its caption above.
void drawDepthInset(const shadowMapper& sm, const char* caption) {
  // A negative source height flips the render texture, which OpenGL stores upside down; the inset
  // is 240 pixels square, 260 from the right edge and 60 from the top, with its caption 20 pixels
  // above it.
  const Texture2D map = sm.rt.texture;
  const float sw = float(GetScreenWidth());
  DrawTexturePro(map, {0, 0, float(map.width), -float(map.height)}, {sw - 260, 60, 240, 240},
                 {0, 0}, 0, WHITE);
  text(caption, int(sw) - 260, 40, 14, RAYWHITE);
}

// The model takes over the mesh, so UnloadModel later frees both; only material 0 gets the flat
// shader.
Model flatModel(Mesh mesh, Shader sh) {
  Model m = LoadModelFromMesh(mesh);
  if (m.materialCount > 0 && m.materials != nullptr) m.materials[0].shader = sh;
  return m;
}

// Used to switch the casters between the depth shader and the flat shader around the depth pass.
void setModelShader(Model& m, Shader sh) {
  if (m.materialCount > 0 && m.materials != nullptr) m.materials[0].shader = sh;
}

// The legend of the test rig, line by line. The shadows fall away from the light, along
// minus the horizontal part of the light direction.
const char* const rigLegend[] = {
    "SHADOW TEST RIG (untextured, flat-shaded)",
    "",
    "Casters:  RED cube @ (4.5,4.5) h2",
    "          BLUE sphere @ (8.5,4.5) FLOATING y1.5",
    "          YELLOW post @ (6.5,8.5) h3",
    "Axis cross @ ~(1,1):  RED bar=+x   GREEN bar=+z",
    "Light dir (TO light): (0.2, 0.92, -0.22)",
    "",
    "Shadows fall along -horizontal(lightDir) = (-0.2,+0.22),",
    "i.e. toward -x and +z.  Floating sphere -> a DISC offset",
    "that way, NOT under the sphere.",
};

}  // namespace

// Turns shadows on and stores the map; the texture itself is bound per draw in drawModelFlat.
void flatShader::setShadow(Texture2D shadow, Matrix lightVP) {
  float on = 1;
  SetShaderValueMatrix(sh, locLightVP, lightVP);
  SetShaderValue(sh, locShadowsOn, &on, SHADER_UNIFORM_FLOAT);
  shadowTex = shadow;
}

// The model comes by value, but its materials pointer still points at the stored model's
// materials, so the shadow map stays bound in its metalness slot, which loadFlatShader aliased to
// the shadowMap sampler.
void flatShader::drawModelFlat(Model model, Vector3 position, Vector3 scale, Color tint) {
  if (model.materialCount > 0 && model.materials != nullptr) {
    model.materials[0].maps[MATERIAL_MAP_METALNESS].texture = shadowTex;
  }
  DrawModelEx(model, position, {0, 1, 0}, 0, scale, tint);
}

void flatShader::unload() { UnloadShader(sh); }

// The light direction is set once here; pointing the metalness map slot at the shadowMap sampler
// is what lets a material's metalness texture reach the shader as the depth map.
flatShader loadFlatShader() {
  flatShader f;
  f.sh = LoadShaderFromMemory(flatVertexShader, flatFragmentShader);
  f.locLightDir = GetShaderLocation(f.sh, "lightDir");
  f.locLightVP = GetShaderLocation(f.sh, "lightVP");
  f.locShadowMap = GetShaderLocation(f.sh, "shadowMap");
  f.locShadowsOn = GetShaderLocation(f.sh, "shadowsOn");
  float dir[3] = {rigLightDir.x, rigLightDir.y, rigLightDir.z};
  SetShaderValue(f.sh, f.locLightDir, dir, SHADER_UNIFORM_VEC3);
  // Material map 1 of a drawn model is bound to the shadow sampler.
  if (f.sh.locs != nullptr) f.sh.locs[SHADER_LOC_MAP_METALNESS] = f.locShadowMap;
  return f;
}

// Each wall box is 1 by 1.1 by 1, centred 0.55 up so it stands on the floor; tile (3, 5) gets its
// centre at (3.5, 0.55, 5.5). Unexplored walls are skipped, and the length of each row is read
// separately.
void sceneWalls(renderer& r, const game::Level& lvl, Color colour) {
  meshKey box;
  box.shape = std::string(models::shapeBox);
  box.dims[0] = 1;
  box.dims[1] = 1.1;
  box.dims[2] = 1;
  for (int64_t y = 0; y < int64_t(lvl.Tiles.size()); y++) {
    for (int64_t x = 0; x < int64_t(lvl.Tiles[size_t(y)].size()); x++) {
      if (lvl.Tiles[size_t(y)][size_t(x)].Type != game::Wall || !explored(lvl, x, y)) continue;
      drawShaped(r, box, {float(x) + 0.5f, 0.55f, float(y) + 0.5f}, std::nullopt, std::nullopt,
                 colour);
    }
  }
}

// Everything that casts in the scene: walls and entities. Floors are left out, so they receive
// shadows but never cast them.
void sceneCasters(renderer& r, const game::Level& lvl, const game::GameState& gs,
                  const models::ModelMap& monModels, const anim& an) {
  sceneWalls(r, lvl, WHITE);
  drawEntities(r, gs, monModels, an);
}

// The monster goes one tile east of the player, or one tile south when the east tile is in bounds
// and a wall; its tile is marked visible only when it lies inside gs.visible.
void placeRigMonster(game::GameState& gs) {
  game::Level& lvl = gs.CurrentLevel;
  game::Position at{gs.Player.Position.X + 1, gs.Player.Position.Y};
  if (lvl.InBounds(at.X, at.Y) && lvl.Tiles[size_t(at.Y)][size_t(at.X)].Type == game::Wall) {
    at = {gs.Player.Position.X, gs.Player.Position.Y + 1};
  }
  game::Monster m;
  m.Position = at;
  m.Kind = game::MonsterKindRat;
  m.Name = "goblin";
  m.Glyph = U'g';
  m.HitPoints = 5;
  m.MaxHitPoints = 5;
  lvl.Monsters.push_back(m);
  if (at.Y >= 0 && at.Y < int64_t(gs.visible.size()) && at.X >= 0 &&
      at.X < int64_t(gs.visible[size_t(at.Y)].size())) {
    gs.visible[size_t(at.Y)][size_t(at.X)] = true;
  }
}

// The camera sits at rigCamDistance from the target, raised by rigCamElevation and pulled back
// along +z; with an orthographic projection fovy sets the view height in world units rather than
// an angle.
Camera3D rigCamera(float x, float z, float fovy) {
  Camera3D cam{};
  cam.target = {x, 0, z};
  cam.position = {x, rigCamDistance * std::sin(rigCamElevation),
                  z + rigCamDistance * std::cos(rigCamElevation)};
  cam.up = {0, 1, 0};
  cam.fovy = fovy;
  cam.projection = CAMERA_ORTHOGRAPHIC;
  return cam;
}

// The window comes first because the shaders, the render targets and the meshes need its GL
// context. The floor slab is 12 by 0.1 by 12 and is drawn at (6, -0.05, 6), so its top lies at y
// 0.
std::unique_ptr<shadowTestMode> startShadowTest() {
  openRigWindow("Vorn -- shadow test rig (untextured)");
  auto m = std::make_unique<shadowTestMode>();
  m->flat = loadFlatShader();
  m->sm = newShadowMapper();
  m->px = newPixelTarget(true);
  m->floor = flatModel(GenMeshCube(12, 0.1f, 12), m->flat.sh);
  m->cube = flatModel(GenMeshCube(1, 2, 1), m->flat.sh);
  m->sphere = flatModel(GenMeshSphere(1, 16, 16), m->flat.sh);
  m->post = flatModel(GenMeshCube(0.3f, 3, 0.3f), m->flat.sh);
  m->cam = rigCamera(rigTarget.x, rigTarget.z, rigFovy);
  return m;
}

void shadowTestFrame(shadowTestMode& m) {
  // Done every frame because the window is resizable.
  m.px.resizeToWindow(true);

  // The casters alone into the light's depth map; the floor casts nothing.
  m.sm.aim(rigTarget, rigLightDir, rigSpan);
  m.sm.beginDepthPass();
  Model* casters[] = {&m.cube, &m.sphere, &m.post};
  const Vector3 at[] = {rigCubePos, rigSpherePos, rigPostPos};
  // The floor is never drawn in this pass, so it casts nothing; restoring the flat shader
  // afterwards matters because the same models are drawn lit below.
  for (Model* c : casters) setModelShader(*c, m.sm.depthSh);
  for (int i = 0; i < 3; i++) DrawModelEx(*casters[i], at[i], {0, 1, 0}, 0, {1, 1, 1}, WHITE);
  for (Model* c : casters) setModelShader(*c, m.flat.sh);
  m.sm.endDepthPass();
  // Must follow endDepthPass, so the lit pass samples the finished map.
  m.flat.setShadow(m.sm.rt.texture, m.sm.lightVP);

  BeginTextureMode(m.px.tex);
  ClearBackground(rigClear);
  BeginMode3D(m.cam);
  const Vector3 one{1, 1, 1};
  m.flat.drawModelFlat(m.floor, {6, -0.05f, 6}, one, {150, 150, 158, 255});
  m.flat.drawModelFlat(m.cube, rigCubePos, one, {200, 120, 120, 255});
  m.flat.drawModelFlat(m.sphere, rigSpherePos, one, {120, 160, 220, 255});
  m.flat.drawModelFlat(m.post, rigPostPos, one, {200, 200, 120, 255});
  // The axis cross, unlit: red along +x, green along +z.
  DrawCubeV({2.5f, 0.15f, 1}, {3, 0.15f, 0.15f}, RED);
  DrawCubeV({1, 0.15f, 2.5f}, {0.15f, 0.15f, 3}, GREEN);
  EndMode3D();
  EndTextureMode();

  BeginDrawing();
  ClearBackground(BLACK);
  m.px.blit();
  drawDepthInset(m.sm, "DEPTH MAP (3 dark blobs on white)");
  const Color legend{210, 210, 190, 255};
  // Lines sit 24 pixels apart from y 14; the title line is drawn larger.
  for (int i = 0; i < int(std::size(rigLegend)); i++) {
    text(rigLegend[i], 14, 14 + 24 * i, i == 0 ? 22 : 17, legend);
  }
  DrawFPS(GetScreenWidth() - 90, 12);
  EndDrawing();
}

// Releases in reverse of load order, then the font, and closes the window last.
void endShadowTest(shadowTestMode& m) {
  UnloadModel(m.post);
  UnloadModel(m.sphere);
  UnloadModel(m.cube);
  UnloadModel(m.floor);
  m.px.unload();
  m.sm.unload();
  m.flat.unload();
  unloadUIFont();
  CloseWindow();
}

void runShadowTest() {
  std::unique_ptr<shadowTestMode> m = startShadowTest();
  while (!WindowShouldClose()) shadowTestFrame(*m);
  endShadowTest(*m);
}

// The scene fragment shader is paired with the part vertex shader, whose outputs it reads. The
// monster is added before newAnim is built from the state, and the first update primes the
// animation at the current time.
std::unique_ptr<shadowSceneMode> startShadowScene(game::GameState gs) {
  openRigWindow("Vorn -- shadow scene (real geometry, untextured)");
  auto m = std::make_unique<shadowSceneMode>();
  m->sh = LoadShaderFromMemory(partVertexShader, sceneFragmentShader);
  setLightDir(m->sh, rigLightDir);
  m->r = newRenderer(m->sh);
  m->env = loadEnvShader();
  m->env.setDepth(1);
  m->env.setCave(false);
  m->sm = newShadowMapper();
  m->px = newPixelTarget(true);
  m->gs = std::move(gs);
  placeRigMonster(m->gs);
  m->an = newAnim(m->gs);
  m->an.update(GetTime());
  return m;
}

void shadowSceneFrame(shadowSceneMode& m) {
  const double now = GetTime();
  m.px.resizeToWindow(true);
  m.an.update(now);
  // The animated player position, with its Y standing for world z, drives both the camera and the
  // light's aim, so the shadowed area follows the player.
  const float px = m.an.playerX, pz = m.an.playerY;
  m.cam = rigCamera(px, pz, sceneFovy);
  const game::Level& lvl = m.gs.CurrentLevel;
  const models::ModelMap& monModels = models::Monsters();

  m.sm.aim({px, 0, pz}, rigLightDir, sceneSpan);
  m.sm.beginDepthPass();
  // The renderer draws the casters with the depth shader, then gets its own shader back before the
  // lit pass.
  m.r.useShader(m.sm.depthSh);
  sceneCasters(m.r, lvl, m.gs, monModels, m.an);
  m.r.useShader(m.sh);
  m.sm.endDepthPass();
  // Both the part renderer and the floor shader receive the same map and matrix, so walls,
  // entities and floors shadow consistently.
  m.r.setShadow(m.sm.lightVP, m.sm.rt.texture);
  m.env.setShadow(m.sm.lightVP, m.sm.rt.texture);

  BeginTextureMode(m.px.tex);
  ClearBackground(rigClear);
  BeginMode3D(m.cam);
  m.r.setView(m.cam.position);
  m.env.setTime(float(now));
  m.env.begin();
  m.env.setMat(envFloor);
  for (int64_t y = 0; y < int64_t(lvl.Tiles.size()); y++) {
    for (int64_t x = 0; x < int64_t(lvl.Tiles[size_t(y)].size()); x++) {
      // Floors are drawn only on explored tiles that are not walls; they never enter the depth
      // pass.
      if (lvl.Tiles[size_t(y)][size_t(x)].Type == game::Wall || !explored(lvl, x, y)) continue;
      // A slab 0.12 thick centred at 0.06 rests on y 0; its green channel carries the tile's seed
      // from tileVarSeed, and the other channels are full.
      m.env.cube({float(x) + 0.5f, 0.06f, float(y) + 0.5f}, {1, 0.12f, 1},
                 {255, tileVarSeed(x, y), 255, 255});
    }
  }
  m.env.end();
  sceneWalls(m.r, lvl, sceneWallTint);
  drawEntities(m.r, m.gs, monModels, m.an, now);
  EndMode3D();
  EndTextureMode();

  BeginDrawing();
  ClearBackground(BLACK);
  m.px.blit();
  drawDepthInset(m.sm, "DEPTH MAP");
  text("SHADOW SCENE -- real walls + player + monsters, textures off", 14, 14, 22, RAYWHITE);
  text("Light (0.2,0.92,-0.22). Shadows should hug wall/entity bases.", 14, 40, 17,
       {210, 210, 190, 255});
  DrawFPS(GetScreenWidth() - 90, 12);
  EndDrawing();
}

// Releases in reverse of load order, then the font and the window.
void endShadowScene(shadowSceneMode& m) {
  m.px.unload();
  m.sm.unload();
  m.env.unload();
  m.r.unload();
  UnloadShader(m.sh);
  unloadUIFont();
  CloseWindow();
}

void runShadowScene() {
  // Each run starts from a new game state.
  std::unique_ptr<shadowSceneMode> m = startShadowScene(game::NewGameState());
  while (!WindowShouldClose()) shadowSceneFrame(*m);
  endShadowScene(*m);
}

}  // namespace vorn::native
