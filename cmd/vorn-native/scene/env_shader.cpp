// The environment shader and its per-frame uniforms.
#include "scene/env_shader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <string>

namespace vorn::native {

const char* const envVertexShader = R"(#version 330
in vec3 vertexPosition;
in vec3 vertexNormal;
in vec4 vertexColor;

uniform mat4 mvp;

out vec3 fragWorld;
out vec3 fragNormal;
out vec4 fragColor;
// The per-tile random values of the stone, hashed from the tile's seed (the colour's green)
// once per vertex rather than once per pixel: (1.7, 4.2, 9.1, 13.3), (5.5, 6.6, 7.7, 2.1),
// (3.3, 21.7).
flat out vec4 tileHashA;
flat out vec4 tileHashB;
flat out vec2 tileHashC;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

void main() {
  float t = vertexColor.g;
  tileHashA = vec4(hash(vec2(t, 1.7)), hash(vec2(t, 4.2)), hash(vec2(t, 9.1)), hash(vec2(t, 13.3)));
  tileHashB = vec4(hash(vec2(t, 5.5)), hash(vec2(t, 6.6)), hash(vec2(t, 7.7)), hash(vec2(t, 2.1)));
  tileHashC = vec2(hash(vec2(t, 3.3)), hash(vec2(t, 21.7)));
  // The cubes are batched at absolute world coordinates: the position is already the world
  // position.
  fragWorld = vertexPosition;
  fragNormal = normalize(vertexNormal);
  fragColor = vertexColor;
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";

const char* const envFragmentCommon = R"(#version 330
in vec3 fragWorld;
in vec3 fragNormal;
in vec4 fragColor;
flat in vec4 tileHashA;
flat in vec4 tileHashB;
flat in vec2 tileHashC;

uniform vec3 lightDir;
uniform float ambient;
uniform float keyLight;
uniform float matType;
uniform float time;
uniform vec3 bandWall;
uniform vec3 bandFloor;
uniform float crackDensity;
uniform float isCave;

uniform mat4 lightVP;
uniform sampler2D shadowMap;
uniform float shadowsOn;

uniform float retro;
uniform float toon;

uniform int torchCount;
uniform vec3 torchPos[8];
uniform float torchFlick[8];
uniform float torchRadius;

uniform float tpNoiseFreq;
uniform float tpNoiseFreq2;
uniform float tpGrainContrast;
uniform float tpPosterize;
uniform float tpWallDark;
uniform float tpWallLite;
uniform float tpBlockVary;
uniform float tpHueJitter;
uniform float tpMortar;
uniform float tpMortarDark;

const float shadowRes = 2048.0;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

vec2 hash2(vec2 p) {
  return fract(sin(vec2(dot(p, vec2(127.1, 311.7)), dot(p, vec2(269.5, 183.3)))) * 43758.5453);
}

float vnoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  float a = hash(i);
  float b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0));
  float d = hash(i + vec2(1.0, 1.0));
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// Four octaves of value noise from amplitude a at p; leaves p and a ready for the next octave.
float octaves4(inout vec2 p, inout float a) {
  float v = 0.0;
  for (int i = 0; i < 4; i++) {
    v += a * vnoise(p);
    p *= 2.03;
    a *= 0.5;
  }
  return v;
}

float fbm(vec2 p) {
  float a = 0.5;
  float v = octaves4(p, a);
  v += a * vnoise(p);
  p *= 2.03;
  a *= 0.5;
  return v + a * vnoise(p);
}

// fbm without its finest octave, or without its two finest (fbm4), for terms that only scale
// a colour slightly or nudge a soft edge: there those octaves lie far below a pixel and only
// alias.
float fbm5(vec2 p) {
  float a = 0.5;
  float v = octaves4(p, a);
  return v + a * vnoise(p);
}

float fbm4(vec2 p) {
  float a = 0.5;
  return octaves4(p, a);
}

// Sharp per-cell grit, not interpolated.
float speckle(vec2 p) { return hash(floor(p)); }

float posterize(float v, float n) { return floor(v * n + 0.5) / n; }
vec3 posterize(vec3 v, float n) { return floor(v * n + 0.5) / n; }

float contrast(float v, float k) { return clamp((v - 0.5) * k + 0.5, 0.0, 1.0); }

// Cellular noise: distance to the nearest feature point, the edge distance (second nearest
// minus nearest) and a hash of the nearest point's cell.
vec3 worley(vec2 p) {
  vec2 ip = floor(p);
  float f1 = 8.0;
  float f2 = 8.0;
  // hash2's first component is hash of the same cell: the nearest cell's hash comes for free.
  float nearestHash = 0.0;
  for (int j = -1; j <= 1; j++) {
    for (int i = -1; i <= 1; i++) {
      vec2 cell = ip + vec2(float(i), float(j));
      vec2 h = hash2(cell);
      vec2 d = p - (cell + h);
      float dd = dot(d, d);
      if (dd < f1) {
        f2 = f1;
        f1 = dd;
        nearestHash = h.x;
      } else if (dd < f2) {
        f2 = dd;
      }
    }
  }
  float s1 = sqrt(f1);
  return vec3(s1, sqrt(f2) - s1, nearestHash);
}

