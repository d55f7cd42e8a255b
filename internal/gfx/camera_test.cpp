#include <cmath>

#include "core_state.h"
#include "gl_fixture.h"

namespace {

constexpr float pi = 3.14159265358979f;

class CameraTest : public GlTest {};

void expectVec(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, WorldToScreenAndBackThroughThePerspectiveCamera) {
  Camera3D cam{{0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 45, CAMERA_PERSPECTIVE};
  Vector2 centre = GetWorldToScreen({0, 0, 0}, cam);
  EXPECT_NEAR(centre.x, width / 2.0f, 1e-3);
  EXPECT_NEAR(centre.y, height / 2.0f, 1e-3);
  // The top of the view at distance 10 is 10 * tan(fovy / 2) up: screen row 0.
  float topY = 10 * std::tan(22.5f * pi / 180);
  EXPECT_NEAR(GetWorldToScreen({0, topY, 0}, cam).y, 0, 1e-2);
  float aspect = float(width) / float(height);
  EXPECT_NEAR(GetWorldToScreen({topY * aspect, 0, 0}, cam).x, float(width), 1e-2);

  // Straight ahead through the centre, from the camera position.
  Ray r = GetScreenToWorldRay({width / 2.0f, height / 2.0f}, cam);
  expectVec(r.position, cam.position);
  expectVec(r.direction, {0, 0, -1});

  // Any pixel's ray passes through the world point that projects onto it.
  Camera3D oblique{{4, 6, 8}, {0.5f, 0, -1}, {0, 1, 0}, 60, CAMERA_PERSPECTIVE};
  for (Vector3 q : {Vector3{1, 0.5f, 0}, Vector3{-2, 1, -3}, Vector3{0.5f, 0, -1}}) {
    Vector2 p = GetWorldToScreen(q, oblique);
    Ray ray = GetScreenToWorldRay(p, oblique);
    float len = std::sqrt(ray.direction.x * ray.direction.x + ray.direction.y * ray.direction.y +
                          ray.direction.z * ray.direction.z);
    EXPECT_NEAR(len, 1, 1e-5);
    Vector3 d{q.x - ray.position.x, q.y - ray.position.y, q.z - ray.position.z};
    float t = d.x * ray.direction.x + d.y * ray.direction.y + d.z * ray.direction.z;
    expectVec({ray.position.x + ray.direction.x * t, ray.position.y + ray.direction.y * t,
               ray.position.z + ray.direction.z * t},
              q, 2e-3f);
  }
}

TEST_F(CameraTest, OrthographicRayStartsOnTheNearPlaneUnderTheCursor) {
  // Looking straight down; the top of the screen is -z; fovy is the view height.
  Camera3D cam{{0, 10, 0}, {0, 0, 0}, {0, 0, -1}, 20, CAMERA_ORTHOGRAPHIC};
  float aspect = float(width) / float(height);
  Ray centre = GetScreenToWorldRay({width / 2.0f, height / 2.0f}, cam);
  expectVec(centre.position, {0, 10 - 0.05f, 0});
  expectVec(centre.direction, {0, -1, 0});
  Ray corner = GetScreenToWorldRay({0, 0}, cam);
  expectVec(corner.position, {-10 * aspect, 10 - 0.05f, -10});
  expectVec(corner.direction, {0, -1, 0});
  Vector2 back = GetWorldToScreen({-10 * aspect, 0, -10}, cam);
  EXPECT_NEAR(back.x, 0, 1e-2);
  EXPECT_NEAR(back.y, 0, 1e-2);
  // Picking a box under the cursor.
  RayCollision hit =
      GetRayCollisionBox(corner, {{-10 * aspect - 0.5f, -1, -10.5f}, {-10 * aspect + 0.5f, 0, -9.5f}});
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.distance, 10 - 0.05f, 1e-3);
}

TEST_F(CameraTest, TextureModeAspectIsTheTargets) {
  // A square target: a cube that is square on screen stays square in the target.
  RenderTexture2D rt = LoadRenderTexture(64, 64);
  Camera3D cam{{0, 0, 4}, {0, 0, 0}, {0, 1, 0}, 90, CAMERA_ORTHOGRAPHIC};
  BeginTextureMode(rt);
  ClearBackground(BLACK);
  BeginMode3D(cam);
  DrawCubeV({0, 0, 0}, {45, 45, 1}, RED);  // half of the 90-unit view each way
  EndMode3D();
  EndTextureMode();
  std::vector<Color> t = gfxtest::textureTexels(rt.texture);
  auto at = [&](int x, int y) { return t[size_t(y * 64 + x)]; };
  EXPECT_COLOR_NEAR(at(32, 32), RED);
  EXPECT_COLOR_NEAR(at(20, 32), RED);
  EXPECT_COLOR_NEAR(at(32, 20), RED);
  EXPECT_COLOR_NEAR(at(12, 32), BLACK);
  EXPECT_COLOR_NEAR(at(32, 12), BLACK);
  UnloadRenderTexture(rt);
}

class MatrixStack : public GlTest {};

TEST_F(MatrixStack, LastCallActsFirstAndPopRestores) {
  rlPushMatrix();
  rlTranslatef(100, 50, 0);
  rlScalef(2, 2, 1);
  DrawRectangle(0, 0, 10, 10, RED);  // scaled to 20 x 20, then moved
  rlPushMatrix();
  rlRotatef(90, 0, 0, 1);  // about the origin of the scaled, moved space
  DrawRectangle(0, 0, 10, 5, GREEN);
  rlPopMatrix();
  DrawRectangle(20, 0, 5, 5, GREEN);
  rlPopMatrix();
  rlPopMatrix();  // empty: nothing happens
  DrawRectangle(0, 0, 4, 4, WHITE);
  using gfxtest::windowPixel;
  EXPECT_COLOR_NEAR(windowPixel(119, 69), RED);
  EXPECT_COLOR_NEAR(windowPixel(100, 50), RED);
  EXPECT_COLOR_NEAR(windowPixel(120, 55), BLACK);
  EXPECT_COLOR_NEAR(windowPixel(145, 55), GREEN);
  EXPECT_COLOR_NEAR(windowPixel(150, 55), BLACK);
  // Rotated a quarter turn: x goes to +y, y to -x.
  EXPECT_COLOR_NEAR(windowPixel(95, 60), GREEN);
  EXPECT_COLOR_NEAR(windowPixel(1, 1), WHITE);
  EXPECT_COLOR_NEAR(windowPixel(5, 5), BLACK);
}

TEST_F(MatrixStack, ShapeVertexCounts) {
  gfxi::Core& c = gfxi::core();
  struct Case {
    const char* what;
    void (*draw)();
    size_t vertices;
  } cases[] = {
      {"cube", [] { DrawCubeV({0, 0, 0}, {1, 1, 1}, RED); }, 36},
      {"cube wires", [] { DrawCubeWiresV({0, 0, 0}, {1, 1, 1}, RED); }, 24},
      {"sphere", [] { DrawSphere({0, 0, 0}, 1, RED); }, 1632},
      {"7-sided cone", [] { DrawCylinderEx({0, 0, 0}, {0, 1, 0}, 1, 0, 7, RED); }, 63},
      {"2-sided cylinder", [] { DrawCylinderEx({0, 0, 0}, {0, 1, 0}, 1, 1, 2, RED); }, 36},
      {"zero-length cylinder", [] { DrawCylinderEx({0, 1, 0}, {0, 1, 0}, 1, 1, 8, RED); }, 0},
      {"grid", [] { DrawGrid(10, 0.25f); }, 44},
  };
  for (const Case& k : cases) {
    rlDrawRenderBatchActive();
    k.draw();
    EXPECT_EQ(c.vertices.size(), k.vertices) << k.what;
  }
  rlDrawRenderBatchActive();
}

class WindowTest : public GlTest {};

TEST_F(WindowTest, BorderlessToggleRestoresAndCursorShapesAreHarmless) {
  GLFWwindow* w = gfxi::core().window;
  ToggleBorderlessWindowed();
  int bw = 0, bh = 0;
  glfwGetWindowSize(w, &bw, &bh);
  const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(bw, mode->width);
  EXPECT_EQ(bh, mode->height);
  EXPECT_FALSE(glfwGetWindowAttrib(w, GLFW_DECORATED));
  ToggleBorderlessWindowed();
  glfwGetWindowSize(w, &bw, &bh);
  EXPECT_EQ(bw, width);
  EXPECT_EQ(bh, height);
  EXPECT_TRUE(glfwGetWindowAttrib(w, GLFW_DECORATED));

  for (int shape : {5, 5, 0, 5, 0, 3}) {
    SetMouseCursor(shape);
  }
  SetWindowMinSize(400, 300);  // larger than the window: not enforced without a manager
  MaximizeWindow();            // not resizable: nothing
  EXPECT_EQ(GetScreenWidth(), width);
  EXPECT_EQ(GetRenderWidth(), width);
  EXPECT_EQ(GetRenderHeight(), height);
}

}  // namespace

