// Drawing part-based models with the part renderer.
#include "parts/part_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "models/catalogue.h"
#include "parts/model_reach.h"

namespace vorn::native {

namespace {

constexpr float radToDeg = 57.29578f;
constexpr double halfPi = 1.5707963267948966;
constexpr float twoPiF = 6.2831853f;

// Base colour of a "liquid" part drawn outside any potion.
constexpr Color defaultLiquid{80, 176, 208, 255};
constexpr Color grey{160, 160, 160, 255};

// The player's hand: the group part the wielded weapon hangs in.
constexpr models::Vec3 weaponGripPos{0.24, 0.88, 0.32};
constexpr double weaponGripScale = 0.82;
constexpr double weaponGripTilt = 0.35;

// Half the height of a part's primitive, ignoring its rotation and scale.
double partHalfHeight(const models::Part& p) {
  const std::vector<double>& d = p.Dims;
  if (p.Shape == models::shapeBox && d.size() >= 2) return d[1] / 2;
  if (p.Shape == models::shapeSphere && d.size() >= 1) return d[0];
  if (p.Shape == models::shapeCylinder && d.size() >= 3) return d[2] / 2;
  if (p.Shape == models::shapeCone && d.size() >= 2) return d[1] / 2;
  if ((p.Shape == models::shapeTorus || p.Shape == models::shapeCircle) && d.size() >= 1) {
    return d[0];
  }
  return 0;
}

// Material, view and outline values go to the current shader at the part shader's
// locations; another shader (the depth pass's) could have its own uniforms there.
bool partShaderCurrent(const renderer& r) { return r.shader.id == r.litShader.id; }

// Whether a ball of radius `reach` around the current origin can show in the view the next
// model draw uses, its ink rim included (a clip-space width of `ink` at most, scaled by at
// most clip w + 1). The test runs in the model's own space, where the view's planes are
// rows of projection x view x transform.
bool mayShow(double reach, double ink) {
  const Matrix p = rlGetMatrixProjection(), v = rlGetMatrixModelview(), t = rlGetMatrixTransform();
  // Matrix keeps its elements row by row: m0, m4, m8, m12 is the first row.
  auto el = [](const Matrix& m, int r, int c) { return double((&m.m0)[4 * r + c]); };
  double pv[4][4], cm[4][4];
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      pv[r][c] = 0;
      for (int k = 0; k < 4; k++) pv[r][c] += el(p, r, k) * el(v, k, c);
    }
  }
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      cm[r][c] = 0;
      for (int k = 0; k < 4; k++) cm[r][c] += pv[r][k] * el(t, k, c);
    }
  }
  // x and y within w widened by the rim: +-x + (1 + ink) w + ink >= 0; z within w.
  auto outside = [&](int axis, double sign, double widen, double lift) {
    double l[4];
    for (int c = 0; c < 4; c++) l[c] = sign * cm[axis][c] + widen * cm[3][c];
    l[3] += lift;
    double n = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    return l[3] < -reach * n;
  };
  for (int axis = 0; axis < 2; axis++) {
    for (double sign : {1.0, -1.0}) {
      if (outside(axis, sign, 1 + ink, ink)) return false;
    }
  }
  return !outside(2, 1, 1, 0) && !outside(2, -1, 1, 0);
}

// The tint a part draws its surface with.
Color partTint(const renderer& r, const models::Part& p);
// The material values setMaterial uploads for a part.
std::array<float, 10> materialOf(const renderer& r, const models::Part& p);

// What a part's lit surface uploads before it draws: its tint and material values.
struct look {
  Color tint;
  std::array<float, 10> material;

  bool operator==(const look& o) const {
    return tint.r == o.tint.r && tint.g == o.tint.g && tint.b == o.tint.b && tint.a == o.tint.a &&
           material == o.material;
  }
};

// Appends the look of every opaque part under p, in the order drawPart reaches them, as an
// index into `looks`, which gains each look not seen before.
void collectLooks(const renderer& r, const models::Part& p, std::vector<look>& looks,
                  std::vector<int>& lookOfSurface) {
  if (p.Shape == models::shapeGroup && p.Child) {
    for (const models::Part& c : p.Child->Parts) collectLooks(r, c, looks, lookOfSurface);
    return;
  }
  if (isTransparent(p)) return;
  const look l{partTint(r, p), materialOf(r, p)};
  auto it = std::find(looks.begin(), looks.end(), l);
  lookOfSurface.push_back(int(it - looks.begin()));
  if (it == looks.end()) looks.push_back(l);
}

