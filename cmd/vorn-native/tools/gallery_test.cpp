// The model gallery: the rows and their layout from the shipped catalogue and from a
// catalogue with gaps, the fly camera frame by frame, label culling, and the running mode
// under scripted keys and mouse.
#include "gallery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "parts/part_draw.h"

namespace vorn::native {
namespace {

std::vector<std::string> labelsOf(const std::vector<cell>& row) {
  std::vector<std::string> out;
  for (const cell& c : row) out.push_back(c.label);
  return out;
}

const cell* findLabel(const gallery& g, const std::string& label) {
  for (const cell& c : g.cells) {
    if (c.label == label) return &c;
  }
  return nullptr;
}

TEST(GalleryLayout, ShippedRowsInOrder) {
  gallery g = buildGallery();
  // Each row's exhibits in order, the rows at z = 0, 3, ..., 24.
  std::vector<std::vector<std::string>> want = {
      {"stairs up", "stairs down", "fountain", "dried fountain", "altar", "orb tile", "rubble",
       "moss"},
      {"door (closed)", "door (open)"},
      {"rat", "bat", "snake", "feral cat", "tamed cat", "goblin", "orc", "ogre"},
      {"troll", "wraith", "kobold", "green slime", "snapping turtle", "shopkeeper",
       "vault guardian"},
      {"scroll", "gold", "orb/curio", "apple", "food ration", "corpse"},
      {"dagger", "sword", "axe", "mace", "hammer", "spear", "staff"},
      {"shovel", "crowbar", "ladle", "pitchfork", "bottle", "knife", "crutch", "pole"},
      {"leather", "ring mail", "chain mail", "plate mail", "potion (round)", "potion (tall)",
       "potion (flask)"},
      {"player", "player +sword", "player +axe", "player leather", "player ring", "player chain",
       "player plate", "player mace+plate"},
  };
  std::map<int, std::vector<cell>> rows;
  for (const cell& c : g.cells) {
    float r = c.z / galleryRowStep;
    ASSERT_FLOAT_EQ(r, std::round(r)) << c.label;
    rows[int(r)].push_back(c);
  }
  ASSERT_EQ(rows.size(), want.size());
  for (size_t r = 0; r < want.size(); r++) {
    EXPECT_EQ(labelsOf(rows[int(r)]), want[r]) << "row " << r;
    for (size_t i = 0; i < rows[int(r)].size(); i++) {
      EXPECT_FLOAT_EQ(rows[int(r)][i].x, 2.5f * float(i)) << rows[int(r)][i].label;
      EXPECT_FALSE(rows[int(r)][i].m.Parts.empty()) << rows[int(r)][i].label;
    }
  }
  EXPECT_FLOAT_EQ(g.cx, 8.75f);
  EXPECT_FLOAT_EQ(g.cz, 12);

  // Only the stairs down stand without a plinth.
  for (const cell& c : g.cells) EXPECT_EQ(c.noFloor, c.label == "stairs down") << c.label;

  // No curio, no "&" and no torch among the exhibits.
  EXPECT_EQ(findLabel(g, "torch"), nullptr);

  // The compositions wear and wield what their labels say: the player with plate wears more
  // parts than the bare one, and the mace adds to that.
  const cell* bare = findLabel(g, "player");
  const cell* plate = findLabel(g, "player plate");
  const cell* both = findLabel(g, "player mace+plate");
  ASSERT_TRUE(bare && plate && both);
  EXPECT_GT(plate->m.Parts.size(), bare->m.Parts.size());
  EXPECT_GT(both->m.Parts.size(), plate->m.Parts.size());
}

TEST(GalleryLayout, HomeViewLooksAtTheMiddle) {
  flyCam c = homeFlyCam(buildGallery());
  EXPECT_FLOAT_EQ(c.pos.x, 8.75f);
  EXPECT_FLOAT_EQ(c.pos.y, 9);
  EXPECT_FLOAT_EQ(c.pos.z, 24);
  // Straight ahead (-z) and down toward (8.75, 0.4, 12).
  Vector3 d = dirFromAngles(c.yaw, c.pitch);
  EXPECT_NEAR(d.x, 0, 1e-5);
  EXPECT_LT(d.z, 0);
  EXPECT_NEAR(-d.y / -d.z, (9 - 0.4) / 12, 1e-4);
  EXPECT_FALSE(c.captured);  // the mode captures the mouse itself
}

// A catalogue of a few named keys per category.
struct fakeCatalogue {
  std::map<std::string, models::ModelMap, std::less<>> cats;
  models::ModelMap none;

