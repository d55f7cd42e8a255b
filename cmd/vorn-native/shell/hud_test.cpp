#include "hud.h"

#include <gtest/gtest.h>

#include "game/log.h"
#include "screens_gl_fixture.h"

namespace vorn::native {
namespace {

using testing::blended;
using testing::rgbNear;

game::GameState plainState() {
  game::GameState gs = game::NewGameStateFromSeed(7);
  gs.messages.clear();
  return gs;
}

TEST(HudTest, HungerColoursByLabel) {
  struct Case {
    const char* label;
    Color want;
  } cases[] = {
      {"Fed", {138, 138, 138, 255}},    {"Hungry", {255, 215, 95, 255}},
      {"Satiated", {95, 215, 95, 255}}, {"Starving", {255, 95, 95, 255}},
      {"Fainting", {255, 95, 95, 255}},
  };
  for (const Case& c : cases) EXPECT_TRUE(rgbNear(hungerColor(c.label), c.want, 0)) << c.label;
}

TEST(HudTest, HPBarWidthAndColour) {
  struct Case {
    int64_t hp, max;
    int w;
    Color colour;
  } cases[] = {
      {10, 10, 276, hpGreen}, {6, 10, 165, hpGreen},  // 0.6
      {5, 10, 138, hpAmber},                          // exactly half is no longer green
      {3, 10, 82, hpAmber},   {1, 4, 69, hpRed},      // exactly a quarter is red
      {0, 10, 0, hpRed},      {-3, 10, 0, hpRed},    {15, 10, 276, hpGreen},
      {5, 0, 0, hpRed},       {5, -2, 0, hpRed},  // no maximum: an empty bar, no division
  };
  for (const Case& c : cases) {
    hpBarFill f = hudHPBar(c.hp, c.max);
    EXPECT_EQ(f.w, c.w) << c.hp << "/" << c.max;
    EXPECT_TRUE(rgbNear(f.colour, c.colour, 0)) << c.hp << "/" << c.max;
  }
}

TEST(HudTest, StatLines) {
  game::GameState gs = plainState();
  gs.Occupation.Name = "";
  gs.Player.Level = 3;
  gs.Player.Experience = 42;
  gs.Player.HitPoints = 7;
  gs.Player.MaxHitPoints = 12;
  gs.Player.Inventory = game::Inventory{};
  gs.Player.Inventory.Gold = 19;
  gs.Player.AcidHits = 2;
  std::vector<std::string> lines = hudStatLines(gs);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "wanderer   Lv 3  XP 42");
  EXPECT_EQ(lines[1], "HP 7/12   AC " + std::to_string(game::EffectiveAC(gs)) + "   gold 19");
  EXPECT_EQ(lines[2], "wp: -  [acid 2]");  // the acid marker even with no weapon
  EXPECT_EQ(lines[3], "ar: -");

  game::Item sword;
  sword.Kind = game::ItemKindWeapon;
  sword.Name = "a very long and ornate ceremonial longsword";
  sword.Enchant = 2;
  gs.Player.Inventory.Weapon = gs.Player.Inventory.Add(sword);
  game::Item mail;
  mail.Kind = game::ItemKindArmor;
  mail.Name = "chain mail";
  mail.Enchant = -1;
  gs.Player.Inventory.Armor = gs.Player.Inventory.Add(mail);
  gs.Player.AcidHits = 0;
  gs.Occupation.Name = "Miller";
  lines = hudStatLines(gs);
  EXPECT_EQ(lines[0], "Miller   Lv 3  XP 42");
  EXPECT_EQ(lines[2], "wp: a very long and ornate ceremonial longsword +2");  // never shortened
  EXPECT_EQ(lines[3], "ar: chain mail -1");
}

TEST(HudTest, MessageBoxLayout) {
  hudMessageBox box = hudMessageLayout(3, 200, 1100, 760);
  EXPECT_EQ(box.x, 10);
  EXPECT_EQ(box.w, 224);
  EXPECT_EQ(box.h, 88);
  EXPECT_EQ(box.y, 760 - 72 - 26);
  EXPECT_EQ(box.lineY, (std::vector<int>{670, 694, 718}));

  box = hudMessageLayout(1, 900, 1100, 760);  // capped at three fifths of the window
  EXPECT_EQ(box.w, 660);
  EXPECT_EQ(box.h, 40);
  EXPECT_EQ(box.y, 710);
  EXPECT_EQ(box.lineY, (std::vector<int>{718}));

  EXPECT_EQ(hudMessageLayout(2, 1000, 1101, 760).w, 660);  // 3 x 1101 / 5 rounds down
}

class HudGlTest : public testing::ScreensGlTest {};

TEST_F(HudGlTest, PanelBarAndMessageBox) {
  game::GameState gs = plainState();
  gs.Player.HitPoints = 1;
  gs.Player.MaxHitPoints = 10;
  begin();
  drawHUD(gs);
  // A fresh log: no message box at the bottom left.
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(14, 750), testing::windowClear));
  // The panel fill inside the box away from text, and its one-pixel outline.
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(300, 170), blended(hudPanelBG, testing::windowClear)));
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(10, 100), hudBorder));
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(309, 100), hudBorder));
  // A tenth of the bar is red, the rest the bar's background.
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(24, 141), hpRed));
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(200, 141), hudBarBG));
  // The level name in gold.
  EXPECT_GT(countNear(22, 18, 300, 40, hudTitleCol, 40), 20);
  EndDrawing();

  game::Log(gs, "You hear a distant rumble.");
  game::Log(gs, "The newest thing happened.");
  begin();
  drawHUD(gs);
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(14, 750), blended(logBG, testing::windowClear)));
  // Two lines: the older one grey, the newest bright.
  EXPECT_GT(countNear(22, 760 - 48 - 18, 300, 760 - 48 - 18 + 20, logOld, 10), 20);
  EXPECT_EQ(countNear(22, 760 - 48 - 18, 300, 760 - 48 - 18 + 20, logLatest, 10), 0);
  EXPECT_GT(countNear(22, 760 - 24 - 18, 300, 760 - 18, logLatest, 10), 20);
  EndDrawing();
}

}  // namespace
}  // namespace vorn::native
