/*
 * Checks the scene's entity layer in two ways. The name tests and the animation-test tests need no
 * window: tables of item names go through the lookup functions, and levels built by levelState go
 * through spawnAnimTestMonster. The drawing tests use a GL fixture that looks straight down on the
 * level with an orthographic camera. Each draws one frame between begin() and end(), reads pixels
 * before finish(), and compares them against the backdrop colour. The global firstPerson is reset
 * to false in SetUp and TearDown, so a test that turns it on to hide the player's body does not
 * leak that into later tests.
 */
#include "scene/scene_entities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/dungeon_draw.h"
#include "game/fov.h"
#include "game/state.h"
#include "models/catalogue.h"
#include "part_gl_fixture.h"
#include "scene/play_views.h"
#include "views_testing.h"

namespace vorn::native {
namespace {

using testing::levelState;

// ---- name tables (no window) ----

TEST(SceneNames, WeaponClassesFirstMatchingRowWins) {
  // Each row pairs a name with the key it should get. The order of the rows matters, because the
  // first matching row wins: "Pitchfork" must be tried before "fork", and "Iron Spike" before
  // "pike".
  struct tc {
    const char* name;
    const char* key;
  } cases[] = {
      {"Pitchfork", "pitchfork"},  // before "fork"
      {"Toasting Fork", "spear"},  {"Crutch", "crutch"},        {"Cudgel", "hammer"},
      {"War Hammer", "hammer"},    {"Hand Axe", "axe"},         {"Battle Axe", "axe"},
      {"Gutting Knife", "knife"},  {"Long Sword", "sword"},     {"Broom", "sword"},
      {"Iron Spike", "dagger"},  // before "pike"
      {"Pike", "spear"},           {"Garden Trowel", "shovel"}, {"Meat Cleaver", "axe"},
      {"Morningstar", "mace"},     {"Walking Cane", "pole"},    {"Oak Staff", "staff"},
      {"BROKEN BOTTLE", "bottle"}, {"Soup Ladle", "ladle"},     {"Crowbar", "crowbar"},
  };
  // Streaming the name makes a failure report which row broke.
  for (const tc& c : cases) EXPECT_EQ(weaponClassFor(c.name), c.key) << c.name;
}

// Scale and Banded Mail share the "chain" key, and a name with no armour word, such as Apron,
// still gets "leather".
TEST(SceneNames, ArmorAndFood) {
  EXPECT_EQ(armorClassFor("Ring Mail"), "ring");
  EXPECT_EQ(armorClassFor("Chain Mail"), "chain");
  EXPECT_EQ(armorClassFor("Scale Mail"), "chain");
  EXPECT_EQ(armorClassFor("Banded Mail"), "chain");
  EXPECT_EQ(armorClassFor("Plate Mail"), "plate");
  EXPECT_EQ(armorClassFor("Leather Armor"), "leather");
  EXPECT_EQ(armorClassFor("Apron"), "leather");
  EXPECT_EQ(foodKindFor("rat corpse"), "corpse");
  EXPECT_EQ(foodKindFor("Apple"), "apple");
  EXPECT_EQ(foodKindFor("Food Ration"), "ration");
  EXPECT_EQ(foodKindFor("Hard Bread"), "ration");
}

// "Full Healing" must get the yellow round style rather than the red one for "Healing Potion", so
// its row has to be checked first. Murky and Poison share the same green flask.
TEST(SceneNames, PotionShapesAndLiquids) {
  struct tc {
    const char* name;
    potionStyle want;
  } cases[] = {
      {"Potion of Full Healing", {"round", {255, 224, 64, 255}}},  // not "heal"
      {"Healing Potion", {"round", {232, 80, 96, 255}}},
      {"Potion of Vigor", {"flask", {224, 48, 48, 255}}},
      {"Potion of Vitality", {"tall", {255, 80, 144, 255}}},
      {"Murky Potion", {"flask", {106, 160, 48, 255}}},
      {"Potion of Poison", {"flask", {106, 160, 48, 255}}},
      {"Bubbly Potion", {"round", {80, 176, 208, 255}}},
  };
  for (const tc& c : cases) EXPECT_EQ(potionStyleFor(c.name), c.want) << c.name;
}

// The glyph picks the catalogue category and the name picks the key within it. "$" and "?" use the
// glyph itself as the key under "items". An unknown glyph such as "Z" keeps that key but finds no
// model, while an unknown curio falls back to "trinket".
TEST(SceneNames, ItemModelsComeFromGlyphAndName) {
  struct tc {
    char32_t glyph;
    const char* name;
    const char* category;
    const char* key;
    bool found;
  } cases[] = {
      {U'%', "Apple", "food", "apple", true},
      {U'!', "Murky Potion", "potions", "flask", true},
      {U')', "Pitchfork", "weapons", "pitchfork", true},
      {U'[', "Plate Mail", "armor", "plate", true},
      {U'*', "Begging bowl", "curios", "bowl", true},
      {U'*', "Odd thing", "curios", "trinket", true},
      {U'$', "12 gold", "items", "$", true},
      {U'?', "Scroll of Fire", "items", "?", true},
      {U'Z', "Zed", "items", "Z", false},
  };
  for (const tc& c : cases) {
    itemLook l = itemModelFor(c.glyph, c.name);
    EXPECT_EQ(l.category, c.category) << c.name;
    EXPECT_EQ(l.key, c.key) << c.name;
    EXPECT_EQ(l.model != nullptr, c.found) << c.name;
    if (l.model != nullptr) {
      // Comparing pointers checks that the look points at the catalogue's own entry.
      EXPECT_EQ(l.model, &models::category(c.category).at(c.key));
    }
    // Only potions carry a liquid.
    EXPECT_EQ(l.hasLiquid, c.glyph == U'!') << c.name;
  }
}

// A player with nothing equipped gets empty keys. Once a weapon and armour are equipped, the keys
// come from the same name tables as above.
TEST(SceneNames, EquipmentKeys) {
  game::Player p;
  EXPECT_EQ(weaponKeyFor(p), "");
  EXPECT_EQ(armorKeyFor(p), "");
  game::Item w;
  w.Kind = game::ItemKindWeapon;
  w.Name = "Pitchfork";
  game::Item a;
  a.Kind = game::ItemKindArmor;
  a.Name = "Chain Mail";
  // Add returns the slot, and that slot is what setWeapon and setArmor take.
  p.Inventory.setWeapon(p.Inventory.Add(w));
  p.Inventory.setArmor(p.Inventory.Add(a));
  EXPECT_EQ(weaponKeyFor(p), "pitchfork");
  EXPECT_EQ(armorKeyFor(p), "chain");
}

// ---- the animation test monster (no window) ----

TEST(AnimTestMonster, RatOnFirstWalkableNeighbourInCompassOrder) {
  // Positions are (column, row). With the player at (2, 2) the compass order starts at (1, 1). In
  // the third case the north-east cell (3, 1) is a closed door and is skipped, so the lava at east
  // (3, 2) is taken. In the last case the player sits at (0, 0), so the four neighbours to the
  // west and north are off the map and east (1, 0) comes first.
  struct tc {
    std::vector<std::string> rows;
    game::Position want;  // (-1, -1): none placed
  } cases[] = {
      {{"#####", "#...#", "#.@.#", "#...#", "#####"}, {1, 1}},  // north-west first
      {{"#####", "##.##", "##@.#", "#...#", "#####"}, {2, 1}},  // then north
      {{"#####", "###+#", "##@~#", "#####", "#####"}, {3, 2}},  // closed door no, lava yes
      {{"#####", "#+++#", "#+@+#", "#+++#", "#####"}, {-1, -1}},
      {{"@.", ".."}, {1, 0}},  // off the map is skipped
  };
  for (const tc& c : cases) {
    game::GameState gs = levelState(c.rows);
    // The visibility grid starts all false, so the check at the end proves that spawning marks the
    // rat's cell visible.
    gs.visible = game::newBoolGrid(int64_t(c.rows[0].size()), int64_t(c.rows.size()));
    spawnAnimTestMonster(gs);
    const auto& mons = gs.CurrentLevel.Monsters;
    // noPosition is the (-1, -1) marker used in the table.
    if (c.want == game::noPosition) {
      EXPECT_TRUE(mons.empty());
      continue;
    }
    ASSERT_EQ(mons.size(), 1u) << c.rows[1];
    const game::Monster& m = mons[0];
    EXPECT_EQ(m.Position, c.want) << c.rows[1];
    EXPECT_EQ(m.Kind, game::MonsterKindRat);
    EXPECT_EQ(m.Name, "rat");
    EXPECT_EQ(m.HitPoints, 3);
    EXPECT_EQ(m.MaxHitPoints, 3);
    EXPECT_EQ(m.Glyph, U'r');
    EXPECT_EQ(m.Speed, 0);
    EXPECT_EQ(m.Color, "");
    EXPECT_TRUE(gs.visible[c.want.Y][c.want.X]);
  }
}

// This cell has no walkable neighbour, so no rat is placed, yet the scrolls are still given.
TEST(AnimTestMonster, ThreeFireScrollsWhileThePackHasRoom) {
  game::GameState gs = levelState({"###", "#@#", "###"});
  spawnAnimTestMonster(gs);
  const game::Inventory& inv = gs.Player.Inventory;
  int64_t scrolls = 0;
  // Every slot must hold a fire scroll. Quantities are summed because the three scrolls may share
  // one stacked slot.
  for (int64_t s : inv.OrderedSlots()) {
    const game::Item* it = inv.at(s);
    ASSERT_EQ(it->Name, "Scroll of Fire");
    EXPECT_EQ(it->Kind, game::ItemKindScroll);
    EXPECT_EQ(it->Effect, game::EffectFire);
    EXPECT_EQ(it->Glyph, U'?');
    scrolls += it->quantity();
  }
  EXPECT_EQ(scrolls, 3);

  // A full pack takes nothing more, and nothing breaks.
  game::GameState full = levelState({"###", "#@#", "###"});
  // Distinct names keep the pebbles from stacking, so every inventory slot ends up taken.
  for (int64_t i = 0; i < game::inventorySlots; i++) {
    game::Item junk;
    junk.Kind = game::ItemKindNone;
    junk.Name = "pebble " + std::to_string(i);
    junk.Glyph = U'*';
    full.Player.Inventory.Add(junk);
  }
  spawnAnimTestMonster(full);
  for (int64_t s : full.Player.Inventory.OrderedSlots()) {
    EXPECT_NE(full.Player.Inventory.at(s)->Name, "Scroll of Fire");
  }
}

TEST(AnimTestMonster, OnlyExactlyOneTurnsItOn) {
  // The old value is saved and put back at the end, so the rest of the test run sees the
  // environment unchanged.
  const char* old = std::getenv("VORN_ANIMTEST");
  std::string saved = old ? old : "";
  struct tc {
    const char* value;  // null: unset
    bool on;
  } cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"true", false}, {" 1", false}};
  for (const tc& c : cases) {
    if (c.value) {
      setenv("VORN_ANIMTEST", c.value, 1);
    } else {
      unsetenv("VORN_ANIMTEST");
    }
    EXPECT_EQ(animTestRequested(), c.on) << (c.value ? c.value : "(unset)");
  }
  if (old) {
    setenv("VORN_ANIMTEST", saved.c_str(), 1);
  } else {
    unsetenv("VORN_ANIMTEST");
  }
}

