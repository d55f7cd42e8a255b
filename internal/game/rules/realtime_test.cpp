/*
 * Checks the real-time entry points on small drawn levels. It covers what an arrival changes,
 * which arrivals are ignored, and the order in which a new cell's contents are reported. It also
 * checks that upkeep runs without a monster phase, and how a swing picks its target and sets
 * facing. Each case compares the player, the level, queued sounds, messages and attack events.
 */
#include "game/realtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/item.h"
#include "game/state.h"
#include "game/turn.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;

TEST(ArriveAtTile, WalkingThroughAClosedDoorOpensItAndEnters) {
  // The player is at (1, 1) with a closed door at (2, 1).
  GameState gs = makeState({"#####", "#@+.#", "#####"});
  ArriveAtTile(gs, 2, 1);
  EXPECT_EQ(gs.CurrentLevel.Tiles[1][2].Type, DoorOpen);
  EXPECT_EQ(gs.Player.Position, (Position{2, 1}));
  // The door sound comes before the footstep because the door opens before the move.
  EXPECT_EQ(gs.pendingSounds, (std::vector<std::string>{"dooropen", "footstep"}));
  EXPECT_TRUE(gs.messages.empty());
  EXPECT_TRUE(gs.visible[1][3]);  // the view is recomputed from the doorway
  // An arrival does not take a turn.
  EXPECT_EQ(gs.turns, 0);
}

TEST(ArriveAtTile, IgnoredArrivals) {
  struct Case {
    const char* name;
    Position at;
    bool dead;
  } cases[] = {
      {"a wall", {0, 1}, false},     {"the player's own cell", {1, 1}, false},
      {"left of the map", {-1, 1}, false}, {"below the map", {1, 3}, false},
      {"beyond a row's end", {5, 1}, false}, {"a dead player", {2, 1}, true},
  };
  for (const Case& c : cases) {
    // The cell at (2, 1) holds stairs going down, so a live player could enter it. Only the
    // dead-player case is refused there.
    GameState gs = makeState({"#####", "#@>.#", "#####"});
    gs.Player.Dead = c.dead;
    // A copy of the whole state is taken so that the checks below prove nothing moved or changed.
    const GameState before = gs;
    ArriveAtTile(gs, c.at.X, c.at.Y);
    EXPECT_EQ(gs.Player.Position, before.Player.Position) << c.name;
    EXPECT_EQ(gs.CurrentLevel, before.CurrentLevel) << c.name;
    EXPECT_TRUE(gs.pendingSounds.empty()) << c.name;
    EXPECT_TRUE(gs.messages.empty()) << c.name;
  }
}

// What the arrival finds: a special room's entry text first, then the first item on the
// cell, then the tile's own message; the orb is sensed from the new cell.
TEST(ArriveAtTile, WhatTheNewCellHolds) {
  {
    GameState gs = makeState({"#######", "#@.>..#", "#######"});
    // Two gold piles share the cell; only the first (7 gold) is picked up and the second stays.
    gs.CurrentLevel.Items.push_back(PlacedItem{goldItem(7), {2, 1}, 0, false});
    gs.CurrentLevel.Items.push_back(PlacedItem{goldItem(3), {2, 1}, 0, false});
    ArriveAtTile(gs, 2, 1);
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{"You pick up 7 gold."});
    EXPECT_EQ(gs.Player.Inventory.Gold, 7);
    ASSERT_EQ(gs.CurrentLevel.Items.size(), 1u);
    // Stepping onto the stairs gives the tile's own message, since there is no room or item there.
    ArriveAtTile(gs, 3, 1);
    EXPECT_EQ(gs.Message, "Stairs going deeper. Press > to descend.");
  }
  {
    GameState gs = makeState({"#######", "#@.{..#", "#######"});
    gs.CurrentLevel.Rooms.push_back(Room{3, 1, 5, 1, RoomKindWater});
    // Entering the room gives only the room's text, which holds back the fountain's message.
    ArriveAtTile(gs, 3, 1);  // the fountain's own message waits for the next arrival
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{
                                "You enter the Sacred Pool; still water mirrors the ceiling."});
    ArriveAtTile(gs, 4, 1);
    // Coming back to the fountain gives no new room text, so the tile's message now comes through.
    ArriveAtTile(gs, 3, 1);
    EXPECT_EQ(gs.Message, "A mystical fountain gurgles here. Press D to drink.");
  }
  {
    GameState gs = makeState({"############", "#@.........#", "#.......*..#", "############"});
    gs.CurrentLevel.HasOrb = true;
    gs.Quest.SenseNear = "Near!";
    gs.Quest.Pickup = "Got it!";
    ArriveAtTile(gs, 2, 1);
    EXPECT_TRUE(gs.messages.empty());
    // The cell (4, 2) is four cells along the row from the orb at (8, 2).
    ArriveAtTile(gs, 4, 2);  // four cells from the orb
    EXPECT_EQ(gs.Message, "Near!");
    ArriveAtTile(gs, 8, 2);  // a leap straight onto it, as a fast glide may make
    EXPECT_TRUE(gs.Player.HasOrb);
    EXPECT_EQ(gs.CurrentLevel.Tiles[2][8].Type, Floor);
    EXPECT_EQ(gs.Message, "Got it!");
  }
}

