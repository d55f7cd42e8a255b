/*
 * Checks the potion, scroll, fire and teleport effects. Each test builds a small level from a
 * character grid with makeState, applies one item or effect, then compares hit points, gear, the
 * seen grid, the monster list, the log and the random generators. Where dice are rolled, a copy of
 * the play generator is first advanced through the same rolls, so each result is known in advance
 * and any extra draw shows up. Teleport destinations come from a separate seeded draw, which
 * expectedPick rebuilds.
 */
#include "game/consumables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ground.h"
#include "game/item.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/rand.h"
#include "testitems.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;
using testing::named;

// Both helpers fetch a fresh copy of a named template, so each case starts from the stock item.
Item potion(const std::string& name) { return named(potionTemplates(), name); }
Item scroll(const std::string& name) { return named(scrollTemplates(), name); }

// A 5 by 5 walled room with the player in the centre cell, Position{2, 2}.
const std::vector<std::string> room = {
    "#####", "#...#", "#.@.#", "#...#", "#####",
};

// Healing at 3 of 10 lands on 8 (+5), but at 8 it stops at the maximum of 10. Murky Potion takes
// 10 down to 4, a loss of 6, which is why the next test starts at exactly 6.
TEST(Potions, EachEffectChangesHitPointsAsLabelled) {
  struct Case {
    std::string name;
    int64_t hp, maxHp;
    int64_t wantHp, wantMax;
    std::string message;
  } cases[] = {
      {"Healing Potion", 3, 10, 8, 10, "You quaff the Healing Potion and feel better."},
      {"Healing Potion", 8, 10, 10, 10, "You quaff the Healing Potion and feel better."},
      {"Potion of Vigor", 1, 10, 10, 10, "You quaff the Potion of Vigor and feel better."},
      {"Potion of Full Healing", 1, 30, 30, 30,
       "You quaff the Potion of Full Healing. You feel completely restored!"},
      // Vitality at full health raises both by 5; wounded, the heal is capped at the new maximum.
      {"Potion of Vitality", 10, 10, 15, 15,
       "You quaff the Potion of Vitality. You feel more robust!"},
      {"Potion of Vitality", 2, 10, 7, 15,
       "You quaff the Potion of Vitality. You feel more robust!"},
      {"Murky Potion", 10, 10, 4, 10, "You quaff the Murky Potion. It was poison!"},
  };
  for (const Case& c : cases) {
    // The trace names both the potion and the starting hit points, since several cases share a
    // name.
    SCOPED_TRACE(c.name + " at " + std::to_string(c.hp));
    GameState gs = makeState(room);
    gs.Player.HitPoints = c.hp;
    gs.Player.MaxHitPoints = c.maxHp;
    applyPotion(gs, potion(c.name));
    EXPECT_EQ(gs.Player.HitPoints, c.wantHp);
    EXPECT_EQ(gs.Player.MaxHitPoints, c.wantMax);
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{c.message});
    EXPECT_FALSE(gs.Player.Dead);
  }
}

// With 6 hit points the six-point poison loss reaches exactly 0, so the death line follows the
// warning in the log and the cause is recorded as "the poison".
TEST(Potions, PoisonCanKillAndSaysSoAfterTheWarning) {
  GameState gs = makeState(room);
  gs.Player.HitPoints = 6;
  applyPotion(gs, potion("Murky Potion"));
  EXPECT_TRUE(gs.Player.Dead);
  EXPECT_EQ(gs.Player.HitPoints, 0);
  EXPECT_EQ(gs.deathCause, "the poison");
  EXPECT_EQ(logTexts(gs), (std::vector<std::string>{"You quaff the Murky Potion. It was poison!",
                                                    "You die from the poison."}));
}

