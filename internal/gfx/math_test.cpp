/*
 * Checks the layer's matrix, ray and rectangle helpers against glm and against hand-worked cases.
 * The helpers move values between the layer's Matrix fields and glm::mat4. glm indexes column then
 * row, so expectSame compares every element to within 1e-5. The tests cover lookAt, ortho, the
 * order of multiplication, inverting a projection, ray-box hits and point-in-rectangle edges.
 */
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "gfx/gfx.h"

namespace {

// Element (row r, column c) of a Matrix is m[4c + r].
float at(const Matrix& m, int r, int c) {
  // The sixteen fields in numeric order, so index 4c+r picks the element; row 2, column 3 is 4*3+2
  // = 14, the z translation.
  const float v[16] = {m.m0, m.m1, m.m2,  m.m3,  m.m4,  m.m5,  m.m6,  m.m7,
                       m.m8, m.m9, m.m10, m.m11, m.m12, m.m13, m.m14, m.m15};
  return v[4 * c + r];
}

void expectSame(const Matrix& m, const glm::mat4& g) {
  for (int r = 0; r < 4; r++) {
    // g[c][r] is column c, row r in glm, so both sides name the same element.
    for (int c = 0; c < 4; c++) EXPECT_NEAR(at(m, r, c), g[c][r], 1e-5) << "row " << r << " col " << c;
  }
}

glm::mat4 glmOf(const Matrix& m) {
  glm::mat4 g;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) g[c][r] = at(m, r, c);
  return g;
}

Matrix matrixOf(const glm::mat4& g) {
  // Braces fill fields in their declared order, and the values go in as g's row 0, then row 1, and
  // so on.
  return {g[0][0], g[1][0], g[2][0], g[3][0], g[0][1], g[1][1], g[2][1], g[3][1],
          g[0][2], g[1][2], g[2][2], g[3][2], g[0][3], g[1][3], g[2][3], g[3][3]};
}

// Uses only the top three rows with w = 1 and divides by nothing, which is enough for the view and
// affine matrices tested here.
Vector3 apply(const Matrix& m, Vector3 p) {
  return {at(m, 0, 0) * p.x + at(m, 0, 1) * p.y + at(m, 0, 2) * p.z + at(m, 0, 3),
          at(m, 1, 0) * p.x + at(m, 1, 1) * p.y + at(m, 1, 2) * p.z + at(m, 1, 3),
          at(m, 2, 0) * p.x + at(m, 2, 1) * p.y + at(m, 2, 2) * p.z + at(m, 2, 3)};
}