// ---- drawing (window) ----

using testing::flatPart;
using testing::modelOf;
using testing::nearRGB;

// Looks straight down on a level of w by h cells, 60 pixels per cell in a 320 by 240 window,
// so cell (x, y) lands at pixels (60 x + 10 .. 60 x + 70, 60 y .. 60 y + 60) for w = 5, h = 4.
class SceneEntitiesGlTest : public testing::PartGlTest {
 protected:
  // firstPerson is a global that the draw calls read; it starts each test in the overhead view.
  void SetUp() override {
    PartGlTest::SetUp();
    firstPerson = false;
  }
  void TearDown() override {
    firstPerson = false;
    PartGlTest::TearDown();
  }

  // The camera stands 10 units above the centre of the level and looks down, with up set to -z so
  // that row 0 is at the top. With fovy 4, 4 world units span the 240 pixel height, which gives 60
  // pixels per cell. Centred at x = 2.5, cell x = 0 starts at 160 - 2.5 × 60 = 10.
  Camera3D over(float w, float h) {
    return {{w / 2, 10, h / 2}, {w / 2, 0, h / 2}, {0, 0, -1}, 4, CAMERA_ORTHOGRAPHIC};
  }
  // A world point counts as empty when its pixel is near the backdrop colour.
  bool isBackdrop(Vector3 w) { return nearRGB(at(w), testing::backdrop); }
  // Whether anything was drawn within r world units (on screen) of w.
  bool drawnNear(Vector3 w, float r) {
    // Scans a square of side 2r in steps of 0.05 at height w.y. Looking straight down in
    // orthographic view, the height does not move the point on screen.
    for (float dz = -r; dz <= r; dz += 0.05f) {
      for (float dx = -r; dx <= r; dx += 0.05f) {
        if (!isBackdrop({w.x + dx, w.y, w.z + dz})) return true;
      }
    }
    return false;
  }

