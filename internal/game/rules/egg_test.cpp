/*
 * GoogleTest cases for maybeEgg's cooldown, the order of its random draws and the registry's
 * contents. Several tests copy the generator before a call and compare next values afterwards.
 * This shows the call advanced the generator exactly as expected, or not at all.
 */
#include "game/egg.h"

#include <gtest/gtest.h>

#include "game/log.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::makeState;

const std::vector<std::string> room = {"###", "#@#", "###"};

// Meets rat-ballistics, whose chance is 100, so the event fires whenever it is not cooling down.
EggContext ratAtWall() {
  EggContext c;
  c.Trigger = EggThrowCorpse;
  c.MonsterKind = MonsterKindRat;
  c.HitWall = true;
  return c;
}

// Firing at turn 0 holds back turn 24 but allows turn 25, which pins the cooldown at 25 turns.
TEST(Egg, CertainEventFiresAndThenCoolsDown) {
  GameState gs = makeState(room);
  maybeEgg(gs, ratAtWall());  // turn 0: the first event of a run is never held back
  EXPECT_EQ(gs.Message,
            "The rat corpse smacks the wall with a wet thud and slides down. Magnificent.");
  EXPECT_TRUE(gs.eggEverFired);
  EXPECT_EQ(gs.lastEggTurn, 0);
  gs.Message.clear();
  gs.turns = 24;
  RandGen before = gs.rng;
  maybeEgg(gs, ratAtWall());
  EXPECT_EQ(gs.Message, "");
  EXPECT_EQ(gs.rng.next(), before.next());  // nothing drawn while cooling down
  gs.turns = 25;
  maybeEgg(gs, ratAtWall());
  EXPECT_NE(gs.Message, "");
}

// A goblin fails rat-ballistics' condition, and an eat event without AlreadyFull fails overfed's.
// Neither reaches a roll, so the generator is untouched.
TEST(Egg, ConditionsAreCheckedBeforeAnyDraw) {
  GameState gs = makeState(room);
  EggContext goblin = ratAtWall();
  goblin.MonsterKind = MonsterKindGoblin;
  RandGen before = gs.rng;
  maybeEgg(gs, goblin);
  EggContext fed;
  fed.Trigger = EggEat;
  maybeEgg(gs, fed);
  EXPECT_EQ(gs.rng.next(), before.next());
  EXPECT_TRUE(gs.messages.empty());
}

// Each seed gets a fresh state, so the final purse equals the bonus. The bounds on fired bracket a
// 6 percent chance over 400 seeds.
TEST(Egg, LuckyCoinAddsThreeToSevenGold) {
  int fired = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    GameState gs = makeState(room, seed);
    EggContext c;
    c.Trigger = EggPickup;
    c.ItemName = "gold";
    maybeEgg(gs, c);
    if (!gs.eggEverFired) continue;
    ++fired;
    const int64_t gold = gs.Player.Inventory.Gold;
    EXPECT_GE(gold, 3);
    EXPECT_LE(gold, 7);
    EXPECT_EQ(gs.Message, "A stray coin glints in the dust -- heads. Lucky. (+" +
                              std::to_string(gold) + " gold)");
  }
  EXPECT_GT(fired, 5);
  EXPECT_LT(fired, 60);
}

// Pins the order maybeEgg walks, which decides the winner when several rows are eligible.
TEST(Egg, RegistryOrder) {
  const std::vector<std::string> names = {
      "rat-ballistics", "splat",    "deep-milestone", "descent-echoes",      "overfed",
      "lucky-coin",     "big-kill-quip", "kill-quip", "fountain-reflection", "altar-silence"};
  ASSERT_EQ(eggRegistry().size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(eggRegistry()[i].Name, names[i]);
}

// Each case lists the rows eligible for its context, with their chances. The test replays those
// draws on a copy of the generator, stopping at the first success, and expects maybeEgg to log the
// same line and leave the generator in the same state. For a descent at depth 7, a first draw of
// 70 misses the 60 percent row, and a second draw of 3 fires the 8 percent echo.
TEST(Egg, EachEligibleRowRollsInTurn) {
  // The chances of the rows that answer a context, in registry order: each costs one draw
  // even when it does not fire, and the first roll under its chance wins.
  auto make = [](EggTrigger t, MonsterKind kind, int64_t depth, bool hitWall, bool full) {
    EggContext c;
    c.Trigger = t;
    c.MonsterKind = kind;
    c.ItemName = "Apple";
    c.Depth = depth;
    c.HitWall = hitWall;
    c.AlreadyFull = full;
    return c;
  };
  struct Case {
    EggContext ctx;
    std::vector<std::pair<int64_t, std::string>> rows;  // chance and line
  };
  const std::string air = "The air changes -- colder, older. Fewer things down here remember the sun.";
  const std::string echo =
      "Your footsteps echo a moment too long, as if something below is counting them.";
  const std::string wardrobe =
      "It falls like a dropped wardrobe. The floor complains. So do your arms.";
  const std::string skitter = "Something skitters away in the dark, having seen enough.";
  const Case cases[] = {
      {make(EggDescend, MonsterKindRat, 7, false, false), {{60, air}, {8, echo}}},
      {make(EggDescend, MonsterKindRat, 12, false, false), {{60, air}, {8, echo}}},
      {make(EggDescend, MonsterKindRat, 8, false, false), {{8, echo}}},
      {make(EggKill, MonsterKindOgre, 3, false, false), {{30, wardrobe}, {5, skitter}}},
      {make(EggKill, MonsterKindTroll, 3, false, false), {{30, wardrobe}, {5, skitter}}},
      {make(EggKill, MonsterKindOrc, 3, false, false), {{5, skitter}}},
      {make(EggEat, MonsterKindRat, 3, false, true),
       {{25, "You force it down. You really didn't need to. The dungeon judges you."}}},
      {make(EggEat, MonsterKindRat, 3, false, false), {}},
      {make(EggThrowAtWall, MonsterKindRat, 3, false, false),
       {{20, "The Apple bounces off the stone with an unsatisfying clack."}}},
      {make(EggThrowCorpse, MonsterKindRat, 3, false, false), {}},
      {make(EggThrowCorpse, MonsterKindCat, 3, true, false), {}},
      {make(EggDrinkFountain, MonsterKindRat, 3, false, false),
       {{30, "For a heartbeat the water shows a face that isn't quite yours. Then it's still."}}},
      {make(EggAltarOffer, MonsterKindBat, 3, false, false),
       {{25, "The stone is warm where the corpse lay. It remembers being asked."}}},
  };
  for (const Case& c : cases) {
    std::vector<int> fired(c.rows.size(), 0);
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      GameState gs = makeState(room, seed);
      RandGen replay = gs.rng;
      std::string expected;
      for (const auto& [chance, line] : c.rows) {
        if (replay.Intn(100) < chance) {
          expected = line;
          break;
        }
      }
      maybeEgg(gs, c.ctx);
      EXPECT_EQ(gs.Message, expected) << "trigger " << c.ctx.Trigger << " seed " << seed;
      // eggEverFired must be set exactly when some line was expected.
      EXPECT_EQ(gs.eggEverFired, !expected.empty());
      // Equal next values show maybeEgg drew once per eligible row up to the winner, and no more.
      EXPECT_EQ(gs.rng.next(), replay.next()) << "trigger " << c.ctx.Trigger;
      for (size_t i = 0; i < c.rows.size(); ++i)
        if (expected == c.rows[i].second) ++fired[i];
    }
    // Every row that may fire does so for some seed.
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_GT(fired[i], 0) << c.rows[i].second;
  }
}

}  // namespace
}  // namespace vorn::game
