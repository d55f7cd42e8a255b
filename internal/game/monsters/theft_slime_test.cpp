/*
 * GoogleTest cases for theft, acid, slime splitting, morale and throw-back. Each test builds a
 * state with makeState from rows of map text, where x is the column, y is the row, and Monsters
 * follows reading order. Random behaviour is checked by looping over seeds and asserting each
 * outcome's effects. The test then asserts that every outcome appeared at least once.
 */
#include "game/theft_slime.h"

#include <gtest/gtest.h>

#include "game/corpse.h"
#include "game/log.h"
#include "game/melee.h"
#include "game/monster.h"
#include "game/monster_phase.h"
#include "game/throwing.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;

Monster& mon(GameState& gs, size_t i) { return gs.CurrentLevel.Monsters[i]; }

// The only item is the equipped Short Sword, so each seed ends one of three ways. A low roll takes
// the sword. A high roll on an even seed, which has 10 gold, takes gold. A high roll on an odd
// seed, which has no gold, takes nothing and leaves the kobold not fleeing.
TEST(Theft, KoboldTakesTheWieldedWeaponOnlyOnALowRoll) {
  int tookWeapon = 0, tookGold = 0, nothing = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    GameState gs = makeState({"####", "#@k#", "####"}, seed);
    Inventory& inv = gs.Player.Inventory;
    inv.setWeapon(inv.Add(weaponTemplates()[1].Item));
    if (seed % 2 == 0) inv.Gold = 10;
    const bool stole = koboldSteal(gs, 0);
    // Removing the wielded stack clears the weapon reference to -1, which marks the sword branch.
    if (inv.Weapon == -1) {
      ++tookWeapon;
      ASSERT_TRUE(stole);
      EXPECT_TRUE(inv.at(0) == nullptr);
      ASSERT_TRUE(mon(gs, 0).Carrying.has_value());
      EXPECT_FALSE(mon(gs, 0).Carrying->IsEquipped);
      EXPECT_EQ(gs.Message, "The kobold snatches your Short Sword!");
    } else if (stole) {
      ++tookGold;
      ASSERT_EQ(seed % 2, 0u);
      // The draw is 5 to 24, but the purse is 10, so the amount always lands in 5..10.
      const int64_t amount = 10 - inv.Gold;
      EXPECT_GE(amount, 5);
      EXPECT_LE(amount, 10);  // never more than the purse
      EXPECT_EQ(mon(gs, 0).Carrying->Kind, ItemKindGold);
      EXPECT_EQ(mon(gs, 0).Carrying->Amount, amount);
      EXPECT_EQ(gs.Message, "The kobold snatches " + std::to_string(amount) + " gold!");
    } else {
      ++nothing;
      EXPECT_EQ(seed % 2, 1u);  // with no gold and the weapon kept, nothing is taken
      EXPECT_FALSE(mon(gs, 0).Carrying.has_value());
      EXPECT_FALSE(mon(gs, 0).Fleeing);
    }
    if (stole) {
      EXPECT_TRUE(mon(gs, 0).Fleeing);
      EXPECT_FALSE(mon(gs, 0).Cowed);
    }
  }
  EXPECT_GT(tookWeapon, 0);
  EXPECT_GT(tookGold, 0);
  EXPECT_GT(nothing, 0);
}

// With Carrying already set, the kobold's turn yields exactly one attack, and the food in slot 0
// stays in the inventory.
TEST(Theft, AKoboldCarryingLootAttacksInstead) {
  GameState gs = makeState({"####", "#@k#", "####"});
  gs.Player.Inventory.Add(foodTemplates()[1].Item);
  mon(gs, 0).Carrying = goldItem(3);
  monsterAct(gs, 0, blockGridOf(gs.CurrentLevel), 4, 3);
  EXPECT_EQ(gs.lastAttacks.size(), 1u);
  EXPECT_TRUE(gs.Player.Inventory.at(0) != nullptr);
}

TEST(Acid, CoatingResetsTheCountAndNeedsAWeapon) {
  GameState gs = makeState({"###", "#@#", "###"});
  auto [text, used] = applyAcidCoat(gs);
  EXPECT_EQ(text, "You have no weapon to coat with the slime.");
  EXPECT_FALSE(used);
  gs.Player.Inventory.setWeapon(gs.Player.Inventory.Add(weaponTemplates()[2].Item));
  gs.Player.AcidHits = 2;
  std::tie(text, used) = applyAcidCoat(gs);
  EXPECT_EQ(text, "You smear the slime over your Mace; it hisses with acid.");
  EXPECT_TRUE(used);
  EXPECT_EQ(gs.Player.AcidHits, acidCoatHits);
}

