/*
 * Tests maybeEgg and the egg registry in a small walled room. One test has a certain event fire
 * and then stay silent during its cooldown. Others check that unmet conditions are refused without
 * drawing from the RNG, that lucky-coin gold stays within its range across many seeds, and that
 * the registry keeps its order.
 */
#include "game/egg.h"

#include <gtest/gtest.h>

#include "game/log.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::makeState;

const std::vector<std::string> room = {"###", "#@#", "###"};

// This is the context of a rat corpse thrown into a wall, which the first test expects to fire at
// once.
EggContext ratAtWall() {
  EggContext c;
  c.Trigger = EggThrowCorpse;
  c.MonsterKind = MonsterKindRat;
  c.HitWall = true;
  return c;
}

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
  // The RandGen is copied before the call and both copies are asked for their next draw, which
  // proves the call drew no random numbers.
  EXPECT_EQ(gs.rng.next(), before.next());  // nothing drawn while cooling down
  // After firing at turn 0, turn 24 is still within the cooldown and turn 25 is not.
  gs.turns = 25;
  maybeEgg(gs, ratAtWall());
  EXPECT_NE(gs.Message, "");
}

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
  // Bounds of 5 and 60 firings out of 400 seeds check that the coin fires sometimes but rarely,
  // without fixing an exact rate.
  EXPECT_GT(fired, 5);
  EXPECT_LT(fired, 60);
}

TEST(Egg, RegistryOrder) {
  const std::vector<std::string> names = {
      "rat-ballistics", "splat",    "deep-milestone", "descent-echoes",      "overfed",
      "lucky-coin",     "big-kill-quip", "kill-quip", "fountain-reflection", "altar-silence"};
  ASSERT_EQ(eggRegistry().size(), names.size());
  // The order is pinned by index, so inserting, removing or reordering an entry fails here.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(eggRegistry()[i].Name, names[i]);
}

}  // namespace
}  // namespace vorn::game
