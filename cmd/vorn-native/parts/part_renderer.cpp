// The part shader, the renderer's per-frame uniforms and its mesh cache.
#include "parts/part_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vorn::native {

// The part shader compiles this stage with the shell code. The lit builds define SHELLLESS to
// strip it, and the ink program reuses the stage unchanged so the rim lines up with the lit
// surface.
const char* const partVertexShader = R"(#version 330
in vec3 vertexPosition;
in vec3 vertexNormal;
in vec4 vertexColor;

uniform mat4 mvp;
uniform mat4 matModel;
uniform mat4 matNormal;
uniform float outlineWidth;
uniform float outlineOrtho;
uniform float outlineFalloff;

out vec3 fragPosition;
out vec3 fragNormal;
out vec3 fragLocal;
out vec4 fragColor;

void main() {
  fragNormal = normalize((matNormal * vec4(vertexNormal, 0.0)).xyz);
  fragPosition = (matModel * vec4(vertexPosition, 1.0)).xyz;
  // Grain patterns follow the mesh's own coordinates, so they stay put on a moving model.
  fragLocal = vertexPosition;
  fragColor = vertexColor;
  vec4 clip = mvp * vec4(vertexPosition, 1.0);
  // Ink outline: the back-face shell is pushed outward in clip space. Scaling by clip.w
  // keeps one width on screen; 1 lets it shrink with distance; the falloff blends them.
#ifndef SHELLLESS
  if (outlineWidth > 0.0) {
    vec3 n = normalize((mvp * vec4(vertexNormal, 0.0)).xyz);
    float w = outlineOrtho > 0.5 ? 1.0 : mix(clip.w, 1.0, outlineFalloff);
    clip.xy += n.xy * outlineWidth * w;
  }
#endif
  gl_Position = clip;
}
)";

// Light comes from lit = ambient + (1 - ambient) * diff * shadow * keyLight. For example, with
// ambient 0.45 and a face turned fully to an unshadowed key light, lit is 1. In toon mode lit
// snaps to quarters: 0.62 gives floor(2.98) / 4 = 0.5. Grain and wood only change the base colour.
// Torches then add base * torchLight, and the highlight and emissive are added last.
const char* const partFragmentShader = R"(#version 330
in vec3 fragPosition;
in vec3 fragNormal;
in vec3 fragLocal;
#ifdef UNCOLOURED
// The cached part meshes carry no colours: their colour input is the constant white.
const vec4 fragColor = vec4(1.0);
#else
in vec4 fragColor;
#endif

uniform vec4 colDiffuse;
uniform vec3 lightDir;
uniform float ambient;
uniform float keyLight;
uniform vec3 viewPos;

uniform float matMetal;
uniform float matRough;
uniform vec3 matEmissive;
uniform float matGrain;
uniform float matWood;
uniform vec3 matGrainDir;

uniform mat4 lightVP;
uniform sampler2D shadowMap;
uniform float shadowsOn;

uniform float toon;
uniform float outline;

uniform int torchCount;
uniform vec3 torchPos[8];
uniform float torchFlick[8];
uniform float torchRadius;

out vec4 finalColor;

float hash(vec3 p) {
  return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453);
}

// Value noise over the integer lattice, blended with a smooth cubic.
float vnoise(vec3 p) {
  vec3 i = floor(p);
  vec3 f = fract(p);
  vec3 u = f * f * (3.0 - 2.0 * f);
  float a = hash(i);
  float b = hash(i + vec3(1.0, 0.0, 0.0));
  float c = hash(i + vec3(0.0, 1.0, 0.0));
  float d = hash(i + vec3(1.0, 1.0, 0.0));
  float e = hash(i + vec3(0.0, 0.0, 1.0));
  float g = hash(i + vec3(1.0, 0.0, 1.0));
  float h = hash(i + vec3(0.0, 1.0, 1.0));
  float k = hash(i + vec3(1.0, 1.0, 1.0));
  float lo = mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
  float hi = mix(mix(e, g, u.x), mix(h, k, u.x), u.y);
  return mix(lo, hi, u.z);
}