  void add(const std::string& category, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
      models::Model m;
      m.Parts.push_back(models::Part{});
      m.Parts.back().Shape = "box";
      cats[category][k] = m;
    }
  }
  categoryLookup lookup() {
    return [this](std::string_view name) -> const models::ModelMap& {
      auto it = cats.find(name);
      return it == cats.end() ? none : it->second;
    };
  }
};

TEST(GalleryLayout, MissingKeysCloseUpTheirRow) {
  fakeCatalogue cat;
  cat.add("features", {"2", "9", "14"});
  cat.add("monsters", {"rat", "bat", "goblin", "orc", "troll"});
  cat.add("weapons", {"sword", "knife"});
  auto rows = galleryRows(cat.lookup());
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(labelsOf(rows[0]), (std::vector<std::string>{"stairs down", "altar"}));
  EXPECT_TRUE(rows[0][0].noFloor);
  EXPECT_EQ(labelsOf(rows[1]), (std::vector<std::string>{"door (open)"}));
  // Five monsters split three and two.
  EXPECT_EQ(labelsOf(rows[2]), (std::vector<std::string>{"rat", "bat", "goblin"}));
  EXPECT_EQ(labelsOf(rows[3]), (std::vector<std::string>{"orc", "troll"}));
  EXPECT_TRUE(rows[4].empty());
  EXPECT_EQ(labelsOf(rows[5]), (std::vector<std::string>{"sword"}));
  EXPECT_EQ(labelsOf(rows[6]), (std::vector<std::string>{"knife"}));
  EXPECT_TRUE(rows[7].empty());
  EXPECT_EQ(rows[8].size(), 8u);  // the compositions come from the player models

  gallery g = layoutGallery(rows);
  const cell* altar = findLabel(g, "altar");
  ASSERT_NE(altar, nullptr);
  EXPECT_FLOAT_EQ(altar->x, 2.5f);
  EXPECT_FLOAT_EQ(altar->z, 0);
  // The knife's row keeps its place behind the empty item row.
  const cell* knife = findLabel(g, "knife");
  ASSERT_NE(knife, nullptr);
  EXPECT_FLOAT_EQ(knife->x, 0);
  EXPECT_FLOAT_EQ(knife->z, 18);
}

TEST(GalleryLayout, WidthFollowsTheLongestRowButNeverBelowEight) {
  auto rowOf = [](int n) {
    std::vector<cell> row(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) row[size_t(i)].label = std::to_string(i);
    return row;
  };
  struct Case {
    std::vector<int> lengths;
    float cx;
  };
  const Case cases[] = {
      {{3, 2, 5}, 8.75f},
      {{}, 8.75f},
      {{8}, 8.75f},
      {{1, 11, 0}, 12.5f},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<cell>> rows;
    for (int n : c.lengths) rows.push_back(rowOf(n));
    gallery g = layoutGallery(rows);
    EXPECT_FLOAT_EQ(g.cx, c.cx) << c.lengths.size() << " rows";
    EXPECT_FLOAT_EQ(g.cz, 12);
  }
}

// A camera at rest at the origin looking along -z, level, not captured.
flyCam levelCam() {
  flyCam c;
  c.homePos = {1, 2, 3};
  c.homeYaw = 0.5f;
  c.homePitch = -0.25f;
  return c;
}

flyInput frame(float dt = 1.0f / 60) {
  flyInput in;
  in.dt = dt;
  return in;
}

TEST(GalleryFlyCam, MovementPerFrame) {
  struct Case {
    const char* name;
    flyInput in;
    Vector3 want;
  };
  const float s = 7.0f / 60;
  auto with = [](auto set, float dt = 1.0f / 60) {
    flyInput in = frame(dt);
    set(in);
    return in;
  };
  const Case cases[] = {
      {"W", with([](flyInput& i) { i.forward = true; }), {0, 0, -s}},
      {"S", with([](flyInput& i) { i.back = true; }), {0, 0, s}},
      {"W and S cancel", with([](flyInput& i) { i.forward = i.back = true; }), {0, 0, 0}},
      {"D", with([](flyInput& i) { i.right = true; }), {s, 0, 0}},
      {"A", with([](flyInput& i) { i.left = true; }), {-s, 0, 0}},
      {"up", with([](flyInput& i) { i.up = true; }), {0, s, 0}},
      {"down", with([](flyInput& i) { i.down = true; }), {0, -s, 0}},
      {"Shift triples", with([](flyInput& i) { i.forward = i.sprint = true; }), {0, 0, -3 * s}},
      {"wheel notch up",
       with([](flyInput& i) { i.forward = true, i.wheel = 1; }),
       {0, 0, -9.0f / 60}},
      {"wheel notch down",
       with([](flyInput& i) { i.forward = true, i.wheel = -1; }),
       {0, 0, -5.0f / 60}},
      {"wheel never below 1",
       with([](flyInput& i) { i.forward = true, i.wheel = -10; }),
       {0, 0, -1.0f / 60}},
      {"wheel never above 60",
       with([](flyInput& i) { i.forward = i.sprint = true, i.wheel = 30; }),
       {0, 0, -1}},
      {"a long frame counts as 1/60",
       with([](flyInput& i) { i.forward = true; }, 0.5f),
       {0, 0, -s}},
      {"no frame time counts as 1/60", with([](flyInput& i) { i.forward = true; }, 0), {0, 0, -s}},
      {"0.1 s is a real frame", with([](flyInput& i) { i.forward = true; }, 0.1f), {0, 0, -0.7f}},
      {"all at once", with([](flyInput& i) { i.forward = i.right = i.up = true; }), {s, s, -s}},
  };
  for (const Case& c : cases) {
    flyCam cam = levelCam();
    EXPECT_EQ(stepFlyCam(cam, c.in), cursorKeep) << c.name;
    EXPECT_NEAR(cam.pos.x, c.want.x, 1e-5) << c.name;
    EXPECT_NEAR(cam.pos.y, c.want.y, 1e-5) << c.name;
    EXPECT_NEAR(cam.pos.z, c.want.z, 1e-5) << c.name;
  }
}

TEST(GalleryFlyCam, WheelLastsOneFrame) {
  flyCam cam = levelCam();
  flyInput in = frame();
  in.wheel = 2;
  stepFlyCam(cam, in);
  EXPECT_FLOAT_EQ(cam.speed, 11);
  stepFlyCam(cam, frame());
  EXPECT_FLOAT_EQ(cam.speed, 7);
}

TEST(GalleryFlyCam, ForwardClimbsWhenLookingUp) {
  flyCam cam = levelCam();
  cam.yaw = 1.0f;
  cam.pitch = 0.5f;
  flyInput in = frame();
  in.forward = true;
  stepFlyCam(cam, in);
  Vector3 d = dirFromAngles(1.0f, 0.5f);
  EXPECT_GT(cam.pos.y, 0);
  EXPECT_NEAR(cam.pos.x, d.x * 7 / 60, 1e-5);
  EXPECT_NEAR(cam.pos.y, d.y * 7 / 60, 1e-5);
  EXPECT_NEAR(cam.pos.z, d.z * 7 / 60, 1e-5);
  // Strafing stays level and square to the heading.
  flyCam side = levelCam();
  side.yaw = 1.0f;
  side.pitch = 0.5f;
  in = frame();
  in.right = true;
  stepFlyCam(side, in);
  EXPECT_FLOAT_EQ(side.pos.y, 0);
  EXPECT_NEAR(side.pos.x * d.x + side.pos.z * d.z, 0, 1e-6);
}

TEST(GalleryFlyCam, MouseLookOnlyWhileCapturedAndPitchLimited) {
  flyCam cam = levelCam();
  flyInput in = frame();
  in.mouseDelta = {100, 40};
  stepFlyCam(cam, in);
  EXPECT_FLOAT_EQ(cam.yaw, 0);
  EXPECT_FLOAT_EQ(cam.pitch, 0);

  cam.captured = true;
  stepFlyCam(cam, in);
  EXPECT_FLOAT_EQ(cam.yaw, 0.25f);
  EXPECT_FLOAT_EQ(cam.pitch, -0.1f);

  in.mouseDelta = {0, -5000};  // far up
  stepFlyCam(cam, in);
  EXPECT_FLOAT_EQ(cam.pitch, 1.5f);
  in.mouseDelta = {0, 5000};  // far down
  stepFlyCam(cam, in);
  EXPECT_FLOAT_EQ(cam.pitch, -1.5f);
}

TEST(GalleryFlyCam, TabEscapeAndReset) {
  flyCam cam = levelCam();
  cam.captured = true;
  flyInput tab = frame();
  tab.tab = true;
  flyInput esc = frame();
  esc.escape = true;

  EXPECT_EQ(stepFlyCam(cam, tab), cursorFree);
  EXPECT_FALSE(cam.captured);
  EXPECT_EQ(stepFlyCam(cam, esc), cursorKeep) << "Escape with the mouse already free";
  EXPECT_FALSE(cam.captured);
  EXPECT_EQ(stepFlyCam(cam, tab), cursorCapture);
  EXPECT_TRUE(cam.captured);
  EXPECT_EQ(stepFlyCam(cam, esc), cursorFree);
  EXPECT_FALSE(cam.captured);

  flyInput both = frame();
  both.tab = both.escape = true;
  cam.captured = true;
  EXPECT_EQ(stepFlyCam(cam, both), cursorFree) << "Tab frees; Escape then finds it free";
  EXPECT_FALSE(cam.captured);

  // R returns to the home view before this frame's flight.
  cam.pos = {40, 40, 40};
  cam.yaw = 2;
  cam.pitch = 1;
  flyInput r = frame();
  r.reset = true;
  r.up = true;
  stepFlyCam(cam, r);
  EXPECT_FLOAT_EQ(cam.pos.x, 1);
  EXPECT_FLOAT_EQ(cam.pos.y, 2 + 7.0f / 60);
  EXPECT_FLOAT_EQ(cam.pos.z, 3);
  EXPECT_FLOAT_EQ(cam.yaw, 0.5f);
  EXPECT_FLOAT_EQ(cam.pitch, -0.25f);
}

TEST(GalleryLabels, CulledOutsideTheLabelledArea) {
  struct Case {
    Vector2 p;
    int w;
    bool shown;
    int x, y;
  };
  const Case cases[] = {
      {{500, 300}, 40, true, 480, 300}, {{500.9f, 300.7f}, 41, true, 480, 300},
      {{-50, 60}, 10, true, -55, 60},   {{1150, 770}, 10, true, 1145, 770},
      {{-50.5f, 300}, 10, false, 0, 0}, {{1150.5f, 300}, 10, false, 0, 0},
      {{500, 59.5f}, 10, false, 0, 0},  {{500, 770.5f}, 10, false, 0, 0},
  };
  for (const Case& c : cases) {
    auto spot = labelSpot(c.p, c.w);
    ASSERT_EQ(spot.has_value(), c.shown) << c.p.x << "," << c.p.y;
    if (spot) {
      EXPECT_EQ(spot->first, c.x) << c.p.x << "," << c.p.y;
      EXPECT_EQ(spot->second, c.y) << c.p.x << "," << c.p.y;
    }
  }
}

// The running mode under the virtual clock and scripted input. Without a display it fails in
// SetUp; it never skips.
class GalleryGlTest : public ::testing::Test {
 protected:
  std::unique_ptr<galleryMode> g;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    g = startGallery();
    ASSERT_EQ(GetScreenWidth(), 1100) << "no window: these tests need a display";
    ASSERT_EQ(GetScreenHeight(), 760);
  }
  void TearDown() override {
    if (g) endGallery(*g);
    gfxtest::restoreDefaults();
  }
};

