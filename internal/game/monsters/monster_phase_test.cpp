#include "game/monster_phase.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/corpse.h"
#include "game/log.h"
#include "game/monster.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::drawLevel;
using testing::logTexts;
using testing::makeState;

Monster& mon(GameState& gs, size_t i) { return gs.CurrentLevel.Monsters[i]; }

TEST(MonsterPhase, EnergyGivesActionsBySpeed) {
  struct Case {
    char letter;
    int64_t speed;
    size_t actionsInThreePhases;
  } cases[] = {
      {'O', 8, 2},   // energy 8, 16 -> 1 leaving 4, 12 -> 1 leaving 0
      {'b', 16, 4},  // 16 -> 1 leaving 4, 20 -> 1 leaving 8, 24 -> 2
      {'r', 0, 3},   // no speed counts as normal
  };
  for (const Case& c : cases) {
    GameState gs = makeState({"#####", std::string("#@") + c.letter + ".#", "#####"});
    mon(gs, 0).Speed = c.speed;
    gs.Player.HitPoints = gs.Player.MaxHitPoints = 1000;
    for (int i = 0; i < 3; ++i) advanceMonsters(gs);
    // Every action of a monster next to the player is a blow, hit or miss.
    EXPECT_EQ(gs.lastAttacks.size(), c.actionsInThreePhases) << c.letter;
  }
}

TEST(MonsterPhase, BlindedAndPeacefulMonstersKeepOnlyTheirRemainder) {
  GameState gs = makeState({"#####", "#@r.#", "#####"});
  mon(gs, 0).Blinded = 1;
  mon(gs, 0).energy = 11;
  advanceMonsters(gs);
  EXPECT_TRUE(gs.lastAttacks.empty());
  EXPECT_EQ(mon(gs, 0).Blinded, 0);
  EXPECT_EQ(mon(gs, 0).energy, 11);  // 23 less the whole 12
  advanceMonsters(gs);
  EXPECT_EQ(gs.lastAttacks.size(), 1u);

  GameState calm = makeState({"#####", "#@S.#", "#####"});
  advanceMonsters(calm);
  EXPECT_TRUE(calm.lastAttacks.empty());
  EXPECT_EQ(mon(calm, 0).energy, 0);
}

TEST(MonsterPhase, RageCountsDownOncePerPhase) {
  GameState gs = makeState({"#######", "#@...r#", "#######"});
  mon(gs, 0).EnragedTurns = 3;
  advanceMonsters(gs);
  EXPECT_EQ(mon(gs, 0).EnragedTurns, 2);
}

TEST(MonsterPhase, PathStepsBreakTiesInNeighbourOrder) {
  GameState gs = makeState({
      "#######",
      "#.....#",
      "#.....#",
      "#.....#",
      "#.....#",
      "#######",
  });
  gs.Player.Position = {5, 4};
  struct Case {
    Position from, goal, step;
  } cases[] = {
      {{2, 2}, {4, 2}, {3, 2}},  // east before north-east and south-east
      {{2, 2}, {2, 4}, {2, 3}},  // south before south-east and south-west
      {{3, 3}, {1, 1}, {2, 2}},  // only the diagonal gets closer
      {{3, 2}, {1, 2}, {2, 2}},  // west
  };
  for (const Case& c : cases) {
    auto [step, ok] = stepAlongPathTo(gs, c.from, c.goal, 9);
    ASSERT_TRUE(ok);
    EXPECT_EQ(step, c.step) << c.goal.X << "," << c.goal.Y;
    auto [greedy, gok] = stepTowardOpen(gs, c.from, c.goal);
    ASSERT_TRUE(gok);
    EXPECT_EQ(greedy, c.step);
  }
  // A goal beyond the search radius cannot be reached.
  EXPECT_FALSE(stepAlongPathTo(gs, {1, 1}, {5, 1}, 3).second);
}

