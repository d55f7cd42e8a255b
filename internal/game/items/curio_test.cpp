/*
 * Checks each curio effect through applyCurio directly, on small grids. It compares gold,
 * blindness counts, enchantment, the log and the returned used flag.
 */
#include "game/curio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/item.h"
#include "game/log.h"
#include "game/rand.h"
#include "game/state.h"
#include "testitems.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::curio;
using testing::logTexts;
using testing::makeState;
using testing::named;

TEST(Curio, BeggingBowlScrapesTogetherThreeToTwelveGold) {
  GameState gs = makeState({"#@#"});
  // The copy replays the bowl's single Intn(10) draw to learn the amount in advance.
  RandGen expect = gs.rng;
  const int64_t amount = expect.Intn(10) + 3;
  EXPECT_TRUE(applyCurio(gs, curio("Begging bowl")));
  EXPECT_EQ(gs.Player.Inventory.Gold, amount);
  EXPECT_EQ(logTexts(gs),
            std::vector<std::string>{"You rattle the Begging bowl and scrape together " +
                                     std::to_string(amount) + " gold."});
}

TEST(Curio, DustBlindsEveryNeighbourAndIsUsedEvenOnNone) {
  // The player at (1,2) touches the rat at (1,1), and diagonally the goblin at (2,1) and the
  // shopkeeper S at (2,3). The orc at (4,3) is three columns away.
  GameState gs = makeState({
      "######",
      "#rg..#",
      "#@...#",
      "#.S.o#",
      "######",
  });
  // Making the goblin tame shows that companions are blinded as well.
  gs.CurrentLevel.Monsters[1].Tame = true;
  EXPECT_TRUE(applyCurio(gs, curio("Bag of soot")));
  EXPECT_EQ(gs.Message, "You fling the Bag of soot -- 3 nearby foe(s) claw at their eyes!");
  std::vector<int64_t> blinded;
  for (const Monster& m : gs.CurrentLevel.Monsters) blinded.push_back(m.Blinded);
  EXPECT_EQ(blinded,
            (std::vector<int64_t>{1, 1, 1, 0}));  // rat, companion, shopkeeper; not the orc

  GameState alone = makeState({"#@.#"});
  EXPECT_TRUE(applyCurio(alone, curio("Sack of flour")));
  EXPECT_EQ(alone.Message, "You fling the Sack of flour into empty air.");
}

TEST(Curio, MendingNeedsTheGearItWorksOn) {
  struct Case {
    std::string curio;
    bool geared;
    bool used;
    std::string message;
  } cases[] = {
      {"Scrap of hide", true, true,
       "You work the Scrap of hide into your Leather Armor +1 -- it holds a little better."},
      {"Barrel hoop", false, false,
       "You fuss with the Barrel hoop, but you're wearing no armor to mend."},
      {"Iron tongs", true, true,
       "You rework your Mace +1 with the Iron tongs -- its edge trues up."},
      {"Iron tongs", false, false, "You grip the Iron tongs, but you have no weapon to work."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GameState gs = makeState({"#@#"});
    Inventory& inv = gs.Player.Inventory;
    // Every case but the tongs works on armour.
    const bool armour = c.curio != "Iron tongs";
    if (c.geared) {
      if (armour)
        inv.setArmor(inv.Add(named(armorTemplates(), "Leather Armor")));
      else
        inv.setWeapon(inv.Add(named(weaponTemplates(), "Mace")));
    }
    EXPECT_EQ(applyCurio(gs, curio(c.curio)), c.used);
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{c.message});
    if (c.geared) {
      // The gear went into the empty pack's first slot, 0, and its bonus rises from 0 to 1 in both
      // geared cases.
      EXPECT_EQ(inv.at(0)->Enchant, 1);
    }
  }
}

TEST(Curio, KindlingBurstsIntoFlame) {
  // The rat at (2,1) is next to the player and dies at 1 hit point to any 2d6, so it is removed.
  // The player's starting 10 falls by the self-burn.
  GameState gs = makeState({"###", "#@r", "###"});
  gs.CurrentLevel.Monsters[0].HitPoints = 1;
  EXPECT_TRUE(applyCurio(gs, curio("Bundle of kindling")));
  const std::vector<std::string> log = logTexts(gs);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "You scatter the Bundle of kindling and spark it alight!");
  EXPECT_EQ(log[1], "The rat is incinerated!");
  EXPECT_TRUE(gs.CurrentLevel.Monsters.empty());
  EXPECT_EQ(gs.lastFire.size(), 1u);
  EXPECT_LT(gs.Player.HitPoints, 10);
}

TEST(Curio, KeepsakeHealsOrSteadies) {
  GameState hurt = makeState({"#@#"});
  hurt.Player.HitPoints = 2;
  EXPECT_TRUE(applyCurio(hurt, curio("Tarnished locket")));
  // The heal is 3 to 8, so from 2 the player ends between 5 and 10.
  EXPECT_GE(hurt.Player.HitPoints, 2 + 3);
  EXPECT_LE(hurt.Player.HitPoints, 2 + 8);
  EXPECT_EQ(hurt.Message, "You clutch the Tarnished locket. The memory steadies your hands.");

  // A player already at 10 gains nothing, which selects the steadying message.
  GameState whole = makeState({"#@#"});
  EXPECT_TRUE(applyCurio(whole, curio("Tarnished locket")));
  EXPECT_EQ(whole.Player.HitPoints, 10);
  EXPECT_EQ(whole.Message, "You clutch the Tarnished locket a moment. You feel ready.");
}

}  // namespace
}  // namespace vorn::game
