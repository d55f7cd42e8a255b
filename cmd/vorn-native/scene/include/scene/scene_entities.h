// Everything in the 3D scene that is not the dungeon itself: the items lying on the floor,
// the monsters and the player, the red burst where a blow killed, the thrown item in flight,
// the fire burst of a fire scroll, the forearm and weapon of the first-person views, and the
// test monster that VORN_ANIMTEST places beside the player.
//
// Models come from the part renderer; the effects are plain library spheres and cones. Item
// models are chosen from an item's glyph and name, never from its kind. Every per-draw
// renderer setting (liquid tint, red flash) is reset after the draw that needed it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/anim.h"
#include "game/item.h"
#include "game/position.h"
#include "game/state.h"
#include "gfx/gfx.h"
#include "models/model.h"
#include "parts/part_renderer.h"

namespace vorn::native {

// True when s contains any of the strings of list.
bool containsAny(std::string_view s, const std::vector<std::string_view>& list);

// Name tables. Each matches the lower-cased name by substring, the first matching row winning.
// A "weapons" key ("pitchfork" is tried before "fork", "spike" before "pike"); "sword" when
// nothing matches.
std::string weaponClassFor(std::string_view name);
// An "armor" key: "plate", "chain", "ring" or "leather".
std::string armorClassFor(std::string_view name);
// A "food" key: "corpse", "apple" or "ration".
std::string foodKindFor(std::string_view name);

// A potion's bottle shape (a "potions" key) and the colour of its liquid.
struct potionStyle {
  std::string shape;
  Color liquid{};

  bool operator==(const potionStyle& o) const {
    return shape == o.shape && liquid.r == o.liquid.r && liquid.g == o.liquid.g &&
           liquid.b == o.liquid.b && liquid.a == o.liquid.a;
  }
};
potionStyle potionStyleFor(std::string_view name);

// The weapon and armour keys of the player's equipment; empty when nothing is wielded or worn.
std::string weaponKeyFor(const game::Player& p);
std::string armorKeyFor(const game::Player& p);

// The model an item glyph and name are drawn with: its catalogue category and key, the model
// when the category holds that key, and for potions the liquid colour.
struct itemLook {
  std::string category;
  std::string key;
  const models::Model* model = nullptr;  // null: the catalogue has no such key
  bool hasLiquid = false;
  Color liquid{};
};
itemLook itemModelFor(char32_t glyph, std::string_view name);

// The items of the current level on explored cells, in list order; the items on *hide (the
// landing cell of a throw still in flight) are left out. Shop goods carry a gold price marker.
// With the part shader drawing a first-person view, items the walls hide are left out.
void drawGroundItems(renderer& r, const game::GameState& gs, const game::Position* hide);

// The monsters in view at their animated poses (lunging, flashing red when hit), the player
// model outside first person, and the bursts where a blow killed. Also the shadow casters'
// figures (the depth pass calls it again). With the part shader drawing a first-person view,
// monsters and bursts the walls hide are left out; the depth pass keeps them all.
void drawEntities(renderer& r, const game::GameState& gs, const models::ModelMap& monModels,
                  const anim& an, double now = GetTime());

// What drawEntities draws at one moment, worked out before drawing.
struct entityPose {
  const models::Model* model = nullptr;
  float x = 0, z = 0, yaw = 0;
  float flash = 0;  // the red of a hit, 0..1
};
struct playerPose {
  bool armed = false, armoured = false;
  std::string weapon, armor;  // model keys
  double chop = 0;            // the weapon arm's swing with the lunge
  float x = 0, z = 0, yaw = 0;
  float flash = 0;
};
struct burstPose {
  float cx = 0, cz = 0, intensity = 0;
};
struct entityScene {
  std::vector<entityPose> monsters;
  std::optional<playerPose> player;  // none in first person
  std::vector<burstPose> bursts;
};
entityScene entitiesOf(const game::GameState& gs, const models::ModelMap& monModels,
                       const anim& an, double now);
void drawEntityScene(renderer& r, const entityScene& e);
// Whether the two put the same shapes in the same places (their colours aside).
bool sameShapes(const entityScene& a, const entityScene& b);

// The red burst of a kill at (cx, cz), intensity 0..1: a ball of radius hitBurstReach.
void drawHitBurst(float cx, float cz, float intensity);
float hitBurstReach(float intensity);

// The thrown item tumbling along its flight; a plain sphere when the item has no model.
void drawThrowProjectile(renderer& r, const anim& an, double now);

// The fire burst in flight: scorch discs, flame tongues and sparks, added onto the scene.
void drawFireBurst(const anim& an, double now);

// The first-person arm for a lunge of `thrust` cells: the forearm, and the grip group whose
// child holds the hand and, in a group of its own, the weapon model (whose own turn is not
// applied, as for any nested model).
struct firstPersonArm {
  models::Part forearm;
  models::Part grip;
};
firstPersonArm armHolding(const models::Model& weapon, double thrust);

// The player's forearm, hand and wielded weapon in the first-person views, turned by the
// view's displayed yaw; nothing when no weapon is wielded or it has no model.
void drawFirstPersonWeapon(renderer& r, const game::GameState& gs, const anim& an, float yaw,
                           double now);

// The animation test: three scrolls of fire in the pack and a rat that never acts on the
// first walkable neighbour of the player (north-west, north, north-east, west, east,
// south-west, south, south-east), its cell made visible.
void spawnAnimTestMonster(game::GameState& gs);

// Whether VORN_ANIMTEST asks for the animation test (exactly "1").
bool animTestRequested();

// The numbers of the effects.
inline constexpr float hitBurstHeight = 0.44f;
inline constexpr float priceMarkerHeight = 0.72f;
inline constexpr float priceMarkerSize = 0.07f;
inline constexpr Color priceMarkerTint{255, 208, 64, 255};
inline constexpr Color projectileTint{255, 224, 120, 255};
inline constexpr float projectileRadius = 0.12f;

}  // namespace vorn::native