float wHash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float wVN(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = wHash(i);
  float b = wHash(i + vec2(1.0, 0.0));
  float c = wHash(i + vec2(0.0, 1.0));
  float d = wHash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

float wFBM(vec2 p) {
  float sum = 0.0;
  float a = 0.5;
  for (int i = 0; i < 4; i++) {
    sum += a * wVN(p);
    p = p * 2.0;
    a = a * 0.5;
  }
  return sum;
}

// Fraction of a 3x3 neighbourhood of the light's depth map that sees this point.
float shadowFactor(vec3 p, float ndotl) {
  if (shadowsOn < 0.5) return 1.0;
  vec4 lc = lightVP * vec4(p, 1.0);
  vec3 q = lc.xyz / lc.w * 0.5 + 0.5;
  if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
  float bias = max(0.006 * (1.0 - ndotl), 0.0025);
  float texel = 1.0 / 2048.0;
  float count = 0.0;
  for (int x = -1; x <= 1; x++) {
    for (int y = -1; y <= 1; y++) {
      float stored = texture(shadowMap, q.xy + vec2(float(x), float(y)) * texel).r;
      if (q.z - bias <= stored) count += 1.0;
    }
  }
  return count / 9.0;
}

vec3 torchLight(vec3 p, vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 8; i++) {
    if (i >= torchCount) break;
    vec3 d = torchPos[i] - p;
    float dist = length(d);
    if (dist > torchRadius) continue;
    float atten = (1.0 - dist / torchRadius) * (1.0 - dist / torchRadius);
    float ndl = max(dot(n, normalize(d)), 0.0);
    // The floor of 0.35 lights faces near a torch even at grazing angles.
    sum += vec3(1.0, 0.62, 0.28) * atten * (0.35 + 0.65 * ndl) * torchFlick[i];
  }
  return sum;
}

void main() {
  if (outline > 0.5) {
    finalColor = vec4(0.02, 0.02, 0.03, 1.0);
    return;
  }
  vec3 N = normalize(fragNormal);
  vec3 L = normalize(lightDir);
  float diff = max(dot(N, L), 0.0);
  float sh = shadowFactor(fragPosition, diff);
  float lit = ambient + (1.0 - ambient) * diff * sh * keyLight;
  if (toon > 0.5) lit = floor(lit * 4.0 + 0.5) / 4.0;

  vec3 base = fragColor.rgb * colDiffuse.rgb;
#ifndef GRAINLESS
  if (matGrain > 0.001 && toon < 0.5) {
    float g = vnoise(fragLocal * 22.0) * 0.6 + vnoise(fragLocal * 55.0) * 0.4;
    base = base * (1.0 - matGrain * (0.5 - g) * 0.9);
  }
#endif
#ifndef WOODLESS
  if (matWood > 0.5) {
    float along = dot(fragLocal, matGrainDir);
    vec3 perp = fragLocal - matGrainDir * along;
    float across = perp.x + perp.y + perp.z;
    float warp = wFBM(vec2(along * 3.0, across * 30.0)) - 0.5;
    float streak = wFBM(vec2(along * 1.2, across * 55.0 + warp * 2.0));
    streak = floor(streak * 4.0 + 0.5) / 4.0;
    float knot = smoothstep(0.82, 0.9, wFBM(vec2(along * 6.0, across * 6.0)));
    vec3 wood = base * mix(0.72, 1.18, streak);
    wood = mix(wood, base * 0.5, knot);
    base = wood;
  }
#endif

  vec3 col = base * lit + base * torchLight(fragPosition, N);

  // Blinn-Phong highlight; it follows the key light's direction but not its strength.
  vec3 V = normalize(viewPos - fragPosition);
  vec3 H = normalize(L + V);
  float shininess = mix(8.0, 220.0, 1.0 - matRough);
  float spec = pow(max(dot(N, H), 0.0), shininess) * diff;
  float sm = 1.0 - matRough;
  vec3 tint = mix(vec3(1.0), base, matMetal);
  if (toon > 0.5) {
    col += step(0.5, spec) * (0.6 * sm + 0.4 * matMetal) * tint * sh;
  } else {
    col += spec * (1.1 * sm * sm + 0.4 * matMetal) * tint * sh;
    col += spec * spec * sm * 0.5 * sh;
  }
  col += matEmissive;
  finalColor = vec4(col, fragColor.a * colDiffuse.a);
}
)";

