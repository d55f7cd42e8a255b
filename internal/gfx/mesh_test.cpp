#include <cmath>
#include <cstdlib>
#include <functional>

#include "gfx_internal.h"
#include "gl_fixture.h"

namespace {

using gfxtest::windowPixel;

const char* normalVs = R"(#version 330
in vec3 vertexPosition;
in vec3 vertexNormal;
uniform mat4 mvp;
uniform mat4 matNormal;
out vec3 normal;
void main() {
  normal = mat3(matNormal) * vertexNormal;
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";
const char* normalFs = R"(#version 330
in vec3 normal;
out vec4 finalColor;
void main() { finalColor = vec4(normalize(normal) * 0.5 + 0.5, 1.0); }
)";

class Meshes : public GlTest {};

// Every generator's surface faces outward: seen along each axis, the nearest surface
// shows a normal pointing back at the camera (a wrong winding would cull it and show the
// far side, whose normal points away).
TEST_F(Meshes, GeneratorsAreSeenFromOutside) {
  Shader shader = LoadShaderFromMemory(normalVs, normalFs);
  ASSERT_NE(shader.id, 0u);
  struct Gen {
    const char* name;
    Mesh mesh;
    Vector3 centre;  // of the solid, in its own space
  } gens[] = {
      {"cube", GenMeshCube(1, 1, 1), {0, 0, 0}},
      {"sphere", GenMeshSphere(0.6f, 8, 12), {0, 0, 0}},
      {"cylinder", GenMeshCylinder(0.5f, 1, 10), {0, 0.5f, 0}},
      {"cone", GenMeshCone(0.5f, 1, 10), {0, 0.5f, 0}},
  };
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Gen& g : gens) {
    ASSERT_GT(g.mesh.vertexCount, 0) << g.name;
    ASSERT_NE(g.mesh.vaoId, 0u) << g.name;
    ASSERT_NE(g.mesh.normals, nullptr) << g.name;
    ASSERT_NE(g.mesh.texcoords, nullptr) << g.name;
    EXPECT_EQ(g.mesh.colors, nullptr) << g.name;
    Model model = LoadModelFromMesh(g.mesh);
    model.materials[0].shader = shader;
    for (const Vector3& a : axes) {
      if (std::string(g.name) == "cone" && a.y > 0) continue;  // the apex has no single normal
      SCOPED_TRACE(::testing::Message() << g.name << " seen from " << a.x << "," << a.y << "," << a.z);
      Vector3 eye{g.centre.x + a.x * 5, g.centre.y + a.y * 5, g.centre.z + a.z * 5};
      Camera3D cam = cameraAt(eye, g.centre, a.y != 0 ? Vector3{0, 0, 1} : Vector3{0, 1, 0});
      ClearBackground(BLACK);
      BeginMode3D(cam);
      DrawModelEx(model, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
      EndMode3D();
      Color c = pixelAt(g.centre, cam);
      // The channel of the viewing axis is bright when looking along -axis at a +axis normal.
      int channel = a.x != 0 ? c.r : a.y != 0 ? c.g : c.b;
      float sign = a.x + a.y + a.z;
      if (sign > 0) {
        EXPECT_GT(channel, 200);
      } else {
        EXPECT_LT(channel, 55);
      }
      EXPECT_NE(c.r + c.g + c.b, 0) << "nothing drawn";
    }
    UnloadModel(model);
  }
  UnloadShader(shader);
}

TEST_F(Meshes, GeneratorShapes) {
  // Sphere poles on +-Z; cylinder and cone stand on y = 0.
  Mesh sphere = GenMeshSphere(2, 4, 6);
  float maxZ = 0, maxY = 0;
  for (int i = 0; i < sphere.vertexCount; i++) {
    maxZ = std::max(maxZ, sphere.vertices[3 * i + 2]);
    maxY = std::max(maxY, sphere.vertices[3 * i + 1]);
  }
  EXPECT_NEAR(maxZ, 2, 1e-5);
  EXPECT_LT(maxY, 1.99f) << "a pole on Y";
  UnloadMesh(sphere);

  for (Mesh m : {GenMeshCylinder(1, 3, 8), GenMeshCone(1, 3, 8)}) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < m.vertexCount; i++) {
      lo = std::min(lo, m.vertices[3 * i + 1]);
      hi = std::max(hi, m.vertices[3 * i + 1]);
    }
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 3);
    UnloadMesh(m);
  }

  // Too few rings or slices: an empty mesh that draws nothing and unloads safely.
  for (Mesh m : {GenMeshSphere(1, 2, 6), GenMeshSphere(1, 6, 2), GenMeshCylinder(1, 1, 2),
                 GenMeshCone(1, 1, 0)}) {
    EXPECT_EQ(m.vertexCount, 0);
    EXPECT_EQ(m.vaoId, 0u);
    Model model = LoadModelFromMesh(m);
    BeginMode3D(cameraAt({0, 0, 5}, {0, 0, 0}));
    DrawModelEx(model, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
    EndMode3D();
    UnloadModel(model);
  }
  EXPECT_COLOR_NEAR(windowPixel(width / 2, height / 2), BLACK);
}