// Monsters in reading order are slime 0 at (2,2), orc 1 at (3,2), cat 2 at (2,3) and rat 3 at
// (5,3). The glob bursts at (3,2); the slime and cat touch that cell, and the rat is two columns
// off.
TEST(Acid, GlobBurstsOnOneAndSplashesItsNeighbours) {
  GameState gs = makeState({
      "#######",
      "#.....#",
      "#.jo..#",
      "#.f..r#",
      "#@....#",
      "#######",
  });
  // j slime (8), o orc (10) the target, f cat (5, a companion), r rat (2) two cells away.
  mon(gs, 2).Tame = true;
  throwSlimeGlob(gs, 1, {3, 2});
  auto& ms = gs.CurrentLevel.Monsters;
  ASSERT_EQ(ms.size(), 4u);
  EXPECT_EQ(ms[0].HitPoints, 5);  // the slime is splashed and does not split
  // The drop from 10 to 4 is the burst alone, since the centre cell is not splashed.
  EXPECT_EQ(ms[1].HitPoints, 4);  // the orc takes the burst
  EXPECT_EQ(ms[2].HitPoints, 2);  // the companion is splashed too
  EXPECT_EQ(ms[3].HitPoints, 2);  // out of reach
  const auto log = logTexts(gs);
  EXPECT_EQ(log.front(), "The slime glob bursts on the orc, searing it with acid!");
  EXPECT_EQ(gs.Message, "Acid splashes the green slime.");  // splashing walks the list backward
}

// Rats at (1,1), (2,1) and (3,1) each die to one splash. Walking backward, index 2 dies first,
// index 1 on the centre is skipped, and then index 0 dies. Each removal therefore shifts only
// entries already visited.
TEST(Acid, SplashKillsAreRemovedWithoutDisturbingTheRest) {
  GameState gs = makeState({
      "######",
      "#rrr.#",
      "#.@..#",
      "######",
  });
  splashAcid(gs, {2, 1}, -1);  // rats at 1 and 3 die, the one on the centre is spared
  ASSERT_EQ(gs.CurrentLevel.Monsters.size(), 1u);
  EXPECT_EQ(mon(gs, 0).Position, (Position{2, 1}));
  EXPECT_EQ(gs.kills, 2);
}

// Each case pairs a remaining value with the expected split: 5 gives 3 and 2, 2 gives 1 and 1, 8
// gives 4 and 4, and 1 does not split. The preset rage, energy, flight and gold show which fields
// the clone resets and which it copies.
TEST(Slime, SplittingHalvesTheRemainingHitPoints) {
  struct Case {
    int64_t remaining;
    bool splits;
    int64_t keep, half;
  } cases[] = {{5, true, 3, 2}, {2, true, 1, 1}, {1, false, 1, 0}, {8, true, 4, 4}};
  for (const Case& c : cases) {
    GameState gs = makeState({"#####", "#@j.#", "#####"});
    mon(gs, 0).HitPoints = c.remaining;
    mon(gs, 0).EnragedTurns = 2;
    mon(gs, 0).energy = 7;
    mon(gs, 0).Fleeing = true;
    mon(gs, 0).Carrying = goldItem(1);
    splitMonster(gs, 0, c.remaining);
    if (!c.splits) {
      EXPECT_EQ(gs.CurrentLevel.Monsters.size(), 1u);
      continue;
    }
    ASSERT_EQ(gs.CurrentLevel.Monsters.size(), 2u);
    EXPECT_EQ(mon(gs, 0).HitPoints, c.keep);
    EXPECT_EQ(mon(gs, 0).MaxHitPoints, c.keep);
    const Monster& clone = mon(gs, 1);
    // The player blocks the west of the slime at (2,1), so the clone lands on the free cell to the
    // east.
    EXPECT_EQ(clone.Position, (Position{3, 1}));
    EXPECT_EQ(clone.HitPoints, c.half);
    EXPECT_EQ(clone.MaxHitPoints, c.half);
    EXPECT_EQ(clone.EnragedTurns, 0);
    EXPECT_EQ(clone.energy, 0);
    EXPECT_FALSE(clone.Carrying.has_value());
    EXPECT_TRUE(clone.Fleeing);
    EXPECT_EQ(gs.Message, "The green slime splits in two!");
  }
  // Walled in on every side but the player's, the slime cannot split and keeps its template's 8
  // hit points.
  GameState boxed = makeState({"####", "#@j#", "####"});
  splitMonster(boxed, 0, 6);
  EXPECT_EQ(boxed.CurrentLevel.Monsters.size(), 1u);
  EXPECT_EQ(boxed.CurrentLevel.Monsters[0].HitPoints, 8);
}

