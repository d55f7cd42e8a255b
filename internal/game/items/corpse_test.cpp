/*
 * Checks the nutrition formula, the made corpse and glob items, and the drop rule, including that
 * a refused drop leaves the play generator where it was.
 */
#include "game/corpse.h"

#include <gtest/gtest.h>

#include <utility>

#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::makeState;

TEST(Corpse, NutritionByTemplateHitPoints) {
  // Each value is 28 times the template maximum hit points plus 80, so the rat's 136 comes from a
  // maximum of 2. The ogre and the golem hit the 500 cap.
  const std::pair<MonsterKind, int64_t> want[] = {
      {MonsterKindRat, 136},    {MonsterKindBat, 164},   {MonsterKindKobold, 192},
      {MonsterKindSnake, 192},  {MonsterKindCat, 220},   {MonsterKindGoblin, 248},
      {MonsterKindSlime, 304},  {MonsterKindOrc, 360},   {MonsterKindTurtle, 472},
      {MonsterKindOgre, 500},   {MonsterKindGolem, 500},
  };
  for (const auto& [kind, n] : want) EXPECT_EQ(corpseNutrition(kind), n) << kind;
}

TEST(Corpse, MadeCorpseAndGlob) {
  const Item c = makeCorpse(MonsterKindGoblin, 42);
  EXPECT_EQ(c.Name, "goblin corpse");
  EXPECT_EQ(c.Kind, ItemKindFood);
  EXPECT_TRUE(c.IsCorpse);
  EXPECT_EQ(c.CorpseKind, MonsterKindGoblin);
  EXPECT_EQ(c.SpawnTurn, 42);
  EXPECT_EQ(c.Glyph, U'%');
  EXPECT_FALSE(stackable(c));
  const Item g = makeSlimeGlob();
  EXPECT_EQ(g.Name, "slime glob");
  EXPECT_EQ(g.Kind, ItemKindNone);
  EXPECT_EQ(g.Effect, EffectAcidCoat);
  EXPECT_EQ(g.Glyph, U'&');
  EXPECT_EQ(corpseClass(MonsterKindBat), CorpseDiseased);
  EXPECT_EQ(corpseClass(MonsterKindWraith), CorpseInedible);
  EXPECT_EQ(corpseClass(MonsterKindOrc), CorpseWholesome);
}

TEST(Corpse, DropsOnlyOnAnEmptyCell) {
  GameState gs = makeState({"####", "#@.#", "####"});
  dropCorpse(gs, MonsterKindSlime, {2, 1});
  ASSERT_EQ(gs.CurrentLevel.Items.size(), 1u);
  EXPECT_EQ(gs.CurrentLevel.Items[0].Item.Name, "slime glob");
  // The generator copy shows that the drop on the occupied cell took no roll.
  RandGen before = gs.rng;
  dropCorpse(gs, MonsterKindOrc, {2, 1});  // occupied: nothing, and no draw
  EXPECT_EQ(gs.CurrentLevel.Items.size(), 1u);
  EXPECT_EQ(gs.rng.next(), before.next());

  int dropped = 0;
  // Over 200 seeds a 55 percent drop rate should give about 110 drops, and the 80 to 140 bounds
  // allow for spread across seeds. Each corpse dropped must carry the turn it was made on.
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    GameState s = makeState({"####", "#@.#", "####"}, seed);
    s.turns = 7;
    dropCorpse(s, MonsterKindRat, {2, 1});
    if (!s.CurrentLevel.Items.empty()) {
      ++dropped;
      EXPECT_EQ(s.CurrentLevel.Items[0].Item.SpawnTurn, 7);
    }
  }
  EXPECT_GT(dropped, 80);
  EXPECT_LT(dropped, 140);
}

// A corpse stays on a roll of 0 to 54 out of 100: 55 is the first roll that leaves nothing.
TEST(Corpse, DropsOnARollBelowFiftyFive) {
  for (const auto& [roll, drops] : {std::pair{0, true}, {54, true}, {55, false}, {99, false}}) {
    // seedRolling supplies the seed for each listed roll, so both sides of the 55 threshold are
    // hit exactly.
    GameState gs = makeState({"####", "#@.#", "####"}, testing::seedRolling(100, roll));
    dropCorpse(gs, MonsterKindRat, {2, 1});
    EXPECT_EQ(gs.CurrentLevel.Items.size(), drops ? 1u : 0u) << "roll " << roll;
  }
}

}  // namespace
}  // namespace vorn::game