// Enchanting adds one to the equipped piece. A Dagger at -1 becomes 0 and is reported as mended,
// shown with a bare name; 2 becomes +3; armour at -2 becomes -1 and is restored. With nothing
// equipped the scroll reports no effect and the item keeps its bonus.
TEST(Scrolls, EnchantingMendsNegativeGearAndSharpensTheRest) {
  struct Case {
    std::string scroll;
    bool equipped;
    int64_t before;
    std::string message;
  } cases[] = {
      {"Scroll of Enchant Weapon", true, -1,
       "You read the Scroll of Enchant Weapon. Your Dagger mends and gleams anew!"},
      {"Scroll of Enchant Weapon", true, 0,
       "You read the Scroll of Enchant Weapon. Your Dagger +1 glows sharper!"},
      {"Scroll of Enchant Weapon", true, 2,
       "You read the Scroll of Enchant Weapon. Your Dagger +3 glows sharper!"},
      {"Scroll of Enchant Weapon", false, 0,
       "You read the Scroll of Enchant Weapon, but nothing happens. (No weapon wielded.)"},
      {"Scroll of Enchant Armor", true, -2,
       "You read the Scroll of Enchant Armor. Your Ring Mail -1 is restored to strength!"},
      {"Scroll of Enchant Armor", true, 0,
       "You read the Scroll of Enchant Armor. Your Ring Mail +1 hardens!"},
      {"Scroll of Enchant Armor", false, 0,
       "You read the Scroll of Enchant Armor, but nothing happens. (No armor worn.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GameState gs = makeState(room);
    Inventory& inv = gs.Player.Inventory;
    const bool weapon = c.scroll == "Scroll of Enchant Weapon";
    Item gear = weapon ? named(weaponTemplates(), "Dagger") : named(armorTemplates(), "Ring Mail");
    gear.Enchant = c.before;
    // The unequipped copy shows that only the equipped piece is touched.
    const int64_t slot = inv.Add(gear);
    if (c.equipped) {
      if (weapon)
        inv.setWeapon(slot);
      else
        inv.setArmor(slot);
    }
    applyScroll(gs, scroll(c.scroll));
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{c.message});
    // Equipped gear must gain exactly one, and unequipped gear must stay unchanged.
    EXPECT_EQ(inv.at(slot)->Enchant, c.equipped ? c.before + 1 : c.before);
  }
}

// The name and effect of a teleport scroll are overwritten, so the unchanged Position{2, 2} shows
// the teleport path is not taken for EffectNone.
TEST(Scrolls, AnUnknownEffectDoesNothing) {
  GameState gs = makeState(room);
  Item odd = scroll("Scroll of Teleportation");
  odd.Name = "Scroll of Dust";
  odd.Effect = EffectNone;
  applyScroll(gs, odd);
  EXPECT_EQ(gs.Player.Position, (Position{2, 2}));
  EXPECT_EQ(logTexts(gs),
            std::vector<std::string>{"You read the Scroll of Dust, but nothing happens."});
}

// The right-hand area is walled off from the player, so its cell at row 1, column 5 starts unseen.
// The scroll must mark every cell as seen, walls included, without making any of them visible.
TEST(Scrolls, MagicMappingRevealsEveryCellWallsIncluded) {
  GameState gs = makeState({
      "##########",
      "#@.#.....#",
      "####.....#",
      "##########",
  });
  EXPECT_FALSE(gs.CurrentLevel.Seen[1][5]);  // behind the wall
  applyScroll(gs, scroll("Scroll of Magic Mapping"));
  for (const auto& row : gs.CurrentLevel.Seen)
    for (bool seen : row) EXPECT_TRUE(seen);
  EXPECT_FALSE(gs.visible[1][5]);  // remembered, not seen now
  EXPECT_EQ(gs.Message,
            "You read the Scroll of Magic Mapping. The level and its treasures are revealed!");
}

// A one-row Seen grid that does not match the 5 by 5 map is replaced by a full grid of true. A
// level built from no rows leaves Seen empty.
TEST(Scrolls, RevealRebuildsAMisshapenSeenGridAndSkipsAnEmptyLevel) {
  GameState gs = makeState(room);
  gs.CurrentLevel.Seen = {{true, false}};
  revealLevel(gs);
  ASSERT_EQ(gs.CurrentLevel.Seen.size(), 5u);
  for (const auto& row : gs.CurrentLevel.Seen) EXPECT_EQ(row, std::vector<bool>(5, true));

  GameState empty = makeState({});
  revealLevel(empty);
  EXPECT_TRUE(empty.CurrentLevel.Seen.empty());
}