TEST_F(Meshes, ModelPlacementAndTint) {
  Model model = LoadModelFromMesh(GenMeshCube(1, 1, 1));
  model.materials[0].maps[MATERIAL_MAP_DIFFUSE].color = Color{200, 100, 50, 255};
  Camera3D cam = cameraAt({0, 0, 10}, {0, 0, 0});
  // (200,100,50) x (128,255,255) / 255, truncated.
  const Color tinted{100, 100, 50, 255};

  BeginMode3D(cam);
  DrawModelEx(model, {1, 0, 0}, {0, 1, 0}, 0, {1, 2, 1}, Color{128, 255, 255, 255});
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({1, 0.9f, 0.5f}, cam), tinted);
  EXPECT_COLOR_NEAR(pixelAt({1.4f, -0.9f, 0.5f}, cam), tinted);
  EXPECT_COLOR_NEAR(pixelAt({1, 1.15f, 0.5f}, cam), BLACK);
  EXPECT_COLOR_NEAR(pixelAt({0.4f, 0, 0.5f}, cam), BLACK);

  // Scaled, then turned a quarter about Z, then moved: the tall axis lies along X.
  ClearBackground(BLACK);
  BeginMode3D(cam);
  DrawModelEx(model, {1, 0, 0}, {0, 0, 1}, 90, {1, 2, 1}, Color{128, 255, 255, 255});
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({0.1f, 0, 0.5f}, cam), tinted);
  EXPECT_COLOR_NEAR(pixelAt({1.9f, 0, 0.5f}, cam), tinted);
  EXPECT_COLOR_NEAR(pixelAt({1, 0.8f, 0.5f}, cam), BLACK);

  // The model's own transform acts first; the push stack acts last.
  model.transform = MatrixLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});  // identity rotation
  model.transform.m13 = -2;                                          // then down by 2
  ClearBackground(BLACK);
  BeginMode3D(cam);
  rlPushMatrix();
  rlTranslatef(-3, 0, 0);
  DrawModelEx(model, {1, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
  rlPopMatrix();
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({-2, -2, 0.5f}, cam), (Color{200, 100, 50, 255}));
  EXPECT_COLOR_NEAR(pixelAt({1, 0, 0.5f}, cam), BLACK);
  UnloadModel(model);
}