// Around the rat at (2,2), east (3,2) is wall and west (1,2) holds the player, so south (2,3)
// wins. The free diagonals (1,3) and (3,3) are never picked, which shows the orthogonal neighbours
// are tried first, with north after south.
TEST(Slime, FreeTileNearFollowsNeighbourOrder) {
  GameState gs = makeState({
      "#####",
      "#...#",
      "#@r##",
      "#.~.#",
      "#####",
  });
  // East is wall, west the player; south (lava counts as walkable here) comes next.
  auto [cell, found] = freeTileNear(gs, {2, 2});
  ASSERT_TRUE(found);
  EXPECT_EQ(cell, (Position{2, 3}));
  gs.CurrentLevel.Tiles[3][2].Type = Wall;
  std::tie(cell, found) = freeTileNear(gs, {2, 2});
  EXPECT_EQ(cell, (Position{2, 1}));  // then north
}

// With the goblin's threshold at 0.35, 3 hit points give 0.5 and 2 give about 0.33. Brave and a
// running rage each refuse the roll even at 2.
TEST(FightBack, OnlyBreakableUnragedMonstersAtTheirThresholdRoll) {
  GameState gs = makeState({"#####", "#@g.#", "#####"});
  Monster& g = mon(gs, 0);
  g.HitPoints = 3;  // 0.5 is above the goblin's 0.35
  EXPECT_EQ(rollFightBack(gs, 0), fightBackNone);
  g.HitPoints = 2;
  g.Brave = true;
  EXPECT_EQ(rollFightBack(gs, 0), fightBackNone);
  g.Brave = false;
  g.EnragedTurns = 1;
  EXPECT_EQ(rollFightBack(gs, 0), fightBackNone);

  int shattered = 0, rallied = 0, cowed = 0;
  // Eighty seeds at 2 hit points are sorted into the three outcomes by their visible effects; a
  // cowed roll leaves no message at all.
  for (uint64_t seed = 1; seed <= 80; ++seed) {
    GameState s = makeState({"#####", "#@g.#", "#####"}, seed);
    mon(s, 0).HitPoints = 2;
    applyFightBack(s, 0);
    const Monster& m = mon(s, 0);
    if (m.Cowed) {
      ++shattered;
      EXPECT_TRUE(m.Fleeing);
      EXPECT_EQ(s.Message, "The goblin's nerve shatters!");
    } else if (m.EnragedTurns == enrageTurns) {
      ++rallied;
      EXPECT_FALSE(m.Fleeing);
      EXPECT_EQ(s.Message, "The goblin rallies with a second wind!");
    } else {
      ++cowed;
      EXPECT_TRUE(s.messages.empty());
    }
  }
  EXPECT_GT(shattered, 0);
  EXPECT_GT(rallied, 0);
  // The cowed band is whatever lies above shatter and second wind, and it is expected to come up
  // more often than a shatter.
  EXPECT_GT(cowed, shattered);
}