float crackNoise(vec2 p, float density, float seed) {
  if (density <= 0.001) return 0.0;
  vec2 wp = p * 4.0 + seed * 17.0;
  wp += 0.28 * vec2(fbm4(p * 2.0 + seed), fbm4(p * 2.0 + seed + 9.0)) - 0.14;
  float e = worley(wp).y;
  float mask = fbm4(p * 1.3 + seed * 3.0);
  float present = smoothstep(0.62 - 0.35 * density, 0.72 - 0.35 * density, mask);
  float crack = (1.0 - smoothstep(0.010, 0.018, e)) * present;
  float chip = smoothstep(0.82 - 0.18 * density, 0.85 - 0.18 * density, fbm4(p * 7.0 + seed * 5.0));
  return clamp(0.9 * crack + 0.7 * chip, 0.0, 1.0);
}

float shadowFactor(vec3 world, float ndotl) {
  if (shadowsOn < 0.5) return 1.0;
  vec4 c = lightVP * vec4(world, 1.0);
  vec3 q = c.xyz / c.w * 0.5 + 0.5;
  if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
  float bias = max(0.006 * (1.0 - ndotl), 0.0025);
  float texel = 1.0 / shadowRes;
  float lit = 0.0;
  for (int y = -1; y <= 1; y++) {
    for (int x = -1; x <= 1; x++) {
      float stored = texture(shadowMap, q.xy + vec2(float(x), float(y)) * texel).r;
      if (q.z - bias <= stored) lit += 1.0;
    }
  }
  return lit / 9.0;
}

// How much torch i lights the surface at world facing n, before its colour and flicker: 0
// beyond torchRadius and for slots past torchCount.
float torchWeight(int i, vec3 world, vec3 n) {
  if (i >= torchCount) return 0.0;
  vec3 d = torchPos[i] - world;
  float dist = length(d);
  if (dist > torchRadius) return 0.0;
  float k = 1.0 - dist / torchRadius;
  float atten = k * k;
  float ndl = dist > 0.0 ? max(dot(n, d / dist), 0.0) : 0.0;
  return atten * (0.4 + 0.6 * ndl);
}

const vec3 torchColor = vec3(1.0, 0.62, 0.28);

vec3 envTorchLight(vec3 world, vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 8; i++) sum += torchColor * torchWeight(i, world, n) * torchFlick[i];
  return sum;
}

vec3 lavaColor(float h) {
  vec3 hot = vec3(1.0, 0.85, 0.30);
  vec3 mid = vec3(0.85, 0.22, 0.05);
  vec3 cool = vec3(0.20, 0.06, 0.03);
  return mix(cool, mix(mid, hot, smoothstep(0.6, 1.1, h)), smoothstep(0.2, 0.7, h));
}

// Flagstones: two to three stones per tile with dark joints, shaded by fgrain.
vec3 floorColor(vec2 uv, float fgrain) {
  vec2 fuv = uv * 2.6 + 0.35 * vec2(fbm(uv * 3.0), fbm(uv * 3.0 + 7.0)) - 0.175;
  vec3 w = worley(fuv);
  vec3 col = mix(bandFloor * 0.36, bandFloor * 1.7, fgrain);
  col *= 0.8 + 0.4 * w.z;
  col *= mix(0.42, 1.0, smoothstep(0.02, 0.05, w.y));
  return col;
}

// The key light on a surface: ambient, the sun's angle and its shadow, less on the sides
// than on the tops, in four bands under cel shading.
float keyLit(vec3 world, vec3 normal, bool cel) {
  vec3 n = abs(normal);
  float ndotl = max(dot(normal, normalize(lightDir)), 0.0);
  float sh = shadowFactor(world, ndotl);
  float lit = ambient + (1.0 - ambient) * ndotl * sh * keyLight;
  lit *= mix(0.75, 1.0, n.y);
  if (cel) lit = floor(lit * 4.0 + 0.5) / 4.0;
  return lit;
}