TEST(ArriveAtTile, MonstersAndFacingAreLeftAlone) {
  GameState gs = makeState({"#####", "#@r.#", "#####"});
  gs.Player.FacingDX = -1;
  // ArriveAtTile does not check for monsters. The player is placed in the rat's cell and no blow
  // is struck.
  ArriveAtTile(gs, 2, 1);
  EXPECT_EQ(gs.Player.Position, (Position{2, 1}));
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].HitPoints, monsterTemplate(MonsterKindRat).HitPoints);
  EXPECT_TRUE(gs.lastAttacks.empty());
  // Only a swing sets facing, so the earlier value survives the move.
  EXPECT_EQ(gs.Player.FacingDX, -1);
  EXPECT_EQ(gs.Player.FacingDY, 0);
}

TEST(SurvivalTick, UpkeepWithoutAMonsterPhase) {
  GameState gs = makeState({"#####", "#@o.#", "#####"}, testing::quietSeed, 3);
  // The deepest depth is one short of the current depth 3, so the tick must raise it.
  gs.deepestDepth = 2;
  gs.Player.HitPoints = 5;
  // The regen counter is one short, so this tick heals exactly one hit point (5 to 6).
  gs.Player.regenCounter = regenTurns - 1;
  const Monster orc = gs.CurrentLevel.Monsters[0];
  SurvivalTick(gs);
  EXPECT_EQ(gs.turns, 1);
  EXPECT_EQ(gs.deepestDepth, 3);
  EXPECT_EQ(gs.Player.Hunger, startingHunger - 1);
  EXPECT_EQ(gs.Player.HitPoints, 6);
  EXPECT_EQ(gs.CurrentLevel.Monsters.size(), 1u);
  // The orc next to the player neither moves nor attacks, which shows that no monster phase runs.
  EXPECT_EQ(gs.CurrentLevel.Monsters[0], orc);  // no energy, no blow
  EXPECT_TRUE(gs.lastAttacks.empty());
}

TEST(SurvivalTick, LavaBurnsAndADeadPlayerIsLeftAlone) {
  GameState gs = makeState({"#####", "#.~.#", "#####"});
  gs.Player.Position = {2, 1};
  gs.Player.HitPoints = 9;
  SurvivalTick(gs);
  // One tick on lava takes the player from 9 hit points to 1, and the next tick kills him.
  EXPECT_EQ(gs.Player.HitPoints, 1);
  EXPECT_EQ(gs.messages.front().Text, "The lava sears you!");
  SurvivalTick(gs);
  ASSERT_TRUE(gs.Player.Dead);
  EXPECT_EQ(gs.turns, 2);

  const GameState before = gs;
  SurvivalTick(gs);
  EXPECT_EQ(gs.turns, before.turns);
  EXPECT_EQ(gs.Player.Hunger, before.Player.Hunger);
  EXPECT_EQ(gs.messages, before.messages);
  RandGen untouched = before.rng;
  // Comparing the next draw of a copied generator proves the dead tick used no random number.
  EXPECT_EQ(gs.rng.next(), untouched.next());  // not even a spawn roll
}