// A model's tint reaches its pixels exactly once, whichever stages are the layer's own: both
// (the default shader, or a program loaded without sources), only the vertex stage under a
// fragment stage that applies the diffuse colour itself, or only the fragment stage under a
// vertex stage that passes the vertex colour on.
TEST_F(Meshes, TheTintShowsOnceWhateverStagesAreTheLayersOwn) {
  const char* ownVs = R"(#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec4 vertexColor;
uniform mat4 mvp;
out vec2 fragTexCoord;
out vec4 fragColor;
void main() {
  fragTexCoord = vertexTexCoord;
  fragColor = vertexColor;
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";
  const char* ownFs = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec4 colDiffuse;
out vec4 finalColor;
void main() { finalColor = texture(texture0, fragTexCoord) * colDiffuse * fragColor; }
)";
  struct Case {
    const char* name;
    const char* vs;
    const char* fs;
    bool useDefault;  // the model's own default material, no program loaded
  } cases[] = {
      {"the default shader", nullptr, nullptr, true},
      {"a program loaded without sources", nullptr, nullptr, false},
      {"an own fragment stage", nullptr, ownFs, false},
      {"an own vertex stage", ownVs, nullptr, false},
  };
  const Color tint{128, 64, 200, 255};
  Camera3D cam = cameraAt({0, 0, 10}, {0, 0, 0});
  for (const Case& c : cases) {
    Model model = LoadModelFromMesh(GenMeshCube(1, 1, 1));
    Shader s{};
    if (!c.useDefault) {
      s = LoadShaderFromMemory(c.vs, c.fs);
      ASSERT_NE(s.id, 0u) << c.name;
      model.materials[0].shader = s;
    }
    ClearBackground(BLACK);
    BeginMode3D(cam);
    DrawModelEx(model, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, tint);
    EndMode3D();
    SCOPED_TRACE(c.name);
    EXPECT_COLOR_NEAR(pixelAt({0, 0, 0.5f}, cam), tint);
    UnloadModel(model);
    if (!c.useDefault) UnloadShader(s);
  }
}