// The stone's own colour, before any light or fog: a function of the surface point, the
// cube's bytes and the settings only.
vec3 stoneColor(vec3 world, vec3 normal, vec2 uv, bool cel) {
  vec3 n = abs(normal);
  vec2 tileUV = fract(uv);
  float tileVar = fragColor.g;
  int mask = int(floor(fragColor.b * 255.0 + 0.5));

  // Stone grain of built walls and moss, jittered per tile so neighbouring tiles do not
  // repeat. The material is the same for a whole draw, so the other materials skip it.
  float grain = 0.0;
  vec2 guv = uv;
  bool builtWall = matType < 0.5 && isCave <= 0.5;
  if (builtWall || matType > 2.5) {
    vec2 cellOff = tileHashA.xy * 40.0;
    float scaleJ = 0.85 + 0.3 * tileHashA.z;
    guv = uv * scaleJ + cellOff;
    float g1 = fbm(guv * tpNoiseFreq);
    float g2 = fbm5(guv * tpNoiseFreq2 + 4.3);
    float grit = speckle(guv * 90.0);
    if (cel) {
      grain = clamp(0.65 * g1 + 0.35 * g2, 0.0, 1.0);
      grain = posterize(contrast(grain, tpGrainContrast), tpPosterize);
    } else if (retro > 0.5) {
      grain = clamp(0.52 * g1 + 0.2 * g2 + 0.28 * grit, 0.0, 1.0);
      grain = posterize(contrast(grain, 1.35), 6.0);
    } else {
      grain = clamp(0.56 * g1 + 0.32 * g2 + 0.22 * grit, 0.0, 1.0);
      grain = contrast(grain, 1.3);
    }
  }

  vec3 col;
  if (matType < 0.5 && isCave > 0.5) {
    // Cave rock flows across tiles on continuous world coordinates.
    vec2 cuv = uv * 2.0 + 0.4 * vec2(fbm(uv * 2.5), fbm(uv * 2.5 + 5.0)) - 0.2;
    vec3 cw = worley(cuv);
    float cg = contrast(fbm(uv * tpNoiseFreq), tpGrainContrast);
    if (cel) cg = posterize(cg, tpPosterize);
    float rough = clamp(0.5 * cg + 0.5 * fbm(uv * 2.2), 0.0, 1.0);
    col = mix(bandWall * 0.36, bandWall * 1.48, rough);
    col *= 0.82 + 0.36 * cw.z;
    col *= mix(0.45, 1.0, smoothstep(0.02, 0.055, cw.y));
    col *= 0.9 + 0.2 * fbm4(uv * 9.0);
  } else if (matType < 0.5) {
    // Built wall: one dressed block per tile face. The relief's slope comes from screen-space
    // derivatives: the branch depends on uniforms only, so every fragment of a quad gets here.
    float wear = tileHashA.w;
    float edge = min(min(tileUV.x, 1.0 - tileUV.x), min(tileUV.y, 1.0 - tileUV.y));
    float relH = (smoothstep(0.0, 0.10, edge) + 0.08 * (fbm5(uv * 20.0) - 0.5)) * (0.75 + 0.5 * tileVar);
    vec2 slope = vec2(dFdx(relH), dFdy(relH));
    col = mix(bandWall * tpWallDark, bandWall * tpWallLite, grain);
    col *= (1.0 - 0.5 * tpBlockVary) + tpBlockVary * tileVar;
    vec3 jitter = tileHashB.xyz - 0.5;
    col *= 1.0 + jitter * tpHueJitter;
    float inset = tpMortar + 0.02 * wear;

    float relief = clamp(dot(normalize(slope + vec2(0.0, 0.0001)), normalize(vec2(-0.6, 0.8))) *
                             length(slope) * 10.0,
                         -1.0, 1.0);
    if (cel) relief = posterize(relief * 0.5 + 0.5, 3.0) * 2.0 - 1.0;
    col *= 1.0 + 0.38 * relief;

    float groove = cel ? step(inset * 0.35, edge) : smoothstep(0.0, inset, edge);
    col *= mix(tpMortarDark, 1.0, groove);
    if (!cel) {
      col += 0.08 * smoothstep(inset + 0.01, inset + 0.035, edge) *
             (1.0 - smoothstep(inset + 0.035, inset + 0.07, edge));
    }

    vec2 corner = vec2(step(0.5, tileHashB.w), step(0.5, tileHashC.x));
    col *= 1.0 - 0.3 * wear * smoothstep(0.32, 0.0, distance(tileUV, corner));

    float baseT = 1.0 - smoothstep(0.0, 0.22, world.y);
    float walliness = 1.0 - smoothstep(0.35, 0.6, n.y);
    float stain = baseT * walliness * (0.72 + 0.28 * fbm4(uv * 14.0));
    col *= 1.0 - 0.5 * stain;

    col *= 1.0 - 0.6 * crackNoise(uv, crackDensity, tileHashC.y);
  } else if (matType < 1.5) {
    float fgrain = clamp(0.65 * fbm(uv * tpNoiseFreq) + 0.35 * fbm5(uv * tpNoiseFreq2 + 4.3), 0.0, 1.0);
    fgrain = contrast(fgrain, tpGrainContrast);
    if (cel) fgrain = posterize(fgrain, tpPosterize);
    col = floorColor(uv, fgrain);
  } else if (matType < 2.5) {
    // Rubble: a warm earth patch fraying into the floor on the sides that border floor.
    vec3 band = vec3(0.361, 0.275, 0.212);
    float rgc = contrast(fbm(uv * tpNoiseFreq), tpGrainContrast);
    if (cel) rgc = posterize(rgc, tpPosterize);
    float rg = clamp(0.7 * rgc + 0.3 * fbm5(uv * 9.0), 0.0, 1.0);
    vec3 dirt = mix(band * 0.55, band * 1.35, rg) * (0.85 + 0.3 * fbm4(uv * 16.0));
    vec3 floorCol = floorColor(uv, rgc);

    float edgeDist = 1.0;
    if ((mask & 1) != 0) edgeDist = min(edgeDist, 1.0 - tileUV.y);
    if ((mask & 2) != 0) edgeDist = min(edgeDist, 1.0 - tileUV.x);
    if ((mask & 4) != 0) edgeDist = min(edgeDist, tileUV.y);
    if ((mask & 8) != 0) edgeDist = min(edgeDist, tileUV.x);
    float coast = edgeDist + 0.16 * (fbm(uv * 6.0) - 0.5) + 0.07 * (fbm4(uv * 15.0) - 0.5);
    float isDirt = smoothstep(0.10, 0.14, coast);
    float rim = smoothstep(0.08, 0.12, coast) * (1.0 - smoothstep(0.12, 0.16, coast));
    col = mix(floorCol, dirt, isDirt) * (1.0 - 0.35 * rim);
  } else {
    col = mix(vec3(0.08, 0.16, 0.07), vec3(0.26, 0.42, 0.18), grain) * (0.7 + 0.5 * fbm5(guv * 7.0)) *
          (0.9 + 0.2 * tileVar);
  }

  // Contact shadow where floor and moss meet a wall, from the cube's wall-edge bits.
  if ((matType > 0.5 && matType < 1.5) || (matType > 2.5 && matType < 3.5)) {
    float occ = 0.0;
    if ((mask & 1) != 0) occ = max(occ, smoothstep(0.82, 1.0, tileUV.y));
    if ((mask & 2) != 0) occ = max(occ, smoothstep(0.82, 1.0, tileUV.x));
    if ((mask & 4) != 0) occ = max(occ, smoothstep(0.18, 0.0, tileUV.y));
    if ((mask & 8) != 0) occ = max(occ, smoothstep(0.18, 0.0, tileUV.x));
    if ((mask & 16) != 0) occ = max(occ, smoothstep(0.30, 0.0, distance(tileUV, vec2(1.0, 1.0))));
    if ((mask & 32) != 0) occ = max(occ, smoothstep(0.30, 0.0, distance(tileUV, vec2(0.0, 1.0))));
    if ((mask & 64) != 0) occ = max(occ, smoothstep(0.30, 0.0, distance(tileUV, vec2(1.0, 0.0))));
    if ((mask & 128) != 0) occ = max(occ, smoothstep(0.30, 0.0, distance(tileUV, vec2(0.0, 0.0))));
    col *= 1.0 - 0.4 * occ * occ;
  }

  float lum = dot(col, vec3(0.299, 0.587, 0.114));
  float saturation = matType < 1.5 ? 1.5 : 1.1;
  col = max(vec3(0.0), mix(vec3(lum), col, saturation));
  col *= vec3(1.03, 1.0, 0.9);

  return col;
}

