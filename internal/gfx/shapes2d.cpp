// 2D shapes and textured quads. Target pixels, origin top-left, y down; culling stays on,
// so every triangle goes out counter-clockwise as seen on screen.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core_state.h"

using namespace gfxi;

namespace {

constexpr int circleSegments = 36;
constexpr float pi = 3.14159265358979f;
// Largest distance allowed between a true arc and its chord when the corner segment
// count is left to us.
constexpr float smoothCircleError = 0.5f;

Vertex v2(float x, float y, Color c, float u = 0, float v = 0) {
  return Vertex{x, y, 0, u, v, 0, 0, 1, c};
}

// Appends triangle a, b, c, reordered if needed so that it is counter-clockwise on a
// y-down screen (negative cross product in screen coordinates).
void tri(std::vector<Vertex>& out, Vertex a, Vertex b, Vertex c) {
  float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (cross > 0) std::swap(b, c);
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

void submit(const std::vector<Vertex>& v, BatchMode mode = BatchTriangles, unsigned tex = 0) {
  batchVertices(mode, tex, v.data(), int(v.size()));
}

// Two triangles on the stack, for quads: the interface draws thousands of them a frame.
struct QuadTris {
  Vertex v[6];
  int n = 0;
  void tri(Vertex a, Vertex b, Vertex c) {
    float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (cross > 0) std::swap(b, c);
    v[n++] = a;
    v[n++] = b;
    v[n++] = c;
  }
  void submit(unsigned tex = 0) { batchVertices(BatchTriangles, tex, v, n); }
};

void quad(float x, float y, float w, float h, Color tl, Color bl, Color br, Color tr) {
  if (w == 0 || h == 0) return;
  QuadTris q;
  Vertex a = v2(x, y, tl), b = v2(x, y + h, bl), c = v2(x + w, y + h, br), d = v2(x + w, y, tr);
  q.tri(a, b, c);
  q.tri(a, c, d);
  q.submit();
}

void rect(float x, float y, float w, float h, Color c) { quad(x, y, w, h, c, c, c, c); }

// Points of the outline of a rounded rectangle whose corner arcs have centres inset by
// `inset` from the rectangle's sides and radius `radius`; `segments` per corner.
std::vector<Vector2> roundedOutline(Rectangle r, float inset, float radius, int segments) {
  const Vector2 centres[4] = {{r.x + r.width - inset, r.y + inset},
                              {r.x + inset, r.y + inset},
                              {r.x + inset, r.y + r.height - inset},
                              {r.x + r.width - inset, r.y + r.height - inset}};
  // Corner 0 (top-right) sweeps from angle 0 (right) to -90 (up) on a y-down screen, and so
  // on around the rectangle.
  std::vector<Vector2> pts;
  pts.reserve(size_t(4 * (segments + 1)));
  for (int k = 0; k < 4; k++) {
    float start = -90.0f * float(k);
    for (int s = 0; s <= segments; s++) {
      float a = (start - 90.0f * float(s) / float(segments)) * pi / 180.0f;
      pts.push_back({centres[k].x + radius * std::cos(a), centres[k].y + radius * std::sin(a)});
    }
  }
  return pts;
}

int cornerSegments(int segments, float radius) {
  if (segments >= 4) return segments;
  if (radius <= smoothCircleError) return 4;
  float th = std::acos(2 * std::pow(1 - smoothCircleError / radius, 2.0f) - 1);
  int n = int(std::ceil(2 * pi / th) / 4.0f);
  return std::max(n, 4);
}

}  // namespace

void ClearBackground(Color color) {
  if (!windowReady()) return;
  flushBatch();
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  glDepthMask(GL_TRUE);  // a depth clear under a disabled depth mask would do nothing
  glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthMask(mask);
}

void DrawRectangle(int x, int y, int width, int height, Color color) {
  rect(float(x), float(y), float(width), float(height), color);
}

void DrawRectangleRec(Rectangle r, Color color) { rect(r.x, r.y, r.width, r.height, color); }

void DrawRectangleLines(int x, int y, int width, int height, Color color) {
  DrawRectangleLinesEx({float(x), float(y), float(width), float(height)}, 1.0f, color);
}

void DrawRectangleLinesEx(Rectangle r, float t, Color color) {
  if (t > r.width || t > r.height) t = std::min(r.width, r.height) / 2.0f;
  rect(r.x, r.y, r.width, t, color);
  rect(r.x, r.y + r.height - t, r.width, t, color);
  rect(r.x, r.y + t, t, r.height - 2 * t, color);
  rect(r.x + r.width - t, r.y + t, t, r.height - 2 * t, color);
}

void DrawRectangleGradientV(int x, int y, int width, int height, Color top, Color bottom) {
  quad(float(x), float(y), float(width), float(height), top, bottom, bottom, top);
}

void DrawRectangleGradientH(int x, int y, int width, int height, Color left, Color right) {
  quad(float(x), float(y), float(width), float(height), left, left, right, right);
}

void DrawRectangleRounded(Rectangle r, float roundness, int segments, Color color) {
  if (roundness <= 0 || r.width < 1 || r.height < 1) {
    DrawRectangleRec(r, color);
    return;
  }
  roundness = std::min(roundness, 1.0f);
  float radius = roundness * std::min(r.width, r.height) / 2.0f;
  int segs = cornerSegments(segments, radius);
  // The outline is convex: fan it from the centre.
  std::vector<Vector2> pts = roundedOutline(r, radius, radius, segs);
  Vertex centre = v2(r.x + r.width / 2, r.y + r.height / 2, color);
  std::vector<Vertex> v;
  v.reserve(pts.size() * 3);
  for (size_t i = 0; i < pts.size(); i++) {
    const Vector2& a = pts[i];
    const Vector2& b = pts[(i + 1) % pts.size()];
    if (a.x == b.x && a.y == b.y) continue;
    tri(v, centre, v2(a.x, a.y, color), v2(b.x, b.y, color));
  }
  submit(v);
}

void DrawRectangleRoundedLines(Rectangle r, float roundness, int segments, Color color) {
  constexpr float thick = 1.0f;
  if (roundness <= 0) {
    DrawRectangleLinesEx({r.x - thick, r.y - thick, r.width + 2 * thick, r.height + 2 * thick},
                         thick, color);
    return;
  }
  roundness = std::min(roundness, 1.0f);
  float radius = roundness * std::min(r.width, r.height) / 2.0f;
  int segs = cornerSegments(segments, radius);
  // A ring between the rounded rectangle itself and its outline grown by one pixel, whose
  // corners share the same centres (radius + 1).
  std::vector<Vector2> inner = roundedOutline(r, radius, radius, segs);
  std::vector<Vector2> outer = roundedOutline(r, radius, radius + thick, segs);
  std::vector<Vertex> v;
  v.reserve(inner.size() * 6);
  for (size_t i = 0; i < inner.size(); i++) {
    size_t j = (i + 1) % inner.size();
    Vertex a = v2(inner[i].x, inner[i].y, color), b = v2(inner[j].x, inner[j].y, color);
    Vertex c = v2(outer[j].x, outer[j].y, color), d = v2(outer[i].x, outer[i].y, color);
    if (a.x != b.x || a.y != b.y) tri(v, a, b, c);
    tri(v, a, c, d);
  }
  submit(v);
}

void DrawCircleV(Vector2 centre, float radius, Color color) {
  if (radius <= 0) return;
  std::vector<Vertex> v;
  v.reserve(circleSegments * 3);
  Vertex c = v2(centre.x, centre.y, color);
  for (int i = 0; i < circleSegments; i++) {
    float a0 = 2 * pi * float(i) / circleSegments, a1 = 2 * pi * float(i + 1) / circleSegments;
    tri(v, c, v2(centre.x + std::cos(a0) * radius, centre.y + std::sin(a0) * radius, color),
        v2(centre.x + std::cos(a1) * radius, centre.y + std::sin(a1) * radius, color));
  }
  submit(v);
}

void DrawCircle(int centerX, int centerY, float radius, Color color) {
  DrawCircleV({float(centerX), float(centerY)}, radius, color);
}

void DrawCircleLines(int centerX, int centerY, float radius, Color color) {
  std::vector<Vertex> v;
  v.reserve(circleSegments * 2);
  float cx = float(centerX), cy = float(centerY);
  for (int i = 0; i < circleSegments; i++) {
    float a0 = 2 * pi * float(i) / circleSegments, a1 = 2 * pi * float(i + 1) / circleSegments;
    v.push_back(v2(cx + std::cos(a0) * radius, cy + std::sin(a0) * radius, color));
    v.push_back(v2(cx + std::cos(a1) * radius, cy + std::sin(a1) * radius, color));
  }
  submit(v, BatchLines);
}

void DrawLine(int startX, int startY, int endX, int endY, Color color) {
  // Through pixel centres, so a line between integer coordinates lights those pixels.
  std::vector<Vertex> v{v2(float(startX) + 0.5f, float(startY) + 0.5f, color),
                        v2(float(endX) + 0.5f, float(endY) + 0.5f, color)};
  submit(v, BatchLines);
}

void DrawLineEx(Vector2 a, Vector2 b, float thick, Color color) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len == 0 || thick == 0) return;
  float nx = -dy / len * thick / 2, ny = dx / len * thick / 2;
  Vertex p0 = v2(a.x + nx, a.y + ny, color), p1 = v2(a.x - nx, a.y - ny, color);
  Vertex p2 = v2(b.x - nx, b.y - ny, color), p3 = v2(b.x + nx, b.y + ny, color);
  QuadTris q;
  q.tri(p0, p1, p2);
  q.tri(p0, p2, p3);
  q.submit();
}