// The ink outline's fragment stage. With the part shader's vertex stage it makes the ink
// program: the same clip position, so the rim covers the same pixels, and since nothing
// here reads the lit stage's inputs the GL drops them.
const char* const inkFragmentShader = R"(#version 330
out vec4 finalColor;

void main() { finalColor = vec4(0.02, 0.02, 0.03, 1.0); }
)";

namespace {

// One full turn in radians. The round generators use it for default arc lengths and slice angles.
constexpr double twoPi = 6.283185307179586;

// The segment count of a round shape: its own when positive, else the default, never
// above maxSeg.
int segOr(int64_t seg, int64_t def) {
  int64_t s = seg > 0 ? seg : def;
  // The cap is applied in 64 bits before narrowing, so an oversized seg cannot overflow the int.
  // For example, seg 0 with def 16 gives 16.
  return int(std::min(s, maxSeg));
}

// An unindexed triangle soup of positions and normals, uploaded once as static data.
struct soup {
  // The two arrays grow in step, three floats per vertex. Every three consecutive vertices make
  // one triangle.
  std::vector<float> pos, nrm;

  void vertex(const float p[3], const float n[3]) {
    pos.insert(pos.end(), {p[0], p[1], p[2]});
    nrm.insert(nrm.end(), {n[0], n[1], n[2]});
  }