TEST(MonsterPhase, FleeGoalIsTheFirstFarthestCellInRowOrder) {
  GameState gs = makeState({
      "#########",
      "#.......#",
      "#...@g..#",
      "#.......#",
      "#########",
  });
  // Every cell three away from the player is equally far; (1, 1) comes first in row order,
  // so the goblin heads there, around the player, rather than to the nearer east side.
  auto [step, ok] = fleeStep(gs, {5, 2}, gs.Player.Position, fleeTrackRadius);
  ASSERT_TRUE(ok);
  EXPECT_EQ(step, (Position{4, 3}));

  // Already as far as it can get: no step.
  GameState corner = makeState({
      "#####",
      "#@.g#",
      "#####",
  });
  EXPECT_FALSE(fleeStep(corner, {3, 1}, corner.Player.Position, fleeTrackRadius).second);
  // Farther than the tracking radius from the player: no step.
  GameState far = makeState({"#@...........g.#"});
  EXPECT_FALSE(fleeStep(far, {13, 0}, far.Player.Position, fleeTrackRadius).second);
}

TEST(MonsterPhase, ChaseOpensADiagonalDoorBeforeTakingAStraightStep) {
  GameState gs = makeState({
      "#####",
      "#...#",
      "#@+.#",
      "#..o#",
      "#####",
  });
  advanceMonsters(gs);
  EXPECT_EQ(gs.CurrentLevel.Tiles[2][2].Type, DoorOpen);
  EXPECT_EQ(mon(gs, 0).Position, (Position{3, 3}));
}

TEST(MonsterPhase, MoraleBreaksOnlyForThoseWhoCanFlee) {
  struct Case {
    char letter;
    int64_t hp;
    bool brave, guardian;
    bool flees;
  } cases[] = {
      {'g', 2, false, false, true},   // 2/6 is at or below 0.35
      {'g', 3, false, false, false},  // 3/6 is above
      {'g', 2, true, false, false},
      {'g', 2, false, true, false},
      {'O', 1, false, false, false},  // ogres never break
      {'S', 1, false, false, false},  // nor the shopkeeper, once hostile
      {'t', 4, false, false, true},   // no species value: 0.3
  };
  for (const Case& c : cases) {
    GameState gs = makeState({"#########", std::string("#@.....") + c.letter + "#", "#########"});
    Monster& m = mon(gs, 0);
    m.HitPoints = c.hp;
    m.Brave = c.brave;
    m.Guardian = c.guardian;
    m.Peaceful = false;
    monsterAct(gs, 0, blockGridOf(gs.CurrentLevel), 9, 3);
    EXPECT_EQ(mon(gs, 0).Fleeing, c.flees) << c.letter << c.hp;
  }
}

TEST(MonsterPhase, LosingSightStopsFleeing) {
  GameState gs = makeState({
      "###########",
      "#@..#....g#",
      "###########",
  });
  mon(gs, 0).Fleeing = true;
  advanceMonsters(gs);
  EXPECT_FALSE(mon(gs, 0).Fleeing);
}

TEST(MonsterPhase, CowedMonsterThatCannotFleeLosesOneActionThenFights) {
  GameState gs = makeState({
      "#####",
      "#@g##",
      "#####",
  });
  Monster& g = mon(gs, 0);
  g.Fleeing = true;
  g.Cowed = true;
  g.HitPoints = 1;
  gs.Player.HitPoints = gs.Player.MaxHitPoints = 1000;
  advanceMonsters(gs);
  EXPECT_TRUE(gs.lastAttacks.empty());
  EXPECT_FALSE(mon(gs, 0).Cowed);
  advanceMonsters(gs);
  EXPECT_EQ(gs.lastAttacks.size(), 1u);  // cornered: it attacks
}

TEST(MonsterPhase, PlayerDeathEndsThePhaseAndLeavesTheDeadListed) {
  GameState gs = makeState({
      "#####",
      "#fo.#",
      "#@o.#",
      "#####",
  });
  mon(gs, 0).Tame = true;
  mon(gs, 0).HitPoints = 0;  // a fallen companion, not yet removed
  mon(gs, 1).ToHitBonus = 100;
  mon(gs, 2).ToHitBonus = 100;
  gs.Player.HitPoints = 1;
  advanceMonsters(gs);
  EXPECT_TRUE(gs.Player.Dead);
  EXPECT_EQ(gs.deathCause, "an orc");
  EXPECT_EQ(gs.Message, "The orc kills you!");
  EXPECT_EQ(gs.lastAttacks.size(), 1u);  // the second orc never acted
  EXPECT_EQ(gs.CurrentLevel.Monsters.size(), 3u);
}