  // A plain red block 0.3 wide and 0.5 tall: what the tests draw as a monster.
  models::ModelMap blockMonsters(const std::string& key) {
    models::ModelMap m;
    // The box is centred at y = 0.25 with height 0.5, so it rests on the floor with its top at
    // 0.5. Its colour #c03020 is (192, 48, 32), which is what the tests sample.
    m[key] = modelOf({flatPart("box", {0.3, 0.5, 0.3}, "#c03020", {0, 0.25, 0})});
    return m;
  }

  // Everything seen and in view.
  static void seeAll(game::GameState& gs) {
    // The width is read from row 0, so all rows are taken to be the same length.
    game::Level& lvl = gs.CurrentLevel;
    int64_t w = int64_t(lvl.Tiles[0].size()), h = int64_t(lvl.Tiles.size());
    lvl.Seen = game::newBoolGrid(w, h);
    gs.visible = game::newBoolGrid(w, h);
    for (int64_t y = 0; y < h; y++) {
      for (int64_t x = 0; x < w; x++) {
        lvl.Seen[y][x] = true;
        gs.visible[y][x] = true;
      }
    }
  }

  // The player stands at (1, 2) and the rat at (2, 1).
  const std::vector<std::string> room = {".....", "..r..", ".@...", "....."};
};

