#include "game/monster_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Rage falls by one each phase, however many actions the monster takes in it: none (slow,
// blinded, peaceful), one or two.
TEST(MonsterPhase, RageCountsDownOncePerPhase) {
  struct Case {
    const char* name;
    int64_t speed;
    int64_t blinded;
    bool peaceful;
  } cases[] = {
      {"one action", 12, 0, false},  {"two actions", 24, 0, false},
      {"no action yet", 8, 0, false}, {"blinded", 12, 2, false},
      {"peaceful", 12, 0, true},
  };
  for (const Case& c : cases) {
    GameState gs = makeState({"#########", "#@.....r#", "#########"});
    Monster& m = mon(gs, 0);
    m.Speed = c.speed;
    m.Blinded = c.blinded;
    m.Peaceful = c.peaceful;
    m.EnragedTurns = 3;
    advanceMonsters(gs);
    EXPECT_EQ(mon(gs, 0).EnragedTurns, 2) << c.name;
    advanceMonsters(gs);
    EXPECT_EQ(mon(gs, 0).EnragedTurns, 1) << c.name;
  }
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

// A flanker takes the free neighbour of its target nearest to where it stands; of several
// as near, the first in neighbour order.
TEST(MonsterPhase, FlankTileBreaksTiesInNeighbourOrder) {
  GameState gs = makeState({
      "#########",
      "#.......#",
      "#.......#",
      "#...#...#",
      "#.......#",
      "#.......#",
      "#########",
  });
  struct Case {
    Position from, target, flank;
  } cases[] = {
      {{4, 1}, {4, 4}, {5, 3}},  // north (a wall), then north-east before north-west
      {{1, 4}, {4, 4}, {3, 4}},  // west before north-west and south-west
      {{7, 5}, {4, 4}, {5, 4}},  // east before south-east and north-east
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bestFlankTile(gs, c.from, c.target), c.flank) << c.from.X << "," << c.from.Y;
  }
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

// A companion's kill leaves what a kill of the player's would: always a glob from a green
// slime, a fresh corpse from other kinds on some draws.
TEST(MonsterPhase, CompanionKillDropsACorpse) {
  {
    GameState gs = makeState({"#######", "#@.j..#", "#..f..#", "#######"});
    mon(gs, 1).Tame = true;
    mon(gs, 1).ToHitBonus = 100;
    mon(gs, 0).HitPoints = 1;
    tameAct(gs, 1);
    ASSERT_EQ(gs.kills, 1);
    ASSERT_EQ(gs.CurrentLevel.Items.size(), 1u);
    EXPECT_EQ(gs.CurrentLevel.Items[0].Item.Name, "slime glob");
    EXPECT_EQ(gs.CurrentLevel.Items[0].Position, (Position{3, 1}));
  }
  int corpses = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    GameState gs = makeState({"#######", "#@.r..#", "#..f..#", "#######"}, seed);
    gs.turns = 17;
    mon(gs, 1).Tame = true;
    mon(gs, 1).ToHitBonus = 100;
    mon(gs, 0).HitPoints = 1;
    tameAct(gs, 1);
    ASSERT_EQ(gs.kills, 1) << seed;
    if (gs.CurrentLevel.Items.empty()) continue;
    ++corpses;
    ASSERT_EQ(gs.CurrentLevel.Items.size(), 1u);
    const PlacedItem& p = gs.CurrentLevel.Items[0];
    EXPECT_EQ(p.Item.Name, "rat corpse");
    EXPECT_EQ(p.Item.SpawnTurn, 17);
    EXPECT_EQ(p.Position, (Position{3, 1}));
  }
  EXPECT_GT(corpses, 0);
  EXPECT_LT(corpses, 40);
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

// A wander step is one draw k in [0, 9) naming one of nine offsets, the first being to stay
// put. The same step is taken by a hostile monster that does not see the player and by a
// companion near the player with no enemy about.
TEST(MonsterPhase, AWanderStepTakesTheDrawnOffset) {
  const Position offsets[9] = {{0, 0},  {1, 0},  {-1, 0}, {0, 1},  {0, -1},
                               {1, 1},  {1, -1}, {-1, 1}, {-1, -1}};
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool companion;
  } cases[] = {
      {"a monster out of sight",
       {"###########", "#@..#.....#", "#...#.....#", "#...#..r..#", "#...#.....#", "#...#.....#",
        "###########"},
       false},
      {"a companion two cells from the player",
       {"#######", "#.....#", "#.....#", "#@.r..#", "#.....#", "#.....#", "#######"},
       true},
  };
  for (const Case& c : cases) {
    bool drawn[9] = {};
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      GameState gs = makeState(c.rows, seed);
      mon(gs, 0).Tame = c.companion;
      const Position start = mon(gs, 0).Position;
      RandGen next = gs.rng;
      const int64_t k = next.Intn(9);
      drawn[k] = true;
      if (c.companion) {
        tameAct(gs, 0);
      } else {
        advanceMonsters(gs);
      }
      const Position want{start.X + offsets[k].X, start.Y + offsets[k].Y};
      EXPECT_EQ(mon(gs, 0).Position, want) << c.name << ", draw " << k;
    }
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(drawn[k]) << c.name << ": no seed draws " << k;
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