TEST(MonsterPhase, TheDeadBlockTheirCellUntilThePhaseEnds) {
  GameState gs = makeState({
      "######",
      "#@.r.#",
      "######",
  });
  mon(gs, 0).HitPoints = 0;
  EXPECT_FALSE(canMonsterEnter(gs, {3, 1}));
  EXPECT_EQ(monsterIndexAt(gs, {3, 1}), 0);
  advanceMonsters(gs);
  EXPECT_TRUE(gs.CurrentLevel.Monsters.empty());
  EXPECT_TRUE(canMonsterEnter(gs, {3, 1}));
}

TEST(MonsterPhase, CanMonsterEnter) {
  GameState gs = makeState({
      "#######",
      "#@~+'r.",
      "#######",
  });
  EXPECT_FALSE(canMonsterEnter(gs, {1, 1}));  // the player
  EXPECT_FALSE(canMonsterEnter(gs, {2, 1}));  // lava
  EXPECT_FALSE(canMonsterEnter(gs, {3, 1}));  // closed door
  EXPECT_TRUE(canMonsterEnter(gs, {4, 1}));   // open door
  EXPECT_FALSE(canMonsterEnter(gs, {5, 1}));  // a monster
  EXPECT_TRUE(canMonsterEnter(gs, {6, 1}));
  EXPECT_FALSE(canMonsterEnter(gs, {7, 1}));  // off the map
  EXPECT_FALSE(canMonsterEnter(gs, {0, 0}));  // wall
}

TEST(MonsterPhase, ChaseStepsOrder) {
  struct Case {
    Position from, to;
    std::vector<Position> steps;
  } cases[] = {
      {{5, 5}, {8, 6}, {{6, 6}, {6, 5}, {5, 6}}},
      {{5, 5}, {6, 8}, {{6, 6}, {5, 6}, {6, 5}}},
      {{5, 5}, {5, 2}, {{5, 4}}},
      {{5, 5}, {2, 5}, {{4, 5}}},
      {{5, 5}, {5, 5}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(chaseSteps(c.from, c.to), c.steps);
}

TEST(MonsterPhase, KoboldStealsAndRuns) {
  GameState gs = makeState({
      "#######",
      "#@k...#",
      "#######",
  });
  gs.Player.Inventory.Add(foodTemplates()[1].Item);
  advanceMonsters(gs);
  EXPECT_EQ(gs.Message, "The kobold snatches your Apple!");
  ASSERT_TRUE(mon(gs, 0).Carrying.has_value());
  EXPECT_EQ(mon(gs, 0).Carrying->Name, "Apple");
  EXPECT_TRUE(mon(gs, 0).Fleeing);
  EXPECT_TRUE(gs.Player.Inventory.at(0) == nullptr);
}

TEST(MonsterPhase, CompanionGoesForTheEarlierOfTwoEqualEnemies) {
  GameState gs = makeState({
      "#######",
      "#@.g..#",
      "#..f..#",
      "#..r..#",
      "#######",
  });
  mon(gs, 1).Tame = true;
  mon(gs, 1).ToHitBonus = 100;
  mon(gs, 0).HitPoints = 100;  // the goblin, first in the list
  mon(gs, 0).MaxHitPoints = 100;
  tameAct(gs, 1);
  EXPECT_TRUE(mon(gs, 1).Engaged);
  EXPECT_EQ(gs.Message, "Your feral cat claws the goblin.");
  EXPECT_LT(mon(gs, 0).HitPoints, 100);
}

TEST(MonsterPhase, CompanionKillCountsForThePlayerButStaysListedUntilTheEnd) {
  GameState gs = makeState({
      "#######",
      "#@.r..#",
      "#..f..#",
      "#######",
  });
  mon(gs, 1).Tame = true;
  mon(gs, 1).ToHitBonus = 100;
  mon(gs, 0).HitPoints = 1;
  tameAct(gs, 1);
  EXPECT_EQ(gs.Message, "Your feral cat tears the rat apart!");
  EXPECT_EQ(gs.kills, 1);
  EXPECT_EQ(gs.Player.Experience, 5);
  EXPECT_EQ(gs.CurrentLevel.Monsters.size(), 2u);
}

TEST(MonsterPhase, EngagedCompanionIsAttackedByAHostileNextToIt) {
  GameState gs = makeState({
      "#########",
      "#@....fo#",
      "#########",
  });
  mon(gs, 0).Tame = true;
  mon(gs, 0).Engaged = true;
  gs.CurrentLevel.Monsters[1].ToHitBonus = 100;
  std::swap(gs.CurrentLevel.Monsters[0], gs.CurrentLevel.Monsters[1]);  // the orc acts first
  advanceMonsters(gs);
  const auto log = logTexts(gs);
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log[0] == "The orc wounds your feral cat." || log[0] == "The orc kills your feral cat!")
      << log[0];
}

TEST(MonsterPhase, CatTakesAnOfferedRatCorpse) {
  int tamed = 0, devoured = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    GameState gs = makeState({
        "#######",
        "#@..f.#",
        "#######",
    },
                             seed);
    Item corpse = makeCorpse(MonsterKindRat, 0);
    corpse.Dropped = true;
    gs.CurrentLevel.Items.push_back(PlacedItem{corpse, {4, 1}, 0, false});
    monsterAct(gs, 0, blockGridOf(gs.CurrentLevel), 7, 3);
    EXPECT_TRUE(gs.CurrentLevel.Items.empty());
    if (mon(gs, 0).Tame) {
      ++tamed;
      EXPECT_EQ(gs.Message, "The feral cat gulps down the rat and decides you're worth following!");
      EXPECT_EQ(mon(gs, 0).Color, std::string(tamedCatColor));
    } else {
      ++devoured;
      EXPECT_EQ(gs.Message, "The feral cat devours the rat corpse and licks its chops.");
    }
  }
  EXPECT_GT(tamed, 0);
  EXPECT_GT(devoured, 0);
}