vec2 surfaceUV(vec3 world, vec3 normal) {
  vec3 n = abs(normal);
  return n.y > 0.5 ? world.xz : (n.x > 0.5 ? world.zy : world.xy);
}
)";

// The stone drawn straight into the target, lit; or, with "layersOut" on, into the two
// layers of the stone kept between frames (stoneCache), unlit: layer 0 the colour and the
// cube's opacity, layer 1 the fog, the face (0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z) over 255,
// and 1 in w to mark the stone. Where on the face a pixel lies comes back from the layers'
// depth; the fog is the tint's red channel, so 8 bits hold it as it is. A pixel no stone
// covers keeps w 0.
const char* const envForwardMain = R"(
layout(location = 0) out vec4 finalColor;
layout(location = 1) out vec4 stoneFace;
uniform float layersOut;

void main() {
  vec3 world = fragWorld;
  vec3 normal = normalize(fragNormal);
  vec2 uv = surfaceUV(world, normal);
  bool cel = toon > 0.5;
  float fog = fragColor.r;
  float lit = keyLit(world, normal, cel);
  stoneFace = vec4(0.0);

  // Lava glows on its own: no light, shadow, torches or translucency.
  if (matType > 3.5) {
    vec2 flow = uv * 2.5 + vec2(0.0, time * 0.15);
    float h = fbm(flow) + 0.5 * fbm(flow * 2.0 - time * 0.05);
    vec3 col;
    if (cel) {
      float hb = posterize(clamp(h, 0.0, 1.0), 6.0);
      col = posterize(lavaColor(hb), 7.0);
    } else {
      col = lavaColor(h) * (0.85 + 0.15 * sin(time * 1.5 + h * 6.2831));
    }
    finalColor = vec4(col * fog, 1.0);
    return;
  }

  vec3 col = stoneColor(world, normal, uv, cel);
  if (layersOut > 0.5) {
    vec3 n = abs(normal);
    float axis = n.y > 0.5 ? 1.0 : (n.x > 0.5 ? 0.0 : 2.0);
    float side = (axis == 0.0 ? normal.x : (axis == 1.0 ? normal.y : normal.z)) < 0.0 ? 1.0 : 0.0;
    finalColor = vec4(col, fragColor.a);
    stoneFace = vec4(fog, (2.0 * axis + side) / 255.0, 0.0, 1.0);
    return;
  }
  // Torchlight is added after the fog, so a torch lights its surroundings even where the
  // fog of the explored frontier has darkened the stone.
  finalColor = vec4(col * lit * fog + col * envTorchLight(world, normal), fragColor.a);
}
)";

