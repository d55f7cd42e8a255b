#include <cmath>

#include "gl_fixture.h"

namespace {

using gfxtest::windowPixel;

// Colours each fragment by its interpolated normal: n * 0.5 + 0.5.
const char* normalVs = R"(#version 330
in vec3 vertexPosition;
in vec3 vertexNormal;
uniform mat4 mvp;
uniform mat4 matModel;
out vec3 normal;
void main() {
  normal = vertexNormal;
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";
const char* normalFs = R"(#version 330
in vec3 normal;
out vec4 finalColor;
void main() { finalColor = vec4(normalize(normal) * 0.5 + 0.5, 1.0); }
)";

// Places vertices through matModel as well, so a non-identity model matrix moves them twice.
const char* modelVs = R"(#version 330
in vec3 vertexPosition;
in vec4 vertexColor;
uniform mat4 mvp;
uniform mat4 matModel;
out vec4 fragColor;
void main() {
  fragColor = vertexColor;
  gl_Position = mvp * matModel * vec4(vertexPosition, 1.0);
}
)";
const char* colorFs = R"(#version 330
in vec4 fragColor;
out vec4 finalColor;
void main() { finalColor = fragColor; }
)";

Color normalColor(float x, float y, float z) {
  auto c = [](float v) { return static_cast<unsigned char>(std::lround((v * 0.5f + 0.5f) * 255)); };
  return {c(x), c(y), c(z), 255};
}

class Shapes3D : public GlTest {};

TEST_F(Shapes3D, CubeFacesCarryTheirNormals) {
  Shader shader = LoadShaderFromMemory(normalVs, normalFs);
  ASSERT_NE(shader.id, 0u);
  struct View {
    Vector3 eye;
    float sign;
  } views[] = {{{3, 4, 5}, 1}, {{-3, -4, -5}, -1}};
  for (const View& view : views) {
    SCOPED_TRACE(view.sign);
    Camera3D cam = cameraAt(view.eye);
    ClearBackground(BLACK);
    BeginMode3D(cam);
    BeginShaderMode(shader);
    DrawCubeV({0, 0, 0}, {1, 1, 1}, WHITE);
    EndShaderMode();
    EndMode3D();
    float s = view.sign;
    EXPECT_COLOR_NEAR(pixelAt({0.5f * s, 0, 0}, cam), normalColor(s, 0, 0));
    EXPECT_COLOR_NEAR(pixelAt({0, 0.5f * s, 0}, cam), normalColor(0, s, 0));
    EXPECT_COLOR_NEAR(pixelAt({0, 0, 0.5f * s}, cam), normalColor(0, 0, s));
  }

  // Normals follow the push-stack rotation: the cube's +Z face turned to +X still shows +X.
  Camera3D cam = cameraAt({3, 4, 5});
  ClearBackground(BLACK);
  BeginMode3D(cam);
  BeginShaderMode(shader);
  rlPushMatrix();
  rlRotatef(90, 0, 1, 0);
  DrawCubeV({0, 0, 0}, {1, 1, 1}, WHITE);
  rlPopMatrix();
  EndShaderMode();
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({0.5f, 0, 0}, cam), normalColor(1, 0, 0));
  EXPECT_COLOR_NEAR(pixelAt({0, 0, 0.5f}, cam), normalColor(0, 0, 1));
  UnloadShader(shader);
}

TEST_F(Shapes3D, BatchedShapesAreSeenFromOutside) {
  Camera3D cam = cameraAt({0, 0, 6});
  BeginMode3D(cam);
  DrawSphere({-1.5f, 0, 0}, 0.5f, RED);
  DrawCylinderEx({1.5f, -0.6f, 0}, {1.5f, 0.6f, 0}, 0.5f, 0.5f, 12, GREEN);
  DrawCylinderEx({0, -0.6f, 0}, {0, 0.6f, 0}, 0.5f, 0, 7, WHITE);  // cone, tip up
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({-1.5f, 0, 0.5f}, cam), RED);
  EXPECT_COLOR_NEAR(pixelAt({1.5f, 0, 0.5f}, cam), GREEN);
  EXPECT_COLOR_NEAR(pixelAt({0, -0.3f, 0.4f}, cam), WHITE);
  EXPECT_COLOR_NEAR(pixelAt({0, 0.7f, 0}, cam), BLACK);

  // Caps, seen along the axis from both ends.
  for (float sign : {1.0f, -1.0f}) {
    Camera3D end = cameraAt({0, 6 * sign, 0}, {0, 0, 0}, {0, 0, 1});
    ClearBackground(BLACK);
    BeginMode3D(end);
    DrawCylinderEx({0, -0.6f, 0}, {0, 0.6f, 0}, 0.5f, 0.5f, 12, GREEN);
    EndMode3D();
    SCOPED_TRACE(sign);
    EXPECT_COLOR_NEAR(pixelAt({0, 0.6f * sign, 0}, end), GREEN);
  }
}