// Draws the lit surfaces of m's opaque parts, those of one look after another in the order
// the looks first appear. Only where two parts' surfaces meet at exactly the same depth could
// the order show; the rest is the same picture as drawing part after part.
void drawSurfacesByLook(renderer& r, const models::Model& m) {
  std::vector<look> looks;
  r.lookOfSurface.clear();
  for (const models::Part& p : m.Parts) collectLooks(r, p, looks, r.lookOfSurface);
  if (looks.size() < 2) {
    for (const models::Part& p : m.Parts) drawPart(r, p, true);
    return;
  }
  for (size_t l = 0; l < looks.size(); l++) {
    r.drawingLook = int(l);
    r.surfaceCursor = 0;
    for (const models::Part& p : m.Parts) drawPart(r, p, true);
  }
  r.drawingLook = -1;
}

// Opaque parts first; translucent ones after, depth-tested against everything before but
// not writing depth, so they never hide one another (they are not sorted). With the ink
// outline on, the opaque parts' shells follow all of their surfaces in a run of their own:
// the software GL then switches program and culled side twice for the model instead of
// twice for every part, and the depth test picks the same pixels in either order.
void drawBothPasses(renderer& r, const models::Model& m) {
  const bool inked = r.outline && !r.suppressOutline;
  // Only the part shader's view is known here, and only the part shader takes a part's
  // look: other passes (the light's depth pass) draw everything, part after part.
  const bool lit = partShaderCurrent(r);
  // A model wholly outside the view is not sent to the GL, which would shade and clip every
  // vertex of it to draw nothing.
  if (lit && !mayShow(modelReach(m), inked ? std::max(r.outlineW, 0.005f) : 0.0f)) return;
  auto drawSurfaces = [&] {
    if (lit) {
      drawSurfacesByLook(r, m);
    } else {
      for (const models::Part& p : m.Parts) drawPart(r, p, true);
    }
  };
  if (inked) {
    r.step = renderer::drawStep::surfaces;
    drawSurfaces();
    r.step = renderer::drawStep::shells;
    for (const models::Part& p : m.Parts) drawPart(r, p, true);
    rlSetCullFace(rlCullBack);
    r.step = renderer::drawStep::both;
  } else {
    drawSurfaces();
  }
  rlDisableDepthMask();
  for (const models::Part& p : m.Parts) drawPart(r, p, false);
  rlEnableDepthMask();
}

// The ink outline's width, ortho flag and falloff, uploaded to its program when they change.
void setInk(renderer& r, const std::array<float, 3>& v) {
  if (v == r.inkValues) return;
  SetShaderValue(r.inkShader, r.locInkWidth, &v[0], SHADER_UNIFORM_FLOAT);
  SetShaderValue(r.inkShader, r.locInkOrtho, &v[1], SHADER_UNIFORM_FLOAT);
  SetShaderValue(r.inkShader, r.locInkFall, &v[2], SHADER_UNIFORM_FLOAT);
  r.inkValues = v;
}

Vector3 rgbOf(Color c, float k) {
  return {float(c.r) / 255.0f * k, float(c.g) / 255.0f * k, float(c.b) / 255.0f * k};
}

}  // namespace

Color parseHexColor(std::string_view s) {
  std::optional<models::Rgb> c = models::ParseColorText(s);
  if (!c) return grey;
  return {c->R, c->G, c->B, 255};
}

void applyEuler(const models::Vec3& e) {
  if (e[0] != 0) rlRotatef(f(e[0]) * radToDeg, 1, 0, 0);
  if (e[1] != 0) rlRotatef(f(e[1]) * radToDeg, 0, 1, 0);
  if (e[2] != 0) rlRotatef(f(e[2]) * radToDeg, 0, 0, 1);
}

Vector3 dirFromAngles(float yaw, float pitch) {
  return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
}

