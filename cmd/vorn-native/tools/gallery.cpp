/*
 * Lays out a table of catalogue models and composed player figures in rows on a floor, and lets
 * the user fly a free camera over it. galleryRows looks each exhibit up through a caller-given
 * category lookup and skips those not found; it also splits the monsters into two rows and
 * composes the players. layoutGallery turns each cell's row and column into x and z positions and
 * computes the table's centre. startGallery opens the window and builds the shader, renderer,
 * table and camera; each galleryFrame then turns input into a flyInput, steps the camera and draws
 * plinths, models and labels, and endGallery releases what startGallery loaded.
 */
#include "gallery.h"

#include <algorithm>
#include <cmath>

#include "models/catalogue.h"
#include "parts/part_draw.h"
#include "tools/run_modes.h"
#include "font/ui_text.h"

namespace vorn::native {
namespace {

// One exhibit of the table: where its model is found and what it is called.
struct exhibit {
  // The category name handed to the lookup, and the key inside that category's map.
  std::string_view category;
  std::string_view key;
  std::string_view label;
};

// The catalogue rows, in order. The monster rows are the one list split in two halves.
const std::vector<exhibit> featureRow = {
    {"features", "3", "stairs up"}, {"features", "2", "stairs down"},
    {"features", "6", "fountain"},  {"features", "10", "dried fountain"},
    {"features", "9", "altar"},     {"features", "7", "orb tile"},
    {"features", "12", "rubble"},   {"features", "13", "moss"},
};
const std::vector<exhibit> doorRow = {
    {"features", "11", "door (closed)"},
    {"features", "14", "door (open)"},
};
// Split by galleryRows into two rows, with the first row getting the extra exhibit when the number
// found is odd.
const std::vector<exhibit> monsterList = {
    {"monsters", "rat", "rat"},
    {"monsters", "bat", "bat"},
    {"monsters", "snake", "snake"},
    {"monsters", "feral cat", "feral cat"},
    {"monsters", "feral cat:tame", "tamed cat"},
    {"monsters", "goblin", "goblin"},
    {"monsters", "orc", "orc"},
    {"monsters", "ogre", "ogre"},
    {"monsters", "troll", "troll"},
    {"monsters", "wraith", "wraith"},
    {"monsters", "kobold", "kobold"},
    {"monsters", "green slime", "green slime"},
    {"monsters", "snapping turtle", "snapping turtle"},
    {"monsters", "shopkeeper", "shopkeeper"},
    {"monsters", "vault guardian", "vault guardian"},
};
// One row can mix categories, since each exhibit names its own.
const std::vector<exhibit> itemRow = {
    {"items", "?", "scroll"},          {"items", "$", "gold"},
    {"items", "*", "orb/curio"},       {"food", "apple", "apple"},
    {"food", "ration", "food ration"}, {"food", "corpse", "corpse"},
};
const std::vector<exhibit> weaponRow1 = {
    {"weapons", "dagger", "dagger"}, {"weapons", "sword", "sword"},   {"weapons", "axe", "axe"},
    {"weapons", "mace", "mace"},     {"weapons", "hammer", "hammer"}, {"weapons", "spear", "spear"},
    {"weapons", "staff", "staff"},
};
const std::vector<exhibit> weaponRow2 = {
    {"weapons", "shovel", "shovel"}, {"weapons", "crowbar", "crowbar"},
    {"weapons", "ladle", "ladle"},   {"weapons", "pitchfork", "pitchfork"},
    {"weapons", "bottle", "bottle"}, {"weapons", "knife", "knife"},
    {"weapons", "crutch", "crutch"}, {"weapons", "pole", "pole"},
};
const std::vector<exhibit> armorRow = {
    {"armor", "leather", "leather"},        {"armor", "ring", "ring mail"},
    {"armor", "chain", "chain mail"},       {"armor", "plate", "plate mail"},
    {"potions", "round", "potion (round)"}, {"potions", "tall", "potion (tall)"},
    {"potions", "flask", "potion (flask)"},
};

// The player compositions: weapon wielded (empty: none), armour worn (empty: none), label.
struct composition {
  // An empty string means none: galleryRows passes whether it is non-empty as the matching flag to
  // playerComposed.
  std::string weapon;
  std::string armor;
  std::string label;
};
const std::vector<composition> playerRow = {
    {"", "", "player"},
    {"sword", "", "player +sword"},
    {"axe", "", "player +axe"},
    {"", "leather", "player leather"},
    {"", "ring", "player ring"},
    {"", "chain", "player chain"},
    {"", "plate", "player plate"},
    {"mace", "plate", "player mace+plate"},
};

// Keeps the list's order and silently skips any exhibit whose key is missing from its category, so
// a row can come out shorter, or empty.
std::vector<cell> found(const categoryLookup& category, const std::vector<exhibit>& list) {
  std::vector<cell> out;
  for (const exhibit& e : list) {
    const models::ModelMap& mm = category(e.category);
    auto it = mm.find(e.key);
    if (it == mm.end()) continue;
    cell c;
    c.m = it->second;
    c.label = std::string(e.label);
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

std::vector<std::vector<cell>> galleryRows(const categoryLookup& category) {
  std::vector<std::vector<cell>> rows;
  rows.push_back(found(category, featureRow));
  // Only "stairs down" is marked noFloor, so drawPlinths gives it no plinth.
  for (cell& c : rows.back()) {
    if (c.label == "stairs down") c.noFloor = true;
  }
  rows.push_back(found(category, doorRow));

  std::vector<cell> monsters = found(category, monsterList);
  // Rounded up: 15 monsters found give 8 in the first row and 7 in the second, and none found give
  // two empty rows.
  size_t half = (monsters.size() + 1) / 2;
  rows.emplace_back(monsters.begin(), monsters.begin() + std::ptrdiff_t(half));
  rows.emplace_back(monsters.begin() + std::ptrdiff_t(half), monsters.end());

  rows.push_back(found(category, itemRow));
  rows.push_back(found(category, weaponRow1));
  rows.push_back(found(category, weaponRow2));
  rows.push_back(found(category, armorRow));

  std::vector<cell> players;
  for (const composition& p : playerRow) {
    cell c;
    // Players are composed rather than looked up, so this row always has all eight cells.
    c.m = playerComposed(!p.weapon.empty(), p.weapon, !p.armor.empty(), p.armor, 0);
    c.label = p.label;
    players.push_back(std::move(c));
  }
  rows.push_back(std::move(players));
  return rows;
}

// Cells are moved out of rows into one flat list. x grows by galleryColStep per column and z by
// galleryRowStep per row, so the first cell of row r sits at x 0 and z r × galleryRowStep.
gallery layoutGallery(std::vector<std::vector<cell>> rows) {
  gallery g;
  size_t maxCols = 0;
  for (size_t r = 0; r < rows.size(); r++) {
    maxCols = std::max(maxCols, rows[r].size());
    for (size_t i = 0; i < rows[r].size(); i++) {
      cell& c = rows[r][i];
      c.x = galleryColStep * float(i);
      c.z = galleryRowStep * float(r);
      g.cells.push_back(std::move(c));
    }
  }
  // The width spans the widest row, with at least galleryMinCols columns; 8 columns give 7 ×
  // galleryColStep, and cx lies at half of that.
  float width = float(std::max<size_t>(maxCols, galleryMinCols) - 1) * galleryColStep;
  g.cx = width / 2;
  g.cz = 12;
  return g;
}

gallery buildGallery() {
  // The lookup hands back references to the shipped catalogue's category maps; any other lookup
  // can be given to galleryRows directly.
  return layoutGallery(galleryRows(
      [](std::string_view name) -> const models::ModelMap& { return models::category(name); }));
}

flyCam homeFlyCam(const gallery& g) {
  flyCam c;
  // Home is 9 units up and 12 behind the table's centre, aimed at a point 0.4 above the centre,
  // and the camera starts there.
  c.homePos = {g.cx, 9, g.cz + 12};
  auto [yaw, pitch] = lookAngles(c.homePos, {g.cx, 0.4f, g.cz});
  c.homeYaw = yaw;
  c.homePitch = pitch;
  c.pos = c.homePos;
  c.yaw = yaw;
  c.pitch = pitch;
  c.speed = flySpeed;
  return c;
}

// stepFlyCam reads nothing but this struct, so it can be driven without a window.
flyInput readFlyInput() {
  flyInput in;
  in.dt = GetFrameTime();
  in.sprint = IsKeyDown(KEY_LEFT_SHIFT);
  in.tab = IsKeyPressed(KEY_TAB);
  in.escape = IsKeyPressed(KEY_ESCAPE);
  in.reset = IsKeyPressed(KEY_R);
  in.mouseDelta = GetMouseDelta();
  in.wheel = GetMouseWheelMove();
  in.forward = IsKeyDown(KEY_W);
  in.back = IsKeyDown(KEY_S);
  in.left = IsKeyDown(KEY_A);
  in.right = IsKeyDown(KEY_D);
  in.up = IsKeyDown(KEY_SPACE) || IsKeyDown(KEY_E);
  in.down = IsKeyDown(KEY_LEFT_CONTROL) || IsKeyDown(KEY_Q);
  return in;
}

cursorChange stepFlyCam(flyCam& c, const flyInput& in) {
  float dt = in.dt;
  // A zero, negative or overlong frame time is replaced with 1/60 s, so a single frame cannot move
  // the camera far.
  if (dt <= 0 || dt > flyMaxFrame) dt = 1.0f / 60;
  c.speed = in.sprint ? flySprint : flySpeed;

  cursorChange cursor = cursorKeep;
  if (in.tab) {
    // Tab flips capture and reports the change, which the caller applies to the real cursor.
    cursor = c.captured ? cursorFree : cursorCapture;
    c.captured = !c.captured;
  }
  // Escape only frees a captured cursor. Because it is checked after Tab, Tab and Escape in the
  // same frame always end with the cursor free.
  if (in.escape && c.captured) {
    cursor = cursorFree;
    c.captured = false;
  }
  if (in.reset) {
    c.pos = c.homePos;
    c.yaw = c.homeYaw;
    c.pitch = c.homePitch;
  }
  // Mouse look works only while the cursor is captured; pitch is held within ±flyPitchLimit.
  if (c.captured) {
    c.yaw += in.mouseDelta.x * flyLookRate;
    c.pitch = clampf(c.pitch - in.mouseDelta.y * flyLookRate, -flyPitchLimit, flyPitchLimit);
  }
  if (in.wheel != 0) c.speed = clampf(c.speed + flyWheelStep * in.wheel, flyMinSpeed, flyMaxSpeed);

  Vector3 fwd = dirFromAngles(c.yaw, c.pitch);
  // Strafing is horizontal and perpendicular to the yaw. Forward and back follow the pitch too,
  // while up and down move straight along y.
  Vector3 right{std::cos(c.yaw), 0, std::sin(c.yaw)};
  float step = c.speed * dt;
  if (in.forward) c.pos = add(c.pos, scale3(fwd, step));
  if (in.back) c.pos = add(c.pos, scale3(fwd, -step));
  if (in.right) c.pos = add(c.pos, scale3(right, step));
  if (in.left) c.pos = add(c.pos, scale3(right, -step));
  if (in.up) c.pos.y += step;
  if (in.down) c.pos.y -= step;
  return cursor;
}

Camera3D flyCamera(const flyCam& c) {
  Camera3D cam{};
  cam.position = c.pos;
  // Looks one unit along the yaw and pitch direction from the position.
  cam.target = add(c.pos, dirFromAngles(c.yaw, c.pitch));
  cam.up = {0, 1, 0};
  cam.fovy = 50;
  cam.projection = CAMERA_PERSPECTIVE;
  return cam;
}

std::optional<std::pair<int, int>> labelSpot(Vector2 p, int w) {
  // The labelled part of the window leaves the header and help line free, with a margin at
  // the sides so that a long label half off the edge still shows.
  if (p.x < -50 || p.x > 1150 || p.y < 60 || p.y > 770) return std::nullopt;
  // x moves left by half the text width, so the label is centred on the projected point.
  return std::pair{int(p.x - float(w / 2)), int(p.y)};
}

models::Part plinthMaterial() {
  models::Part p;
  p.Color = "#3c3a42";  // plinthTint, whose faint glow the default emission is
  p.Rough = 0.9;
  p.Metal = 0;
  return p;
}

void drawPlinths(renderer& r, const gallery& g) {
  // Their own material first: otherwise they would take what the last part drawn left (a
  // glowing or metal part, which changes with the view), and all turn that colour.
  setMaterial(r, plinthMaterial());
  // One slab key shared by all plinths, 1 by 0.12 by 1, placed at y 0.06, half its height.
  meshKey slab;
  slab.shape = std::string(models::shapeBox);
  slab.dims[0] = 1;
  slab.dims[1] = 0.12;
  slab.dims[2] = 1;
  for (const cell& c : g.cells) {
    if (c.noFloor) continue;
    drawShaped(r, slab, {c.x, 0.06f, c.z}, std::nullopt, std::nullopt, plinthTint);
  }
}

std::unique_ptr<galleryMode> startGallery() {
  // No configuration flags: the gallery's window keeps its size.
  InitWindow(1100, 760, "Vorn -- native renderer spike: model gallery");
  SetTargetFPS(60);
  // Setting the exit key to 0 leaves no exit key, so Escape only frees the cursor and the window
  // closes only on a close request.
  SetExitKey(0);
  loadUIFont();

  auto g = std::make_unique<galleryMode>();
  // Only the light direction and the ambient level are set: no key light, cel bands,
  // outline, torches or shadows, so models show ambient, highlights and glow.
  g->sh = loadPartShader({-0.28f, 0.92f, 0.19f}, 0.45f);
  g->r = newRenderer(g->sh);
  g->gal = buildGallery();
  g->cam = homeFlyCam(g->gal);
  // The cursor starts captured and the camera's flag is set to match, so the first Tab frees it.
  DisableCursor();
  g->cam.captured = true;
  return g;
}

void galleryFrame(galleryMode& g) {
  // stepFlyCam only reports a cursor change; it is applied here, where the window exists.
  switch (stepFlyCam(g.cam, readFlyInput())) {
    case cursorFree:
      EnableCursor();
      break;
    case cursorCapture:
      DisableCursor();
      break;
    case cursorKeep:
      break;
  }
  const Camera3D cam = flyCamera(g.cam);

  BeginDrawing();
  ClearBackground(galleryClear);
  BeginMode3D(cam);
  // The renderer gets the eye position inside the 3D pass, before anything is drawn.
  g.r.setView(cam.position);
  drawPlinths(g.r, g.gal);
  for (const cell& c : g.gal.cells) placeModelAt(g.r, c.m, c.x, c.z);
  EndMode3D();

  for (const cell& c : g.gal.cells) {
    // Each label is anchored half a unit toward +z from its cell on the floor and projected to the
    // screen; labelSpot drops anchors outside the labelled area.
    Vector2 p = GetWorldToScreen({c.x, 0, c.z + 0.5f}, cam);
    int w = textWidth(c.label, galleryLabelSize);
    if (auto spot = labelSpot(p, w)) {
      text(c.label, spot->first, spot->second, galleryLabelSize, galleryLabelColour);
    }
  }
  text("Vorn native spike -- model gallery (every model in internal/models)", 12, 12, 24,
       {245, 245, 245, 255});
  text(
      "mouse = look   WASD = fly   Space/E = up   Ctrl/Q = down   Shift = sprint   scroll = "
      "speed   R = reset   Tab = free mouse",
      12, 40, 18, {160, 168, 180, 255});
  DrawFPS(12, 730);
  EndDrawing();
}

// Releases in the reverse order of startGallery: renderer, shader, font, then the window.
void endGallery(galleryMode& g) {
  g.r.unload();
  UnloadShader(g.sh);
  unloadUIFont();
  CloseWindow();
}

// The loop runs until WindowShouldClose reports a close request, since no exit key is set.
void runGallery() {
  std::unique_ptr<galleryMode> g = startGallery();
  while (!WindowShouldClose()) galleryFrame(*g);
  endGallery(*g);
}

}  // namespace vorn::native