TEST_F(SceneEntitiesGlTest, MonsterModelStandsOnItsCellOnlyWhenInView) {
  game::GameState gs = levelState(room);
  seeAll(gs);
  firstPerson = true;  // no player model in the way
  anim an = newAnim(gs);
  models::ModelMap mons = blockMonsters("rat");

  begin(over(5, 4));
  drawEntities(r, gs, mons, an, GetTime());
  end();
  // The top of the block is at the rat's cell. The player's cell stays empty because firstPerson
  // hides the body.
  EXPECT_COLOR_NEAR(at({2.5f, 0.5f, 1.5f}), (Color{192, 48, 32, 255}));
  EXPECT_TRUE(isBackdrop({2.5f, 0, 2.5f}));
  EXPECT_TRUE(isBackdrop({1.5f, 0, 1.5f}));
  EXPECT_TRUE(isBackdrop({3.5f, 0, 1.5f}));
  finish();

  // Explored but out of view: not drawn.
  gs.visible[1][2] = false;
  begin(over(5, 4));
  drawEntities(r, gs, mons, an, GetTime());
  end();
  // Only the view was taken away; the cell is still marked as seen.
  EXPECT_TRUE(isBackdrop({2.5f, 0.5f, 1.5f}));
  finish();
}

// A stone golem is looked up under the "vault guardian" key, so a map that has only a "stone
// golem" entry draws nothing.
TEST_F(SceneEntitiesGlTest, StoneGolemWearsTheVaultGuardianModel) {
  game::GameState gs = levelState(room);
  seeAll(gs);
  gs.CurrentLevel.Monsters[0].Name = "stone golem";
  firstPerson = true;
  anim an = newAnim(gs);

  begin(over(5, 4));
  drawEntities(r, gs, blockMonsters("vault guardian"), an, GetTime());
  end();
  EXPECT_FALSE(isBackdrop({2.5f, 0.5f, 1.5f}));
  finish();

  begin(over(5, 4));
  drawEntities(r, gs, blockMonsters("stone golem"), an, GetTime());
  end();
  EXPECT_TRUE(isBackdrop({2.5f, 0.5f, 1.5f}));
  finish();
}