namespace {

// Without a window every call is a harmless no-op (the program may fail to open one).
TEST(NoWindow, CallsDoNothing) {
  ASSERT_FALSE(gfxi::windowReady());
  BeginDrawing();
  ClearBackground(BLACK);
  BeginMode3D(Camera3D{{0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 45, CAMERA_PERSPECTIVE});
  rlDisableDepthMask();
  BeginBlendMode(BLEND_ADDITIVE);
  rlSetCullFace(rlCullFront);
  DrawCubeV({0, 0, 0}, {1, 1, 1}, RED);
  DrawSphere({0, 0, 0}, 1, RED);
  EndBlendMode();
  rlEnableDepthMask();
  EndMode3D();
  BeginScissorMode(0, 0, 10, 10);
  DrawRectangle(0, 0, 10, 10, RED);
  EndScissorMode();
  Model m = LoadModelFromMesh(GenMeshCube(1, 1, 1));
  DrawModelEx(m, {0, 0, 0}, {0, 1, 0}, 0, {1, 1, 1}, WHITE);
  UnloadModel(m);
  Shader s = LoadShaderFromMemory(nullptr, nullptr);
  EXPECT_EQ(s.id, 0u);
  UnloadShader(s);
  EXPECT_EQ(LoadRenderTexture(8, 8).id, 0u);
  EndDrawing();
  EXPECT_EQ(GetScreenWidth(), 0);
  EXPECT_DOUBLE_EQ(GetTime(), 0.0);
}

}  // namespace
