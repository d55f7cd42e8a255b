/*
 * Tests the turn rules on small hand-drawn maps built by makeState, with the player placed at '@'.
 * They cover turn counting and deepest depth, hunger messages and starvation, regeneration timing,
 * lava, eating and its heal roll, the clamps in feed and healPlayer, and that a player step runs
 * the monster phase.
 */
#include "game/turn.h"

#include <gtest/gtest.h>

#include "game/item.h"
#include "game/log.h"
#include "game/movement.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;

const std::vector<std::string> smallRoom = {
    "#######",
    "#.....#",
    "#..@..#",
    "#.....#",
    "#######",
};

TEST(Turn, EndTurnCountsTurnsAndKeepsDeepestDepth) {
  // The level is at depth 4, above the stored deepest 2, so the first turn raises deepestDepth to
  // 4.
  GameState gs = makeState(smallRoom, 1, 4);
  gs.deepestDepth = 2;
  endTurn(gs);
  endTurn(gs);
  EXPECT_EQ(gs.turns, 2);
  EXPECT_EQ(gs.deepestDepth, 4);
}

TEST(Turn, HungerMessagesOnCrossingIntoHungryAndStarving) {
  struct Case {
    int64_t hunger;
    std::string message;  // empty: none
  } cases[] = {
      {300, "You are getting hungry."},
      {301, ""},
      {100, "You are starving! Find food."},
      {101, ""},
      {800, ""},  // Satiated to Fed gives no message
  };
  // Each case starts from a fresh state. One tick lowers hunger by 1, and only 300 to 299 and 100
  // to 99 enter a worse band.
  for (const Case& c : cases) {
    GameState gs = makeState(smallRoom);
    gs.Player.Hunger = c.hunger;
    tickHunger(gs);
    EXPECT_EQ(gs.Player.Hunger, c.hunger - 1);
    if (c.message.empty())
      EXPECT_TRUE(gs.messages.empty()) << c.hunger;
    else
      EXPECT_EQ(logTexts(gs), std::vector<std::string>{c.message}) << c.hunger;
  }
}

TEST(Turn, StarvationCostsAPointEveryTurnAndCanKill) {
  GameState gs = makeState(smallRoom);
  gs.Player.Hunger = 1;
  gs.Player.HitPoints = 2;
  // In one tick hunger goes from 1 to 0 and starvation costs 1 HP.
  tickHunger(gs);
  EXPECT_EQ(gs.Player.Hunger, 0);
  EXPECT_EQ(gs.Player.HitPoints, 1);
  tickHunger(gs);
  EXPECT_EQ(gs.Player.HitPoints, 0);
  EXPECT_TRUE(gs.Player.Dead);
  EXPECT_EQ(gs.deathCause, "starvation");
  EXPECT_EQ(gs.Message, "You die from starvation.");
  tickHunger(gs);  // a dead player is left alone
  EXPECT_EQ(gs.Player.HitPoints, 0);
}

TEST(Turn, RegenerationNeedsEightCountedTurnsAfterAWound) {
  GameState gs = makeState(smallRoom);
  gs.Player.regenCounter = 5;
  tickRegen(gs);  // at full health the counter resets
  EXPECT_EQ(gs.Player.regenCounter, 0);
  gs.Player.HitPoints = 7;
  // After the wound the counter starts from 0. Seven ticks do not heal; the eighth restores 1 HP
  // and resets the counter.
  for (int i = 0; i < 7; ++i) tickRegen(gs);
  EXPECT_EQ(gs.Player.HitPoints, 7);
  tickRegen(gs);
  EXPECT_EQ(gs.Player.HitPoints, 8);
  EXPECT_EQ(gs.Player.regenCounter, 0);
  // Starving: the counter neither grows nor resets.
  gs.Player.regenCounter = 3;
  gs.Player.Hunger = 0;
  tickRegen(gs);
  EXPECT_EQ(gs.Player.regenCounter, 3);
}

