// Items, monsters, the player and the short-lived effects of the 3D scene.
#include "scene/scene_entities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "scene/dungeon_draw.h"
#include "scene/occlusion.h"
#include "scene/scene_cull.h"
#include "scene/scene_values.h"
#include "game/fov.h"
#include "game/level.h"
#include "models/catalogue.h"
#include "models/names.h"
#include "parts/part_draw.h"
#include "render/text.h"

namespace vorn::native {

namespace {

// rlRotatef takes degrees, so every radian angle passed to it is scaled by this.
constexpr float radToDeg = 57.29578f;
constexpr double halfPi = 1.5707963267948966;

// The first-person arm: skin with a warm glow so it reads in the dim first-person light.
constexpr const char* skinColor = "#e8b888";
constexpr const char* skinGlow = "#3a2e22";

// Only ASCII capitals change; any other byte, including those of UTF-8 letters, is copied as it
// is.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}


// A name containing any of subs gets key as its class.
struct nameRow {
  std::vector<std::string_view> subs;
  const char* key;
};

// The first matching row wins, so order matters: "pitchfork" contains "fork" but its own row comes
// before the spear row, and "Cleaver" reaches the axe row before anything else. The table is built
// once, on the first call.
const std::vector<nameRow>& weaponRows() {
  static const std::vector<nameRow> rows = {
      {{"shovel", "spade", "trowel"}, "shovel"},
      {{"crowbar"}, "crowbar"},
      {{"ladle"}, "ladle"},
      {{"pitchfork"}, "pitchfork"},
      {{"bottle"}, "bottle"},
      {{"knife", "shiv"}, "knife"},
      {{"crutch"}, "crutch"},
      {{"axe", "hatchet", "cleaver"}, "axe"},
      {{"mace", "morningstar", "flail"}, "mace"},
      {{"hammer", "maul", "cudgel", "club", "mallet"}, "hammer"},
      {{"dagger", "spike"}, "dagger"},
      {{"fork", "spear", "pike", "trident"}, "spear"},
      {{"staff", "rod", "wand"}, "staff"},
      {{"stick", "pole", "cane"}, "pole"},
  };
  return rows;
}

// A material for the plain shapes (price marker, fallback projectile): the part renderer keeps
// the last part's material otherwise.
void plainMaterial(renderer& r) {
  models::Part p;
  setMaterial(r, p);
}

// Only potions set hasLiquid; every call is paired with clearLiquid after the model is placed so
// the tint does not carry into the next model.
void setLiquid(renderer& r, const itemLook& look) {
  if (!look.hasLiquid) return;
  r.liquidTint = look.liquid;
  r.hasLiquidTint = true;
}

void clearLiquid(renderer& r) {
  r.liquidTint = Color{};
  r.hasLiquidTint = false;
}

// k is clamped to 0..1 and the product truncated, so the alpha stays within 0..scale; scale 220 at
// k 0.5 gives 110.
unsigned char alphaOf(float scale, float k) {
  return static_cast<unsigned char>(scale * std::clamp(k, 0.0f, 1.0f));
}

// The emissive colour at intensity 1 is the glow named above; Pos, Rot and Scale are left for the
// caller to set.
models::Part skinPart(std::string shape, std::vector<double> dims, int64_t seg) {
  models::Part p;
  p.Shape = std::move(shape);
  p.Dims = std::move(dims);
  p.Seg = seg;
  p.Color = skinColor;
  p.Emissive = skinGlow;
  p.EmissiveInt = 1;
  return p;
}

// The walls' horizon of the camera the part shader draws for; inactive in any other pass
// (the light's depth pass draws every caster).
wallHorizon horizonOfDraw(const renderer& r, const game::Level& lvl) {
  // Comparing shader ids tells the lit pass apart from the rest. currentViewVolume reads the
  // matrices of the 3D mode already begun, so this must run inside that mode.
  if (r.shader.id != r.litShader.id) return {};
  return sceneHorizon(lvl, currentViewVolume());
}

// The height of the pivot a weapon lying on the floor is turned about.
constexpr float weaponFlatHeight = 0.17f;

// Whether the walls hide all of m placed upright at (x, z).
bool hidesModel(const wallHorizon& behind, const renderer& r, const models::Model& m, float x,
                float z) {
  // Skips computing the model's upright reach when there is no horizon to test it against.
  if (!behind.active) return false;
  const uprightReach u = modelUpright(m);
  // inkOf(r) widens the test by the outline the renderer will draw, so a model whose body is
  // covered but whose rim shows is still drawn.
  return behind.hidesUpright(x, z, u.radius, u.lo, u.hi, inkOf(r));
}

}  // namespace

// A plain substring test: an empty list never matches, while an empty word matches every name.
bool containsAny(std::string_view s, const std::vector<std::string_view>& list) {
  return std::any_of(list.begin(), list.end(),
                     [s](std::string_view w) { return s.find(w) != std::string_view::npos; });
}

// Any name no row matches, for example "Long Blade", falls back to "sword".
std::string weaponClassFor(std::string_view name) {
  std::string n = lower(name);
  for (const nameRow& row : weaponRows()) {
    if (containsAny(n, row.subs)) return row.key;
  }
  return "sword";
}

// The order picks between overlapping words: "Plate" wins over all the rest, and "Scale Ring" is
// chain because chain is tested before ring.
std::string armorClassFor(std::string_view name) {
  std::string n = lower(name);
  if (containsAny(n, {"plate"})) return "plate";
  if (containsAny(n, {"chain", "scale", "splint", "banded"})) return "chain";
  if (containsAny(n, {"ring"})) return "ring";
  return "leather";
}

std::string foodKindFor(std::string_view name) {
  std::string n = lower(name);
  if (containsAny(n, {"corpse"})) return "corpse";
  if (containsAny(n, {"apple"})) return "apple";
  return "ration";
}

// "full healing" is tested before "heal", so a Potion of Full Healing gets the round yellow bottle
// rather than the plain healing colour. "Murky Potion" matches the green flask.
potionStyle potionStyleFor(std::string_view name) {
  std::string n = lower(name);
  if (containsAny(n, {"full healing"})) return {"round", {255, 224, 64, 255}};
  if (containsAny(n, {"vitality"})) return {"tall", {255, 80, 144, 255}};
  if (containsAny(n, {"vigor"})) return {"flask", {224, 48, 48, 255}};
  if (containsAny(n, {"heal"})) return {"round", {232, 80, 96, 255}};
  if (containsAny(n, {"murky", "poison"})) return {"flask", {106, 160, 48, 255}};
  return {"round", {80, 176, 208, 255}};
}

// Empty when nothing is wielded; drawFirstPersonWeapon checks for a weapon item before looking
// this key up.
std::string weaponKeyFor(const game::Player& p) {
  const game::Item* w = p.Inventory.WeaponItem();
  return w ? weaponClassFor(w->Name) : std::string();
}

std::string armorKeyFor(const game::Player& p) {
  const game::Item* a = p.Inventory.ArmorItem();
  return a ? armorClassFor(a->Name) : std::string();
}

// The glyph picks the category and the name picks the key within it; model points at the entry of
// that category's map, or stays null when the key is missing there.
itemLook itemModelFor(char32_t glyph, std::string_view name) {
  itemLook look;
  switch (glyph) {
    case U'%':
      look.category = "food";
      look.key = foodKindFor(name);
      break;
    case U'!': {
      potionStyle s = potionStyleFor(name);
      look.category = "potions";
      look.key = s.shape;
      look.hasLiquid = true;
      look.liquid = s.liquid;
      break;
    }
    case U')':
      look.category = "weapons";
      look.key = weaponClassFor(name);
      break;
    case U'*':
      look.category = "curios";
      look.key = models::CurioClass(name);
      break;
    case U'[':
      look.category = "armor";
      look.key = armorClassFor(name);
      break;
    default:
      look.category = "items";
      // Any other glyph is looked up by its own UTF-8 text, so '$' uses the key "$".
      look.key = render::utf8(glyph);
      break;
  }
  const models::ModelMap& m = models::category(look.category);
  if (auto it = m.find(look.key); it != m.end()) look.model = &it->second;
  return look;
}

// The horizon is made once per call and reused for every item; unexplored cells and the one cell
// hide points at are skipped, and a null hide skips none.
void drawGroundItems(renderer& r, const game::GameState& gs, const game::Position* hide) {
  const game::Level& lvl = gs.CurrentLevel;
  const wallHorizon behind = horizonOfDraw(r, lvl);
  for (const game::PlacedItem& pi : lvl.Items) {
    const game::Position p = pi.Position;
    if (!explored(lvl, p.X, p.Y)) continue;
    if (hide != nullptr && *hide == p) continue;
    // Tile (X, Y) has its centre at world (X + 0.5, Y + 0.5), the map's Y running along world z.
    const float cx = float(p.X) + 0.5f, cz = float(p.Y) + 0.5f;
    itemLook look = itemModelFor(pi.Item.Glyph, pi.Item.Name);
    if (look.model != nullptr) {
      if (look.category == "weapons") {
        // Laid flat, turned about its middle: a ball about the pivot holds it.
        const float reach =
            behind.active ? float(modelReach(*look.model)) + std::fabs(modelYCenter(*look.model)) : 0;
        if (!behind.hidesUpright(cx, cz, reach, weaponFlatHeight - reach,
                                 weaponFlatHeight + reach, inkOf(r))) {
          placeWeaponFlat(r, *look.model, cx, cz);
        }
      } else if (!hidesModel(behind, r, *look.model, cx, cz)) {
        setLiquid(r, look);
        placeModelYaw(r, *look.model, cx, cz, 0);
        clearLiquid(r);
      }
    }
    // The shop marker is tested and drawn even when the item has no model; its bounds reach twice
    // the marker's size above, below and around its height.
    if (pi.Shop && !behind.hidesUpright(cx, cz, 2 * priceMarkerSize,
                                        priceMarkerHeight - 2 * priceMarkerSize,
                                        priceMarkerHeight + 2 * priceMarkerSize, inkOf(r))) {
      meshKey k;
      k.shape = std::string(models::shapeOcta);
      k.dims[0] = priceMarkerSize;
      plainMaterial(r);
      drawShaped(r, k, {cx, priceMarkerHeight, cz}, std::nullopt, std::nullopt, priceMarkerTint);
    }
  }
}

// Monsters outside the field of view or without a model are left out. The player is posed only
// outside first person, and a burst is added for each landed blow whose target is gone.
entityScene entitiesOf(const game::GameState& gs, const models::ModelMap& monModels,
                       const anim& an, double now) {
  entityScene e;
  const game::Level& lvl = gs.CurrentLevel;
  const auto& vis = gs.visible;
  for (size_t i = 0; i < lvl.Monsters.size(); i++) {
    const game::Monster& m = lvl.Monsters[i];
    const game::Position c = m.Position;
    if (!game::inFOV(vis, c.X, c.Y)) continue;
    const std::string* key = &m.Name;
    // A monster whose name has an entry in monsterModelKey uses that key; any other uses its name
    // as the key.
    if (auto it = monsterModelKey.find(m.Name); it != monsterModelKey.end()) key = &it->second;
    auto model = monModels.find(*key);
    if (model == monModels.end()) continue;
    // The animation is looked up by the monster's index, so it must follow the order of
    // lvl.Monsters.
    pose ps = an.monsterRender(int64_t(i), now);
    lungeShift l = an.lungeOffset(c.X, c.Y, now);
    e.monsters.push_back(
        {&model->second, ps.x + l.dx, ps.z + l.dz, ps.yaw, an.hitFlash(c.X, c.Y, now)});
  }

  const game::Player& pl = gs.Player;
  const game::Position pc = pl.Position;
  if (!firstPerson) {
    lungeShift l = an.lungeOffset(pc.X, pc.Y, now);
    e.player = playerPose{pl.Inventory.WeaponItem() != nullptr,
                          pl.Inventory.ArmorItem() != nullptr,
                          weaponKeyFor(pl),
                          armorKeyFor(pl),
                          2.8 * std::hypot(double(l.dx), double(l.dz)),
                          an.playerX + l.dx,
                          an.playerY + l.dz,
                          an.playerYaw,
                          an.hitFlash(pc.X, pc.Y, now)};
  }

  // A blow that hit leaves a burst unless its target is still standing there in view.
  for (const lunge& l : an.lunges) {
    if (!l.hit) continue;
    // A blow landing on the player's own cell never leaves a burst.
    if (l.tx == pc.X && l.ty == pc.Y) continue;
    bool survivor =
        std::any_of(lvl.Monsters.begin(), lvl.Monsters.end(), [&](const game::Monster& m) {
          return m.Position.X == l.tx && m.Position.Y == l.ty &&
                 game::inFOV(vis, m.Position.X, m.Position.Y);
        });
    if (survivor) continue;
    // Bursts are kept only while deathBurst still gives them a positive intensity.
    float i = deathBurst(l, now);
    if (i > 0) e.bursts.push_back({float(l.tx) + 0.5f, float(l.ty) + 0.5f, i});
  }
  return e;
}

void drawEntityScene(renderer& r, const entityScene& e) {
  for (const entityPose& m : e.monsters) {
    // flashRed is set per model and reset to 0 afterwards, so later draws are not tinted red.
    r.flashRed = m.flash;
    placeModelYaw(r, *m.model, m.x, m.z, m.yaw);
  }
  r.flashRed = 0;
  if (e.player) {
    const playerPose& p = *e.player;
    // The player's body is composed afresh on every draw from its pose.
    models::Model body = playerComposed(p.armed, p.weapon, p.armoured, p.armor, p.chop);
    r.flashRed = p.flash;
    placeModelYaw(r, body, p.x, p.z, p.yaw);
    r.flashRed = 0;
  }
  for (const burstPose& b : e.bursts) drawHitBurst(b.cx, b.cz, b.intensity);
}

// The hit flash is left out of the comparison, so scenes differing only in flash count as the
// same; the lists must also match in length and order.
bool sameShapes(const entityScene& a, const entityScene& b) {
  auto sameMonster = [](const entityPose& p, const entityPose& q) {
    return p.model == q.model && p.x == q.x && p.z == q.z && p.yaw == q.yaw;
  };
  auto samePlayer = [](const playerPose& p, const playerPose& q) {
    return p.armed == q.armed && p.armoured == q.armoured && p.weapon == q.weapon &&
           p.armor == q.armor && p.chop == q.chop && p.x == q.x && p.z == q.z && p.yaw == q.yaw;
  };
  auto sameBurst = [](const burstPose& p, const burstPose& q) {
    return p.cx == q.cx && p.cz == q.cz && p.intensity == q.intensity;
  };
  return std::equal(a.monsters.begin(), a.monsters.end(), b.monsters.begin(), b.monsters.end(),
                    sameMonster) &&
         a.player.has_value() == b.player.has_value() &&
         (!a.player || samePlayer(*a.player, *b.player)) &&
         std::equal(a.bursts.begin(), a.bursts.end(), b.bursts.begin(), b.bursts.end(), sameBurst);
}

// Only monsters and bursts are culled by the walls, and only in the lit pass; the player is never
// culled, and bursts are tested without the ink rim.
void drawEntities(renderer& r, const game::GameState& gs, const models::ModelMap& monModels,
                  const anim& an, double now) {
  entityScene e = entitiesOf(gs, monModels, an, now);
  const wallHorizon behind = horizonOfDraw(r, gs.CurrentLevel);
  if (behind.active) {
    std::erase_if(e.monsters,
                  [&](const entityPose& m) { return hidesModel(behind, r, *m.model, m.x, m.z); });
    std::erase_if(e.bursts, [&](const burstPose& b) {
      const float reach = hitBurstReach(b.intensity);
      return behind.hidesUpright(b.cx, b.cz, reach, hitBurstHeight - reach,
                                 hitBurstHeight + reach);
    });
  }
  drawEntityScene(r, e);
}

// Shared by drawing and culling so both use the same size: intensity 1 gives 0.29.
float hitBurstReach(float intensity) { return 0.09f + 0.2f * intensity; }

void drawHitBurst(float cx, float cz, float intensity) {
  DrawSphere({cx, hitBurstHeight, cz}, hitBurstReach(intensity),
             Color{220, 40, 32, alphaOf(220, intensity)});
}

void drawThrowProjectile(renderer& r, const anim& an, double now) {
  throwPose tp = an.throwPos(now);
  if (!tp.ok || !an.throw_) return;
  itemLook look = itemModelFor(an.throw_->glyph, an.throw_->name);
  if (look.model == nullptr) {
    meshKey k;
    k.shape = std::string(models::shapeSphere);
    k.dims[0] = projectileRadius;
    k.seg = 8;
    plainMaterial(r);
    drawShaped(r, k, tp.pos, std::nullopt, std::nullopt, projectileTint);
    return;
  }
  const models::Model& m = *look.model;
  setLiquid(r, look);
  // Moving to the flight point, spinning, then shifting down by the model's middle makes it tumble
  // about its own centre rather than its base.
  const float yc = modelYCenter(m);
  rlPushMatrix();
  rlTranslatef(tp.pos.x, tp.pos.y, tp.pos.z);
  // Tumbles about the world X axis around its own middle, whatever way it flies.
  rlRotatef(tp.spin * radToDeg, 1, 0, 0);
  rlTranslatef(0, -yc, 0);
  if (m.Rot) applyEuler(*m.Rot);
  for (const models::Part& p : m.Parts) drawPart(r, p, true);
  rlPopMatrix();
  clearLiquid(r);
}

void drawFireBurst(const anim& an, double now) {
  if (!an.fire) return;
  const fireBurst& fb = *an.fire;
  // t runs from 0 at the burst's start to 1 at its end and stays there afterwards.
  const float t = std::clamp(float((now - fb.start) / fireBurstDur), 0.0f, 1.0f);
  const float tn = float(now);
  // The product of two sines lies in -1..1, so flick stays within 0.4..1.0 and only dims the
  // sparks.
  const float flick = 0.7f + 0.3f * std::sin(3 * tn) * std::sin(0.8f * tn);

  // Additive blending makes overlapping flames and sparks brighten each other; it ends after the
  // last tile.
  BeginBlendMode(BLEND_ADDITIVE);
  for (const firetile& ft : fb.tiles) {
    const float cx = float(ft.x) + 0.5f, cz = float(ft.y) + 0.5f;
    const float fx = float(ft.x), fy = float(ft.y);

    // Scorch disc: flares up over the first 18 % of the burst, then dies away.
    const float a = t < 0.18f ? t / 0.18f : 1 - (t - 0.18f) / 0.82f;
    if (a > 0) {
      const float rad = (0.6f + t) * 0.5f;
      DrawCylinderEx({cx, 0.15f, cz}, {cx, 0.16f, cz}, rad, rad, 16,
                     Color{255, 176, 48, alphaOf(150, a)});
    }

    // Tongues rise quickly and fade over the last 45 %.
    const float u = std::clamp(t / 0.15f, 0.0f, 1.0f);
    const float v = t >= 0.55f ? 1 - (t - 0.55f) / 0.45f : 1.0f;
    const int n = ft.center ? 5 : 3;
    const float s = ft.center ? 0.9f : 0.6f;
    for (int k = 0; k < n; k++) {
      // A fixed jitter per tile and tongue, in -0.5..0.39: x = 2, k = 1 gives (14 + 13) % 9 = 0,
      // so -0.5.
      const float jx = float((7 * ft.x + 13 * k) % 9) / 9 - 0.5f;
      const float jz = float((11 * ft.y + 5 * k) % 9) / 9 - 0.5f;
      const float phase = 1.7f * float(k) + fx + fy;
      const float speed = 1.4f + 0.4f * float(k % 3);
      const float h = 0.8f + 0.4f * std::sin(1.2f * tn * speed + phase);
      // The floor of 0.02 keeps a tongue from collapsing to nothing; its alpha still falls to 0
      // with v.
      const float height = std::clamp(v * u * h, 0.02f, 2.0f) * s;
      const float base = 0.16f * (0.6f * h + 0.6f);
      const float sway = 0.05f * std::sin(1.5f * tn * speed + phase);
      const Vector3 from{cx + 0.55f * jx + sway, 0.14f, cz + 0.55f * jz};
      const Vector3 to{from.x, from.y + height, from.z};
      const Color col =
          k % 2 == 0 ? Color{255, 224, 112, alphaOf(220, v)} : Color{255, 82, 18, alphaOf(200, v)};
      // A top radius of 0 turns each cylinder into a cone.
      DrawCylinderEx(from, to, base, 0, 7, col);
    }

    // Sparks fly out and up in a short arc, each a little later than the one before.
    const int m = ft.center ? 6 : 3;
    for (int j = 0; j < m; j++) {
      // Each spark starts a little later, by up to just under 0.15: with m = 6, spark 3 waits
      // 0.075, and lt rescales its remaining time to 0..1.
      const float d = 0.15f * float(j) / float(m);
      const float lt = std::clamp((t - d) / (1 - d), 0.0f, 1.0f);
      // A spark not yet started or already finished is not drawn.
      if (!(lt > 0 && lt < 1)) continue;
      const float sx = (float((17 * j) % 10) / 10 - 0.5f) * 0.6f;
      const float sz = (float((23 * j) % 10) / 10 - 0.5f) * 0.6f;
      const float rise = 1.2f + 0.4f * float(j % 4);
      // lt(1 - 0.5 lt) keeps rising but slows, reaching 0.5 at lt = 1, so the spark ends at 0.22 +
      // 0.45 × rise.
      const Vector3 pos{cx + 0.9f * sx * lt, 0.22f + 0.9f * rise * lt * (1 - 0.5f * lt),
                        cz + 0.9f * sz * lt};
      DrawSphere(pos, 0.03f * (1 - 0.6f * lt) + 0.01f,
                 Color{255, 208, 96, alphaOf(220, (1 - lt) * flick)});
    }
  }
  EndBlendMode();
}

// thrust pushes the forearm and grip forward by 0.4 × thrust and swings the grip's pitch by 2.8 ×
// thrust, from -0.35 at rest.
firstPersonArm armHolding(const models::Model& weapon, double thrust) {
  const double jab = 0.4 * thrust;
  firstPersonArm arm;
  arm.forearm = skinPart(std::string(models::shapeCylinder), {0.055, 0.07, 0.44}, 10);
  arm.forearm.Pos = {-0.31, 0.57, 0.19 + jab};
  arm.forearm.Rot = models::Vec3{0.79, 0, -0.23};

  // The weapon is the child of a plain group: like every nested model, its own turn is not
  // applied, so the hand holds it as the player model's grip does.
  models::Part held;
  held.Shape = std::string(models::shapeGroup);
  held.Child = weapon;

  models::Model hand;
  hand.Parts.push_back(skinPart(std::string(models::shapeSphere), {0.09}, 10));
  hand.Parts.push_back(std::move(held));

  arm.grip.Shape = std::string(models::shapeGroup);
  arm.grip.Pos = {-0.26, 0.72, 0.34 + jab};
  arm.grip.Rot = models::Vec3{2.8 * thrust - 0.35, -halfPi, 0};
  arm.grip.Scale = models::Vec3{0.82, 0.82, 0.82};
  arm.grip.Child = std::move(hand);
  return arm;
}

// Returns without drawing when nothing is wielded or the weapon class has no model.
void drawFirstPersonWeapon(renderer& r, const game::GameState& gs, const anim& an, float yaw,
                           double now) {
  const game::Player& pl = gs.Player;
  if (pl.Inventory.WeaponItem() == nullptr) return;
  const models::ModelMap& weapons = models::Weapons();
  auto weapon = weapons.find(weaponKeyFor(pl));
  if (weapon == weapons.end()) return;

  const lungeShift l = an.lungeOffset(pl.Position.X, pl.Position.Y, now);
  const firstPersonArm arm = armHolding(weapon->second, std::hypot(double(l.dx), double(l.dz)));

  rlPushMatrix();
  // The arm follows the player's animated spot plus the lunge, turned by yaw about the vertical
  // axis.
  rlTranslatef(an.playerX + l.dx, 0, an.playerY + l.dz);
  rlRotatef(yaw * radToDeg, 0, 1, 0);
  for (const models::Part* p : {&arm.forearm, &arm.grip}) {
    drawPart(r, *p, true);
    // The second pass of each part is drawn with depth writes off, so the depth buffer keeps what
    // the first pass wrote.
    rlDisableDepthMask();
    drawPart(r, *p, false);
    rlEnableDepthMask();
  }
  rlPopMatrix();
}

// Gives three fire scrolls, then places one rat on the first in-bounds walkable neighbour, tried
// in the order listed; if none is walkable, no rat is added.
void spawnAnimTestMonster(game::GameState& gs) {
  for (int i = 0; i < 3; i++) {
    game::Item scroll;
    scroll.Kind = game::ItemKindScroll;
    scroll.Effect = game::EffectFire;
    scroll.Name = "Scroll of Fire";
    scroll.Glyph = U'?';
    gs.Player.Inventory.Add(scroll);
  }

  // North-west, north, north-east, west, east, south-west, south, south-east.
  static constexpr game::Position around[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                               {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  game::Level& lvl = gs.CurrentLevel;
  const game::Position pc = gs.Player.Position;
  for (const game::Position d : around) {
    const game::Position c{pc.X + d.X, pc.Y + d.Y};
    if (!lvl.InBounds(c) || !lvl.Tiles[c.Y][c.X].IsWalkable()) continue;
    game::Monster rat;
    rat.Kind = game::MonsterKindRat;
    rat.Name = "rat";
    rat.HitPoints = 3;
    rat.MaxHitPoints = 3;
    rat.Glyph = U'r';
    lvl.Monsters.push_back(std::move(rat));
    lvl.Monsters.back().Position = c;
    // The view grid may be smaller than the map before the first look; only mark a cell it has.
    if (c.Y < int64_t(gs.visible.size()) && c.X < int64_t(gs.visible[c.Y].size())) {
      gs.visible[c.Y][c.X] = true;
    }
    // Only one rat is placed.
    return;
  }
}

// Reads the VORN_ANIMTEST environment variable through envSwitchOn.
bool animTestRequested() { return envSwitchOn(std::getenv("VORN_ANIMTEST")); }

}  // namespace vorn::native