// The fire scroll: adjacent monsters in list order take 2d6 each from the play generator,
// then the player takes 1d3.
TEST(Fire, BurnsNeighboursInListOrderThenThePlayer) {
  // The rat at (1,1) and the goblin at (2,2) touch the player at (1,2). The orc at (3,3) is two
  // columns away and is not hit.
  GameState gs = makeState({
      "######",
      "#r...#",
      "#@g..#",
      "#..o.#",
      "######",
  });
  auto& monsters = gs.CurrentLevel.Monsters;
  monsters[0].HitPoints = 1;    // rat: certain to die
  monsters[1].HitPoints = 100;  // goblin: certain to live
  monsters[1].Tame = true;      // companions are not spared
  // Replays the scroll's rolls on a copy. The first 2d6 is the rat's, and it dies whatever the
  // roll, since 2d6 is at least 2. The second 2d6 is the goblin's, then comes the player's 1d3.
  RandGen expect = gs.rng;
  rollDice(2, 6, 0, expect);
  const int64_t goblinBurn = rollDice(2, 6, 0, expect);
  const int64_t selfBurn = rollDice(1, 3, 0, expect);

  applyScroll(gs, scroll("Scroll of Fire"));

  EXPECT_EQ(logTexts(gs), (std::vector<std::string>{
                              "You read the Scroll of Fire. Flames erupt around you!",
                              "The rat is incinerated!",
                              "The goblin is burned.",
                          }));
  ASSERT_EQ(monsters.size(), 2u);  // the rat is gone without a corpse; order kept
  EXPECT_EQ(monsters[0].Name, "goblin");
  EXPECT_EQ(monsters[0].HitPoints, 100 - goblinBurn);
  EXPECT_EQ(monsters[1].Name, "orc");
  EXPECT_EQ(monsters[1].HitPoints, monsters[1].MaxHitPoints);  // two cells away
  EXPECT_TRUE(gs.CurrentLevel.Items.empty());
  // The burned rat adds its 5 experience while gs.kills stays 0.
  EXPECT_EQ(gs.kills, 0);
  EXPECT_EQ(gs.Player.Experience, 5);  // the rat's worth
  EXPECT_EQ(gs.Player.HitPoints, 10 - selfBurn);
  // A single burst is recorded, at the player's cell (1,2).
  EXPECT_EQ(gs.lastFire, (std::vector<FireBurst>{{{1, 2}, 1}}));
  EXPECT_EQ(gs.rng.next(), expect.next());  // no draw beyond the listed ones
}

// A 1d3 roll is at least 1, so a player at 1 hit point always dies. scrollFire is called directly,
// so no scroll message comes first.
TEST(Fire, CanKillThePlayer) {
  GameState gs = makeState(room);
  gs.Player.HitPoints = 1;
  scrollFire(gs);
  EXPECT_TRUE(gs.Player.Dead);
  EXPECT_EQ(gs.deathCause, "your own flames");
  EXPECT_EQ(gs.Message, "You die from your own flames.");
  EXPECT_EQ(gs.lastFire.size(), 1u);
}

// The destination seed, written out from the run seed, the depth, the cell left and rngTick.
int64_t expectedPick(uint64_t runSeed, int64_t depth, Position from, uint64_t tick, int64_t n) {
  // The inputs are mixed with XOR, the coordinates and the tick first multiplied by fixed
  // constants, so leaving from another cell or on a later teleport gives another seed. Intn(n)
  // then picks among the n candidates.
  const uint64_t seed = (runSeed ^ static_cast<uint64_t>(depth)) ^
                        (static_cast<uint64_t>(from.X) * 73856093ULL) ^
                        (static_cast<uint64_t>(from.Y) * 19349663ULL) ^ (tick * 2654435761ULL);
  RandGen r = NewRand(seed);
  return r.Intn(n);
}