std::pair<float, float> lookAngles(Vector3 from, Vector3 to) {
  float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  return {std::atan2(dx, -dz), std::atan2(dy, std::hypot(dx, dz))};
}

float modelYCenter(const models::Model& m) {
  if (m.Parts.empty()) return 0;
  double low = 0, high = 0;
  bool first = true;
  for (const models::Part& p : m.Parts) {
    double h = partHalfHeight(p);
    double lo = p.Pos[1] - h, hi = p.Pos[1] + h;
    if (first || lo < low) low = lo;
    if (first || hi > high) high = hi;
    first = false;
  }
  return f((low + high) / 2);
}

bool isTransparent(const models::Part& p) { return p.Opacity && *p.Opacity < 1; }

meshKey meshKeyFor(const models::Part& p) {
  meshKey k;
  k.shape = p.Shape;
  for (size_t i = 0; i < k.dims.size() && i < p.Dims.size(); i++) k.dims[i] = p.Dims[i];
  if (p.Shape == models::shapeSphere && p.SphereArc.size() == 4) {
    for (size_t i = 0; i < 4; i++) k.dims[i + 1] = p.SphereArc[i];
  }
  k.seg = p.Seg;
  return k;
}

Vector3 grainAxis(std::string_view shape, const std::vector<double>& dims) {
  if (shape == models::shapeCylinder || shape == models::shapeCone) return {0, 1, 0};
  auto dim = [&](size_t i) { return i < dims.size() ? dims[i] : 0.0; };
  double x = dim(0), y = dim(1), z = dim(2);
  if (y >= x && y >= z) return {0, 1, 0};
  if (x >= z) return {1, 0, 0};
  return {0, 0, 1};
}

models::Model playerComposed(bool armed, const std::string& weaponKey, bool armored,
                             const std::string& armorKey, double chop) {
  const models::ModelMap& players = models::Players();
  std::string key = armored && armed ? "base:armored:armed"
                    : armored        ? "base:armored"
                    : armed          ? "base:armed"
                                     : "base";
  // A missing armoured body falls back to the unarmoured one.
  if (!players.contains(key)) key = armed ? "base:armed" : "base";

  models::Model out;
  if (auto it = players.find(key); it != players.end()) out.Parts = it->second.Parts;
  if (armored) {
    const models::ModelMap& armor = models::PlayerArmor();
    if (auto it = armor.find(armorKey); it != armor.end()) {
      out.Parts.insert(out.Parts.end(), it->second.Parts.begin(), it->second.Parts.end());
    }
  }
  if (armed && !weaponKey.empty()) {
    const models::ModelMap& weapons = models::Weapons();
    if (auto it = weapons.find(weaponKey); it != weapons.end()) {
      models::Part grip;
      grip.Shape = std::string(models::shapeGroup);
      grip.Pos = weaponGripPos;
      grip.Rot = models::Vec3{chop - weaponGripTilt, -halfPi, 0};
      grip.Scale = models::Vec3{weaponGripScale, weaponGripScale, weaponGripScale};
      grip.Child = it->second;
      out.Parts.push_back(std::move(grip));
    }
  }
  return out;
}

void placeModelYaw(renderer& r, const models::Model& m, float x, float z, float yaw) {
  rlPushMatrix();
  rlTranslatef(x, 0, z);
  if (yaw != 0) rlRotatef(yaw * radToDeg, 0, 1, 0);
  if (m.Rot) applyEuler(*m.Rot);
  drawBothPasses(r, m);
  rlPopMatrix();
}

void placeModelAt(renderer& r, const models::Model& m, float x, float z) {
  placeModelYaw(r, m, x, z, 0);
}

void placeWeaponFlat(renderer& r, const models::Model& m, float x, float z) {
  float yc = modelYCenter(m);
  rlPushMatrix();
  rlTranslatef(x, 0.17f, z);
  rlRotatef(36, 0, 1, 0);
  // Modelled standing along +Y; laid along the floor, pivoting on its vertical middle.
  rlRotatef(-90, 1, 0, 0);
  rlTranslatef(0, -yc, 0);
  if (m.Rot) applyEuler(*m.Rot);
  drawBothPasses(r, m);
  rlPopMatrix();
}