// The triangles of mesh draws add up until enough of them wait: the GL is then told to draw
// them, and the count starts again. What was handed over still shows. The batch's triangles
// are left out (handing its passes over early slowed whole frames down).
TEST_F(Meshes, DrawnTrianglesAreHandedToTheGlOnceEnoughWait) {
  long& waiting = gfxi::unflushedTriangles();
  Model cube = LoadModelFromMesh(GenMeshCube(1, 1, 1));         // 12 triangles
  Model fine = LoadModelFromMesh(GenMeshSphere(0.8f, 96, 128));  // more than one flush waits for
  ASSERT_GT(fine.meshes[0].triangleCount, gfxi::flushTriangles);
  auto drawCube = [&](float x) { DrawModelEx(cube, {x, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE); };
  struct Case {
    const char* name;
    std::function<void()> draw;
    long waiting;  // triangles left waiting afterwards
  } cases[] = {
      {"a mesh", [&] { drawCube(0); }, 12},
      {"two meshes", [&] { drawCube(0), drawCube(2); }, 24},
      {"batched cubes",
       [&] {
         DrawCubeV({0, 0, 0}, {1, 1, 1}, WHITE);
         DrawCubeV({2, 0, 0}, {1, 1, 1}, WHITE);
         rlDrawRenderBatchActive();
       },
       0},
      {"a mesh after batched cubes",
       [&] {
         DrawCubeV({2, 0, 0}, {1, 1, 1}, WHITE);
         drawCube(0);
       },
       12},
      {"a mesh finer than the flush", [&] { DrawModelEx(fine, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE); },
       0},
  };
  Camera3D cam = cameraAt({0, 0, 10}, {0, 0, 0});
  for (const Case& c : cases) {
    ClearBackground(BLACK);
    BeginMode3D(cam);
    waiting = 0;
    c.draw();
    EXPECT_EQ(waiting, c.waiting) << c.name;
    EndMode3D();
    SCOPED_TRACE(c.name);
    EXPECT_COLOR_NEAR(pixelAt({0, 0, 0.5f}, cam), WHITE);
  }
  // Small draws add up until one of them tips the count over.
  ClearBackground(BLACK);
  BeginMode3D(cam);
  waiting = gfxi::flushTriangles - 5;
  drawCube(0);
  EXPECT_EQ(waiting, 0);
  drawCube(2);
  EXPECT_EQ(waiting, 12);
  EndMode3D();
  UnloadModel(cube);
  UnloadModel(fine);
}

TEST_F(Meshes, ColourlessMeshAfterARedBatchDrawShowsTheTint) {
  Model model = LoadModelFromMesh(GenMeshCube(1, 1, 1));
  Camera3D cam = cameraAt({0, 0, 10}, {0, 0, 0});
  BeginMode3D(cam);
  DrawCubeV({-2, 0, 0}, {1, 1, 1}, RED);
  DrawModelEx(model, {2, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, Color{40, 200, 90, 255});
  DrawCubeV({-2, 2, 0}, {1, 1, 1}, RED);
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({2, 0, 0.5f}, cam), (Color{40, 200, 90, 255}));
  EXPECT_COLOR_NEAR(pixelAt({-2, 0, 0.5f}, cam), RED);
  EXPECT_COLOR_NEAR(pixelAt({-2, 2, 0.5f}, cam), RED);
  UnloadModel(model);
}

TEST_F(Meshes, CustomIndexedMeshWithColoursAndSharedMaterial) {
  // A single quad facing +Z, indexed, vertex colours green.
  Mesh mesh{};
  mesh.vertexCount = 4;
  mesh.triangleCount = 2;
  const float v[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  const unsigned short idx[6] = {0, 1, 2, 0, 2, 3};
  mesh.vertices = static_cast<float*>(std::malloc(sizeof v));
  std::copy(v, v + 12, mesh.vertices);
  mesh.indices = static_cast<unsigned short*>(std::malloc(sizeof idx));
  std::copy(idx, idx + 6, mesh.indices);
  mesh.colors = static_cast<unsigned char*>(std::malloc(16));
  for (int i = 0; i < 4; i++) {
    mesh.colors[4 * i] = 0, mesh.colors[4 * i + 1] = 255, mesh.colors[4 * i + 2] = 0,
    mesh.colors[4 * i + 3] = 255;
  }
  UploadMesh(&mesh, false);
  unsigned int vao = mesh.vaoId;
  UploadMesh(&mesh, false);  // already uploaded: ignored
  EXPECT_EQ(mesh.vaoId, vao);

  Model model = LoadModelFromMesh(mesh);
  Model copy = model;
  // Writes through one copy reach every copy: the arrays are shared.
  copy.materials[0].maps[MATERIAL_MAP_DIFFUSE].color = Color{255, 0, 255, 255};
  Camera3D cam = cameraAt({0, 0, 6}, {0, 0, 0});
  BeginMode3D(cam);
  DrawModelEx(model, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
  EndMode3D();
  // Vertex green times diffuse magenta: black where drawn. Back side culled.
  EXPECT_COLOR_NEAR(pixelAt({0, 0, 0}, cam), BLACK);
  copy.materials[0].maps[MATERIAL_MAP_DIFFUSE].color = WHITE;
  ClearBackground(BLACK);
  BeginMode3D(cam);
  DrawModelEx(model, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({0, 0, 0}, cam), (Color{0, 255, 0, 255}));
  Camera3D behind = cameraAt({0, 0, -6}, {0, 0, 0});
  ClearBackground(BLACK);
  BeginMode3D(behind);
  DrawModelEx(model, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({0, 0, 0}, behind), BLACK);
  UnloadModel(model);
}

// Shows one vertex input as the colour: texture coordinates (show 0), normal (1), colour (2).
const char* inputVs = R"(#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 vertexNormal;
in vec4 vertexColor;
uniform mat4 mvp;
uniform int show;
out vec4 shown;
void main() {
  shown = show == 0 ? vec4(vertexTexCoord, 0.0, 1.0)
        : show == 1 ? vec4(vertexNormal, 1.0) : vertexColor;
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";
const char* inputFs = R"(#version 330
in vec4 shown;
out vec4 finalColor;
void main() { finalColor = shown; }
)";

// An unindexed mesh goes to the GPU with the vertices its triangles share drawn once. Two
// triangles of a quad meet at two corners with equal positions; when one input differs
// there, each triangle must still show its own value all over.
TEST_F(Meshes, UnindexedTrianglesKeepTheirOwnInputsWhereTheyMeet) {
  Shader shader = LoadShaderFromMemory(inputVs, inputFs);
  ASSERT_NE(shader.id, 0u);
  int showLoc = GetShaderLocation(shader, "show");
  // Lower-right triangle, then upper-left, both counter-clockwise seen from +Z.
  const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  struct Case {
    const char* input;
    int show;
    Color first, second;  // what each triangle's vertices carry
  } cases[] = {
      {"texcoord", 0, {255, 0, 0, 255}, {0, 255, 0, 255}},
      {"normal", 1, {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"colour", 2, {255, 0, 0, 255}, {0, 255, 0, 255}},
  };
  Camera3D cam = cameraAt({0, 0, 5}, {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Mesh mesh{};
    mesh.vertexCount = 6;
    mesh.triangleCount = 2;
    mesh.vertices = static_cast<float*>(std::calloc(18, sizeof(float)));
    mesh.texcoords = static_cast<float*>(std::calloc(12, sizeof(float)));
    mesh.normals = static_cast<float*>(std::calloc(18, sizeof(float)));
    mesh.colors = static_cast<unsigned char*>(std::calloc(24, 1));
    for (int i = 0; i < 6; i++) {
      Color v = i < 3 ? c.first : c.second;
      mesh.vertices[3 * i] = corners[i][0];
      mesh.vertices[3 * i + 1] = corners[i][1];
      // Only the input under test differs between the triangles.
      mesh.texcoords[2 * i] = c.show == 0 ? float(v.r) / 255 : 0;
      mesh.texcoords[2 * i + 1] = c.show == 0 ? float(v.g) / 255 : 0;
      for (int k = 0; k < 3; k++) {
        mesh.normals[3 * i + k] = c.show == 1 ? float((&v.r)[k]) / 255 : 0;
        mesh.colors[4 * i + k] = c.show == 2 ? (&v.r)[k] : 0;
      }
      mesh.colors[4 * i + 3] = 255;
    }
    UploadMesh(&mesh, false);
    EXPECT_EQ(mesh.vertexCount, 6) << "the mesh's own arrays stay as given";
    Model model = LoadModelFromMesh(mesh);
    model.materials[0].shader = shader;
    SetShaderValue(shader, showLoc, &c.show, SHADER_UNIFORM_INT);
    ClearBackground(BLACK);
    BeginMode3D(cam);
    DrawModelEx(model, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
    EndMode3D();
    for (Vector3 at : {Vector3{0.5f, -0.5f, 0}, Vector3{0.9f, -0.8f, 0}}) {
      EXPECT_COLOR_NEAR(pixelAt(at, cam), c.first);
    }
    for (Vector3 at : {Vector3{-0.5f, 0.5f, 0}, Vector3{-0.8f, 0.9f, 0}}) {
      EXPECT_COLOR_NEAR(pixelAt(at, cam), c.second);
    }
    UnloadModel(model);
  }
  UnloadShader(shader);
}

// A shader that shows what its "shadowMap" sampler holds, the way the lit part shader reads
// the shadow map through material map 1.
const char* mapFs = R"(#version 330
uniform sampler2D shadowMap;
out vec4 finalColor;
void main() { finalColor = texture(shadowMap, vec2(0.5)); }
)";

RenderTexture2D filled(Color color) {
  RenderTexture2D rt = LoadRenderTexture(2, 2);
  BeginTextureMode(rt);
  ClearBackground(color);
  EndTextureMode();
  return rt;
}

TEST_F(Meshes, MaterialMapsReachTheirSamplersAndUnusedSlotsStayUnbound) {
  Shader shader = LoadShaderFromMemory(nullptr, mapFs);
  ASSERT_NE(shader.id, 0u);
  RenderTexture2D green = filled(GREEN), red = filled(RED);
  ASSERT_NE(green.id, 0u);
  ASSERT_NE(red.id, 0u);
  Model model = LoadModelFromMesh(GenMeshCube(1, 1, 1));
  Model copy = model;  // a cached copy: writes through it reach the model
  copy.materials[0].shader = shader;
  copy.materials[0].shader.locs[SHADER_LOC_MAP_METALNESS] = GetShaderLocation(shader, "shadowMap");
  copy.materials[0].maps[MATERIAL_MAP_METALNESS].texture = green.texture;
  Camera3D cam = cameraAt({0, 0, 10}, {0, 0, 0});
  auto drawAndRead = [&] {
    BeginDrawing();
    ClearBackground(BLACK);
    BeginMode3D(cam);
    DrawModelEx(model, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
    EndMode3D();
    return pixelAt({0, 0, 0.5f}, cam);
  };
  // Map 1 on unit 1, its slot (16) told so: the sampler sees green, not unit 0's white.
  EXPECT_COLOR_NEAR(drawAndRead(), GREEN);

  // A shader that lacks the slot gets nothing bound for it: unit 1 keeps green even though
  // map 1 now names the red target (which might be the target being drawn into).
  shader.locs[SHADER_LOC_MAP_METALNESS] = -1;
  model.materials[0].maps[MATERIAL_MAP_METALNESS].texture = red.texture;
  EXPECT_COLOR_NEAR(drawAndRead(), GREEN);
  shader.locs[SHADER_LOC_MAP_METALNESS] = GetShaderLocation(shader, "shadowMap");
  EXPECT_COLOR_NEAR(drawAndRead(), RED);

  UnloadModel(model);  // leaves the shader and the textures alone
  UnloadRenderTexture(green);
  UnloadRenderTexture(red);
  UnloadShader(shader);
}

// Textures given to the batch's shader stay bound for its later flushes, even when a model
// draw has put another texture on the same unit in between.
TEST_F(Meshes, BatchShaderTexturesSurviveFlushesAndModelDraws) {
  Shader batch = LoadShaderFromMemory(nullptr, mapFs);
  Shader part = LoadShaderFromMemory(nullptr, mapFs);
  ASSERT_NE(batch.id, 0u);
  ASSERT_NE(part.id, 0u);
  RenderTexture2D green = filled(GREEN), red = filled(RED);
  Model model = LoadModelFromMesh(GenMeshCube(1, 1, 1));
  model.materials[0].shader = part;
  part.locs[SHADER_LOC_MAP_METALNESS] = GetShaderLocation(part, "shadowMap");
  model.materials[0].maps[MATERIAL_MAP_METALNESS].texture = red.texture;
  Camera3D cam = cameraAt({0, 0, 10}, {0, 0, 0});

  BeginMode3D(cam);
  BeginShaderMode(batch);
  SetShaderValueTexture(batch, GetShaderLocation(batch, "shadowMap"), green.texture);
  DrawCubeV({-2, 0, 0}, {1, 1, 1}, WHITE);
  rlDrawRenderBatchActive();
  DrawModelEx(model, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);  // red on unit 1
  DrawCubeV({2, 0, 0}, {1, 1, 1}, WHITE);
  EndShaderMode();
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({-2, 0, 0.5f}, cam), GREEN);
  EXPECT_COLOR_NEAR(pixelAt({0, 0, 0.5f}, cam), RED);
  EXPECT_COLOR_NEAR(pixelAt({2, 0, 0.5f}, cam), GREEN);

  UnloadModel(model);
  UnloadRenderTexture(green);
  UnloadRenderTexture(red);
  UnloadShader(part);
  UnloadShader(batch);
}

}  // namespace
