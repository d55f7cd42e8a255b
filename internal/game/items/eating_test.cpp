/*
 * Checks eatItem and eatCorpse on a small room. The turn count is set so each corpse's age is
 * known, and the tests compare the returned text and flag with hit points and hunger.
 */
#include "game/eating.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/corpse.h"
#include "game/log.h"
#include "game/rand.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;

const std::vector<std::string> room = {"#####", "#.@.#", "#####"};

// Hunger starts at 650. A fresh rat adds its 136, and the ogre's 500 is held at 1000. A rotten
// corpse costs 3 hit points and feeds nothing; it is rotten at age 60 but not at 59.
TEST(EatCorpse, InedibleRottenAndWholesome) {
  struct Case {
    MonsterKind kind;
    int64_t age;  // turns since the kill
    int64_t hp;
    std::string text;
    bool eaten;
    int64_t wantHp, wantHunger;
  } cases[] = {
      {MonsterKindWraith, 0, 10, "You can't bring yourself to eat the wraith corpse.", false, 10,
       650},
      {MonsterKindGolem, 200, 10, "You can't bring yourself to eat the stone golem corpse.", false,
       10, 650},
      // Rot comes at 60 turns whatever the kind and feeds nothing.
      {MonsterKindRat, 60, 10, "The rat corpse is rotten -- you feel sick.", true, 7, 650},
      {MonsterKindBat, 60, 10, "The bat corpse is rotten -- you feel sick.", true, 7, 650},
      {MonsterKindRat, 59, 10, "You eat the rat corpse.", true, 10, 650 + 136},
      {MonsterKindOgre, 0, 10, "You eat the ogre corpse. You feel satisfied.", true, 10, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameState gs = makeState(room);
    gs.turns = 100;
    gs.Player.HitPoints = c.hp;
    // Setting SpawnTurn to turns minus age gives the corpse exactly that age.
    const auto [text, eaten] = eatItem(gs, makeCorpse(c.kind, gs.turns - c.age));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(eaten, c.eaten);
    EXPECT_EQ(gs.Player.HitPoints, c.wantHp);
    EXPECT_EQ(gs.Player.Hunger, c.wantHunger);
    EXPECT_TRUE(gs.messages.empty());  // the caller logs the text
  }
}

TEST(EatCorpse, ARottenMealCanKill) {
  GameState gs = makeState(room);
  // At turn 60 a corpse from turn 0 is rotten, and the 3-point sickness takes 3 hit points to 0.
  // The death line is the only logged message because the rot text is returned, not logged.
  gs.turns = 60;
  gs.Player.HitPoints = 3;
  const auto [text, eaten] = eatCorpse(gs, makeCorpse(MonsterKindRat, 0));
  EXPECT_TRUE(eaten);
  EXPECT_TRUE(gs.Player.Dead);
  EXPECT_EQ(gs.deathCause, "rotten food");
  EXPECT_EQ(logTexts(gs), std::vector<std::string>{"You die from rotten food."});
}

TEST(EatCorpse, ABatCorpseSickensOnARollBelow35) {
  bool sickened = false, wholesome = false;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    GameState gs = makeState(room, seed);
    gs.turns = 59;
    // The copy draws the same Intn(100) as eatCorpse, so each seed's outcome is known. Seeds 1 to
    // 40 must produce both outcomes.
    RandGen expect = gs.rng;
    const int64_t roll = expect.Intn(100);
    const auto [text, eaten] = eatCorpse(gs, makeCorpse(MonsterKindBat, 0));
    EXPECT_TRUE(eaten);
    if (roll < 35) {
      sickened = true;
      EXPECT_EQ(text, "The bat corpse was diseased -- you feel ill.");
      // A diseased meal takes 10 hit points down to 6 and feeds 164 / 3, which is 54 in integer
      // division.
      EXPECT_EQ(gs.Player.HitPoints, 6);
      EXPECT_EQ(gs.Player.Hunger, 650 + 164 / 3);
    } else {
      wholesome = true;
      EXPECT_EQ(text, "You eat the bat corpse. You feel satisfied.");
      EXPECT_EQ(gs.Player.Hunger, 650 + 164);
    }
  }
  EXPECT_TRUE(sickened);
  EXPECT_TRUE(wholesome);
}

// The roll on the threshold itself: 34 sickens, 35 is a wholesome meal.
TEST(EatCorpse, ARollOf35IsNoLongerDiseased) {
  // seedRolling supplies the seed for each roll, putting one case on each side of the 35
  // threshold.
  for (const auto& [roll, ill] : {std::pair{34, true}, {35, false}}) {
    GameState gs = makeState(room, testing::seedRolling(100, roll));
    const auto [text, eaten] = eatCorpse(gs, makeCorpse(MonsterKindBat, 0));
    EXPECT_EQ(text, ill ? "The bat corpse was diseased -- you feel ill."
                        : "You eat the bat corpse. You feel satisfied.")
        << "roll " << roll;
  }
}

TEST(EatItem, OrdinaryFoodIsAlwaysEaten) {
  GameState gs = makeState(room);
  Item bread;
  bread.Kind = ItemKindFood;
  bread.Name = "Crust of bread";
  bread.Nutrition = 100;
  const auto [text, eaten] = eatItem(gs, bread);
  EXPECT_TRUE(eaten);
  EXPECT_EQ(text, "You eat the Crust of bread.");
  // Hunger is 650 plus the bread's 100.
  EXPECT_EQ(gs.Player.Hunger, 750);
}

}  // namespace
}  // namespace vorn::game