void drawPart(renderer& r, const models::Part& p, bool opaquePass) {
  if (p.Shape == models::shapeGroup && p.Child) {
    // The group's own pass does not matter; each child part picks its own. The child's
    // own Rot is not applied: the group's placement is the child's.
    rlPushMatrix();
    rlTranslatef(f(p.Pos[0]), f(p.Pos[1]), f(p.Pos[2]));
    if (p.Rot) applyEuler(*p.Rot);
    if (p.Scale) rlScalef(f((*p.Scale)[0]), f((*p.Scale)[1]), f((*p.Scale)[2]));
    for (const models::Part& c : p.Child->Parts) drawPart(r, c, opaquePass);
    rlPopMatrix();
    return;
  }
  bool translucent = isTransparent(p);
  if (translucent == opaquePass) return;
  if (r.step == renderer::drawStep::shells) {
    // The shell needs no material or tint: only where the part is.
    if (translucent || p.Unlit) return;
    drawShaped(r, meshKeyFor(p), {f(p.Pos[0]), f(p.Pos[1]), f(p.Pos[2])}, p.Rot, p.Scale, BLACK);
    return;
  }

  if (opaquePass && r.drawingLook >= 0) {
    // Drawing one look of the model's surfaces: only its own parts.
    if (r.lookOfSurface.at(r.surfaceCursor++) != r.drawingLook) return;
  }
  Color tint = partTint(r, p);
  setMaterial(r, p);
  r.skipOutline = translucent || p.Unlit;
  r.drawDouble = p.Double;
  drawShaped(r, meshKeyFor(p), {f(p.Pos[0]), f(p.Pos[1]), f(p.Pos[2])}, p.Rot, p.Scale, tint);
  r.skipOutline = false;
  r.drawDouble = false;
}

namespace {

Color partTint(const renderer& r, const models::Part& p) {
  Color tint = parseHexColor(p.Color);
  if (p.Role == models::roleLiquid) tint = r.hasLiquidTint ? r.liquidTint : defaultLiquid;
  if (p.Opacity) tint.a = static_cast<unsigned char>(int(clampf(f(*p.Opacity), 0, 1) * 255));
  return tint;
}

std::array<float, 10> materialOf(const renderer& r, const models::Part& p) {
  float metal = f(p.Metal.value_or(0.1));
  float rough = f(p.Rough.value_or(0.65));

  Vector3 emission;
  if (!p.Emissive.empty()) {
    emission = rgbOf(parseHexColor(p.Emissive), f(p.EmissiveInt.value_or(1)));
  } else {
    emission = rgbOf(parseHexColor(p.Color), 0.15f);
  }
  // Rough matte surfaces get grain; smooth and metallic ones little or none.
  float grain = clampf((rough - 0.3f) * 2, 0, 1) * 0.55f * (1 - metal);
  if (isTransparent(p) || p.Unlit) grain = 0;
  if (r.flashRed > 0) emission = add(emission, rgbOf(Color{192, 32, 32, 255}, r.flashRed));

  Vector3 dir = p.Wood ? grainAxis(p.Shape, p.Dims) : Vector3{0, 1, 0};
  return {metal, rough, emission.x, emission.y, emission.z, grain, p.Wood ? 1.0f : 0.0f,
          dir.x, dir.y, dir.z};
}

}  // namespace

void setMaterial(renderer& r, const models::Part& p) {
  if (!partShaderCurrent(r)) return;
  // The build that draws the part takes the values just before it draws.
  r.materialValues = materialOf(r, p);
  r.hasMaterialValues = true;
}