// A 7 by 7 room with the player's cell at (3, 3); monsters are placed per case.
GameState swingRoom() {
  return makeState({
      "#######",
      "#.....#",
      "#.....#",
      "#.....#",
      "#.....#",
      "#.....#",
      "#######",
  });
}

struct Placed {
  MonsterKind kind;
  Position at;
  bool tame = false;
};

// Which monster a swing picks: the attack event of the blow names its cell.
TEST(MeleeSwing, TargetChoice) {
  const double diag = std::sqrt(0.5);
  struct Case {
    const char* name;
    double px, pz, dirX, dirZ;
    std::vector<Placed> monsters;
    // A struck value of noPosition marks a miss, checked against the cell in `toward`.
    Position struck;  // noPosition: a miss toward `toward`
    Position toward;
  } cases[] = {
      {"straight ahead at 1.5", 3.5, 3.0, 0, 1, {{MonsterKindRat, {3, 4}}}, {3, 4}, {}},
      {"straight ahead at 1.7 is out of reach",
       3.5, 3.8, 0, 1, {{MonsterKindRat, {3, 5}}}, noPosition, {3, 4}},
      {"exactly beside is not in front",
       3.5, 3.5, 0, 1, {{MonsterKindRat, {4, 3}}}, noPosition, {3, 4}},
      {"behind is not in front", 3.5, 3.5, 0, 1, {{MonsterKindRat, {3, 2}}}, noPosition, {3, 4}},
      {"45 degrees off the view", 3.5, 3.5, 0, 1, {{MonsterKindRat, {4, 4}}}, {4, 4}, {}},
      {"exactly at the least facing (cosine 0.3)",
       3.5, 3.5, std::sqrt(0.91), 0.3, {{MonsterKindRat, {3, 4}}}, {3, 4}, {}},
      {"the farther one on the line of sight beats the nearer one off it",
       3.5, 3.1, 0, 1, {{MonsterKindRat, {4, 3}}, {MonsterKindBat, {3, 4}}}, {3, 4}, {}},
      {"a nearer one straight ahead beats a diagonal one",
       3.5, 3.5, 0, 1, {{MonsterKindRat, {4, 4}}, {MonsterKindBat, {3, 4}}}, {3, 4}, {}},
      {"equal scores keep the first", 3.5, 3.5, 0, 1,
       {{MonsterKindRat, {4, 4}}, {MonsterKindBat, {2, 4}}}, {4, 4}, {}},
      {"a tame companion in front is never struck",
       3.5, 3.5, 0, 1, {{MonsterKindCat, {3, 4}, true}}, noPosition, {3, 4}},
      {"a companion in front shields nothing behind it at an angle",
       3.5, 3.5, 0, 1, {{MonsterKindCat, {3, 4}, true}, {MonsterKindRat, {2, 4}}}, {2, 4}, {}},
      {"a diagonal view misses toward the diagonal cell",
       3.5, 3.5, -diag, -diag, {}, noPosition, {2, 2}},
      {"a miss truncates the world position one cell ahead",
       3.0, 3.0, -1, 0, {}, noPosition, {2, 3}},
  };
  for (const Case& c : cases) {
    GameState gs = swingRoom();
    gs.Player.Position = {3, 3};
    for (const Placed& p : c.monsters) {
      Monster m = monsterTemplate(p.kind);
      m.Position = p.at;
      m.Tame = p.tame;
      gs.CurrentLevel.Monsters.push_back(m);
    }
    ASSERT_TRUE(MeleeSwing(gs, c.px, c.pz, c.dirX, c.dirZ)) << c.name;
    ASSERT_EQ(gs.lastAttacks.size(), 1u) << c.name;
    const AttackEvent& e = gs.lastAttacks[0];
    EXPECT_EQ(e.From, (Position{3, 3})) << c.name;
    // A hit is confirmed by the attack event naming the monster's cell.
    if (c.struck != noPosition) {
      EXPECT_EQ(e.To, c.struck) << c.name;
      EXPECT_FALSE(gs.messages.empty()) << c.name;  // "You hit ..." or "You miss ..."
    } else {
      EXPECT_EQ(e, (AttackEvent{{3, 3}, c.toward, false})) << c.name;
      EXPECT_EQ(gs.pendingSounds, std::vector<std::string>{"miss"}) << c.name;
      EXPECT_TRUE(gs.messages.empty()) << c.name;
    }
    for (const Placed& p : c.monsters)
      if (p.tame) {
        const Monster& pet = gs.CurrentLevel.Monsters[0];
        EXPECT_EQ(pet.HitPoints, monsterTemplate(p.kind).HitPoints) << c.name;
      }
    // A swing does not take a turn.
    EXPECT_EQ(gs.turns, 0) << c.name;
  }
}