TEST(Teleport, DestinationFollowsTheSeededDrawOverTheCandidateCells) {
  const std::vector<std::string> rows = {
      "#######", "#@.#..#", "#.#####", "#~'..+#", "#######",
  };
  for (uint64_t seed : {1ULL, 5ULL, 77ULL, 0xdeadbeefcafeULL}) {
    for (int64_t depth : {1, 9}) {
      SCOPED_TRACE(std::to_string(seed) + " at depth " + std::to_string(depth));
      GameState gs = makeState(rows, seed, depth);
      const RandGen playBefore = gs.rng;
      std::vector<Position> landed;
      for (uint64_t tick = 1; tick <= 6; ++tick) {
        const Position from = gs.Player.Position;
        // Candidates: walkable cells, row by row, other than the player's own (lava and the
        // open door included, the closed door not).
        std::vector<Position> cells;
        for (Position p :
             {Position{1, 1}, Position{2, 1}, Position{4, 1}, Position{5, 1}, Position{1, 2},
              Position{1, 3}, Position{2, 3}, Position{3, 3}, Position{4, 3}})
          if (p != from) cells.push_back(p);
        teleportPlayer(gs);
        // rngTick counts teleports from 0 and feeds into the destination seed.
        EXPECT_EQ(gs.rngTick, tick);
        EXPECT_EQ(gs.Player.Position,
                  cells[static_cast<size_t>(expectedPick(seed, depth, from, tick, 8))]);
        // The landing cell is visible at once, so visibility is recomputed on arrival.
        EXPECT_TRUE(gs.visible[gs.Player.Position.Y][gs.Player.Position.X]);
        landed.push_back(gs.Player.Position);
      }
      EXPECT_EQ(gs.rng.next(), RandGen(playBefore).next());  // the play generator is untouched
      // The same run seed and the same teleports give the same destinations.
      GameState again = makeState(rows, seed, depth);
      for (Position want : landed) {
        teleportPlayer(again);
        EXPECT_EQ(again.Player.Position, want);
      }
    }
  }
}

// The fountain cell is the only candidate, so the landing is certain, and its tile message is
// logged before the scroll's own line. With no other walkable cell the player stays put and
// rngTick stays 0, so no destination draw is spent.
TEST(Teleport, ArrivalRunsTheTileMessageAndNoCandidateStaysPut) {
  GameState gs = makeState({"#@{#"});
  applyScroll(gs, scroll("Scroll of Teleportation"));
  EXPECT_EQ(gs.Player.Position, (Position{2, 0}));
  EXPECT_EQ(logTexts(gs), (std::vector<std::string>{
                              "A mystical fountain gurgles here. Press D to drink.",
                              "You read the Scroll of Teleportation and blink away!",
                          }));

  GameState alone = makeState({"#@#"});
  applyScroll(alone, scroll("Scroll of Teleportation"));
  EXPECT_EQ(alone.Player.Position, (Position{1, 0}));
  EXPECT_EQ(alone.rngTick, 0u);
  EXPECT_EQ(logTexts(alone),
            std::vector<std::string>{"You read the Scroll of Teleportation and blink away!"});
}

// Going through ApplyItem ends exactly one turn. The player lands on lava, the end-of-turn burn
// leaves 2 hit points, and the scroll is consumed from the only slot.
TEST(Teleport, LandingOnLavaBurnsAtTheEndOfThatTurn) {
  GameState gs = makeState({"#@~#"});
  gs.Player.Inventory.Add(scroll("Scroll of Teleportation"));
  EXPECT_TRUE(ApplyItem(gs, 0));
  EXPECT_EQ(gs.Player.Position, (Position{2, 0}));
  EXPECT_EQ(gs.turns, 1);
  EXPECT_EQ(gs.Player.HitPoints, 2);
  EXPECT_EQ(logTexts(gs), (std::vector<std::string>{
                              "You read the Scroll of Teleportation and blink away!",
                              "The lava sears you!",
                          }));
  EXPECT_TRUE(InventoryEmpty(gs));
}

}  // namespace
}  // namespace vorn::game