// The relighting pass: a cube two units wide at the origin whose face toward +z covers the
// target, the other faces collapsing to a point.
const char* const envRelightVertexShader = R"(#version 330
in vec3 vertexPosition;
in vec3 vertexNormal;
void main() {
  gl_Position = vertexNormal.z > 0.5 ? vec4(vertexPosition.xy, 0.0, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
}
)";

// The stone the layers hold at pixel p: its world position (the pixel's centre at the
// layers' depth, taken back through stoneUnproject, the inverse of the layers' view and
// projection), its face and its fog; false where no stone lies.
const char* const envSurfaceDecode = R"(
uniform sampler2D stoneFaceLayer;
uniform sampler2D stoneDepthLayer;
uniform mat4 stoneUnproject;

bool stoneSurface(ivec2 p, out vec3 world, out vec3 normal, out float fog) {
  vec4 at = texelFetch(stoneFaceLayer, p, 0);
  float depth = texelFetch(stoneDepthLayer, p, 0).r;
  vec2 ndc = (vec2(p) + 0.5) / vec2(textureSize(stoneDepthLayer, 0)) * 2.0 - 1.0;
  vec4 w = stoneUnproject * vec4(ndc, depth * 2.0 - 1.0, 1.0);
  world = w.xyz / w.w;
  fog = at.r;
  float code = floor(at.g * 255.0 + 0.5);
  float axis = floor(code * 0.5);
  float facing = code - 2.0 * axis > 0.5 ? -1.0 : 1.0;
  normal = axis == 0.0 ? vec3(facing, 0.0, 0.0)
                       : (axis == 1.0 ? vec3(0.0, facing, 0.0) : vec3(0.0, 0.0, facing));
  return at.a >= 0.5;
}
)";

// What lights each stone pixel, apart from the torch flicker: it changes only when the light,
// the shadow map, the torches chosen or the stone do. Layer 0: the key light with its shadow
// times the fog, then torches 0 to 2; layer 1: torches 3 to 6; layer 2: torch 7 (each
// torch's weight without its colour and flicker) and 1 to mark the stone.
const char* const envShadeMain = R"(
layout(location = 0) out vec4 finalColor;
layout(location = 1) out vec4 torchesMid;
layout(location = 2) out vec4 torchesLast;

void main() {
  vec3 world, normal;
  float fog;
  if (!stoneSurface(ivec2(gl_FragCoord.xy), world, normal, fog)) discard;
  float w[8];
  for (int i = 0; i < 8; i++) w[i] = torchWeight(i, world, normal);
  finalColor = vec4(keyLit(world, normal, toon > 0.5) * fog, w[0], w[1], w[2]);
  torchesMid = vec4(w[3], w[4], w[5], w[6]);
  torchesLast = vec4(w[7], 1.0, 0.0, 0.0);
}
)";

// Each pixel the layers hold is lit as the stone drawn straight would be, from its kept
// light and this frame's torch flicker. stoneDepth gives it the depth the stone had, in the
// build for a target whose depth was not copied from the layers.
const char* const envRelightMain = R"(
uniform sampler2D stoneColorLayer;
uniform sampler2D stoneLightLayer;
uniform sampler2D stoneTorchLayer;
uniform sampler2D stoneLastTorchLayer;
out vec4 finalColor;

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec2 last = texelFetch(stoneLastTorchLayer, p, 0).rg;
  if (last.g < 0.5) discard;
  vec4 light = texelFetch(stoneLightLayer, p, 0);
  vec4 mid = texelFetch(stoneTorchLayer, p, 0);
  float torches = dot(light.gba, vec3(torchFlick[0], torchFlick[1], torchFlick[2])) +
                  dot(mid, vec4(torchFlick[3], torchFlick[4], torchFlick[5], torchFlick[6])) +
                  last.r * torchFlick[7];
  vec3 col = texelFetch(stoneColorLayer, p, 0).rgb;
  finalColor = vec4(col * light.r + col * (torchColor * torches), 1.0);
  stoneDepth(p);
}
)";

const char* const envRelightColourOnly = R"(
void stoneDepth(ivec2 p) {}
)";

const char* const envRelightWithDepth = R"(
uniform sampler2D stoneDepthLayer;
void stoneDepth(ivec2 p) { gl_FragDepth = texelFetch(stoneDepthLayer, p, 0).r; }
)";

const std::string envFragmentShader = std::string(envFragmentCommon) + envForwardMain;