TEST(MonsterPhase, AThrownRatCorpseIsNoOfferingButStillASnack) {
  GameState gs = makeState({
      "#######",
      "#@..f.#",
      "#######",
  });
  Item corpse = makeCorpse(MonsterKindRat, 0);
  corpse.Thrown = true;
  gs.CurrentLevel.Items.push_back(PlacedItem{corpse, {4, 1}, 0, false});
  mon(gs, 0).HitPoints = 1;
  monsterAct(gs, 0, blockGridOf(gs.CurrentLevel), 7, 3);
  EXPECT_FALSE(mon(gs, 0).Tame);
  EXPECT_EQ(gs.Message, "The feral cat eats a corpse.");
  EXPECT_EQ(mon(gs, 0).HitPoints, 4);
}

TEST(MonsterPhase, CompanionFollowsAndWanders) {
  GameState gs = makeState({
      "############",
      "#@.......f.#",
      "############",
  });
  mon(gs, 0).Tame = true;
  tameAct(gs, 0);
  EXPECT_EQ(mon(gs, 0).Position, (Position{8, 1}));
  mon(gs, 0).Position = {3, 1};
  for (int i = 0; i < 20; ++i) {
    tameAct(gs, 0);
    EXPECT_LE(chebyshev(mon(gs, 0).Position, gs.Player.Position), 3) << i;
  }
}

TEST(MonsterPhase, MonstersThatDoNotSeeThePlayerWander) {
  GameState gs = makeState({
      "##########",
      "#@.#.....#",
      "#..#..r..#",
      "#..#.....#",
      "##########",
  });
  const Position start = mon(gs, 0).Position;
  bool moved = false;
  for (int i = 0; i < 10; ++i) {
    advanceMonsters(gs);
    const Position p = mon(gs, 0).Position;
    EXPECT_GE(p.X, 4) << "it never leaves its side of the wall";
    moved = moved || !(p == start);
  }
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace vorn::game