TEST(MeleeSwing, FacingFollowsTheView) {
  struct Case {
    double dirX, dirZ;
    int64_t fx, fy;
  } cases[] = {
      {0, 1, 0, 1},        {0, -1, 0, -1},        {1, 0, 1, 0},
      {-1, 0, -1, 0},      {0.6, 0.8, 1, 1},      {-0.6, -0.8, -1, -1},
      {0.38, 0.925, 0, 1}, {-0.92, 0.39, -1, 0},
  };
  for (const Case& c : cases) {
    GameState gs = swingRoom();
    gs.Player.Position = {3, 3};
    ASSERT_TRUE(MeleeSwing(gs, 3.5, 3.5, c.dirX, c.dirZ));
    EXPECT_EQ(gs.Player.FacingDX, c.fx) << c.dirX << "," << c.dirZ;
    EXPECT_EQ(gs.Player.FacingDY, c.fy) << c.dirX << "," << c.dirZ;
  }
}

TEST(MeleeSwing, KillsAndDeadPlayers) {
  GameState gs = swingRoom();
  gs.Player.Position = {3, 3};
  Monster rat = monsterTemplate(MonsterKindRat);
  rat.Position = {3, 4};
  rat.HitPoints = 1;
  // An AC this low makes every blow land, so the rat's single hit point is enough to test a kill.
  rat.AC = -100;  // every blow lands
  gs.CurrentLevel.Monsters.push_back(rat);
  ASSERT_TRUE(MeleeSwing(gs, 3.5, 3.5, 0, 1));
  // The slain rat leaves the list, the kill is counted, and the event is marked as a hit.
  EXPECT_TRUE(gs.CurrentLevel.Monsters.empty());
  EXPECT_EQ(gs.kills, 1);
  EXPECT_EQ(gs.lastAttacks, (std::vector<AttackEvent>{{{3, 3}, {3, 4}, true}}));

  gs.CurrentLevel.Monsters.push_back(rat);
  gs.Player.Dead = true;
  gs.lastAttacks.clear();
  gs.pendingSounds.clear();
  // A dead player's swing returns false and changes nothing, even with the rat still in front.
  EXPECT_FALSE(MeleeSwing(gs, 3.5, 3.5, 0, 1));
  EXPECT_TRUE(gs.lastAttacks.empty());
  EXPECT_TRUE(gs.pendingSounds.empty());
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].HitPoints, 1);
}

TEST(MeleeSwing, ANonsenseViewStillRecordsASaneMiss) {
  GameState gs = swingRoom();
  gs.Player.Position = {3, 3};
  Monster rat = monsterTemplate(MonsterKindRat);
  rat.Position = {3, 4};
  gs.CurrentLevel.Monsters.push_back(rat);
  // A NaN view makes every cosine NaN, so no target passes. Both miss coordinates fall back to the
  // player's own cell.
  ASSERT_TRUE(MeleeSwing(gs, 3.5, 3.5, std::nan(""), 1e300));
  ASSERT_EQ(gs.lastAttacks.size(), 1u);
  EXPECT_EQ(gs.lastAttacks[0], (AttackEvent{{3, 3}, {3, 3}, false}));
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].HitPoints, rat.HitPoints);
}

}  // namespace
}  // namespace vorn::game