TEST_F(SceneEntitiesGlTest, PlayerDrawnAtTheInterpolatedPosition) {
  game::GameState gs = levelState({".....", ".....", ".....", "....."});
  seeAll(gs);
  gs.Player.Position = {4, 2};
  anim an = newAnim(gs);
  double t0 = GetTime();
  // The glide runs from x = 0.5 to x = 4.5 along z = 2.5, starting at t0 and lasting 1 s.
  an.player = glide{0.5, 2.5, 4.5, 2.5, 0, 0, t0, 1.0};
  an.update(t0 + 0.5);  // eased three quarters of the way: x = 0.5 + 4 x 0.75 = 3.5
  ASSERT_NEAR(an.playerX, 3.5f, 1e-4);

  begin(over(5, 4));
  drawEntities(r, gs, {}, an, t0 + 0.5);
  end();
  EXPECT_FALSE(isBackdrop({3.5f, 0, 2.5f}));
  // The body follows the glide, not Position, so cell (4, 2) stays empty.
  EXPECT_TRUE(isBackdrop({4.5f, 0, 2.5f})) << "drawn on its cell, not where the glide is";
  EXPECT_TRUE(isBackdrop({0.5f, 0, 2.5f}));
  finish();

  // In first person the player's own body is not drawn.
  firstPerson = true;
  begin(over(5, 4));
  drawEntities(r, gs, {}, an, t0 + 0.5);
  end();
  EXPECT_TRUE(isBackdrop({3.5f, 0, 2.5f}));
  finish();
}

TEST_F(SceneEntitiesGlTest, KillShowsARedBurstASurvivorOnlyFlashes) {
  game::GameState gs = levelState(room);
  seeAll(gs);
  firstPerson = true;
  anim an = newAnim(gs);
  const double t0 = GetTime();
  // The player at (1, 2) strikes the rat at (2, 1).
  an.lunges.push_back(lunge{1, 2, 2, 1, t0, true});
  models::ModelMap mons = blockMonsters("rat");
  const double t = t0 + lungeImpact + 0.03;    // burst intensity 0.9: radius 0.27
  const Vector3 beside{2.5f + 0.2f, 0, 1.5f};  // off the block, inside the burst

  // The target survives: a red flash on the block, no burst.
  begin(over(5, 4));
  drawEntities(r, gs, mons, an, t);
  end();
  // Pixels are read between end() and finish(), as in every test here.
  Color flashed = at({2.5f, 0.5f, 1.5f});
  EXPECT_TRUE(isBackdrop(beside));
  finish();
  // The plain block has red 192, so the flash must add more than 60 to it.
  EXPECT_GT(int(flashed.r), 192 + 60) << "the red flash brightens the block";

  // The target died: the burst fills the cell around its centre.
  gs.CurrentLevel.Monsters.clear();
  begin(over(5, 4));
  drawEntities(r, gs, mons, an, t);
  end();
  Color burst = at(beside);
  EXPECT_GT(int(burst.r), 150);
  EXPECT_LT(int(burst.g), 80);
  finish();

  // Before the blow lands and after 0.3 s of burst: nothing.
  for (double when : {t0 + 0.05, t0 + lungeImpact + deathBurstDur + 0.01}) {
    begin(over(5, 4));
    drawEntities(r, gs, mons, an, when);
    end();
    EXPECT_TRUE(isBackdrop(beside)) << when - t0;
    finish();
  }
}

