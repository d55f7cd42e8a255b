// Part drawing: the geometry helpers as numbers, and placement, passes, tints, materials
// and shapes as pixels read back from a window.
#include "parts/part_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "models/catalogue.h"
#include "part_gl_fixture.h"

namespace vorn::native {
namespace {

using testing::backdrop;
using testing::flatPart;
using testing::fromFront;
using testing::modelOf;
using testing::scaled;
using testing::topDown;

constexpr double pi = std::numbers::pi;
constexpr Color grey{160, 160, 160, 255};

bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(ParseHexColor, ReadsSixHexDigitsAfterAHashAndOtherwiseGivesGrey) {
  struct Case {
    const char* text;
    Color want;
  } cases[] = {
      {"#000000", {0, 0, 0, 255}},
      {"#ffffff", {255, 255, 255, 255}},
      {"#C86432", {200, 100, 50, 255}},
      {"#c86432", {200, 100, 50, 255}},
      {"#aBcDeF", {171, 205, 239, 255}},
      {"", grey},
      {"#12345", grey},       // five digits
      {"#1234567", grey},     // seven
      {"123456", grey},       // no hash
      {"x123456", grey},      // something else first
      {"#12g456", grey},      // not a hex digit
      {"#-12345", grey},      // no signs
      {"# 12345", grey},
      {"#+1+2+3", grey},
  };
  for (const Case& c : cases) {
    Color got = parseHexColor(c.text);
    EXPECT_TRUE(sameColor(got, c.want)) << '"' << c.text << "\" gave " << int(got.r) << ","
                                        << int(got.g) << "," << int(got.b) << "," << int(got.a);
  }
}

TEST(SmallHelpers, ClampMaxAddAndScale) {
  EXPECT_EQ(clampf(-1, 0, 1), 0);
  EXPECT_EQ(clampf(2, 0, 1), 1);
  EXPECT_EQ(clampf(0.25f, 0, 1), 0.25f);
  EXPECT_EQ(maxf(-2, -3), -2);
  EXPECT_EQ(f(0.1), 0.1f);
  Vector3 s = add({1, 2, 3}, scale3({1, -1, 0.5f}, 2));
  EXPECT_EQ(s.x, 3);
  EXPECT_EQ(s.y, 0);
  EXPECT_EQ(s.z, 4);
}

TEST(LookAngles, InvertDirFromAngles) {
  auto [yaw0, pitch0] = lookAngles({0, 0, 0}, {0, 0, -1});
  EXPECT_FLOAT_EQ(yaw0, 0);
  EXPECT_FLOAT_EQ(pitch0, 0);
  auto [yawEast, pitchEast] = lookAngles({0, 0, 0}, {1, 0, 0});
  EXPECT_FLOAT_EQ(yawEast, float(pi / 2));
  EXPECT_FLOAT_EQ(pitchEast, 0);
  auto [yawUp, pitchUp] = lookAngles({1, 1, 1}, {1, 3, 1});
  EXPECT_FLOAT_EQ(pitchUp, float(pi / 2));
  (void)yawUp;

  Vector3 ahead = dirFromAngles(0, 0);
  EXPECT_NEAR(ahead.x, 0, 1e-6);
  EXPECT_NEAR(ahead.y, 0, 1e-6);
  EXPECT_NEAR(ahead.z, -1, 1e-6);

  for (float yaw : {-3.0f, -1.2f, 0.0f, 0.4f, 2.5f}) {
    for (float pitch : {-1.4f, -0.3f, 0.0f, 0.7f, 1.5f}) {
      Vector3 from{2, -1, 5};
      Vector3 d = dirFromAngles(yaw, pitch);
      EXPECT_NEAR(std::hypot(std::hypot(d.x, d.y), d.z), 1, 1e-6);
      auto [y, p] = lookAngles(from, add(from, scale3(d, 3)));
      EXPECT_NEAR(y, yaw, 1e-4) << yaw << " " << pitch;
      EXPECT_NEAR(p, pitch, 1e-4) << yaw << " " << pitch;
    }
  }
}

models::Part shaped(std::string shape, std::vector<double> dims, double y) {
  models::Part p;
  p.Shape = std::move(shape);
  p.Dims = std::move(dims);
  p.Pos = {5, y, -5};
  return p;
}

TEST(ModelYCenter, MiddleOfTheTopLevelPartsHeights) {
  struct Case {
    const char* name;
    std::vector<models::Part> parts;
    float want;
  } cases[] = {
      {"no parts", {}, 0},
      {"box", {shaped("box", {0.5, 0.4, 0.5}, 0.3)}, 0.3f},
      {"box and sphere", {shaped("box", {1, 0.2, 1}, 0.1), shaped("sphere", {0.3}, 1.0)}, 0.65f},
      {"cylinder and cone", {shaped("cylinder", {0.1, 0.1, 1.0}, 0.5), shaped("cone", {0.2, 0.4}, 1.2)},
       0.7f},
      {"torus and circle", {shaped("torus", {0.5, 0.1}, 2), shaped("circle", {0.25}, 0)}, 1.125f},
      {"too few sizes count as points", {shaped("box", {1}, 0.2), shaped("cylinder", {1, 1}, 0.6)},
       0.4f},
      {"balls and groups are points", {shaped("octa", {0.5}, 1), shaped("group", {}, 3)}, 2.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(modelYCenter(modelOf(c.parts)), c.want, 1e-6) << c.name;
  }
  // Rotation and scale are not looked at.
  models::Part tilted = shaped("box", {0.5, 0.4, 0.5}, 0.3);
  tilted.Rot = models::Vec3{pi / 2, 0, 0};
  tilted.Scale = models::Vec3{1, 3, 1};
  EXPECT_NEAR(modelYCenter(modelOf({tilted})), 0.3f, 1e-6);
}

TEST(MeshKeyFor, CopiesSevenSizesAndTheSphereArc) {
  models::Part p = shaped("box", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0);
  p.Seg = 9;
  meshKey k = meshKeyFor(p);
  EXPECT_EQ(k.shape, "box");
  EXPECT_EQ(k.dims, (std::array<double, 7>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(k.seg, 9);

  EXPECT_EQ(meshKeyFor(shaped("cone", {0.2}, 0)).dims, (std::array<double, 7>{0.2, 0, 0, 0, 0, 0, 0}));

  models::Part s = shaped("sphere", {0.4, 9, 9, 9, 9, 9}, 0);
  s.SphereArc = {0.1, 0.2, 0.3, 0.4};
  EXPECT_EQ(meshKeyFor(s).dims, (std::array<double, 7>{0.4, 0.1, 0.2, 0.3, 0.4, 9, 0}));
  s.SphereArc = {0.1, 0.2, 0.3};  // not four numbers: ignored
  EXPECT_EQ(meshKeyFor(s).dims, (std::array<double, 7>{0.4, 9, 9, 9, 9, 9, 0}));
  models::Part b = shaped("box", {0.4}, 0);
  b.SphereArc = {0.1, 0.2, 0.3, 0.4};  // not a sphere: ignored
  EXPECT_EQ(meshKeyFor(b).dims, (std::array<double, 7>{0.4, 0, 0, 0, 0, 0, 0}));

  // Equal parts of different models share a key.
  EXPECT_EQ(meshKeyFor(shaped("box", {1, 2}, 0)), meshKeyFor(shaped("box", {1, 2, 0}, 7)));
}

TEST(GrainAxis, LongestSidePreferringYThenX) {
  struct Case {
    const char* shape;
    std::vector<double> dims;
    Vector3 want;
  } cases[] = {
      {"cylinder", {1, 1, 0.1}, {0, 1, 0}},
      {"cone", {5, 0.1}, {0, 1, 0}},
      {"box", {0.2, 0.9, 0.3}, {0, 1, 0}},
      {"box", {0.9, 0.2, 0.3}, {1, 0, 0}},
      {"box", {0.2, 0.3, 0.9}, {0, 0, 1}},
      {"box", {0.5, 0.5, 0.5}, {0, 1, 0}},
      {"box", {0.5, 0.2, 0.5}, {1, 0, 0}},
      {"box", {0.9}, {1, 0, 0}},
      {"box", {}, {0, 1, 0}},
      {"sphere", {0.3}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Vector3 g = grainAxis(c.shape, c.dims);
    EXPECT_EQ(g.x, c.want.x) << c.shape << " " << c.dims.size();
    EXPECT_EQ(g.y, c.want.y) << c.shape << " " << c.dims.size();
    EXPECT_EQ(g.z, c.want.z) << c.shape << " " << c.dims.size();
  }
}

// The player's model from the shipped catalogue: body by equipment, worn armour, and the
// wielded weapon in the hand's group part.
TEST(PlayerComposed, BodyArmourAndWeaponInTheGrip) {
  const models::ModelMap& players = models::Players();
  const models::ModelMap& armour = models::PlayerArmor();
  const models::ModelMap& weapons = models::Weapons();
  ASSERT_TRUE(players.contains("base") && players.contains("base:armed") &&
              players.contains("base:armored") && players.contains("base:armored:armed"));
  ASSERT_TRUE(armour.contains("plate") && weapons.contains("sword"));

  auto concat = [](std::vector<models::Part> a, const std::vector<models::Part>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  auto grip = [&](const std::string& weapon, double chop) {
    models::Part g;
    g.Shape = "group";
    g.Pos = {0.24, 0.88, 0.32};
    g.Rot = models::Vec3{chop - 0.35, -pi / 2, 0};
    g.Scale = models::Vec3{0.82, 0.82, 0.82};
    g.Child = weapons.at(weapon);
    return g;
  };
  const auto& base = players.at("base").Parts;
  const auto& armed = players.at("base:armed").Parts;
  const auto& armored = players.at("base:armored").Parts;
  const auto& both = players.at("base:armored:armed").Parts;
  const auto& plate = armour.at("plate").Parts;

  struct Case {
    const char* name;
    bool armed;
    std::string weapon;
    bool armored;
    std::string armor;
    double chop;
    std::vector<models::Part> want;
  } cases[] = {
      {"nothing wielded or worn", false, "sword", false, "plate", 0, base},
      {"a sword", true, "sword", false, "", 0, concat(armed, {grip("sword", 0)})},
      {"a sword mid-swing", true, "sword", false, "", 0.7, concat(armed, {grip("sword", 0.7)})},
      {"armed with no weapon key", true, "", false, "", 0, armed},
      {"a weapon the catalogue lacks", true, "banana", false, "", 0, armed},
      {"plate", false, "", true, "plate", 0, concat(armored, plate)},
      {"armour the catalogue lacks", false, "", true, "mithril", 0, armored},
      {"plate and sword", true, "sword", true, "plate", 0.2,
       concat(concat(both, plate), {grip("sword", 0.2)})},
  };
  for (const Case& c : cases) {
    models::Model m = playerComposed(c.armed, c.weapon, c.armored, c.armor, c.chop);
    EXPECT_FALSE(m.Rot.has_value()) << c.name;
    ASSERT_EQ(m.Parts.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < c.want.size(); i++) {
      EXPECT_TRUE(m.Parts[i] == c.want[i]) << c.name << ": part " << i;
    }
  }
  // The catalogue's own models are left as they were.
  EXPECT_EQ(players.at("base").Parts.size(), base.size());
  EXPECT_EQ(models::Players().at("base:armed").Parts.size(), armed.size());
}

class PartDrawTest : public testing::PartGlTest {};

bool isBackdrop(Color c) { return testing::nearRGB(c, backdrop); }

TEST_F(PartDrawTest, ApplyEulerTurnsAboutXThenYThenZ) {
  // A cube at v turned by e lands at Rx Ry Rz v; the reversed order would put it at `wrong`.
  struct Case {
    models::Vec3 e;
    Vector3 v, want, wrong;
  } cases[] = {
      {{pi / 2, pi / 2, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
      {{0, pi / 2, pi / 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
      {{pi, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 1, 0}},
      {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {-1, -1, 0}},
  };
  for (const Case& c : cases) {
    begin(fromFront());
    rlPushMatrix();
    applyEuler(c.e);
    DrawCubeV(c.v, {0.3f, 0.3f, 0.3f}, RED);
    rlPopMatrix();
    end();
    EXPECT_COLOR_NEAR(at(c.want), RED);
    EXPECT_TRUE(isBackdrop(at(c.wrong)));
    finish();
  }
}

TEST_F(PartDrawTest, APlacedBoxLandsWhereTheTurnPutsIt) {
  const Color base{200, 50, 50, 255};
  models::Part p = flatPart("box", {0.4, 0.4, 0.4}, "#c83232", {0.6, 0.2, 0});
  struct Case {
    const char* name;
    float yaw;
    std::optional<models::Vec3> rot;
    Vector3 centre;  // where the part's top middle lands
  } cases[] = {
      {"unturned", 0, std::nullopt, {1.6f, 0.4f, 0.5f}},
      // +X of the model turns to -Z.
      {"quarter turn", float(pi / 2), std::nullopt, {1, 0.4f, -0.1f}},
      // The model's own turn adds to the placement's.
      {"with the model's rot", float(pi / 2), models::Vec3{0, pi / 2, 0}, {0.4f, 0.4f, 0.5f}},
      {"model rot alone", 0, models::Vec3{0, -pi / 2, 0}, {1, 0.4f, 1.1f}},
  };
  for (const Case& c : cases) {
    models::Model m = modelOf({p});
    m.Rot = c.rot;
    begin(topDown());
    placeModelYaw(r, m, 1, 0.5f, c.yaw);
    end();
    EXPECT_COLOR_NEAR(at(c.centre), base) << c.name;
    EXPECT_COLOR_NEAR(at(add(c.centre, {0.15f, 0, 0.15f})), base) << c.name;
    EXPECT_TRUE(isBackdrop(at(add(c.centre, {0.3f, 0, 0})))) << c.name;
    EXPECT_TRUE(isBackdrop(at({1, 0, 0.5f}))) << c.name;  // nothing at the origin itself
    finish();
  }

  // The preview draws a model at the origin.
  BeginDrawing();
  ClearBackground(backdrop);
  drawModelPreview(r, modelOf({p}), topDown());
  cam = topDown();
  EXPECT_COLOR_NEAR(at({0.6f, 0.4f, 0}), base);
  EXPECT_TRUE(isBackdrop(at({0, 0, 0})));
  EndDrawing();
}

TEST_F(PartDrawTest, AWeaponLiesFlatAlongItsTurnedLength) {
  // Upright along +Y from the grip at the origin to 1: its middle ends up 0.17 over the floor.
  models::Model blade = modelOf({flatPart("box", {0.1, 1.0, 0.1}, "#ffffff", {0, 0.5, 0})});
  const Vector3 mid{1, 0.17f, -0.5f};
  // The blade's length lies along the floor turned 36 degrees from -Z towards -X.
  const float s = std::sin(float(pi) / 5), c = std::cos(float(pi) / 5);
  begin(topDown());
  placeWeaponFlat(r, blade, mid.x, mid.z);
  end();
  for (float t : {-0.4f, 0.0f, 0.4f}) {
    EXPECT_COLOR_NEAR(at(add(mid, {-s * t, 0, -c * t})), WHITE) << t;
  }
  EXPECT_TRUE(isBackdrop(at(add(mid, {-c * 0.3f, 0, s * 0.3f}))));
  EXPECT_TRUE(isBackdrop(at(add(mid, {-s * 0.6f, 0, -c * 0.6f}))));
  finish();

  begin(fromFront());
  placeWeaponFlat(r, blade, mid.x, mid.z);
  end();
  EXPECT_COLOR_NEAR(at({1, 0.17f, 0}), WHITE);
  EXPECT_COLOR_NEAR(at({1, 0.2f, 0}), WHITE);
  EXPECT_TRUE(isBackdrop(at({1, 0.3f, 0})));
  EXPECT_TRUE(isBackdrop(at({1, 0.04f, 0})));
}

TEST_F(PartDrawTest, TranslucentPartsBlendInTheSecondPassWithoutWritingDepth) {
  const Color red{200, 40, 40, 255};
  // Listed first and higher up, so a one-pass draw with depth writes would hide the red
  // box below it.
  models::Part glass = flatPart("box", {1.2, 0.2, 1.2}, "#ffffff", {0, 1, 0});
  glass.Opacity = 0.5;
  models::Part body = flatPart("box", {0.6, 0.6, 0.6}, "#c82828");
  models::Part glass2 = flatPart("box", {0.4, 0.2, 0.4}, "#ffffff", {0, 0.6f, 0});
  glass2.Opacity = 0.5;

  auto blend = [](Color src, double a, Color dst) {
    auto ch = [a](int s, int d) { return static_cast<unsigned char>(std::lround(s * a + d * (1 - a))); };
    return Color{ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), 255};
  };
  const double a = 127.0 / 255;  // 0.5 x 255, truncated

  begin(topDown());
  placeModelAt(r, modelOf({glass, body}), 0, 0);
  end();
  EXPECT_COLOR_NEAR(at({0.2f, 1.1f, 0.2f}), blend(WHITE, a, red));
  EXPECT_COLOR_NEAR(at({0.5f, 1.1f, 0.5f}), blend(WHITE, a, backdrop));
  finish();

  // Two translucent parts over one another both show.
  begin();
  placeModelAt(r, modelOf({glass, glass2, body}), 0, 0);
  end();
  EXPECT_COLOR_NEAR(at({0.1f, 1.1f, 0.1f}), blend(WHITE, a, blend(WHITE, a, red)));
  finish();

  // Opacity at or above 1 is opaque; below 0 it is fully transparent.
  struct Case {
    double opacity;
    Color want;
  } cases[] = {{1.0, WHITE}, {1.5, WHITE}, {-0.3, red}, {0.0, red}};
  for (const Case& c : cases) {
    glass.Opacity = c.opacity;
    begin();
    placeModelAt(r, modelOf({glass, body}), 0, 0);
    end();
    EXPECT_COLOR_NEAR(at({0.2f, 1.1f, 0.2f}), c.want) << c.opacity;
    finish();
  }
}

TEST_F(PartDrawTest, UnknownShapesAndEmptyGroupsDrawNothing) {
  models::Part odd = flatPart("pyramid", {1, 1, 1}, "#ffffff");
  models::Part empty = flatPart("group", {}, "#ffffff");
  models::Part blank = flatPart("", {1, 1, 1}, "#ffffff");
  begin(topDown());
  placeModelAt(r, modelOf({odd, empty, blank}), 0, 0);
  end();
  EXPECT_TRUE(isBackdrop(at({0, 0.5f, 0})));
  EXPECT_TRUE(isBackdrop(at({0.3f, 0.5f, -0.3f})));
  EXPECT_TRUE(r.cache.empty());
}

TEST_F(PartDrawTest, TheLiquidTakesThePotionsColour) {
  models::Part liquid = flatPart("box", {1, 1, 1}, "#ff0000");
  liquid.Role = "liquid";
  models::Part glow = flatPart("box", {1, 1, 1}, "#ff0000");
  glow.Role = "glow";  // stored, no effect

  struct Case {
    const char* name;
    models::Part part;
    bool tinted;
    std::optional<double> opacity;
    Color want;
  } cases[] = {
      {"outside a potion", liquid, false, std::nullopt, {80, 176, 208, 255}},
      {"in a potion", liquid, true, std::nullopt, {10, 200, 30, 255}},
      // Alpha 127 over the backdrop.
      {"translucent in a potion", liquid, true, 0.5, {5, 100, 60, 255}},
      {"another role", glow, true, std::nullopt, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    models::Part p = c.part;
    p.Opacity = c.opacity;
    r.hasLiquidTint = c.tinted;
    r.liquidTint = {10, 200, 30, 255};
    begin(topDown());
    placeModelAt(r, modelOf({p}), 0, 0);
    end();
    EXPECT_COLOR_NEAR(at({0, 0.5f, 0}), c.want) << c.name;
    finish();
  }
}

// With no light at all (ambient 0, no key light) only the glow shows.
TEST_F(PartDrawTest, EmissionAndTheDamageFlash) {
  setUniform("ambient", 0.0f);
  struct Case {
    const char* name;
    std::string emissive;
    std::optional<double> intensity;
    float flash;
    Color want;
  } cases[] = {
      {"faint glow of the base colour", "", std::nullopt, 0, {30, 15, 8, 255}},
      {"intensity alone changes nothing", "", 3.0, 0, {30, 15, 8, 255}},
      {"black turns the glow off", "#000000", std::nullopt, 0, {0, 0, 0, 255}},
      {"own colour", "#204060", std::nullopt, 0, {32, 64, 96, 255}},
      {"own colour doubled", "#204060", 2.0, 0, {64, 128, 192, 255}},
      {"unreadable glows grey", "#zzzzzz", 0.5, 0, {80, 80, 80, 255}},
      {"damage flash", "#000000", std::nullopt, 0.5f, {96, 16, 16, 255}},
      {"flash on the faint glow", "", std::nullopt, 0.25f, {78, 23, 16, 255}},
  };
  for (const Case& c : cases) {
    models::Part p = flatPart("box", {1, 1, 1}, "#c86432");
    p.Emissive = c.emissive;
    p.EmissiveInt = c.intensity;
    r.flashRed = c.flash;
    begin(topDown());
    placeModelAt(r, modelOf({p}), 0, 0);
    end();
    EXPECT_COLOR_NEAR(at({0.1f, 0.5f, 0.1f}), c.want) << c.name;
    finish();
  }
}

// Grain darkens and lightens a rough surface in blotches; unlit, translucent, smooth and
// metal surfaces stay even.
// Parts drawn by different builds of the part shader (a wooden part by the full one, the
// others by the one without wood grain) each glow with their own emission, whatever build
// drew before them and whatever values it was given.
TEST_F(PartDrawTest, EachBuildDrawsWithItsOwnPartsMaterial) {
  setUniform("ambient", 0.0f);
  auto glowing = [](const char* colour, const char* emissive, double x, bool wood) {
    models::Part p = flatPart("box", {1, 1, 1}, colour, {x, 0, 0});
    p.Emissive = emissive;
    p.Wood = wood;
    return p;
  };
  struct Case {
    const char* name;
    std::vector<models::Part> parts;
    std::vector<std::pair<float, Color>> want;  // x and the colour seen there
  } cases[] = {
      {"plain, wooden, plain again with the first one's material",
       {glowing("#000000", "#204060", -1.5, false), glowing("#000000", "#602040", 0, true),
        glowing("#010101", "#204060", 1.5, false)},
       {{-1.5f, {32, 64, 96, 255}}, {0, {96, 32, 64, 255}}, {1.5f, {32, 64, 96, 255}}}},
      {"wooden first, then plain ones",
       {glowing("#000000", "#602040", -1.5, true), glowing("#000000", "#204060", 0, false),
        glowing("#010101", "#602040", 1.5, false)},
       {{-1.5f, {96, 32, 64, 255}}, {0, {32, 64, 96, 255}}, {1.5f, {96, 32, 64, 255}}}},
  };
  for (const Case& c : cases) {
    begin(topDown());
    placeModelAt(r, modelOf(c.parts), 0, 0);
    end();
    for (const auto& [x, colour] : c.want) {
      EXPECT_COLOR_NEAR(at({x, 0.5f, 0.1f}), colour) << c.name << " at x " << x;
    }
    finish();
  }
}

TEST_F(PartDrawTest, SurfaceGrainOnlyOnRoughLitParts) {
  auto spread = [this](models::Part p) {
    begin(topDown());
    placeModelAt(r, modelOf({p}), 0, 0);
    end();
    int lo = 255, hi = 0;
    for (float x = -0.4f; x <= 0.4f; x += 0.02f) {
      for (float z = -0.4f; z <= 0.4f; z += 0.1f) {
        int v = at({x, 0.5f, z}).g;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    finish();
    return hi - lo;
  };
  models::Part rough = flatPart("box", {1, 1, 1}, "#c8c8c8");
  rough.Unlit = false;
  EXPECT_GT(spread(rough), 10);

  models::Part unlit = rough;
  unlit.Unlit = true;
  EXPECT_LE(spread(unlit), 1);
  models::Part glassy = rough;
  glassy.Opacity = 0.9;
  EXPECT_LE(spread(glassy), 1);
  models::Part smooth = rough;
  smooth.Rough = 0.3;
  EXPECT_LE(spread(smooth), 1);
  models::Part metal = rough;
  metal.Metal = 1;
  EXPECT_LE(spread(metal), 1);

  models::Part wood = unlit;
  wood.Wood = true;
  EXPECT_GT(spread(wood), 10);
}

TEST_F(PartDrawTest, AGroupPlacesItsChildByItsOwnPositionTurnAndScale) {
  models::Model child = modelOf({flatPart("box", {0.1, 0.1, 0.1}, "#ffffff", {0.25, 0, 0})});
  child.Rot = models::Vec3{0, pi, 0};  // kept in the data, not applied
  models::Part group;
  group.Shape = "group";
  group.Pos = {0.5, 0, 0};
  group.Rot = models::Vec3{0, pi / 2, 0};
  group.Scale = models::Vec3{2, 2, 2};
  group.Opacity = 0.2;  // the group's own opacity does not matter
  group.Child = child;

  begin(topDown());
  placeModelAt(r, modelOf({group}), 0, 0);
  end();
  // (0.25, 0, 0) scaled to 0.5, turned to -Z, moved by the group's position.
  EXPECT_COLOR_NEAR(at({0.5f, 0.1f, -0.5f}), WHITE);
  EXPECT_COLOR_NEAR(at({0.58f, 0.1f, -0.42f}), WHITE);  // twice the size: 0.2 across
  EXPECT_TRUE(isBackdrop(at({0.5f, 0, 0.5f})));
  EXPECT_TRUE(isBackdrop(at({1, 0, 0})));  // where it would be unturned
}

TEST_F(PartDrawTest, ShapeOffsetsAndTheUprightDisc) {
  const Color c{40, 220, 120, 255};
  // Height 0.3 scaled twice along Y: the centring offset is not scaled, so it spans
  // -0.15 to 0.45.
  models::Part cyl = flatPart("cylinder", {0.2, 0.2, 0.3}, "#28dc78", {-1, 0, 0});
  cyl.Scale = models::Vec3{1, 2, 1};
  models::Part cone = flatPart("cone", {0.3, 0.6}, "#28dc78", {0, 0, 0});  // -0.3 to 0.3
  models::Part disc = flatPart("circle", {0.3}, "#28dc78", {1, 0, 0});
  begin(fromFront());
  placeModelAt(r, modelOf({cyl, cone, disc}), 0, 0);
  end();
  for (float y : {-0.13f, 0.0f, 0.43f}) EXPECT_COLOR_NEAR(at({-1, y, 0}), c) << y;
  EXPECT_TRUE(isBackdrop(at({-1, -0.18f, 0})));
  EXPECT_TRUE(isBackdrop(at({-1, 0.48f, 0})));

  EXPECT_COLOR_NEAR(at({0, -0.28f, 0}), c);
  EXPECT_COLOR_NEAR(at({0, 0.2f, 0}), c);
  EXPECT_TRUE(isBackdrop(at({0, -0.33f, 0})));
  EXPECT_TRUE(isBackdrop(at({0.2f, 0.2f, 0})));  // beside the narrowing tip

  // The disc faces the camera along Z: round and 0.3 across in x and y.
  EXPECT_COLOR_NEAR(at({1.15f, 0.15f, 0}), c);
  EXPECT_COLOR_NEAR(at({1, -0.25f, 0}), c);
  EXPECT_TRUE(isBackdrop(at({1.25f, 0.25f, 0})));
  EXPECT_TRUE(isBackdrop(at({1, 0.33f, 0})));
}

TEST_F(PartDrawTest, DoubleSidedPartsShowTheirInside) {
  // An open dome seen from below shows only its inside: back faces.
  models::Part dome = flatPart("sphere", {0.5}, "#e0c040");
  dome.SphereArc = {0, 2 * pi, 0, pi / 2};
  const Camera3D below{{0, -10, 0}, {0, 0, 0}, {0, 0, 1}, 4, CAMERA_ORTHOGRAPHIC};

  begin(below);
  placeModelAt(r, modelOf({dome}), 0, 0);
  end();
  EXPECT_TRUE(isBackdrop(at({0.1f, 0.3f, 0.1f})));
  finish();

  dome.Double = true;
  begin(below);
  placeModelAt(r, modelOf({dome}), 0, 0);
  end();
  EXPECT_COLOR_NEAR(at({0.1f, 0.3f, 0.1f}), (Color{224, 192, 64, 255}));
}

// A model's surfaces are drawn look by look (tint and material) rather than part by part,
// the looks in the order they first appear: each part still draws, with its own tint,
// whether its look comes back later in the model, sits behind a translucent part or inside
// a group, with or without the ink outline.
TEST_F(PartDrawTest, EachPartKeepsItsOwnTintWhenItsLookIsDrawnTogether) {
  const Color red{200, 50, 50, 255}, blue{50, 80, 200, 255}, green{40, 220, 120, 255};
  auto at = [](const char* colour, double x) { return flatPart("box", {0.5, 0.5, 0.5}, colour, {x, 0, 0}); };
  models::Part glass = at("#3250c8", -1);
  glass.Opacity = 0.5;
  models::Part group;
  group.Shape = "group";
  group.Pos = {0, 0, 0};
  group.Child = modelOf({at("#3250c8", -1), at("#c83232", 0)});
  models::Part empty;
  empty.Shape = "group";
  empty.Pos = {2, 0, 0};

  struct Case {
    const char* name;
    models::Model model;
    std::vector<std::pair<float, Color>> want;  // x and the colour seen there
  } cases[] = {
      {"looks coming back",
       modelOf({at("#c83232", -2), at("#3250c8", -1), at("#c83232", 0), at("#3250c8", 1),
                at("#28dc78", 2)}),
       {{-2, red}, {-1, blue}, {0, red}, {1, blue}, {2, green}}},
      {"a translucent part between",
       modelOf({at("#c83232", -2), glass, at("#3250c8", 0), at("#c83232", 1)}),
       {{-2, red}, {0, blue}, {1, red}}},
      {"parts in a group",
       modelOf({at("#c83232", -2), group, at("#3250c8", 1), empty}),
       {{-2, red}, {-1, blue}, {0, red}, {1, blue}}},
      // Where surfaces meet at one depth the order shows: the two red boxes draw together,
      // the blue one after them, and the last drawn of equal depths wins.
      {"one look drawn together",
       modelOf({at("#c83232", 0), at("#3250c8", 0), at("#c83232", 0)}), {{0, blue}}},
  };
  for (bool outline : {false, true}) {
    r.outline = outline;
    r.outlineW = 0.02f;
    r.orthoCam = true;
    for (const Case& c : cases) {
      begin(fromFront());
      placeModelAt(r, c.model, 0, 0);
      end();
      for (const auto& [x, colour] : c.want) {
        EXPECT_COLOR_NEAR(this->at({x, 0, 0.3f}), colour) << c.name << " at x " << x << (outline ? ", outlined" : "");
      }
      finish();
    }
  }
  EXPECT_EQ(r.drawingLook, -1);
}

TEST_F(PartDrawTest, TheInkOutlineRimsOnlyOutlinedParts) {
  // Clip width 0.1 on an orthographic view: 16 pixels across, 12 up, about 0.2 world units.
  r.outline = true;
  r.outlineW = 0.1f;
  r.orthoCam = true;
  const Color ink{5, 5, 8, 255};
  models::Part ball = flatPart("sphere", {0.5}, "#ffffff");
  ball.Unlit = false;
  ball.Rough = 0.2;  // no grain
  ball.Seg = 32;

  struct Case {
    const char* name;
    bool unlit, translucent, suppress, outline;
    bool rim;
  } cases[] = {
      {"outlined", false, false, false, true, true},
      {"outline off", false, false, false, false, false},
      {"unlit part", true, false, false, true, false},
      {"translucent part", false, true, false, true, false},
      {"whole model suppressed", false, false, true, true, false},
  };
  for (const Case& c : cases) {
    models::Part p = ball;
    p.Unlit = c.unlit;
    if (c.translucent) p.Opacity = 0.99;
    r.suppressOutline = c.suppress;
    r.outline = c.outline;
    begin(fromFront());
    placeModelAt(r, modelOf({p}), 0, 0);
    end();
    Color rim = at({0.58f, 0, 0});
    if (c.rim) {
      EXPECT_COLOR_NEAR(rim, ink) << c.name;
    } else {
      EXPECT_TRUE(isBackdrop(rim)) << c.name;
    }
    EXPECT_FALSE(testing::nearRGB(at({0, 0, 0}), ink)) << c.name;  // the face itself shows
    finish();
  }
  r.suppressOutline = false;
  // Per-part flags never outlive their part.
  EXPECT_FALSE(r.skipOutline);
  EXPECT_FALSE(r.drawDouble);
}

// A model of several parts under the ink outline: each lit part gets its rim and keeps its
// face, a ring (drawn without a shell) keeps its colour, and what the model draws after its
// opaque parts is culled as usual: a translucent open dome seen from below shows nothing.
TEST_F(PartDrawTest, AnOutlinedModelOfManyPartsKeepsEachPartsLook) {
  r.outline = true;
  r.outlineW = 0.1f;
  r.orthoCam = true;
  const Color ink{5, 5, 8, 255};
  const Color orange{255, 160, 0, 255};
  models::Part left = flatPart("sphere", {0.4}, "#ffffff", {-1.2, 0, 0});
  left.Unlit = false;
  left.Rough = 0.2;
  left.Seg = 32;
  models::Part right = left;
  right.Pos = {1.2, 0, 0};
  right.Color = "#40c0ff";
  models::Part ring = flatPart("torus", {0.3, 0.06}, "#ffa000", {0, 0.9, 0});
  ring.Unlit = false;
  models::Part dome = flatPart("sphere", {0.5}, "#e0c040", {0, -0.9, 0});
  dome.SphereArc = {0, 2 * pi, 0, pi / 2};
  dome.Unlit = false;
  dome.Opacity = 0.8;
  const models::Model m = modelOf({left, ring, dome, right});

  begin(fromFront());
  placeModelAt(r, m, 0, 0);
  end();
  for (float x : {-1.2f, 1.2f}) {
    EXPECT_COLOR_NEAR(at({x + 0.48f, 0, 0}), ink) << x;
    EXPECT_COLOR_NEAR(at({x - 0.48f, 0, 0}), ink) << x;
    EXPECT_FALSE(testing::nearRGB(at({x, 0, 0}), ink)) << x;
  }
  EXPECT_COLOR_NEAR(at({0, 0.9f - 0.3f, 0}), orange);
  EXPECT_COLOR_NEAR(at({0.3f, 0.9f, 0}), orange);
  finish();

  begin({{0, -10, 0}, {0, 0, 0}, {0, 0, 1}, 4, CAMERA_ORTHOGRAPHIC});
  placeModelAt(r, m, 0, 0);
  end();
  EXPECT_TRUE(isBackdrop(at({0.1f, -0.6f, 0.1f})));
  EXPECT_COLOR_NEAR(at({-1.2f, 0, 0}), (Color{255, 255, 255, 255}));
}

// Models whose origin lies outside the view still draw whatever of them reaches into it:
// a part placed far from the origin, a scaled part, a group's child, a model placed under
// the caller's own transform, and the ink rim of a part just outside the edge.
TEST_F(PartDrawTest, AModelReachingIntoTheViewFromOutsideStillShows) {
  // fromFront spans x from -2.67 to 2.67: every model below is placed beyond it, and only
  // the part of it named reaches in.
  const Color c{40, 220, 120, 255};
  const Color ink{5, 5, 8, 255};
  models::Part box = flatPart("box", {0.3, 0.3, 0.3}, "#28dc78");
  models::Part far = box;
  far.Pos = {-3, 0, 0};
  models::Part big = flatPart("sphere", {0.3}, "#28dc78");
  big.Scale = models::Vec3{8, 8, 8};
  models::Part group;
  group.Shape = "group";
  group.Pos = {-0.6, 0, 0};
  group.Scale = models::Vec3{2, 2, 2};
  group.Child = modelOf({far});
  models::Part ball = flatPart("sphere", {0.5}, "#28dc78");
  ball.Unlit = false;
  ball.Rough = 0.2;
  ball.Seg = 32;

  struct Case {
    const char* name;
    models::Part part;
    float x;        // where the model is placed
    float shift;    // the caller's own translation along x around the placement
    bool outline;
    Vector3 seen;   // a point that shows
    Color want;
  } cases[] = {
      {"part far from the origin", far, 5, 0, false, {2, 0, 0}, c},
      {"scaled part", big, 4.8f, 0, false, {2.5f, 0, 0}, c},
      {"group's child", group, 8.8f, 0, false, {2.2f, 0, 0}, c},
      {"caller's transform", box, 3.6f, -3.6f, false, {0, 0, 0}, c},
      {"ink rim", ball, 3.25f, 0, true, {2.62f, 0, 0}, ink},
  };
  r.outlineW = 0.1f;
  r.orthoCam = true;
  for (const Case& k : cases) {
    r.outline = k.outline;
    begin(fromFront());
    rlPushMatrix();
    rlTranslatef(k.shift, 0, 0);
    placeModelAt(r, modelOf({k.part}), k.x, 0);
    rlPopMatrix();
    end();
    EXPECT_COLOR_NEAR(at(k.seen), k.want) << k.name;
    finish();
  }
}

TEST_F(PartDrawTest, EveryShippedModelDrawsSomethingAtTheOrigin) {
  const Camera3D view{{3, 3.5f, 3}, {0, 0.5f, 0}, {0, 1, 0}, 3, CAMERA_ORTHOGRAPHIC};
  RenderTexture2D target = LoadRenderTexture(160, 120);
  ASSERT_NE(target.id, 0u);
  r.outline = true;  // the outline pass too
  int models = 0;
  for (const char* cat : {"items", "weapons", "armor", "food", "potions", "monsters", "player",
                          "playerArmor", "features", "curios"}) {
    for (const auto& [key, m] : models::category(cat)) {
      BeginTextureMode(target);
      ClearBackground(backdrop);
      drawModelPreview(r, m, view);
      EndTextureMode();
      int drawn = 0;
      for (Color c : gfxtest::textureTexels(target.texture)) drawn += !isBackdrop(c);
      EXPECT_GT(drawn, 10) << cat << " " << key;
      models++;
    }
  }
  EXPECT_EQ(models, 73);
  UnloadRenderTexture(target);
}

TEST_F(PartDrawTest, ATorusTubeIsNeverThinnerThanItsFloor) {
  const Camera3D close{{0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 1, CAMERA_ORTHOGRAPHIC};  // 240 px/unit
  const Color want{255, 160, 0, 255};
  // The ring is 36 straight tubes: measured across the middle of the first one (at 5
  // degrees), in steps of half a pixel, an eight-sided tube spans 0.92 to 1 of its diameter.
  const float ca = std::cos(float(pi) / 36), sa = std::sin(float(pi) / 36);
  auto tubeWidth = [&](double tube) {
    models::Part ring = flatPart("torus", {0.3, tube}, "#ffa000");
    begin(close);
    placeModelAt(r, modelOf({ring}), 0, 0);
    end();
    int n = 0;
    for (float s = -0.1f; s <= 0.1f; s += 1.0f / 480) {
      n += testing::nearRGB(at({(0.3f + s) * ca, (0.3f + s) * sa, 0}), want);
    }
    EXPECT_COLOR_NEAR(at({0, -0.3f, 0}), want);
    EXPECT_TRUE(isBackdrop(at({0, 0, 0})));
    finish();
    return n / 480.0;
  };
  double floor = tubeWidth(0.01);
  EXPECT_NEAR(floor, 2 * 0.035 * 0.96, 0.01);
  double wide = tubeWidth(0.06);
  EXPECT_NEAR(wide, 2 * 0.06 * 0.96, 0.01);
}

}  // namespace
}  // namespace vorn::native
