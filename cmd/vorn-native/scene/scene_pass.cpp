// The scene pass of the 3D play view.
#include "scene/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "parts/part_draw.h"
#include "scene/dungeon_draw.h"
#include "scene/occlusion.h"
#include "scene/scene_entities.h"

namespace vorn::native {

// Only torches on explored cells give light. Each light is placed at the torch's flame, not at its
// cell.
std::vector<Vector3> visibleTorchLights(const game::Level& lvl) {
  std::vector<Vector3> out;
  for (const game::Position& t : lvl.Torches) {
    if (explored(lvl, t.X, t.Y)) out.push_back(torchFlamePos(lvl, t.X, t.Y));
  }
  return out;
}

// In first person, the carried light at the player's position comes first in the list, followed by
// the explored torches.
std::vector<Vector3> sceneLights(const game::Level& lvl, bool firstPersonView, float px, float pz) {
  std::vector<Vector3> lights;
  if (firstPersonView) lights.push_back({px, carriedLightHeight, pz});
  std::vector<Vector3> torches = visibleTorchLights(lvl);
  lights.insert(lights.end(), torches.begin(), torches.end());
  return lights;
}

// The renderer picks which lights to use relative to the player, at torchChoiceHeight, and the
// same chosen set is passed to the environment shader, so both agree. The anim's playerY is the
// world z.
torchSet setSceneTorches(renderer& r, envShader& env, const game::Level& lvl, const anim& an,
                         double now) {
  std::vector<Vector3> lights = sceneLights(lvl, firstPerson, an.playerX, an.playerY);
  torchSet t = r.setTorches(lights, {an.playerX, torchChoiceHeight, an.playerY}, now, firstPerson);
  env.setTorches(t.flat, t.flick, t.n);
  return t;
}

// Collects what casts shadows for this frame: explored wall cells whose full-height unit box the
// light's volume sees, plus the entity figures. Walls are scanned row by row and left to right, so
// the list is sorted by z and then x, which drawWallCasters relies on.
casterSet castersOf(const game::Level& lvl, const game::GameState& gs,
                    const models::ModelMap& monModels, const anim& an, double now,
                    const viewVolume& light) {
  casterSet c;
  c.wallH = curWallH();
  const float h = c.wallH;
  for (int64_t y = 0; y < int64_t(lvl.Tiles.size()); y++) {
    for (int64_t x = 0; x < int64_t(lvl.Tiles[y].size()); x++) {
      if (lvl.Tiles[y][x].Type != game::Wall || !explored(lvl, x, y)) continue;
      const Vector3 centre{float(x) + 0.5f, h / 2, float(y) + 0.5f};
      if (light.seesBox(centre, {1, h, 1})) c.walls.push_back(centre);
    }
  }
  c.figures = entitiesOf(gs, monModels, an, now);
  return c;
}

// Expects walls sorted by row and then by x, as castersOf produces them. For example, wall centres
// x = 2.5, 3.5, 4.5 in rows z = 5.5 and 6.5 become one run per row. The second row's run matches
// the open box from the first and grows it, so one 3 × h × 2 box is drawn instead of six cubes.
void drawWallCasters(const std::vector<Vector3>& walls, float h) {
  // Runs of walls in a row; a run with the same ends as one in the row before lengthens its
  // box.
  struct box {
    float x0, x1, z0, z1, y;
  };
  std::vector<box> boxes, open, next;  // open: ending in the row before; next: in this row
  // Starting far below any real row makes the first run start a new row and keeps row + 1 from
  // matching.
  float row = -1e30f;
  for (size_t i = 0; i < walls.size();) {
    size_t j = i + 1;
    while (j < walls.size() && walls[j].z == walls[i].z && walls[j].y == walls[i].y &&
           walls[j].x == walls[j - 1].x + 1) {
      j++;
    }
    const box run{walls[i].x, walls[j - 1].x, walls[i].z, walls[i].z, walls[i].y};
    if (run.z0 != row) {
      // A new row: boxes that did not reach the row just ended are done, and those that did
      // are done too unless this row is the next one.
      boxes.insert(boxes.end(), open.begin(), open.end());
      open.clear();
      if (run.z0 == row + 1) {
        open.swap(next);
      } else {
        boxes.insert(boxes.end(), next.begin(), next.end());
      }
      next.clear();
      row = run.z0;
    }
    // A box can only grow if it spans the same x range at the same height and ends exactly in the
    // row before.
    auto above = std::find_if(open.begin(), open.end(), [&](const box& b) {
      return b.x0 == run.x0 && b.x1 == run.x1 && b.y == run.y && b.z1 == run.z0 - 1;
    });
    if (above != open.end()) {
      box grown = *above;
      grown.z1 = run.z0;
      // Erasing the box stops a second run in this row from growing it too.
      open.erase(above);
      next.push_back(grown);
    } else {
      next.push_back(run);
    }
    i = j;
  }
  // Boxes still open or growing when the walls run out are flushed here.
  boxes.insert(boxes.end(), open.begin(), open.end());
  boxes.insert(boxes.end(), next.begin(), next.end());
  for (const box& b : boxes) {
    // The x and z values are cell centres, so the size adds 1. For example, x0 = 2.5 and x1 = 4.5
    // give a width of 3.
    DrawCubeV({(b.x0 + b.x1) / 2, b.y, (b.z0 + b.z1) / 2}, {b.x1 - b.x0 + 1, h, b.z1 - b.z0 + 1},
              WHITE);
  }
}

void drawCasters(renderer& r, const casterSet& c) {
  drawWallCasters(c.walls, c.wallH);
  drawEntityScene(r, c.figures);
}

void drawCasters(renderer& r, const game::Level& lvl, const game::GameState& gs,
                 const models::ModelMap& monModels, const anim& an, const viewVolume& light) {
  drawCasters(r, castersOf(lvl, gs, monModels, an, GetTime(), light));
}

// Compares exactly: the same wall height, the same walls in the same order, and figures equal by
// sameShapes.
bool sameCasters(const casterSet& a, const casterSet& b) {
  auto sameWall = [](Vector3 p, Vector3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
  return a.wallH == b.wallH &&
         std::equal(a.walls.begin(), a.walls.end(), b.walls.begin(), b.walls.end(), sameWall) &&
         sameShapes(a.figures, b.figures);
}

// With reach.all the set is returned whole. Otherwise a caster is kept only if its footprint on
// the shadow map meets the reach. A monster with no model is dropped, and the player's body is
// composed from its pose so its bound can be measured.
casterSet castersWithin(const casterSet& c, const shadowMapper& sm, const shadowReach& reach) {
  if (reach.all) return c;
  casterSet out;
  out.wallH = c.wallH;
  Vector2 lo, hi;
  for (const Vector3& w : c.walls) {
    sm.boxOnMap(w, {1, c.wallH, 1}, lo, hi);
    if (reach.meets(lo, hi)) out.walls.push_back(w);
  }
  // A figure stands on the floor at its position; its model reaches no further than its bound.
  auto figureMeets = [&](const models::Model& m, float x, float z) {
    const auto r = float(modelReach(m));
    sm.ballOnMap({x, 0, z}, r, lo, hi);
    return reach.meets(lo, hi);
  };
  for (const entityPose& m : c.figures.monsters) {
    if (m.model != nullptr && figureMeets(*m.model, m.x, m.z)) out.figures.monsters.push_back(m);
  }
  if (const std::optional<playerPose>& p = c.figures.player) {
    const models::Model body = playerComposed(p->armed, p->weapon, p->armoured, p->armor, p->chop);
    if (figureMeets(body, p->x, p->z)) out.figures.player = p;
  }
  for (const burstPose& b : c.figures.bursts) {
    sm.ballOnMap({b.cx, hitBurstHeight, b.cz}, hitBurstReach(b.intensity), lo, hi);
    if (reach.meets(lo, hi)) out.figures.bursts.push_back(b);
  }
  return out;
}

// A level with no rooms is shaded as a cave, and the lighting mode follows firstPerson.
void setStoneShading(envShader& env, const sceneFrame& f) {
  env.setTime(f.now);
  env.setRetro(f.retro);
  env.setToon(f.toon);
  env.setDepth(f.lvl.Depth);
  env.setCave(f.lvl.Rooms.empty());
  env.setLighting(firstPerson);
}

// Does nothing when the frame has no stone. Otherwise it sets shading and torches, then prepares
// the stone from visible cells around the player inside the camera's view. drawScene skips
// repeating this work when the stone is marked prepared.
void prepareSceneStone(const sceneFrame& f, int w, int h) {
  if (f.stone == nullptr) return;
  setStoneShading(f.env, f);
  // The light layers are worked out for this frame's torches.
  setSceneTorches(f.r, f.env, f.lvl, f.an, f.now);
  const game::Position pc = f.gs.Player.Position;
  prepareStone(*f.stone, f.env, f.cam,
               stoneOf(f.lvl, f.gs.visible, pc.X, pc.Y, viewVolumeOf(f.cam, sceneAspect())), w, h);
}

// Draws in a fixed order: the stone or the dungeon, then ground items, figures, the projectile,
// fire, the first-person weapon, torch glows and the hover marker. Faded walls are drawn last,
// after all other geometry of the frame.
void drawScene(const sceneFrame& f) {
  renderer& r = f.r;
  envShader& env = f.env;
  const game::Level& lvl = f.lvl;

  ClearBackground(sceneClearColor);
  BeginMode3D(f.cam);

  r.setView(f.cam.position);
  r.setToon(f.toon);
  // The ink outline follows the view, not firstPerson: the whole-map view of the crawler
  // keeps it.
  if (f.view == viewCrawler || f.view == viewRoam) {
    r.outline = f.toon;
    r.outlineW = sceneOutlineWidth;
    r.orthoCam = false;
    r.outlineFall = sceneOutlineFall;
  } else {
    r.outline = false;
  }

  r.setLighting(firstPerson);
  // A frame readied by prepareSceneStone has its stone settings and torches already.
  if (f.stone == nullptr || !f.stone->prepared) {
    setStoneShading(env, f);
    setSceneTorches(r, env, lvl, f.an, f.now);
  }

  const game::Position pc = f.gs.Player.Position;
  const viewVolume seen = viewVolumeOf(f.cam, sceneAspect());
  std::vector<envCube> faded;
  if (f.stone != nullptr && f.stone->prepared) {
    faded = drawPreparedStone(*f.stone, env);
    drawFeatures(r, lvl, f.feats, f.an, f.now, seen);
  } else {
    faded = drawDungeon(r, env, lvl, f.gs.visible, f.feats, pc.X, pc.Y, f.an, f.now, seen);
  }

  // The landing cell of a throw in flight is passed in so the item is not yet shown on the ground
  // there.
  drawGroundItems(r, f.gs, f.an.throwLandTile());
  drawEntities(r, f.gs, f.monModels, f.an, f.now);
  drawThrowProjectile(r, f.an, f.now);
  drawFireBurst(f.an, f.now);
  if (firstPerson) {
    // The arm turns with the yaw of whichever view is active.
    drawFirstPersonWeapon(r, f.gs, f.an, f.view == viewRoam ? f.roamYaw : f.crawlerYaw, f.now);
  }
  drawTorchGlows(lvl, f.now, seen);
  drawMouseHover(f.gs, lvl, f.hover, f.navPath);
  drawFadedWalls(env, faded);

  EndMode3D();
}

}  // namespace vorn::native