// Three items are placed: a potion on the landing cell (1, 1), an unknown shop item at (3, 1), and
// a potion on the unexplored cell (1, 2).
TEST_F(SceneEntitiesGlTest, GroundItemsHideTheLandingCellAndMarkShopGoods) {
  game::GameState gs = levelState({".....", ".....", ".....", "....."});
  seeAll(gs);
  auto place = [&](char32_t glyph, const char* name, game::Position p, bool shop) {
    game::PlacedItem pi;
    pi.Item.Glyph = glyph;
    pi.Item.Name = name;
    pi.Position = p;
    pi.Shop = shop;
    gs.CurrentLevel.Items.push_back(pi);
  };
  place(U'!', "Murky Potion", {1, 1}, false);
  place(U'Z', "nothing we have a model for", {3, 1}, true);
  place(U'!', "Murky Potion", {1, 2}, false);
  gs.CurrentLevel.Seen[2][1] = false;  // unexplored: not drawn

  const game::Position landing{1, 1};
  begin(over(5, 4));
  // With no landing cell, every explored item is drawn. The shop item has no model but still gets
  // a yellowish marker.
  drawGroundItems(r, gs, nullptr);
  end();
  EXPECT_FALSE(isBackdrop({1.5f, 0, 1.5f}));
  Color marker = at({3.5f, 0, 1.5f});
  EXPECT_TRUE(isBackdrop({1.5f, 0, 2.5f}));
  finish();
  EXPECT_GT(int(marker.r), 200);
  EXPECT_GT(int(marker.g), 150);
  EXPECT_LT(int(marker.b), 120);

  begin(over(5, 4));
  // Passing the landing cell hides the potion there while the shop marker stays.
  drawGroundItems(r, gs, &landing);
  end();
  EXPECT_TRUE(isBackdrop({1.5f, 0, 1.5f}));
  EXPECT_FALSE(isBackdrop({3.5f, 0, 1.5f}));
  finish();
  // Drawing ground potions leaves no liquid tint set on the renderer.
  EXPECT_FALSE(r.hasLiquidTint);
}

TEST_F(SceneEntitiesGlTest, ThrownItemFliesAlongItsPathAndFallsBackToASphere) {
  game::GameState gs = levelState({".....", ".....", ".....", "....."});
  anim an = newAnim(gs);
  const double t0 = GetTime();
  // The item flies along row 2 over five cells, starting at t0 and lasting 0.3 s. Its glyph has no
  // model.
  an.throw_ = throwFlight{{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}, U'Z', "odd thing", t0, 0.3};
  // At half the flight time the pose must be valid; its position is where the sphere is sampled.
  throwPose mid = an.throwPos(t0 + 0.15);
  ASSERT_TRUE(mid.ok);

  begin(over(5, 4));
  drawThrowProjectile(r, an, t0 + 0.15);
  end();
  Color ball = at(mid.pos);
  EXPECT_TRUE(isBackdrop({0.5f, 0, 2.5f}));
  EXPECT_TRUE(isBackdrop({4.5f, 0, 2.5f}));
  finish();
  // The fallback sphere is pale, with high red and green.
  EXPECT_GT(int(ball.r), 200);
  EXPECT_GT(int(ball.g), 180);

  // With a model: the potion tumbles along, and leaves no liquid tint behind.
  an.throw_->glyph = U'!';
  an.throw_->name = "Murky Potion";
  begin(over(5, 4));
  drawThrowProjectile(r, an, t0 + 0.15);
  end();
  // Only the opaque parts fly (the liquid, not the glass), tumbled about the item's middle.
  EXPECT_TRUE(drawnNear(mid.pos, 0.25f));
  finish();
  EXPECT_FALSE(r.hasLiquidTint);

  // Landed: nothing in the air.
  begin(over(5, 4));
  // 0.31 s is past the 0.3 s flight, so nothing should remain in the air.
  drawThrowProjectile(r, an, t0 + 0.31);
  end();
  EXPECT_FALSE(drawnNear(mid.pos, 0.25f));
  finish();
}