// In this table the range is always 10 minus the throw weight, and light items weigh 0.
TEST(Throwing, WeightAndRange) {
  struct Case {
    Item item;
    int64_t weight, range;
  } cases[] = {
      {weaponTemplates()[0].Item, 0, 10},  // dagger
      {weaponTemplates()[5].Item, 3, 7},   // battle axe
      {armorTemplates()[3].Item, 4, 6},    // plate mail
      {armorTemplates()[0].Item, 1, 9},    // leather armour
      {potionTemplates()[0].Item, 0, 10},
      {makeCorpse(MonsterKindRat, 0), 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(throwWeight(c.item), c.weight) << c.item.Name;
    EXPECT_EQ(throwRange(c.item), c.range) << c.item.Name;
  }
  EXPECT_TRUE(throwToHit(11, 0, 5, 1, 0));   // 11 + 4 >= 15
  EXPECT_FALSE(throwToHit(11, 0, 5, 2, 0));  // the distance costs 1 from 2 on
  EXPECT_FALSE(throwToHit(12, 0, 5, 4, 0));  // and 2 from 4 on
  EXPECT_FALSE(throwToHit(12, 0, 5, 1, 2));  // weight counts in full
}

// The goblin at (5,1) has a thrown dagger one cell away, and 100 hit points keep any hit from
// killing the player. A declined throw leaves the dagger where it was, and a hit removes it. A
// miss drops it, still marked thrown, on the player's cell (1,1). No melee attack is recorded in
// any case.
TEST(Throwing, ThrowBackFromANearbyThrownWeapon) {
  int hits = 0, misses = 0, declined = 0;
  for (uint64_t seed = 1; seed <= 150; ++seed) {
    GameState gs = makeState({"#######", "#@...g#", "#######"}, seed);
    gs.Player.HitPoints = gs.Player.MaxHitPoints = 100;
    Item dagger = weaponTemplates()[0].Item;
    dagger.Thrown = true;
    gs.CurrentLevel.Items.push_back(PlacedItem{dagger, {4, 1}, 0, false});
    if (!tryThrowback(gs, 0)) {
      ++declined;
      EXPECT_EQ(gs.CurrentLevel.Items.size(), 1u);
      continue;
    }
    EXPECT_EQ(logTexts(gs)[0], "The goblin snatches up the Dagger and hurls it back!");
    if (gs.Player.HitPoints < 100) {
      ++hits;
      EXPECT_EQ(gs.Message, "The Dagger strikes you!");
      EXPECT_TRUE(gs.CurrentLevel.Items.empty());
    } else {
      ++misses;
      EXPECT_EQ(gs.Message, "The Dagger whistles past you.");
      ASSERT_EQ(gs.CurrentLevel.Items.size(), 1u);
      EXPECT_EQ(gs.CurrentLevel.Items[0].Position, (Position{1, 1}));
      EXPECT_TRUE(gs.CurrentLevel.Items[0].Item.Thrown);
    }
    EXPECT_TRUE(gs.lastAttacks.empty());
  }
  EXPECT_GT(hits + misses, 0);
  EXPECT_GT(declined, hits + misses);  // 18 percent
  EXPECT_GT(misses, 0);

  // Only the four throwing kinds, and only thrown weapons within one cell.
  GameState rat = makeState({"#######", "#@...r#", "#######"});
  Item dagger = weaponTemplates()[0].Item;
  dagger.Thrown = true;
  rat.CurrentLevel.Items.push_back(PlacedItem{dagger, {4, 1}, 0, false});
  EXPECT_FALSE(tryThrowback(rat, 0));
  // thrownWeaponNear returns the item's index or -1. The cell (2,1) is two cells from the dagger,
  // and an unthrown dagger does not count.
  EXPECT_EQ(thrownWeaponNear(rat, {5, 1}), 0);
  EXPECT_EQ(thrownWeaponNear(rat, {2, 1}), -1);
  rat.CurrentLevel.Items[0].Item.Thrown = false;
  EXPECT_EQ(thrownWeaponNear(rat, {5, 1}), -1);
}

// The dagger lies under the goblin itself and the player has 1 hit point, so the first seed that
// hits also kills and records the death cause.
TEST(Throwing, AHurledWeaponCanKill) {
  bool killed = false;
  for (uint64_t seed = 1; seed <= 300 && !killed; ++seed) {
    GameState gs = makeState({"#######", "#@...g#", "#######"}, seed);
    gs.Player.HitPoints = 1;
    Item dagger = weaponTemplates()[0].Item;
    dagger.Thrown = true;
    gs.CurrentLevel.Items.push_back(PlacedItem{dagger, {5, 1}, 0, false});
    if (tryThrowback(gs, 0) && gs.Player.Dead) {
      killed = true;
      EXPECT_EQ(gs.deathCause, "a hurled Dagger");
      EXPECT_EQ(gs.Message, "You die from a hurled Dagger.");
    }
  }
  EXPECT_TRUE(killed);
}

}  // namespace
}  // namespace vorn::game