// The pointer lying anywhere in the window when the gallery opens: its position, reported
// with the first events after the mouse is captured, does not turn the home view.
TEST_F(GalleryGlTest, OpensAtTheHomeViewWhereverThePointerLies) {
  const float yaw = g->cam.yaw, pitch = g->cam.pitch;
  gfxtest::moveMouse(900, 120);
  gfxtest::poll();
  galleryFrame(*g);
  galleryFrame(*g);
  EXPECT_FLOAT_EQ(g->cam.yaw, yaw);
  EXPECT_FLOAT_EQ(g->cam.pitch, pitch);
  // From there on the mouse looks as usual.
  gfxtest::moveMouse(900 + 40, 120);
  gfxtest::poll();
  galleryFrame(*g);
  EXPECT_NEAR(g->cam.yaw, yaw + 40 * 0.0025f, 1e-4);
}

TEST_F(GalleryGlTest, FliesLooksAndFreesTheMouse) {
  ASSERT_TRUE(g->cam.captured);
  ASSERT_NE(g->sh.id, 0u) << "the part shader did not build";
  const Vector3 home = g->cam.pos;
  galleryFrame(*g);
  EXPECT_FLOAT_EQ(g->cam.pos.z, home.z) << "nothing held, nothing moves";

  // Three frames with W held fly along the view, 7 units a second.
  gfxtest::pressKey(KEY_W);
  gfxtest::poll();
  const Vector3 d = dirFromAngles(g->cam.yaw, g->cam.pitch);
  for (int i = 0; i < 3; i++) galleryFrame(*g);
  gfxtest::releaseKey(KEY_W);
  gfxtest::poll();
  const float moved =
      std::hypot(g->cam.pos.x - home.x, g->cam.pos.y - home.y, g->cam.pos.z - home.z);
  EXPECT_NEAR(moved, 3 * 7.0f / 60, 0.02f);
  EXPECT_LT(g->cam.pos.z, home.z);
  EXPECT_NEAR((g->cam.pos.y - home.y) / (g->cam.pos.z - home.z), d.y / d.z, 1e-3);

  // The captured mouse turns the view.
  const float yaw = g->cam.yaw;
  gfxtest::moveMouse(550 + 40, 380);
  gfxtest::poll();
  galleryFrame(*g);
  EXPECT_NEAR(g->cam.yaw, yaw + 40 * 0.0025f, 1e-4);

  // Tab frees the mouse; a free mouse no longer turns the view; Escape leaves it free.
  gfxtest::tapKey(KEY_TAB);
  gfxtest::poll();
  galleryFrame(*g);
  EXPECT_FALSE(g->cam.captured);
  const float freeYaw = g->cam.yaw;
  gfxtest::moveMouse(100, 100);
  gfxtest::tapKey(KEY_ESCAPE);
  gfxtest::poll();
  galleryFrame(*g);
  EXPECT_FLOAT_EQ(g->cam.yaw, freeYaw);
  EXPECT_FALSE(g->cam.captured);
  EXPECT_FALSE(WindowShouldClose()) << "Escape never closes the gallery";

  // R flies home.
  gfxtest::tapKey(KEY_R);
  gfxtest::poll();
  galleryFrame(*g);
  EXPECT_FLOAT_EQ(g->cam.pos.x, home.x);
  EXPECT_FLOAT_EQ(g->cam.pos.y, home.y);
  EXPECT_FLOAT_EQ(g->cam.pos.z, home.z);
}