// The shared shader's fragment stage: every uniform the whole stage declares, each read (so the
// GL keeps it, arrays whole), and the cubes drawn in their own colour. The shared shader only
// holds the values and hands them to the builds, which do the drawing; the whole stage, every
// material in one, would cost the GL about 11 MB for a program play never draws with.
std::string uniformsStage() {
  std::ostringstream decls, reads;
  std::istringstream in(envFragmentShader);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word, type, name;
    if (!(words >> word >> type >> name) || word != "uniform" || name.back() != ';') continue;
    name.pop_back();
    decls << line << "\n";
    std::string count;
    if (const size_t at = name.find('['); at != std::string::npos) {
      count = name.substr(at + 1, name.find(']') - at - 1);
      name = name.substr(0, at) + "[i]";
    }
    std::string read = name;
    if (type == "int") read = "float(" + name + ")";
    if (type.starts_with("vec")) read = name + ".x";
    if (type.starts_with("mat")) read = name + "[0][0]";
    if (type.starts_with("sampler")) read = "texture(" + name + ", vec2(0.5)).r";
    if (count.empty()) {
      reads << "  sum += " << read << ";\n";
    } else {
      reads << "  for (int i = 0; i < " << count << "; i++) sum += " << read << ";\n";
    }
  }
  return "#version 330\nin vec4 fragColor;\n" + decls.str() +
         "out vec4 finalColor;\nvoid main() {\n  float sum = 0.0;\n" + reads.str() +
         "  finalColor = fragColor + vec4(step(3.0e38, abs(sum)));\n}\n";
}
const std::string envShadeShader =
    std::string(envFragmentCommon) + envSurfaceDecode + envShadeMain;
const std::string envRelightShader =
    std::string(envFragmentCommon) + envRelightColourOnly + envRelightMain;
const std::string envRelightDepthShader =
    std::string(envFragmentCommon) + envRelightWithDepth + envRelightMain;

// Depth only: under the normal alpha blending a colour of alpha 0 changes no pixel, in
// either layer of a two-layer target.
const char* const envDepthOnlyShader = R"(#version 330
in vec3 fragWorld;
in vec3 fragNormal;
in vec4 fragColor;
layout(location = 0) out vec4 finalColor;
layout(location = 1) out vec4 secondLayer;
void main() {
  finalColor = vec4(0.0);
  secondLayer = vec4(0.0);
}
)";

bandColors depthBand(int64_t depth) {
  std::array<int, 3> w;
  if (depth <= 3) {
    w = {90, 97, 114};
  } else if (depth <= 6) {
    w = {110, 90, 68};
  } else if (depth <= 10) {
    w = {92, 70, 54};
  } else {
    w = {74, 48, 38};
  }
  bandColors b;
  b.wall = {w[0] / 255.0f, w[1] / 255.0f, w[2] / 255.0f};
  b.floor = {b.wall.x * 0.28f, b.wall.y * 0.28f, b.wall.z * 0.26f};
  return b;
}

namespace {

void setFloat(Shader sh, int loc, float v) { SetShaderValue(sh, loc, &v, SHADER_UNIFORM_FLOAT); }
void setFlag(Shader sh, int loc, bool on) { setFloat(sh, loc, on ? 1.0f : 0.0f); }
void setVec3(Shader sh, int loc, Vector3 v) {
  float a[3] = {v.x, v.y, v.z};
  SetShaderValue(sh, loc, a, SHADER_UNIFORM_VEC3);
}

// The fragment stage with the uniform `name` made the constant v.
std::string fixUniform(std::string fs, const std::string& name, int v) {
  const std::string decl = "uniform float " + name + ";";
  size_t at = fs.find(decl);
  if (at != std::string::npos)
    fs.replace(at, decl.size(), "const float " + name + " = " + std::to_string(v) + ".0;");
  return fs;
}

// The fragment stage of build b: material b with "isCave" off, and for the last build the wall
// with "isCave" on. Dark: "keyLight" fixed at 0 as well, which leaves the shadow map unread.
std::string materialSource(size_t b, bool dark = false) {
  const bool caveWall = b == envCaveWallBuild;
  std::string fs = fixUniform(envFragmentShader, "matType", caveWall ? envWall : static_cast<int>(b));
  if (b == static_cast<size_t>(envWall) || caveWall)
    fs = fixUniform(fs, "isCave", caveWall ? 1 : 0);
  if (dark) fs = fixUniform(fs, "keyLight", 0);
  return fs;
}

// Makes build v from the two stages the first time it is needed; it then follows every value
// set on the shared shader.
void buildOnce(Shader& v, const Shader& shared, const char* vs, const std::string& fs) {
  if (v.id != 0) return;
  v = LoadShaderFromMemory(vs, fs.c_str());
  MirrorShaderUniforms(shared, v);
}

// Runs the current full-target pass: the cube whose face toward +z the relighting vertex stage
// spreads over the target.
void coverTarget() { DrawCubeV({0, 0, 0}, {2, 2, 2}, WHITE); }

}  // namespace

float crackDensityOf(int64_t depth) {
  return std::min(1.0f, 0.12f + 0.06f * static_cast<float>(depth));
}

void envShader::setLighting(bool firstPerson) {
  if (firstPerson != dark) lightGen++;
  dark = firstPerson;
  setFloat(sh, locKeyLight, firstPerson ? 0.0f : 1.0f);
  setFloat(sh, locAmb, firstPerson ? 0.18f : 0.5f);
}

