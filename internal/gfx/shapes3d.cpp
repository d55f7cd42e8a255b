// Batched 3D shapes: world units, counter-clockwise seen from outside, vertex colour = the
// colour given. They draw with the batch shader like 2D shapes do.
#include <cmath>
#include <vector>

#include "core_state.h"

using namespace gfxi;

namespace {

constexpr float pi = 3.14159265358979f;

Vertex v3(float x, float y, float z, float nx, float ny, float nz, Color c) {
  return Vertex{x, y, z, 0, 0, nx, ny, nz, c};
}

glm::vec3 g(Vector3 v) { return {v.x, v.y, v.z}; }

}  // namespace

void DrawCubeV(Vector3 p, Vector3 size, Color color) {
  float x0 = p.x - size.x / 2, x1 = p.x + size.x / 2;
  float y0 = p.y - size.y / 2, y1 = p.y + size.y / 2;
  float z0 = p.z - size.z / 2, z1 = p.z + size.z / 2;
  // Each face as four corners counter-clockwise seen from outside, with its normal.
  struct Face {
    float n[3];
    float c[4][3];
  };
  const Face faces[6] = {
      {{0, 0, 1}, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}},
      {{0, 0, -1}, {{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}}},
      {{0, 1, 0}, {{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}},
      {{0, -1, 0}, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
      {{1, 0, 0}, {{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}}},
      {{-1, 0, 0}, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}},
  };
  Vertex v[36];
  int k = 0;
  for (const Face& f : faces) {
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
      v[k++] = v3(f.c[i][0], f.c[i][1], f.c[i][2], f.n[0], f.n[1], f.n[2], color);
    }
  }
  batchVertices(BatchTriangles, 0, v, 36);
}

void DrawCubeWiresV(Vector3 p, Vector3 size, Color color) {
  float x[2] = {p.x - size.x / 2, p.x + size.x / 2};
  float y[2] = {p.y - size.y / 2, p.y + size.y / 2};
  float z[2] = {p.z - size.z / 2, p.z + size.z / 2};
  Vertex v[24];
  int k = 0;
  auto edge = [&](int a0, int b0, int c0, int a1, int b1, int c1) {
    v[k++] = v3(x[a0], y[b0], z[c0], 0, 0, 1, color);
    v[k++] = v3(x[a1], y[b1], z[c1], 0, 0, 1, color);
  };
  for (int i = 0; i < 2; i++) {
    for (int j = 0; j < 2; j++) {
      edge(0, i, j, 1, i, j);  // along x
      edge(i, 0, j, i, 1, j);  // along y
      edge(i, j, 0, i, j, 1);  // along z
    }
  }
  batchVertices(BatchLines, 0, v, 24);
}

void DrawSphere(Vector3 centre, float radius, Color color) {
  DrawSphereEx(centre, radius, 16, 16, color);
}

void DrawSphereEx(Vector3 c, float radius, int rings, int slices, Color color) {
  if (rings < 1 || slices < 3) return;
  // rings + 1 latitude bands from the south pole (-Y) to the north pole (+Y), each
  // `slices` quads of two triangles; the pole quads keep their degenerate triangle.
  auto point = [&](int i, int j, Vertex& out) {
    float lat = -pi / 2 + pi * float(i) / float(rings + 1);
    float lon = 2 * pi * float(j) / float(slices);
    float nx = std::cos(lat) * std::sin(lon), ny = std::sin(lat), nz = std::cos(lat) * std::cos(lon);
    out = v3(c.x + nx * radius, c.y + ny * radius, c.z + nz * radius, nx, ny, nz, color);
  };
  std::vector<Vertex> v(size_t((rings + 1) * slices * 6));
  size_t k = 0;
  for (int i = 0; i < rings + 1; i++) {
    for (int j = 0; j < slices; j++) {
      Vertex a, b, cc, d;
      point(i, j, a);
      point(i, j + 1, b);
      point(i + 1, j + 1, cc);
      point(i + 1, j, d);
      // Longitude grows towards +x from +z; seen from outside, a -> b -> c runs
      // counter-clockwise.
      v[k++] = a, v[k++] = b, v[k++] = cc;
      v[k++] = a, v[k++] = cc, v[k++] = d;
    }
  }
  batchVertices(BatchTriangles, 0, v.data(), int(v.size()));
}

void DrawCylinderEx(Vector3 a, Vector3 b, float ra, float rb, int sides, Color color) {
  if (sides < 3) sides = 3;
  glm::vec3 pa = g(a), pb = g(b);
  glm::vec3 axis = pb - pa;
  float len = glm::length(axis);
  if (len == 0) return;
  glm::vec3 d = axis / len;
  // Two unit vectors across the axis.
  glm::vec3 helper = std::fabs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  glm::vec3 e1 = glm::normalize(glm::cross(helper, d));
  glm::vec3 e2 = glm::cross(d, e1);
  std::vector<Vertex> v;
  v.reserve(size_t(sides) * 12);
  auto emit = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 outward) {
    // Counter-clockwise seen from the side `outward` points to.
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), outward) < 0) std::swap(p1, p2);
    for (const glm::vec3& p : {p0, p1, p2}) v.push_back(v3(p.x, p.y, p.z, 0, 0, 1, color));
  };
  for (int i = 0; i < sides; i++) {
    float t0 = 2 * pi * float(i) / float(sides), t1 = 2 * pi * float(i + 1) / float(sides);
    glm::vec3 r0 = e1 * std::cos(t0) + e2 * std::sin(t0);
    glm::vec3 r1 = e1 * std::cos(t1) + e2 * std::sin(t1);
    glm::vec3 a0 = pa + r0 * ra, a1 = pa + r1 * ra, b0 = pb + r0 * rb, b1 = pb + r1 * rb;
    glm::vec3 mid = glm::normalize(r0 + r1);
    if (ra > 0) emit(pa, a0, a1, -d);
    // Two side triangles always; one of them is degenerate at a cone's tip.
    emit(a0, a1, b1, mid);
    emit(a0, b1, b0, mid);
    if (rb > 0) emit(pb, b1, b0, d);
  }
  batchVertices(BatchTriangles, 0, v.data(), int(v.size()));
}

void DrawLine3D(Vector3 a, Vector3 b, Color color) {
  Vertex v[2] = {v3(a.x, a.y, a.z, 0, 0, 1, color), v3(b.x, b.y, b.z, 0, 0, 1, color)};
  batchVertices(BatchLines, 0, v, 2);
}

void DrawGrid(int slices, float spacing) {
  int half = slices / 2;
  float extent = float(half) * spacing;
  std::vector<Vertex> v;
  v.reserve(size_t(2 * half + 1) * 4);
  for (int i = -half; i <= half; i++) {
    Color c = i == 0 ? Color{127, 127, 127, 255} : Color{191, 191, 191, 255};
    float s = float(i) * spacing;
    v.push_back(v3(s, 0, -extent, 0, 1, 0, c));
    v.push_back(v3(s, 0, extent, 0, 1, 0, c));
    v.push_back(v3(-extent, 0, s, 0, 1, 0, c));
    v.push_back(v3(extent, 0, s, 0, 1, 0, c));
  }
  batchVertices(BatchLines, 0, v.data(), int(v.size()));
}