TEST(Matrices, LookAtMatchesRightHandedView) {
  struct Case {
    Vector3 eye, target, up;
  } cases[] = {
      {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
      {{3, 4, -2}, {0.5f, 0, 1}, {0, 1, 0}},
      {{0, 10, 0.01f}, {0, 0, 0}, {0, 1, 0}},  // nearly straight down, as the top-down view
  };
  for (const Case& c : cases) {
    Matrix m = MatrixLookAt(c.eye, c.target, c.up);
    expectSame(m, glm::lookAt(glm::vec3(c.eye.x, c.eye.y, c.eye.z),
                              glm::vec3(c.target.x, c.target.y, c.target.z),
                              glm::vec3(c.up.x, c.up.y, c.up.z)));
  }
  // The eye maps to the origin and the target onto -z.
  Matrix m = MatrixLookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
  // The eye at z = 5 looks down -z at the origin, so the origin lands 5 in front of it, at z = -5.
  EXPECT_FLOAT_EQ(m.m14, -5.0f);
  Vector3 t = apply(m, {0, 0, 0});
  EXPECT_NEAR(t.z, -5.0f, 1e-6);
}

// An eye equal to the target gives a zero forward vector, and looking straight down along up makes
// the side vector zero; both would otherwise normalize a zero length.
TEST(Matrices, LookAtWithZeroVectorsHasNoNaN) {
  for (Matrix m : {MatrixLookAt({1, 1, 1}, {1, 1, 1}, {0, 1, 0}),
                   MatrixLookAt({0, 5, 0}, {0, 0, 0}, {0, 1, 0})}) {
    for (int i = 0; i < 16; i++) EXPECT_FALSE(std::isnan(at(m, i % 4, i / 4))) << i;
  }
}

TEST(Matrices, OrthoMatchesGlOrthoIncludingNegativeNear) {
  // Orthographic near may be negative, here -10. The second call has top and bottom swapped, 480
  // to 0, for y growing downward.
  expectSame(MatrixOrtho(-20, 20, -20, 20, -10, 60), glm::ortho(-20.f, 20.f, -20.f, 20.f, -10.f, 60.f));
  expectSame(MatrixOrtho(0, 694, 480, 0, 0, 1), glm::ortho(0.f, 694.f, 480.f, 0.f, 0.f, 1.f));
}

TEST(Matrices, MultiplyAppliesLeftFirst) {
  Matrix translate = MatrixLookAt({-1, 0, 0}, {-1, 0, -1}, {0, 1, 0});  // moves points by +1 x
  Matrix scale{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  Vector3 p = apply(MatrixMultiply(translate, scale), {0, 0, 0});
  EXPECT_NEAR(p.x, 2.0f, 1e-6);  // translated to 1, then scaled to 2
  p = apply(MatrixMultiply(scale, translate), {0, 0, 0});
  EXPECT_NEAR(p.x, 1.0f, 1e-6);

  // lightVP = MatrixMultiply(view, proj) is proj * view.
  Matrix view = MatrixLookAt({2, 8, 3}, {0, 0, 0}, {0, 1, 0});
  Matrix proj = MatrixOrtho(-5, 5, -5, 5, -10, 30);
  glm::mat4 gv = glm::lookAt(glm::vec3(2, 8, 3), glm::vec3(0), glm::vec3(0, 1, 0));
  // glm multiplies right to left, so view acts before proj, matching MatrixMultiply(view, proj).
  expectSame(MatrixMultiply(view, proj), glm::ortho(-5.f, 5.f, -5.f, 5.f, -10.f, 30.f) * gv);
}

TEST(Matrices, InvertTakesAProjectedPointBackAndASingularOneToTheIdentity) {
  // A first-person view and projection as the game draws with (near 0.05, far 4000): points
  // from the near plane to far away come back from their clip position, to within what float
  // arithmetic on the way there and back leaves.
  Matrix view = MatrixLookAt({3.5f, 0.66f, 7.5f}, {3.5f, 0.6f, 2.0f}, {0, 1, 0});
  // Built with glm so that only the layer's invert is under test.
  Matrix proj = matrixOf(glm::frustum(-0.03f, 0.03f, -0.02f, 0.02f, 0.05f, 4000.0f));
  Matrix vp = MatrixMultiply(view, proj);
  Matrix inv = MatrixInvert(vp);
  for (Vector3 p : {Vector3{3.5f, 0.6f, 7.3f}, Vector3{4.0f, 0.0f, 2.0f}, Vector3{1.0f, 1.0f, -20.0f}}) {
    const glm::vec4 clip = glmOf(vp) * glm::vec4(p.x, p.y, p.z, 1);
    const glm::vec4 back = glmOf(inv) * clip;
    // Dividing by w undoes the perspective division the clip position carries.
    EXPECT_NEAR(back.x / back.w, p.x, 2e-3) << p.z;
    EXPECT_NEAR(back.y / back.w, p.y, 2e-3) << p.z;
    EXPECT_NEAR(back.z / back.w, p.z, 2e-3) << p.z;
  }
  // An all-zero second group of four makes the determinant zero; such a matrix is expected to come
  // back as the identity.
  Matrix flat{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  expectSame(MatrixInvert(flat), glm::mat4(1.0f));
}

TEST(Rays, BoxCollision) {
  BoundingBox box{{-1, -1, -1}, {1, 1, 1}};
  struct Case {
    const char* what;
    Ray ray;
    bool hit;
    float distance;
    Vector3 normal;
  } cases[] = {
      {"straight on", {{0, 0, 5}, {0, 0, -1}}, true, 4, {0, 0, 1}},
      {"from below", {{0.5f, -3, 0.5f}, {0, 1, 0}}, true, 2, {0, -1, 0}},
      {"diagonal", {{-3, -3, 0}, {0.70710678f, 0.70710678f, 0}}, true, 2.8284271f, {-1, 0, 0}},
      {"passes beside", {{2, 0, 5}, {0, 0, -1}}, false, 0, {0, 0, 0}},
      {"pointing away", {{0, 0, 5}, {0, 0, 1}}, false, 0, {0, 0, 0}},
      {"inside: distance to the exit", {{0, 0, 0.25f}, {0, 0, -1}}, true, 1.25f, {0, 0, -1}},
      {"inside, off centre", {{0.5f, 0, 0}, {1, 0, 0}}, true, 0.5f, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RayCollision r = GetRayCollisionBox(c.ray, box);
    EXPECT_EQ(r.hit, c.hit);
    // A miss carries no distance, point or normal worth checking.
    if (!c.hit) continue;
    EXPECT_NEAR(r.distance, c.distance, 1e-5);
    // The hit point must lie on the ray at exactly the expected distance.
    EXPECT_NEAR(r.point.x, c.ray.position.x + c.ray.direction.x * c.distance, 1e-5);
    EXPECT_NEAR(r.point.y, c.ray.position.y + c.ray.direction.y * c.distance, 1e-5);
    EXPECT_NEAR(r.point.z, c.ray.position.z + c.ray.direction.z * c.distance, 1e-5);
    // In the diagonal case x = -1 and y = -1 are both reached at t = 2*sqrt(2) ≈ 2.828, and the -x
    // face is expected. From inside, the normal is that of the exit face.
    EXPECT_FLOAT_EQ(r.normal.x, c.normal.x);
    EXPECT_FLOAT_EQ(r.normal.y, c.normal.y);
    EXPECT_FLOAT_EQ(r.normal.z, c.normal.z);
  }
}

TEST(Input, PointInRectangleIsHalfOpen) {
  Rectangle r{10, 20, 30, 40};
  EXPECT_TRUE(CheckCollisionPointRec({10, 20}, r));
  EXPECT_TRUE(CheckCollisionPointRec({39.9f, 59.9f}, r));
  // The rectangle spans x in [10, 40) and y in [20, 60), so x = 40 falls outside while 39.9 is
  // inside.
  EXPECT_FALSE(CheckCollisionPointRec({40, 30}, r));
  EXPECT_FALSE(CheckCollisionPointRec({20, 60}, r));
  EXPECT_FALSE(CheckCollisionPointRec({9.9f, 30}, r));
}

}  // namespace