void envShader::setTexParams(const TexParams& p) {
  colourGen++;
  for (const auto& [name, value] : p.uniforms()) {
    auto it = locTex.find(name);
    if (it == locTex.end() || it->second < 0) continue;
    setFloat(sh, it->second, value);
  }
}

void envShader::setTorches(std::span<const float> flat, std::span<const float> flick,
                           int64_t count) {
  // Short arrays are padded (origin, flicker 1) so the upload never reads past them.
  std::array<float, 3 * envMaxTorches> pos{};
  std::array<float, envMaxTorches> fl;
  fl.fill(1.0f);
  std::copy_n(flat.begin(), std::min(flat.size(), pos.size()), pos.begin());
  std::copy_n(flick.begin(), std::min(flick.size(), fl.size()), fl.begin());
  int n = static_cast<int>(std::clamp<int64_t>(count, 0, envMaxTorches));
  if (n != torchesSet || pos != torchPosSet) lightGen++;
  torchesSet = n;
  torchPosSet = pos;
  SetShaderValue(sh, locTorchCount, &n, SHADER_UNIFORM_INT);
  SetShaderValueV(sh, locTorchPos, pos.data(), SHADER_UNIFORM_VEC3, envMaxTorches);
  SetShaderValueV(sh, locTorchFlick, fl.data(), SHADER_UNIFORM_FLOAT, envMaxTorches);
  setFloat(sh, locTorchRadius, envTorchRadius);
}

void envShader::setShadow(Matrix lightVP, Texture2D shadowMap, bool redrawn) {
  if (redrawn || shadowMap.id != shadowTex.id || std::memcmp(&lightVP, &shadowVP, sizeof lightVP) != 0)
    lightGen++;
  shadowVP = lightVP;
  SetShaderValueMatrix(sh, locLightVP, lightVP);
  setFloat(sh, locShadowsOn, 1.0f);
  shadowTex = shadowMap;
}

void envShader::setDepth(int64_t depth) {
  if (depth != depthSet) colourGen++;
  depthSet = depth;
  bandColors b = depthBand(depth);
  setVec3(sh, locWall, b.wall);
  setVec3(sh, locFloor, b.floor);
  setFloat(sh, locCrack, crackDensityOf(depth));
}

void envShader::setTime(double t) { setFloat(sh, locTime, static_cast<float>(t)); }
void envShader::setRetro(bool on) {
  if (on != retroSet) colourGen++;
  retroSet = on;
  setFlag(sh, locRetro, on);
}
void envShader::setToon(bool on) {
  if (on != toonSet) colourGen++;
  toonSet = on;
  setFlag(sh, locToon, on);
}
void envShader::setCave(bool on) {
  if (on != cave) colourGen++;
  cave = on;
  setFlag(sh, locCave, on);
}

namespace {

// "layersOut" on the shared shader and so on every build: the stone's layers or its lit colour.
void layersOutput(envShader& e, bool on) {
  if (e.layersOn == on) return;
  setFlag(e.sh, e.locLayersOut, on);
  e.layersOn = on;
}

// Draws the cubes that follow with material m's build, lit or into the layers: its own build
// (the cave rock's for the walls of a cave level), in first person the one without the key
// light, each made the first time it is needed; where m has no build, the shared shader, which
// draws the cubes in their own colour.
void useMaterial(envShader& e, int m, bool layers) {
  // Cubes already queued were meant for the previous material.
  rlDrawRenderBatchActive();
  layersOutput(e, layers);
  setFloat(e.sh, e.locType, static_cast<float>(m));
  const Shader* v = &e.sh;
  if (m >= 0 && m <= envLava && e.sh.id != 0) {
    // Walls of a cave level flow as rock: their own build.
    const size_t b = m == envWall && e.cave ? envCaveWallBuild : static_cast<size_t>(m);
    if (!e.matTried[b]) {
      e.matTried[b] = true;
      buildOnce(e.matSh[b], e.sh, envVertexShader, materialSource(b));
    }
    // Without the key light the dark build draws the same, without reading the shadow map.
    if (e.matSh[b].id != 0 && e.dark)
      buildOnce(e.darkSh[b], e.sh, envVertexShader, materialSource(b, true));
    if (e.matSh[b].id != 0) v = e.dark && e.darkSh[b].id != 0 ? &e.darkSh[b] : &e.matSh[b];
  }
  BeginShaderMode(*v);
  if (e.shadowTex.id != 0)
    SetShaderValueTexture(*v, GetShaderLocation(*v, "shadowMap"), e.shadowTex);
}

}  // namespace

void envShader::begin() {
  BeginShaderMode(sh);
  if (shadowTex.id != 0) SetShaderValueTexture(sh, locShadowMap, shadowTex);
}

void envShader::setMat(int m) { useMaterial(*this, m, false); }

void envShader::cube(Vector3 pos, Vector3 size, Color tint) { DrawCubeV(pos, size, tint); }

void envShader::end() { EndShaderMode(); }

