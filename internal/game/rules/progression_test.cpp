/*
 * Checks the experience table, multi-level gains, level-up healing, the top-level cap and
 * equipment wear, each on a one-cell room from makeState. The wear test sums outcomes over seeds
 * rather than relying on a single draw, and the no-equipment test compares copies of the generator
 * to show no draw was consumed.
 */
#include "game/progression.h"

#include <gtest/gtest.h>

#include "game/log.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;

const std::vector<std::string> room = {"###", "#@#", "###"};

TEST(Progression, ExperienceTable) {
  const int64_t want[][2] = {{0, 0}, {1, 0}, {2, 20}, {3, 60}, {4, 120}, {5, 200}};
  for (const auto& w : want) EXPECT_EQ(xpForLevel(w[0]), w[1]);
}

TEST(Progression, OneLargeGainGivesSeveralLevels) {
  GameState gs = makeState(room);
  // 60 experience crosses both the level 2 threshold of 20 and the level 3 threshold of 60, so
  // levelUp runs twice in one call.
  gainXP(gs, 60);
  EXPECT_EQ(gs.Player.Level, 3);
  EXPECT_EQ(gs.Player.MaxHitPoints, 20);
  EXPECT_EQ(gs.Player.BaseToHit, 1);
  EXPECT_EQ(gs.Player.BaseAC, 7);
  EXPECT_EQ(logTexts(gs), (std::vector<std::string>{"Welcome to level 2! You feel stronger.",
                                                    "Welcome to level 3! You feel stronger."}));
  EXPECT_EQ(gs.pendingSounds, (std::vector<std::string>{"levelup", "levelup"}));
}

TEST(Progression, LevelUpHealsPartOfTheNewMaximum) {
  GameState gs = makeState(room);
  gs.Player.HitPoints = 6;
  gainXP(gs, 20);
  EXPECT_EQ(gs.Player.MaxHitPoints, 15);
  EXPECT_EQ(gs.Player.HitPoints, 15);  // 6 + 15 * 35 / 100 + 5, capped
  GameState low = makeState(room);
  low.Player.HitPoints = 1;
  low.Player.MaxHitPoints = 30;
  gainXP(low, 20);
  // The maximum rises from 30 to 35, so the heal is 35 * 35 / 100 + 5 = 17, giving 18.
  EXPECT_EQ(low.Player.HitPoints, 1 + 35 * 35 / 100 + 5);
}

TEST(Progression, NothingBeyondTheTopLevelAndNothingForNothing) {
  GameState gs = makeState(room);
  gainXP(gs, 0);
  gainXP(gs, -5);
  EXPECT_EQ(gs.Player.Experience, 0);
  gs.Player.Level = maxLevel;
  gainXP(gs, 1000000);
  EXPECT_EQ(gs.Player.Level, maxLevel);
  EXPECT_EQ(gs.Player.Experience, 1000000);
  EXPECT_TRUE(gs.messages.empty());
}

TEST(Progression, WearLowersEnchantmentDownToTheFloor) {
  int worn = 0;
  // Across 200 seeds, the dagger must wear at least once but fewer than 30 times, while armour
  // already at wearFloor never changes.
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    GameState gs = makeState(room, seed);
    Item dagger = weaponTemplates()[0].Item;
    gs.Player.Inventory.setWeapon(gs.Player.Inventory.Add(dagger));
    Item mail = armorTemplates()[0].Item;
    mail.Enchant = wearFloor;
    gs.Player.Inventory.setArmor(gs.Player.Inventory.Add(mail));
    maybeWearWeapon(gs);
    maybeWearArmor(gs);
    EXPECT_EQ(gs.Player.Inventory.ArmorItem()->Enchant, wearFloor);
    if (gs.Player.Inventory.WeaponItem()->Enchant == -1) {
      ++worn;
      EXPECT_EQ(logTexts(gs), std::vector<std::string>{"Your Dagger shows the wear of battle."});
    } else {
      EXPECT_TRUE(gs.messages.empty());
    }
  }
  EXPECT_GT(worn, 0);
  EXPECT_LT(worn, 30);
}

TEST(Progression, NoDrawWithoutEquipment) {
  GameState gs = makeState(room);
  // The copy starts in the same state, so equal next draws show that neither call advanced the
  // generator.
  RandGen before = gs.rng;
  maybeWearWeapon(gs);
  maybeWearArmor(gs);
  EXPECT_EQ(gs.rng.next(), before.next());
}

}  // namespace
}  // namespace vorn::game