void DrawTexturePro(Texture2D t, Rectangle src, Rectangle dst, Vector2 origin, float rotation,
                    Color tint) {
  if (t.id == 0 || t.width <= 0 || t.height <= 0) return;
  float W = float(t.width), H = float(t.height);
  // A negative source size mirrors that axis: the two edges swap their coordinate.
  float uL = src.x / W, uR = (src.x + src.width) / W;
  if (src.width < 0) uL = (src.x - src.width) / W, uR = src.x / W;
  float vT = src.y / H, vB = (src.y + src.height) / H;
  if (src.height < 0) vT = (src.y - src.height) / H, vB = src.y / H;
  float w = std::fabs(dst.width), h = std::fabs(dst.height);
  // Corners relative to dst.xy, then rotated about it.
  Vector2 corners[4] = {{-origin.x, -origin.y},
                        {-origin.x, h - origin.y},
                        {w - origin.x, h - origin.y},
                        {w - origin.x, -origin.y}};
  float s = std::sin(rotation * pi / 180.0f), c = std::cos(rotation * pi / 180.0f);
  Vertex q[4];
  const float us[4] = {uL, uL, uR, uR}, vs[4] = {vT, vB, vB, vT};
  for (int i = 0; i < 4; i++) {
    float x = corners[i].x, y = corners[i].y;
    float rx = rotation == 0 ? x : x * c - y * s;
    float ry = rotation == 0 ? y : x * s + y * c;
    q[i] = v2(dst.x + rx, dst.y + ry, tint, us[i], vs[i]);
  }
  QuadTris tris;
  tris.tri(q[0], q[1], q[2]);
  tris.tri(q[0], q[2], q[3]);
  tris.submit(t.id);
}

void DrawTextureEx(Texture2D t, Vector2 position, float rotation, float scale, Color tint) {
  DrawTexturePro(t, {0, 0, float(t.width), float(t.height)},
                 {position.x, position.y, float(t.width) * scale, float(t.height) * scale},
                 {0, 0}, rotation, tint);
}