void envShader::setLayerMat(int m) {
  if (m < 0 || m >= envLava || sh.id == 0) {
    rlDrawRenderBatchActive();
    return;
  }
  useMaterial(*this, m, true);
}

void envShader::shade(Texture2D face, Texture2D depth) {
  if (sh.id == 0) return;
  Shader& v = dark ? shadeDarkSh : shadeSh;
  buildOnce(v, sh, envRelightVertexShader,
            dark ? fixUniform(envShadeShader, "keyLight", 0) : envShadeShader);
  const Matrix unproject =
      MatrixInvert(MatrixMultiply(rlGetMatrixModelview(), rlGetMatrixProjection()));
  BeginShaderMode(v);
  if (shadowTex.id != 0) SetShaderValueTexture(v, GetShaderLocation(v, "shadowMap"), shadowTex);
  SetShaderValueTexture(v, GetShaderLocation(v, "stoneFaceLayer"), face);
  SetShaderValueTexture(v, GetShaderLocation(v, "stoneDepthLayer"), depth);
  SetShaderValueMatrix(v, GetShaderLocation(v, "stoneUnproject"), unproject);
  coverTarget();
  EndShaderMode();
}

void envShader::relight(Texture2D colour, std::span<const Texture2D, 3> light, Texture2D depth) {
  if (sh.id == 0) return;
  const bool withDepth = depth.id != 0;
  Shader& v = withDepth ? relightDepthSh : relightSh;
  buildOnce(v, sh, envRelightVertexShader, withDepth ? envRelightDepthShader : envRelightShader);
  BeginShaderMode(v);
  SetShaderValueTexture(v, GetShaderLocation(v, "stoneColorLayer"), colour);
  SetShaderValueTexture(v, GetShaderLocation(v, "stoneLightLayer"), light[0]);
  SetShaderValueTexture(v, GetShaderLocation(v, "stoneTorchLayer"), light[1]);
  SetShaderValueTexture(v, GetShaderLocation(v, "stoneLastTorchLayer"), light[2]);
  if (withDepth) {
    SetShaderValueTexture(v, GetShaderLocation(v, "stoneDepthLayer"), depth);
    coverTarget();
  } else {
    // The target's depth is the stone's already: the pass neither tests nor (with the test
    // off) writes it.
    rlDisableDepthTest();
    coverTarget();
    rlEnableDepthTest();
  }
  EndShaderMode();
}

void envShader::layDepth(std::span<const envCube> cubes) {
  if (cubes.empty() || depthOnly.id == 0) return;
  BeginShaderMode(depthOnly);
  for (const envCube& c : cubes) DrawCubeV(c.pos, c.size, c.tint);
  EndShaderMode();
}

void envShader::unload() {
  for (Shader& v : matSh) {
    if (v.id != 0) UnloadShader(v);
    v = Shader{};
  }
  matTried = {};
  for (Shader& v : darkSh) {
    if (v.id != 0) UnloadShader(v);
    v = Shader{};
  }
  for (Shader* v : {&shadeSh, &shadeDarkSh, &relightSh, &relightDepthSh}) {
    if (v->id != 0) UnloadShader(*v);
    *v = Shader{};
  }
  if (depthOnly.id != 0) UnloadShader(depthOnly);
  depthOnly = Shader{};
  UnloadShader(sh);
}

envShader loadEnvShader() {
  envShader e;
  e.sh = LoadShaderFromMemory(envVertexShader, uniformsStage().c_str());
  if (e.sh.id != 0) {
    e.depthOnly = LoadShaderFromMemory(envVertexShader, envDepthOnlyShader);
  }
  auto loc = [&](const char* name) { return static_cast<int32_t>(GetShaderLocation(e.sh, name)); };
  e.locLight = loc("lightDir");
  e.locAmb = loc("ambient");
  e.locType = loc("matType");
  e.locTime = loc("time");
  e.locWall = loc("bandWall");
  e.locFloor = loc("bandFloor");
  e.locCrack = loc("crackDensity");
  e.locCave = loc("isCave");
  e.locLightVP = loc("lightVP");
  e.locShadowMap = loc("shadowMap");
  e.locShadowsOn = loc("shadowsOn");
  e.locRetro = loc("retro");
  e.locToon = loc("toon");
  e.locKeyLight = loc("keyLight");
  e.locTorchCount = loc("torchCount");
  e.locTorchPos = loc("torchPos");
  e.locTorchFlick = loc("torchFlick");
  e.locTorchRadius = loc("torchRadius");
  e.locLayersOut = loc("layersOut");
  for (const auto& [name, value] : DefaultTexParams().uniforms())
    e.locTex[name] = loc(name.c_str());

  setVec3(e.sh, e.locLight, {-0.28f, 0.92f, 0.19f});
  setFloat(e.sh, e.locAmb, 0.5f);
  setFloat(e.sh, e.locKeyLight, 1.0f);
  setFloat(e.sh, e.locRetro, 0.0f);
  e.setTexParams(DefaultTexParams());
  return e;
}

}  // namespace vorn::native