TEST(Turn, LavaBurnsTheLivingOnly) {
  // The '~' east of '@' is lava, and the player is moved onto it.
  GameState gs = makeState({
      "#####",
      "#@~.#",
      "#####",
  });
  gs.Player.Position = {2, 1};
  gs.Player.HitPoints = 20;
  gs.Player.MaxHitPoints = 20;
  tickLava(gs);
  // 20 HP down to 12 means a lava burn costs 8.
  EXPECT_EQ(gs.Player.HitPoints, 12);
  EXPECT_EQ(gs.Message, "The lava sears you!");
  gs.Player.HitPoints = 5;
  tickLava(gs);
  EXPECT_TRUE(gs.Player.Dead);
  EXPECT_EQ(gs.deathCause, "molten lava");
  EXPECT_EQ(logTexts(gs).back(), "You die from molten lava.");
  const size_t before = gs.messages.size();
  tickLava(gs);
  // Once dead, a lava tick adds no message.
  EXPECT_EQ(gs.messages.size(), before);
}

TEST(Turn, EatingAnAppleFillsAndSatisfies) {
  Item apple = foodTemplates()[1].Item;
  ASSERT_EQ(apple.Name, "Apple");
  GameState gs = makeState(smallRoom);
  // Hunger 600 plus the apple reaches 900, which moves Fed into Satiated and gives "You feel
  // satisfied.". The second apple is capped at 1000 and adds no message because the player was
  // already Satiated.
  gs.Player.Hunger = 600;
  const RandGen before = gs.rng;
  EXPECT_EQ(eatFood(gs, apple), "You eat the Apple. You feel satisfied.");
  EXPECT_EQ(gs.Player.Hunger, 900);
  // At full health (and with no flavour event eligible) nothing is drawn.
  RandGen expected = before;
  // Matching the next draw shows the meal did not advance the play stream.
  EXPECT_EQ(gs.rng.next(), expected.next());
  EXPECT_EQ(eatFood(gs, apple), "You eat the Apple.");
  EXPECT_EQ(gs.Player.Hunger, 1000);
}

TEST(Turn, AMealMayHealAWoundedPlayer) {
  Item ration = foodTemplates()[0].Item;
  int healed = 0;
  // Across 40 seeds some meals heal and some do not. A heal takes 3 HP to at most 3 + 4 = 7.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    GameState gs = makeState(smallRoom, seed);
    gs.Player.HitPoints = 3;
    gs.Player.Hunger = 0;
    const std::string msg = eatFood(gs, ration);
    if (gs.Player.HitPoints > 3) {
      ++healed;
      EXPECT_LE(gs.Player.HitPoints, 7);
      EXPECT_EQ(msg, "You eat the Food Ration. The meal restores you a little. You feel satisfied.");
    } else {
      EXPECT_EQ(msg, "You eat the Food Ration. You feel satisfied.");
    }
  }
  EXPECT_GT(healed, 0);
  EXPECT_LT(healed, 40);
}

TEST(Turn, FeedAndHealClamp) {
  GameState gs = makeState(smallRoom);
  // Hunger is clamped to 1000 and 0, and healing stops at MaxHitPoints 10.
  feed(gs, 5000);
  EXPECT_EQ(gs.Player.Hunger, 1000);
  feed(gs, -5000);
  EXPECT_EQ(gs.Player.Hunger, 0);
  gs.Player.HitPoints = 4;
  healPlayer(gs, 100);
  EXPECT_EQ(gs.Player.HitPoints, 10);
}

TEST(Turn, AStepRunsTheMonsterPhase) {
  GameState gs = makeState({
      "########",
      "#@....r#",
      "########",
  });
  // A successful step ends the turn, so turns becomes 1.
  ASSERT_TRUE(MovePlayer(gs, 1, 0));
  EXPECT_EQ(gs.turns, 1);
  // The rat saw the player and stepped toward him.
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].Position, (Position{5, 1}));
}

}  // namespace
}  // namespace vorn::game