// How bright a rectangle of the window is, summed over red, green and blue.
int64_t brightness(int x0, int y0, int x1, int y1) {
  int64_t sum = 0;
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) {
      Color c = gfxtest::windowPixel(x, y);
      sum += c.r + c.g + c.b;
    }
  }
  return sum;
}

TEST_F(SceneEntitiesGlTest, FireBurstLightsUpItsArea) {
  game::GameState gs = levelState({".....", ".....", ".....", "....."});
  anim an = newAnim(gs);
  const double t0 = GetTime();
  fireBurst fb;
  // Nine tiles cover x 1..3 and y 0..2. Only the centre (2, 1) carries the true flag.
  for (int64_t y = 0; y <= 2; y++) {
    for (int64_t x = 1; x <= 3; x++) fb.tiles.push_back({x, y, x == 2 && y == 1});
  }
  fb.start = t0;
  an.fire = fb;

  auto frameBrightness = [&](double now, int x0, int y0, int x1, int y1) {
    begin(over(5, 4));
    // A black clear rather than the backdrop lets brightness 0 mean an unlit area.
    ClearBackground(BLACK);
    drawFireBurst(an, now);
    end();
    int64_t b = brightness(x0, y0, x1, y1);
    finish();
    return b;
  };
  // The burst's 3 x 3 cells cover pixels 70..250 by 0..180; the bottom row stays dark.
  const int64_t lit = frameBrightness(t0 + 0.2, 70, 0, 250, 180);
  const int64_t outside = frameBrightness(t0 + 0.2, 10, 190, 310, 240);
  // The centre cell (2, 1) maps to pixels 130..190 by 60..120, and the corner cell (1, 0) maps to
  // 70..130 by 0..60.
  const int64_t centre = frameBrightness(t0 + 0.2, 130, 60, 190, 120);
  const int64_t corner = frameBrightness(t0 + 0.2, 70, 0, 130, 60);
  EXPECT_GT(lit, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(centre, corner) << "the centre burns with more tongues and sparks";

  // A warm colour: red dominates.
  begin(over(5, 4));
  ClearBackground(BLACK);
  drawFireBurst(an, t0 + 0.2);
  end();
  Color c = at({2.5f, 0, 1.5f});
  finish();
  // Sampled at the centre cell.
  EXPECT_GT(int(c.r), int(c.b) + 40);

  // After 0.72 s the burst is over; without a record there is nothing either.
  an.update(t0 + fireBurstDur + 0.01);
  EXPECT_EQ(frameBrightness(t0 + fireBurstDur + 0.01, 0, 0, 320, 240), 0);
}

// The eye sits in the player's cell. Nothing should be drawn until a weapon whose name maps to a
// model is equipped.
TEST_F(SceneEntitiesGlTest, FirstPersonArmOnlyWithAWeaponWithAModel) {
  game::GameState gs = levelState({".....", ".....", ".....", "....."});
  gs.Player.Position = {2, 2};
  anim an = newAnim(gs);
  firstPerson = true;
  // The crawler's eye on the player's cell, facing south (+z) as the arm is turned.
  Camera3D eye = crawlerCamPitch(2.5f, 2.5f, 0, 0);

  auto drawnPixels = [&]() {
    begin(eye);
    drawFirstPersonWeapon(r, gs, an, 0, GetTime());
    end();
    int64_t n = 0;
    // Sampling every fourth pixel in each direction keeps the count cheap; 20 hits are enough to
    // show the arm.
    for (int y = 0; y < height; y += 4) {
      for (int x = 0; x < width; x += 4) {
        if (!nearRGB(gfxtest::windowPixel(x, y), testing::backdrop)) n++;
      }
    }
    finish();
    return n;
  };
  EXPECT_EQ(drawnPixels(), 0) << "bare hands draw nothing";

  game::Item w;
  w.Kind = game::ItemKindWeapon;
  w.Name = "Long Sword";
  w.Glyph = U')';
  gs.Player.Inventory.setWeapon(gs.Player.Inventory.Add(w));
  // "Long Sword" maps to the "sword" key.
  EXPECT_GT(drawnPixels(), 20);
}

}  // namespace
}  // namespace vorn::native