// Whatever part was drawn last (a glowing metal one, a wooden one, a plain one, or none yet),
// the plinths drawn next look the same.
TEST_F(GalleryGlTest, PlinthsLookTheSameWhateverWasDrawnBeforeThem) {
  gallery one;
  one.cells.push_back(cell{});
  const Camera3D cam{{0, 3, 3}, {0, 0, 0}, {0, 1, 0}, 50, CAMERA_PERSPECTIVE};
  auto partOf = [](auto setUp) {
    models::Part p;
    p.Shape = std::string(models::shapeSphere);
    p.Dims = {0.3};
    p.Color = "#40e0e0";
    setUp(p);
    models::Model m;
    m.Parts = {p};
    return m;
  };
  struct before {
    const char* name;
    std::optional<models::Model> m;
  };
  const before cases[] = {
      {"nothing", std::nullopt},
      {"plain", partOf([](models::Part& p) {
         p.Rough = 1;
         p.Metal = 0;
         p.Emissive = "#000000";
       })},
      {"glowing metal", partOf([](models::Part& p) {
         p.Rough = 0.1;
         p.Metal = 1;
         p.Emissive = "#00ffff";
         p.EmissiveInt = 2;
       })},
      {"wood", partOf([](models::Part& p) { p.Wood = true; })},
  };
  // Points on the plinth's top, clear of the part drawn beside it.
  const Vector3 spots[] = {{0, 0.12f, 0}, {-0.3f, 0.12f, 0.3f}, {0.3f, 0.12f, -0.3f}};
  std::vector<std::vector<Color>> seen;
  for (const before& b : cases) {
    BeginDrawing();
    ClearBackground(galleryClear);
    BeginMode3D(cam);
    g->r.setView(cam.position);
    if (b.m) placeModelAt(g->r, *b.m, 1.5f, 0);
    drawPlinths(g->r, one);
    EndMode3D();
    std::vector<Color> px;
    for (Vector3 w : spots) {
      Vector2 s = GetWorldToScreen(w, cam);
      px.push_back(gfxtest::windowPixel(int(s.x), int(s.y)));
    }
    EndDrawing();
    seen.push_back(px);
  }
  for (size_t i = 1; i < seen.size(); i++) {
    for (size_t k = 0; k < seen[i].size(); k++) {
      const Color a = seen[i][k], want = seen[0][k];
      EXPECT_TRUE(gfxtest::near(a, want, 2))
          << "after " << cases[i].name << ", spot " << k << ": (" << int(a.r) << "," << int(a.g)
          << "," << int(a.b) << ") against (" << int(want.r) << "," << int(want.g) << ","
          << int(want.b) << ") after nothing";
    }
  }
  // And they are the dark plinth colour, not the glow: blue barely above red.
  EXPECT_LT(int(seen[0][0].b) - int(seen[0][0].r), 20);
}

}  // namespace
}  // namespace vorn::native
