// Part drawing: placing a part-based model on the floor, its two passes (opaque, then
// translucent), nested groups, each part's tint and material, the primitives from the
// renderer's mesh cache, the composed player model, and small geometry helpers.
//
// Everything draws between the caller's BeginMode3D and EndMode3D on the library's matrix
// stack, where each call post-multiplies: the transform named last acts on a vertex first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/gfx.h"
#include "models/model.h"
#include "parts/part_renderer.h"

namespace vorn::native {

// Small helpers.
inline float f(double v) { return static_cast<float>(v); }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float maxf(float a, float b) { return a > b ? a : b; }
inline Vector3 add(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 scale3(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// A colour text ("#" and six hexadecimal digits) as an opaque colour; anything else is
// grey (160, 160, 160).
Color parseHexColor(std::string_view s);

// Rotates the current transform by e (radians) about X, then Y, then Z on the stack, so a
// vertex ends up at Rx Ry Rz v; zero angles are skipped.
void applyEuler(const models::Vec3& e);

// The view direction of a yaw and a pitch: yaw 0 looks along -Z, positive yaw turns towards
// +X, positive pitch looks up. lookAngles is its inverse: (yaw, pitch) from `from` to `to`.
Vector3 dirFromAngles(float yaw, float pitch);
std::pair<float, float> lookAngles(Vector3 from, Vector3 to);

// The vertical middle of a model's top-level parts (their rotation and scale ignored);
// 0 for a model without parts.
float modelYCenter(const models::Model& m);

// A part is translucent when it has an opacity below 1.
bool isTransparent(const models::Part& p);

// The mesh-cache key of a part's primitive.
meshKey meshKeyFor(const models::Part& p);

// The part-local axis wood grain runs along: Y for cylinders and cones, else the longest of
// the first three sizes (ties prefer Y, then X).
Vector3 grainAxis(std::string_view shape, const std::vector<double>& dims);

// The player's model for the current equipment: the base body for armour and weapon, the
// worn armour's parts, and the wielded weapon in the grip swung by `chop` radians.
models::Model playerComposed(bool armed, const std::string& weaponKey, bool armored,
                             const std::string& armorKey, double chop);

// Draws m with its origin at (x, 0, z), turned by yaw radians about +Y.
void placeModelYaw(renderer& r, const models::Model& m, float x, float z, float yaw);
void placeModelAt(renderer& r, const models::Model& m, float x, float z);
// Draws a weapon (modelled upright along +Y) lying on the floor at (x, z).
void placeWeaponFlat(renderer& r, const models::Model& m, float x, float z);

// Draws one part (a group with all of its children) in the opaque or the translucent pass.
void drawPart(renderer& r, const models::Part& p, bool opaquePass);
// Uploads p's material uniforms to the renderer's current shader.
void setMaterial(renderer& r, const models::Part& p);
// Draws one primitive from the mesh cache at pos, turned by rot and scaled by scale, with
// the back-face and ink-outline passes the renderer's per-part state asks for.
void drawShaped(renderer& r, const meshKey& k, Vector3 pos, const std::optional<models::Vec3>& rot,
                const std::optional<models::Vec3>& scale, Color tint);
// A ring of radius `radius` in the part's X-Y plane, from 36 immediate-mode cylinders.
void drawTorus(renderer& r, double radius, double tube, Vector3 pos,
               const std::optional<models::Vec3>& rot, const std::optional<models::Vec3>& scale,
               Color tint);

// Draws m alone at the origin as `cam` sees it (BeginMode3D to EndMode3D included, the view
// position set): the one call a tool needs to picture a model once the window is drawing.
void drawModelPreview(renderer& r, const models::Model& m, Camera3D cam);

}  // namespace vorn::native