  Mesh finish() {
    Mesh m{};
    // Callers push whole triangles, so the division is exact. For example, 2 sphere cells give 12
    // vertices, 36 floats in pos, and 4 triangles.
    m.vertexCount = int(pos.size() / 3);
    m.triangleCount = m.vertexCount / 3;
    // An empty soup returns a zeroed mesh with no arrays allocated and nothing uploaded.
    if (m.vertexCount == 0) return m;
    // The layer frees mesh arrays with free(), so they come from malloc.
    m.vertices = static_cast<float*>(std::malloc(pos.size() * sizeof(float)));
    m.normals = static_cast<float*>(std::malloc(nrm.size() * sizeof(float)));
    std::memcpy(m.vertices, pos.data(), pos.size() * sizeof(float));
    std::memcpy(m.normals, nrm.data(), nrm.size() * sizeof(float));
    UploadMesh(&m, false);
    return m;
  }
};

struct vec3f {
  float x, y, z;
};

vec3f sub(vec3f a, vec3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

vec3f cross(vec3f a, vec3f b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero-length vector is returned as is rather than divided by zero. A face collapsed to a line
// or point therefore gets a zero normal.
vec3f normalizeOrKeep(vec3f v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len == 0) return v;
  return {v.x / len, v.y / len, v.z / len};
}

// A source with the given lines defined after its version line.
std::string withDefines(const char* source, const char* defines) {
  std::string s = source;
  // The defines go right after the first line, because the #version directive must stay first in a
  // GLSL source.
  s.insert(s.find('\n') + 1, defines);
  return s;
}

// A build of the part shader with the given lines defined, bound to the shadow map like the
// part shader and following every value set on it. Its vertex stage lacks the outline shell:
// the ink program draws the outline, so the shell's width is never set on a lit build. The
// builds only draw cached part meshes, which have no vertex colours, so they may take the
// colour as white and save the GL interpolating it across every triangle.
Shader partShaderVariant(Shader sh, const char* defines) {
  std::string vertex = withDefines(partVertexShader, "#define SHELLLESS\n");
  std::string fragment = withDefines(partFragmentShader, defines);
  Shader v = LoadShaderFromMemory(vertex.c_str(), fragment.c_str());
  if (v.locs != nullptr) v.locs[SHADER_LOC_MAP_METALNESS] = GetShaderLocation(v, "shadowMap");
  MirrorShaderUniforms(sh, v);
  return v;
}

}  // namespace

// Phi turns around the Y axis and theta runs down from the +Y pole. A zero phi length means a full
// turn, and a zero theta length means pole to pole. Rows are 3/4 of the columns: seg 16 gives 12
// rows and 16 * 12 * 6 = 1152 unindexed vertices. Each normal is the unit direction, and each
// position is that direction scaled by r.
Mesh genSphereArc(float r, double phiStart, double phiLen, double thetaStart, double thetaLen,
                  int seg) {
  int wSeg = std::max(seg, 3);
  // With seg at its minimum of 3, 3 * 3 / 4 is 2, so the floor of 2 rows is what applies.
  int hSeg = std::max(3 * wSeg / 4, 2);
  if (phiLen == 0) phiLen = twoPi;
  if (thetaLen == 0) thetaLen = twoPi / 2;
  auto unitAt = [&](int iu, int iv) {
    double u = double(iu) / double(wSeg);
    double v = double(iv) / double(hSeg);
    double phi = phiStart + u * phiLen;
    double theta = thetaStart + v * thetaLen;
    return vec3f{float(-std::cos(phi) * std::sin(theta)), float(std::cos(theta)),
                 float(std::sin(phi) * std::sin(theta))};
  };
  soup s;
  auto put = [&](int iu, int iv) {
    vec3f n = unitAt(iu, iv);
    float p[3] = {r * n.x, r * n.y, r * n.z};
    float nn[3] = {n.x, n.y, n.z};
    s.vertex(p, nn);
  };
  // Each grid cell becomes two triangles that share the diagonal from (iu, iv) to (iu + 1, iv +
  // 1), six vertices per cell.
  for (int iv = 0; iv < hSeg; iv++) {
    for (int iu = 0; iu < wSeg; iu++) {
      put(iu, iv);
      put(iu, iv + 1);
      put(iu + 1, iv + 1);
      put(iu, iv);
      put(iu + 1, iv + 1);
      put(iu + 1, iv);
    }
  }
  return s.finish();
}

// The box is centred on the origin, with y running from -h/2 to h/2. The bottom is w by d and the
// top is wTop by dTop. Each of the six quads becomes two flat-shaded triangles, 36 vertices in
// all.
Mesh genBoxFrustum(float w, float h, float d, float wTop, float dTop) {
  float hw = w / 2, hd = d / 2, hy = h / 2, hwT = wTop / 2, hdT = dTop / 2;
  vec3f b0{-hw, -hy, -hd}, b1{hw, -hy, -hd}, b2{hw, -hy, hd}, b3{-hw, -hy, hd};
  vec3f t0{-hwT, hy, -hdT}, t1{hwT, hy, -hdT}, t2{hwT, hy, hdT}, t3{-hwT, hy, hdT};
  const vec3f quads[6][4] = {
      {t0, t1, b1, b0},  // -Z
      {t1, t2, b2, b1},  // +X
      {t2, t3, b3, b2},  // +Z
      {t3, t0, b0, b3},  // -X
      {b1, b2, b3, b0},  // bottom
      {t3, t2, t1, t0},  // top
  };
  soup s;
  for (const auto& q : quads) {
    // One normal serves both triangles because each side quad is planar. Its top and bottom edges
    // are parallel, since both run along the same axis. If a top side collapses to zero, the top
    // face is degenerate and keeps a zero normal.
    vec3f n = normalizeOrKeep(cross(sub(q[1], q[0]), sub(q[2], q[0])));
    float nn[3] = {n.x, n.y, n.z};
    // The quad is fanned from corner 0: triangles 0-1-2 and 0-2-3, both with the same winding.
    for (int i : {0, 1, 2, 0, 2, 3}) {
      float p[3] = {q[i].x, q[i].y, q[i].z};
      s.vertex(p, nn);
    }
  }
  return s.finish();
}

// Unlike the box, this shape sits on y = 0 and rises to y = height. Each slice adds two side
// triangles plus one triangle of each cap fanned from the axis, so 12 vertices per slice and at
// least 3 slices.
Mesh genFrustum(float rTop, float rBot, float height, int slices) {
  slices = std::max(slices, 3);
  // A flat frustum has no side to tilt its normals by.
  float slope = height != 0 ? (rBot - rTop) / height : 0;
  soup s;
  auto bot = [&](float a) { return vec3f{rBot * std::cos(a), 0, rBot * std::sin(a)}; };
  auto top = [&](float a) { return vec3f{rTop * std::cos(a), height, rTop * std::sin(a)}; };
  // Side normals vary with angle, so the side shades round. They lean by the slope: with rBot 1,
  // rTop 0.5 and height 1, the slope is 0.5 and the normal is (cos a, 0.5, sin a) / 1.118.
  auto side = [&](float a) { return normalizeOrKeep({std::cos(a), slope, std::sin(a)}); };
  auto put = [&](vec3f p, vec3f n) {
    float pp[3] = {p.x, p.y, p.z};
    float nn[3] = {n.x, n.y, n.z};
    s.vertex(pp, nn);
  };
  const vec3f down{0, -1, 0}, up{0, 1, 0};
  for (int i = 0; i < slices; i++) {
    float a0 = float(double(i) / double(slices) * twoPi);
    float a1 = float(double(i + 1) / double(slices) * twoPi);
    put(bot(a0), side(a0));
    put(top(a1), side(a1));
    put(bot(a1), side(a1));
    put(bot(a0), side(a0));
    put(top(a0), side(a0));
    put(top(a1), side(a1));
    put({0, 0, 0}, down);
    put(bot(a0), down);
    put(bot(a1), down);
    put({0, height, 0}, up);
    put(top(a1), up);
    put(top(a0), up);
  }
  return s.finish();
}

// Every uniform location is looked up once here. The library returns -1 for a name the program
// lacks, and setting a value at -1 is ignored by GL, so a shader without some uniform still works.
// Both shader and litShader start as the part shader.
renderer newRenderer(Shader sh) {
  renderer r;
  // Material map 1 of every part model binds to the shadow sampler when the library draws it.
  r.locShadowMap = GetShaderLocation(sh, "shadowMap");
  if (sh.locs != nullptr) sh.locs[SHADER_LOC_MAP_METALNESS] = r.locShadowMap;
  r.locMetal = GetShaderLocation(sh, "matMetal");
  r.locRough = GetShaderLocation(sh, "matRough");
  r.locEmis = GetShaderLocation(sh, "matEmissive");
  r.locGrain = GetShaderLocation(sh, "matGrain");
  r.locView = GetShaderLocation(sh, "viewPos");
  r.locWood = GetShaderLocation(sh, "matWood");
  r.locGrainDir = GetShaderLocation(sh, "matGrainDir");
  r.locLightVP = GetShaderLocation(sh, "lightVP");
  r.locShadowsOn = GetShaderLocation(sh, "shadowsOn");
  r.locTorchCount = GetShaderLocation(sh, "torchCount");
  r.locTorchPos = GetShaderLocation(sh, "torchPos");
  r.locTorchFlick = GetShaderLocation(sh, "torchFlick");
  r.locTorchRadius = GetShaderLocation(sh, "torchRadius");
  r.locToon = GetShaderLocation(sh, "toon");
  r.locKeyLight = GetShaderLocation(sh, "keyLight");
  r.locAmbient = GetShaderLocation(sh, "ambient");
  r.locOutline = GetShaderLocation(sh, "outline");
  r.locOutlineWidth = GetShaderLocation(sh, "outlineWidth");
  r.locOutlineOrtho = GetShaderLocation(sh, "outlineOrtho");
  r.locOutlineFall = GetShaderLocation(sh, "outlineFalloff");
  r.shader = sh;
  r.litShader = sh;
  // Parts without wood grain draw with a build of the part shader that lacks the wood code,
  // and parts that show no surface grain either with one that also lacks the grain code:
  // the software GL pays for that code on every pixel of the lit build, used or not. Each
  // follows every value set on the part shader. Only the part shader has "matWood".
  if (r.locWood >= 0) {
    r.woodlessShader = partShaderVariant(sh, "#define WOODLESS\n#define UNCOLOURED\n");
    r.plainShader =
        partShaderVariant(sh, "#define WOODLESS\n#define GRAINLESS\n#define UNCOLOURED\n");
  }
  // Each holder pairs a program id with that program's own six locations. Separately linked
  // programs number their uniforms independently, so the part shader's locations cannot be reused
  // on a build.
  const Shader builds[3] = {sh, r.woodlessShader, r.plainShader};
  for (size_t i = 0; i < 3; i++) {
    renderer::materialHolder& h = r.materialHolders[i];
    h.id = builds[i].id;
    const char* names[6] = {"matMetal", "matRough", "matEmissive",
                            "matGrain", "matWood",  "matGrainDir"};
    for (size_t u = 0; u < 6; u++) h.loc[u] = GetShaderLocation(builds[i], names[u]);
  }
  // The ink program keeps the outline shell, and its outline locations are looked up on it alone.
  r.inkShader = LoadShaderFromMemory(partVertexShader, inkFragmentShader);
  r.locInkWidth = GetShaderLocation(r.inkShader, "outlineWidth");
  r.locInkOrtho = GetShaderLocation(r.inkShader, "outlineOrtho");
  r.locInkFall = GetShaderLocation(r.inkShader, "outlineFalloff");
  return r;
}

// Only the light direction and ambient are set here. Other uniforms keep GL's zero default until
// set, so keyLight, toon and shadowsOn are off: shadowFactor returns 1 and lit equals ambient.
Shader loadPartShader(Vector3 lightDir, float ambient) {
  Shader sh = LoadShaderFromMemory(partVertexShader, partFragmentShader);
  float dir[3] = {lightDir.x, lightDir.y, lightDir.z};
  SetShaderValue(sh, GetShaderLocation(sh, "lightDir"), dir, SHADER_UNIFORM_VEC3);
  SetShaderValue(sh, GetShaderLocation(sh, "ambient"), &ambient, SHADER_UNIFORM_FLOAT);
  return sh;
}

// Only the lit shader gets the toon uniform. The outline and toon fields record the mode for the
// renderer's own use.
void renderer::setToon(bool on) {
  float v = on ? 1.0f : 0.0f;
  SetShaderValue(litShader, locToon, &v, SHADER_UNIFORM_FLOAT);
  outline = on;
  toon = on;
}

// In first person the key light is off and ambient is 0.16, so faces read as 0.16 plus torchlight.
// Otherwise a fully lit face gets 0.45 + 0.55 * 1 = 1.
void renderer::setLighting(bool firstPerson) {
  float key = firstPerson ? 0.0f : 1.0f;
  float amb = firstPerson ? 0.16f : 0.45f;
  SetShaderValue(litShader, locKeyLight, &key, SHADER_UNIFORM_FLOAT);
  SetShaderValue(litShader, locAmbient, &amb, SHADER_UNIFORM_FLOAT);
}

// Up to maxTorchLights torches are picked by squared distance to near, which avoids a square root.
// Each gets a flicker driven by now. The set is sent to the lit shader and returned. With no more
// than the limit, no sorting happens and slots keep the input order.
torchSet renderer::setTorches(std::span<const Vector3> positions, Vector3 near, double now,
                              bool steadyFirst) {
  struct candidate {
    Vector3 p;
    float d2;
  };
  std::vector<candidate> c;
  c.reserve(positions.size());
  for (const Vector3& p : positions) {
    float dx = p.x - near.x, dy = p.y - near.y, dz = p.z - near.z;
    c.push_back({p, dx * dx + dy * dy + dz * dz});
  }
  size_t n = c.size();
  // This is a partial selection sort, about maxTorchLights passes over n. The strict less-than
  // leaves the earlier of two equally near torches in front.
  if (n > size_t(maxTorchLights)) {
    // The nearest eight, nearest first; of equally near lights the earlier one wins.
    for (size_t i = 0; i < size_t(maxTorchLights); i++) {
      size_t best = i;
      for (size_t j = i + 1; j < n; j++) {
        if (c[j].d2 < c[best].d2) best = j;
      }
      std::swap(c[i], c[best]);
    }
    n = maxTorchLights;
  }
  torchSet t;
  // Unused slots keep flicker 1. The shader loop breaks at torchCount, so it never reads them.
  t.flick.fill(1.0f);
  for (size_t i = 0; i < n; i++) {
    const Vector3& p = c[i].p;
    t.flat[3 * i] = p.x;
    t.flat[3 * i + 1] = p.y;
    t.flat[3 * i + 2] = p.z;
    // The phase comes from x and z, so neighbouring torches flicker out of step rather than in
    // unison.
    float ph = p.x * 7.13f + p.z * 13.7f;
    float a1 = float(11.0 * now + double(ph));
    float a2 = float(27.0 * now + 1.7 * double(ph));
    // The value swings between 0.72 - 0.28 - 0.12 = 0.32 and 0.72 + 0.28 + 0.12 = 1.12, mixing a
    // slow wave at 11 rad/s and a fast one at 27 rad/s.
    t.flick[i] = float(0.72 + 0.28 * std::sin(double(a1)) + 0.12 * std::sin(double(a2)));
  }
  // Slot 0 is the nearest torch after sorting, or the first given when there was no sort. Here it
  // only dips between 0.88 and 1.0, at 5 rad/s.
  if (steadyFirst && n > 0) t.flick[0] = float(0.94 + 0.06 * std::sin(5.0 * now));
  t.n = int64_t(n);

  int count = int(n);
  float radius = torchLightRadius;
  SetShaderValue(litShader, locTorchCount, &count, SHADER_UNIFORM_INT);
  // All slots are sent every time; the count uniform limits which ones the shader uses.
  SetShaderValueV(litShader, locTorchPos, t.flat.data(), SHADER_UNIFORM_VEC3, maxTorchLights);
  SetShaderValueV(litShader, locTorchFlick, t.flick.data(), SHADER_UNIFORM_FLOAT, maxTorchLights);
  SetShaderValue(litShader, locTorchRadius, &radius, SHADER_UNIFORM_FLOAT);
  return t;
}

// Shadows are switched on for the lit shader, and the depth texture is kept in shadowTex.
void renderer::setShadow(Matrix lightVP, Texture2D shadowMap) {
  float on = 1.0f;
  SetShaderValueMatrix(litShader, locLightVP, lightVP);
  SetShaderValue(litShader, locShadowsOn, &on, SHADER_UNIFORM_FLOAT);
  shadowTex = shadowMap;
}

void renderer::setView(Vector3 pos) {
  // The locations are the part shader's: sent to another shader they could land on one of
  // its own uniforms, so the depth pass gets none.
  if (shader.id != litShader.id) return;
  float v[3] = {pos.x, pos.y, pos.z};
  SetShaderValue(shader, locView, v, SHADER_UNIFORM_VEC3);
}

// materialValues is laid out as [0] metal, [1] rough, [2..4] emissive, [5] grain, [6] wood and
// [7..9] grain direction. The values go only to a program with a matching holder. A shader that is
// none of the three builds gets nothing.
void renderer::uploadMaterial(Shader sh) {
  if (!hasMaterialValues || sh.id == 0) return;
  for (materialHolder& h : materialHolders) {
    if (h.id != sh.id) continue;
    // Consecutive draws with the same material skip all six uniform calls on this program.
    if (h.has && h.values == materialValues) return;
    const std::array<float, 10>& v = materialValues;
    SetShaderValue(sh, h.loc[0], &v[0], SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, h.loc[1], &v[1], SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, h.loc[2], &v[2], SHADER_UNIFORM_VEC3);
    SetShaderValue(sh, h.loc[3], &v[5], SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, h.loc[4], &v[6], SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, h.loc[5], &v[7], SHADER_UNIFORM_VEC3);
    h.values = v;
    h.has = true;
    // The builds follow every value set on the part shader: they now hold these too.
    if (sh.id == litShader.id) {
      for (materialHolder& o : materialHolders) {
        if (o.id != 0) o.values = v, o.has = true;
      }
    }
    return;
  }
}

// Every cached model's first material is pointed at sh, for example a depth-pass shader. Models
// built afterwards take the current shader in model().
void renderer::useShader(Shader sh) {
  shader = sh;
  for (auto& [key, mdl] : cache) {
    if (mdl.materialCount > 0 && mdl.materials != nullptr) mdl.materials[0].shader = sh;
  }
}

// The model comes from the cache by key, or is built, cached and returned with true. An unknown
// shape returns an empty model and false and caches nothing. Box dims are w, h, d, then top w/d
// and bottom w/d, where 0 means reuse w or d.
std::pair<Model, bool> renderer::model(const meshKey& k) {
  if (auto it = cache.find(k); it != cache.end()) return {it->second, true};
  const auto& d = k.dims;
  auto f32 = [&](int i) { return float(d[size_t(i)]); };
  Mesh mesh{};
  bool custom = false;
  if (k.shape == "box") {
    float w = f32(0), h = f32(1), dd = f32(2);
    float topW = d[3] != 0 ? f32(3) : w;
    float topD = d[4] != 0 ? f32(4) : dd;
    float botW = d[5] != 0 ? f32(5) : w;
    float botD = d[6] != 0 ? f32(6) : dd;
    // Only tapered boxes, with top and bottom differing by more than 0.001, use the box frustum
    // generator. Straight ones take the library cube.
    if (std::fabs(topW - botW) > 0.001f || std::fabs(topD - botD) > 0.001f) {
      mesh = genBoxFrustum(botW, h, botD, topW, topD);
      custom = true;
    } else {
      mesh = GenMeshCube(botW, h, botD);
    }
  } else if (k.shape == "sphere") {
    int s = segOr(k.seg, 16);
    // Sphere dims are radius, phi start, phi length, theta start and theta length. Limits just
    // below 2π and π keep a full sphere stored with rounding from taking the arc generator.
    double phiLen = d[2], thetaLen = d[4];
    if ((phiLen != 0 && phiLen < 6.2831) || (thetaLen != 0 && thetaLen < 3.1415)) {
      mesh = genSphereArc(f32(0), d[1], d[2], d[3], d[4], s);
      custom = true;
    } else {
      // The library sphere gets 3/4 as many rings as slices: seg 16 gives 12 rings.
      mesh = GenMeshSphere(f32(0), 3 * s / 4, s);
    }
  } else if (k.shape == "cylinder") {
    float rTop = f32(0), rBot = f32(1), h = f32(2);
    if (std::fabs(rTop - rBot) > 0.001f) {
      mesh = genFrustum(rTop, rBot, h, segOr(k.seg, 16));
      custom = true;
    } else {
      mesh = GenMeshCylinder(rTop, h, segOr(k.seg, 16));
    }
  } else if (k.shape == "cone") {
    mesh = GenMeshCone(f32(0), f32(1), segOr(k.seg, 12));
  } else if (k.shape == "circle") {
    // A circle is a cylinder 0.01 tall with radius d[0].
    mesh = GenMeshCylinder(f32(0), 0.01f, segOr(k.seg, 20));
  } else if (k.shape == "octa" || k.shape == "dodeca") {
    // Both shapes take the same coarse sphere of 4 rings and 6 slices at radius d[0].
    mesh = GenMeshSphere(f32(0), 4, 6);
  } else {
    return {Model{}, false};
  }
  Model mdl = LoadModelFromMesh(mesh);
  mdl.materials[0].shader = shader;
  cache.emplace(k, mdl);
  // customMesh marks the models whose meshes this file generated.
  if (custom) customMesh[k] = true;
  return {mdl, true};
}

// The part shader passed to newRenderer is not unloaded here. Only the ink program and the two
// builds are released.
void renderer::unload() {
  // Our own meshes keep their arrays in malloc'd memory like the library's, so releasing
  // them through the library is sound: every cached model goes.
  for (auto& [key, mdl] : cache) UnloadModel(mdl);
  cache.clear();
  customMesh.clear();
  UnloadShader(inkShader);
  inkShader = {};
  UnloadShader(woodlessShader);
  woodlessShader = {};
  UnloadShader(plainShader);
  plainShader = {};
  // The holders are cleared so that a released program's id can no longer match in uploadMaterial.
  materialHolders = {};
}

}  // namespace vorn::native