void drawShaped(renderer& r, const meshKey& k, Vector3 pos, const std::optional<models::Vec3>& rot,
                const std::optional<models::Vec3>& scale, Color tint) {
  if (k.shape == models::shapeTorus) {
    // Tori have no ink shell.
    if (r.step != renderer::drawStep::shells) {
      drawTorus(r, k.dims[0], k.dims[1], pos, rot, scale, tint);
    }
    return;
  }
  auto [mdl, found] = r.model(k);
  if (!found) return;
  Vector3 sc{1, 1, 1};
  if (scale) sc = {f((*scale)[0]), f((*scale)[1]), f((*scale)[2])};

  rlPushMatrix();
  rlTranslatef(pos.x, pos.y, pos.z);
  if (rot) applyEuler(*rot);
  // Cylinder and cone meshes run from y = 0 up to their height: centre them before scaling.
  // The disc is a flat cylinder stood upright to face along Z.
  if (k.shape == models::shapeCylinder) {
    rlTranslatef(0, -f(k.dims[2]) / 2, 0);
  } else if (k.shape == models::shapeCone) {
    rlTranslatef(0, -f(k.dims[1]) / 2, 0);
  } else if (k.shape == models::shapeCircle) {
    rlRotatef(90, 1, 0, 0);
  }
  if (r.shadowTex.id != 0) mdl.materials[0].maps[MATERIAL_MAP_METALNESS].texture = r.shadowTex;

  const Vector3 origin{0, 0, 0}, axis{0, 1, 0};
  Material& mat = mdl.materials[0];
  const Shader drawn = mat.shader;
  if (r.step != renderer::drawStep::shells) {
    // Without wood grain uploaded, the build without the wood code gives the same pixels; with
    // no surface grain showing either (none uploaded, or cel shading on), the build without both.
    bool wood = r.hasMaterialValues && r.materialValues[6] > 0.5f;
    bool grain = !r.hasMaterialValues || (r.materialValues[5] > 0.001f && !r.toon);
    if (partShaderCurrent(r) && !wood) {
      Shader lean = grain ? r.woodlessShader : r.plainShader;
      if (lean.id != 0) mat.shader = lean;
    }
    if (partShaderCurrent(r)) r.uploadMaterial(mat.shader);
    DrawModelEx(mdl, origin, axis, 0, sc, tint);
    if (r.drawDouble) {
      rlSetCullFace(rlCullFront);
      DrawModelEx(mdl, origin, axis, 0, sc, tint);
      rlSetCullFace(rlCullBack);
    }
    mat.shader = drawn;
  }
  // Ink outline by the inverted hull: the back faces, pushed outward by the vertex stage
  // and painted near-black, leave a dark rim around the silhouette.
  if (r.outline && !r.skipOutline && !r.suppressOutline &&
      r.step != renderer::drawStep::surfaces) {
    float w = r.outlineW > 0 ? r.outlineW : 0.005f;
    rlSetCullFace(rlCullFront);
    if (partShaderCurrent(r)) {
      setInk(r, {w, r.orthoCam ? 1.0f : 0.0f, r.outlineFall});
      mat.shader = r.inkShader;
      DrawModelEx(mdl, origin, axis, 0, sc, BLACK);
      mat.shader = drawn;
    } else {
      // The depth pass draws the shell with its own shader.
      DrawModelEx(mdl, origin, axis, 0, sc, BLACK);
    }
    // A run of shells keeps culling front faces until its model's last shell is drawn.
    if (r.step != renderer::drawStep::shells) rlSetCullFace(rlCullBack);
  }
  rlPopMatrix();
}

void drawTorus(renderer& r, double radius, double tube, Vector3 pos,
               const std::optional<models::Vec3>& rot, const std::optional<models::Vec3>& scale,
               Color tint) {
  rlPushMatrix();
  rlTranslatef(pos.x, pos.y, pos.z);
  if (rot) applyEuler(*rot);
  if (scale) rlScalef(f((*scale)[0]), f((*scale)[1]), f((*scale)[2]));
  float R = f(radius);
  float t = maxf(f(tube), 0.035f);
  constexpr int steps = 36;
  for (int i = 0; i < steps; i++) {
    float a0 = float(i) / steps * twoPiF;
    float a1 = float(i + 1) / steps * twoPiF;
    DrawCylinderEx({R * std::cos(a0), R * std::sin(a0), 0}, {R * std::cos(a1), R * std::sin(a1), 0},
                   t, t, 8, tint);
  }
  rlPopMatrix();
}

void drawModelPreview(renderer& r, const models::Model& m, Camera3D cam) {
  BeginMode3D(cam);
  r.setView(cam.position);
  placeModelAt(r, m, 0, 0);
  EndMode3D();
}

}  // namespace vorn::native