TEST_F(Shapes3D, BatchModelMatrixIsIdentity) {
  Shader shader = LoadShaderFromMemory(modelVs, colorFs);
  ASSERT_NE(shader.id, 0u);
  Camera3D cam = cameraAt({0, 0, 10});
  BeginMode3D(cam);
  BeginShaderMode(shader);
  rlPushMatrix();
  rlTranslatef(2, 0, 0);
  DrawCubeV({0, 0, 0}, {1, 1, 1}, RED);
  rlDrawRenderBatchActive();  // flushed inside the push
  rlPopMatrix();
  EndShaderMode();
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({2, 0, 0.5f}, cam), RED);
  EXPECT_COLOR_NEAR(pixelAt({4, 0, 0.5f}, cam), BLACK);
  UnloadShader(shader);
}

TEST_F(Shapes3D, DepthMaskChangeFlushesSoAMaskOffHaloDoesNotOcclude) {
  Camera3D cam = cameraAt({0, 0, 6});
  BeginMode3D(cam);
  rlDisableDepthMask();
  DrawSphere({0, 0, 2}, 0.6f, Color{255, 0, 0, 128});  // translucent halo in front
  rlEnableDepthMask();
  DrawCubeV({0, 0, 0}, {1, 1, 1}, GREEN);  // behind the halo
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({0, 0, 0.5f}, cam), GREEN);
}

TEST_F(Shapes3D, LinesAndGrid) {
  Camera3D top = cameraAt({0, 5, 0.001f});
  BeginMode3D(top);
  DrawGrid(10, 0.25f);
  DrawCubeWiresV({0, 0, 0}, {3, 0, 3}, RED);
  EndMode3D();
  // A 1-px line lands on one of the columns next to its projected position.
  auto lineAt = [&](Vector3 world, Color color) {
    Vector2 p = GetWorldToScreen(world, top);
    bool found = false;
    for (int dx = -1; dx <= 1; dx++) found |= gfxtest::near(windowPixel(int(p.x) + dx, int(p.y)), color);
    return found;
  };
  // Centre lines darker than the others, all within +-1.25; edges of the wire box at +-1.5.
  EXPECT_TRUE(lineAt({0, 0, 0.6f}, Color{127, 127, 127, 255}));
  EXPECT_TRUE(lineAt({0.5f, 0, 0.6f}, Color{191, 191, 191, 255}));
  EXPECT_TRUE(lineAt({-1.25f, 0, 0.6f}, Color{191, 191, 191, 255}));
  EXPECT_FALSE(lineAt({1.375f, 0, 0.6f}, Color{191, 191, 191, 255}));
  EXPECT_TRUE(lineAt({1.5f, 0, 0.6f}, RED));
  EXPECT_TRUE(lineAt({-1.5f, 0, 0.6f}, RED));
}

// Blend and cull changes flush first, so each draw keeps the state it was submitted under,
// and the blend mode is GL state that model draws follow too.
TEST_F(Shapes3D, BlendAndCullChangesApplyToTheirOwnDraws) {
  auto expectRgb = [](Color got, Color want) {
    EXPECT_TRUE(gfxtest::near(Color{got.r, got.g, got.b, 255}, Color{want.r, want.g, want.b, 255}))
        << "(" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "), expected ("
        << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
  };
  const Color addGreen{0, 100, 0, 255};
  DrawRectangle(10, 10, 20, 20, RED);
  BeginBlendMode(BLEND_ADDITIVE);
  DrawRectangle(10, 10, 20, 20, addGreen);
  EndBlendMode();
  DrawRectangle(40, 10, 20, 20, Color{0, 0, 255, 128});  // alpha blending again
  expectRgb(windowPixel(20, 20), Color{230, 141, 55, 255});
  expectRgb(windowPixel(50, 20), Color{0, 0, 128, 255});

  // Additive blending of a model over a red backdrop; then the default again.
  Model model = LoadModelFromMesh(GenMeshCube(1, 1, 1));
  Camera3D cam = cameraAt({0, 0, 6});
  ClearBackground(BLACK);
  DrawRectangle(0, 0, width, height, RED);
  BeginMode3D(cam);
  BeginBlendMode(BLEND_ADDITIVE);
  DrawModelEx(model, {-1.5f, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, addGreen);
  EndBlendMode();
  DrawModelEx(model, {1.5f, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, addGreen);
  EndMode3D();
  expectRgb(pixelAt({-1.5f, 0, 0.5f}, cam), Color{230, 141, 55, 255});
  expectRgb(pixelAt({1.5f, 0, 0.5f}, cam), addGreen);
  UnloadModel(model);

  // Front faces culled for the left cube only: its far (-Z) face shows from the inside.
  Shader shader = LoadShaderFromMemory(normalVs, normalFs);
  ASSERT_NE(shader.id, 0u);
  ClearBackground(BLACK);
  BeginMode3D(cam);
  BeginShaderMode(shader);
  rlSetCullFace(rlCullFront);
  DrawCubeV({-1.5f, 0, 0}, {1, 1, 1}, WHITE);
  rlSetCullFace(rlCullBack);
  DrawCubeV({1.5f, 0, 0}, {1, 1, 1}, WHITE);
  EndShaderMode();
  EndMode3D();
  EXPECT_COLOR_NEAR(pixelAt({-1.5f, 0, 0}, cam), normalColor(0, 0, -1));
  EXPECT_COLOR_NEAR(pixelAt({1.5f, 0, 0}, cam), normalColor(0, 0, 1));
  UnloadShader(shader);
}

}  // namespace
