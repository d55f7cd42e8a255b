#include "game/stairs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levelgen.h"
#include "game/monster_phase.h"
#include "game/state.h"
#include "game/tile_interaction.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::drawLevel;
using testing::logTexts;
using testing::makeState;

// Reads the stairs of a drawn level into its StairDown and StairUp.
void markStairs(Level& level) {
  for (int64_t y = 0; y < static_cast<int64_t>(level.Tiles.size()); ++y)
    for (int64_t x = 0; x < static_cast<int64_t>(level.Tiles[y].size()); ++x) {
      if (level.Tiles[y][x].Type == StairDown) level.StairDown = {x, y};
      if (level.Tiles[y][x].Type == StairUp) level.StairUp = {x, y};
    }
}

// A drawn level of its own (monsters included, no player), named and with its stairs read.
Level drawnLevel(const std::vector<std::string>& rows, int64_t depth, const std::string& name) {
  Level level = makeState(rows, testing::quietSeed, depth).CurrentLevel;
  level.Name = name;
  level.Seen.clear();
  markStairs(level);
  return level;
}

GameState stateOn(const std::vector<std::string>& rows, int64_t depth) {
  GameState gs = makeState(rows, testing::quietSeed, depth);
  markStairs(gs.CurrentLevel);
  gs.levelCache[depth] = gs.CurrentLevel;
  gs.Quest.SenseFar = "It lies somewhere on this level.";
  gs.Quest.Victory = "You escape with it!";
  return gs;
}

int64_t countText(const GameState& gs, const std::string& text) {
  int64_t n = 0;
  for (const LogEntry& e : gs.messages)
    if (e.Text == text) n += e.Count;
  return n;
}

TEST(StairTravel, RefusalsTakeNothing) {
  struct Case {
    const char* name;
    int64_t depth;
    Position at;
    bool orb;
    bool down;  // Descend rather than Ascend
    bool result;
    std::string message;
  } cases[] = {
      {"descend off the stairs", 2, {2, 1}, false, true, false, "Not on stairs going down."},
      {"ascend off the stairs", 2, {2, 1}, false, false, false, "Not on stairs going up."},
      {"ascend at the surface", 1, {1, 1}, false, false, false, "Already at the surface!"},
      {"ascend at the surface on the down stairs", 1, {3, 1}, true, false, false,
       "Not on stairs going up."},
      // The bottom level has no way down; a player stood on its missing stairs stays.
      {"descend where there are no stairs down", 15, noPosition, false, true, false,
       "Not on stairs going down."},
      {"ascend where there are no stairs up", 2, noPosition, false, false, false,
       "Not on stairs going up."},
  };
  for (const Case& c : cases) {
    GameState gs = stateOn({"#####", "#<.>#", "#####"}, c.depth);
    gs.Player.Position = c.at;
    if (c.at == noPosition) {
      gs.CurrentLevel.StairDown = noPosition;
      gs.CurrentLevel.StairUp = noPosition;
    }
    gs.Player.HasOrb = c.orb;
    const Level before = gs.CurrentLevel;
    const bool got = c.down ? Descend(gs) : Ascend(gs);
    EXPECT_EQ(got, c.result) << c.name;
    EXPECT_EQ(gs.Message, c.message) << c.name;
    EXPECT_EQ(gs.CurrentLevel, before) << c.name;
    EXPECT_EQ(gs.Player.Position, c.at) << c.name;
    EXPECT_FALSE(gs.won) << c.name;
    EXPECT_EQ(gs.turns, 0) << c.name;
  }
}

TEST(StairTravel, ClimbingOutOfDepthOneWithTheOrbWins) {
  GameState gs = stateOn({"#####", "#<.>#", "#####"}, 1);
  gs.Player.Position = {1, 1};
  gs.Player.HasOrb = true;
  ASSERT_TRUE(Ascend(gs));
  EXPECT_TRUE(gs.won);
  EXPECT_TRUE(IsGameOver(gs));
  EXPECT_TRUE(IsVictory(gs));
  EXPECT_EQ(logTexts(gs), std::vector<std::string>{"You escape with it!"});
  EXPECT_EQ(gs.CurrentLevel.Depth, 1);
  EXPECT_EQ(gs.Player.Position, (Position{1, 1}));
}

// Down to a cached level and back: each level is found as it was left, the player on the
// stairs he came by, and no turn passes (no hunger, no monster moves).
TEST(StairTravel, DownAndUpThroughTheCache) {
  GameState gs = stateOn(
      {
          "#######",
          "#<..r>#",
          "#######",
      },
      1);
  gs.CurrentLevel.Name = "Surface";
  gs.levelCache[2] = drawnLevel(
      {
          "#######",
          "#>...<#",
          "#..g..#",
          "#######",
      },
      2, "Dungeon Level 2");
  gs.Player.Position = {5, 1};
  gs.CurrentLevel.Tiles[1][2].Type = Rubble;  // a change made on this visit
  const Level surfaceAsLeft = gs.CurrentLevel;
  const int64_t hunger = gs.Player.Hunger;

  ASSERT_TRUE(Descend(gs));
  EXPECT_EQ(gs.CurrentLevel.Depth, 2);
  EXPECT_EQ(gs.Player.Position, (Position{5, 1}));
  EXPECT_EQ(gs.Message, "You descend to Dungeon Level 2.");
  EXPECT_EQ(gs.pendingSounds, std::vector<std::string>{"stairs"});
  EXPECT_EQ(gs.levelCache[1], surfaceAsLeft);
  EXPECT_TRUE(gs.visible[1][5]);
  EXPECT_TRUE(gs.CurrentLevel.Seen[1][5]);

  gs.CurrentLevel.Monsters[0].HitPoints = 1;  // hurt on this visit
  ASSERT_TRUE(Ascend(gs));
  EXPECT_EQ(gs.CurrentLevel.Depth, 1);
  EXPECT_EQ(gs.Player.Position, (Position{5, 1}));
  EXPECT_EQ(gs.Message, "You ascend to Surface.");
  EXPECT_EQ(gs.CurrentLevel.Tiles[1][2].Type, Rubble);
  EXPECT_EQ(drawLevel(gs), (std::vector<std::string>{"#######", "#<;.r@#", "#######"}));
  EXPECT_EQ(gs.levelCache[2].Monsters[0].HitPoints, 1);

  gs.Player.Position = {5, 1};
  ASSERT_TRUE(Descend(gs));
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].HitPoints, 1);
  EXPECT_EQ(gs.turns, 0);
  EXPECT_EQ(gs.Player.Hunger, hunger);
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].Position, (Position{3, 2}));
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].energy, 0);
}

TEST(StairTravel, AnUnvisitedDepthIsGeneratedAndCached) {
  GameState gs = stateOn({"#####", "#<.>#", "#####"}, 1);
  gs.runSeed = 4242;
  gs.Player.Position = {3, 1};
  ASSERT_TRUE(Descend(gs));
  const Level expected = GenerateLevel(MapWidth, MapHeight, 2, 4242);
  EXPECT_EQ(gs.CurrentLevel.Tiles, expected.Tiles);
  EXPECT_EQ(gs.CurrentLevel.Monsters, expected.Monsters);
  EXPECT_EQ(gs.Player.Position, expected.StairUp);
  EXPECT_EQ(gs.Message, "You descend to " + expected.Name + ".");
  ASSERT_EQ(gs.levelCache.count(2), 1u);
  EXPECT_EQ(gs.levelCache[2].Tiles, expected.Tiles);
  EXPECT_TRUE(gs.levelCache[2].Seen.empty());  // cached as generated, before the first look
}

// Companions within three cells come along, in list order; the others stay in their order.
TEST(StairTravel, NearbyCompanionsFollow) {
  GameState gs = stateOn(
      {
          "###########",
          "#r.rr>.g.bk#",
          "#.........s#",
          "###########",
      },
      1);
  gs.Player.Position = {5, 1};
  auto& ms = gs.CurrentLevel.Monsters;
  // r(1,1) four away, r(3,1) two away, r(4,1) beside, g(7,1), b(9,1) four away, k(10,1) five,
  // s(10,2). Tame: all rats, the bat and the goblin; the goblin is dead.
  for (size_t i : {0, 1, 2, 3, 4}) ms[i].Tame = true;
  ms[3].HitPoints = 0;
  ms[1].Name = "first rat";
  ms[2].Name = "second rat";
  gs.levelCache[2] = drawnLevel({"#####", "#<..#", "#..>#", "#####"}, 2, "Below");

  ASSERT_TRUE(Descend(gs));
  EXPECT_EQ(logTexts(gs),
            (std::vector<std::string>{"You descend to Below.", "Your 2 companions follow you."}));
  ASSERT_EQ(gs.CurrentLevel.Monsters.size(), 2u);
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].Name, "first rat");
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].Position, (Position{2, 1}));
  EXPECT_EQ(gs.CurrentLevel.Monsters[1].Name, "second rat");
  EXPECT_EQ(gs.CurrentLevel.Monsters[1].Position, (Position{1, 2}));

  const Level& left = gs.levelCache[1];
  ASSERT_EQ(left.Monsters.size(), 5u);
  const Position stayed[] = {{1, 1}, {7, 1}, {9, 1}, {10, 1}, {10, 2}};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(left.Monsters[i].Position, stayed[i]) << i;
}

TEST(StairTravel, OneCompanionIsNamedAndAnUnplacedOneIsStillCounted) {
  // The level below has a single free cell by the up stairs: the second follower is lost,
  // and the message counts both.
  for (int followers : {1, 2}) {
    GameState gs = stateOn({"#####", "#rr>#", "#####"}, 1);
    gs.Player.Position = {3, 1};
    gs.CurrentLevel.Monsters[0].Tame = true;
    gs.CurrentLevel.Monsters[1].Tame = followers == 2;
    gs.levelCache[2] = drawnLevel({"#####", "#<.~#", "#####"}, 2, "Below");
    ASSERT_TRUE(Descend(gs));
    ASSERT_EQ(gs.CurrentLevel.Monsters.size(), 1u) << followers;
    EXPECT_EQ(gs.CurrentLevel.Monsters[0].Position, (Position{2, 1}));
    EXPECT_EQ(gs.Message, followers == 1 ? std::string("Your rat follows you.")
                                         : std::string("Your 2 companions follow you."));
    EXPECT_EQ(gs.levelCache[1].Monsters.size(), static_cast<size_t>(2 - followers));
  }
}

TEST(StairTravel, NearestFreeTileScansRingByRing) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Position want;
    bool found;
  } cases[] = {
      {"first ring, top row first", {".....", ".....", "..@..", ".....", "....."}, {1, 1}, true},
      {"walls, lava and monsters are skipped",
       {".....", ".#r~.", ".#@..", ".....", "....."},
       {3, 2},
       true},
      {"a closed ring sends it to the next, whose top-left corner comes first",
       {".....", ".###.", ".#@#.", ".###.", "....."},
       {0, 0},
       true},
      {"an open door is fine",
       {"#####", "##'##", "##@;#", "#####"},
       {2, 1},
       true},
      {"a closed door is not, rubble is", {"#####", "##+##", "##@;#", "#####"}, {3, 2}, true},
      {"outside the map is never free", {"@."}, {1, 0}, true},
      {"exactly four cells away",
       {"###########", "#####@###.#", "###########"},
       {9, 1},
       true},
      {"nothing within four cells",
       {"###########", "#####@####.", "###########"},
       noPosition,
       false},
  };
  for (const Case& c : cases) {
    GameState gs = makeState(c.rows);
    const auto [got, found] = nearestFreeTile(gs, gs.Player.Position.X, gs.Player.Position.Y);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// With the orb in the pack each level is restocked the first time the player climbs into
// it, and never again; without the orb nothing stirs.
TEST(StairTravel, ClimbingWithTheOrbRestocksEachLevelOnce) {
  const std::vector<std::string> upper = {
      "####################",
      "#..................#",
      "#..................#",
      "#..................#",
      "#.......>..........#",
      "#..................#",
      "####################",
  };
  for (bool orb : {false, true}) {
    GameState gs = stateOn({"#####", "#<.>#", "#####"}, 3);
    gs.Player.HasOrb = orb;
    gs.levelCache[2] = drawnLevel(upper, 2, "Dungeon Level 2");
    gs.Player.Position = {1, 1};
    ASSERT_TRUE(Ascend(gs));
    const int64_t stirs = countText(gs, "The dungeon stirs -- its guardians close in!");
    EXPECT_EQ(stirs, orb ? 1 : 0);
    EXPECT_EQ(gs.CurrentLevel.Restocked, orb);
    EXPECT_EQ(gs.levelCache[2].Restocked, orb);
    EXPECT_EQ(gs.levelCache[2].Monsters, gs.CurrentLevel.Monsters);
    const size_t population = gs.CurrentLevel.Monsters.size();
    EXPECT_EQ(population > 0, orb);
    for (const Monster& m : gs.CurrentLevel.Monsters) {
      EXPECT_GT(chebyshev(m.Position, gs.Player.Position), 1);
      EXPECT_NE(m.Position, gs.CurrentLevel.StairDown);
    }
    if (orb) {
      EXPECT_EQ(gs.Message, "The dungeon stirs -- its guardians close in!");
    }

    // Down and up again: the second visit adds nobody.
    ASSERT_TRUE(Descend(gs));
    ASSERT_TRUE(Ascend(gs));
    EXPECT_EQ(countText(gs, "The dungeon stirs -- its guardians close in!"), stirs);
    EXPECT_EQ(gs.CurrentLevel.Monsters.size(), population);
  }
}

TEST(StairTravel, TheOrbIsAnnouncedOnlyGoingDownWithoutIt) {
  struct Case {
    bool orbLevel;
    bool carrying;
    bool told;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    GameState gs = stateOn({"#####", "#<.>#", "#####"}, 14);
    gs.Player.HasOrb = c.carrying;
    gs.levelCache[15] = drawnLevel({"#####", "#<.*#", "#####"}, 15, "Depths of Earth");
    gs.levelCache[15].HasOrb = c.orbLevel;
    gs.Player.Position = {3, 1};
    ASSERT_TRUE(Descend(gs));
    EXPECT_EQ(countText(gs, "It lies somewhere on this level."), c.told ? 1 : 0);
    // Going back up never repeats it.
    ASSERT_TRUE(Ascend(gs));
    EXPECT_EQ(countText(gs, "It lies somewhere on this level."), c.told ? 1 : 0);
  }
}

TEST(StairTravel, AnAbsentOrbIsNotSensed) {
  GameState gs = makeState({"#####", "#@..#", "#####"});
  gs.CurrentLevel.HasOrb = true;  // placed here once, and taken since
  gs.Quest.SenseNear = "Near!";
  gs.sensedOrbNear = false;
  senseOrb(gs);
  EXPECT_TRUE(gs.messages.empty());
  EXPECT_FALSE(gs.sensedOrbNear);
}

// Finds the one tame monster of the current level.
Monster* companion(GameState& gs) {
  Monster* found = nullptr;
  for (Monster& m : gs.CurrentLevel.Monsters)
    if (m.Tame) {
      EXPECT_EQ(found, nullptr) << "more than one companion";
      found = &m;
    }
  return found;
}

// Stands the player on a cell and his companion on the free cell nearest to him.
void standAt(GameState& gs, Position p) {
  gs.Player.Position = p;
  Monster* pet = companion(gs);
  ASSERT_NE(pet, nullptr);
  pet->Position = noPosition;
  const auto [cell, found] = nearestFreeTile(gs, p.X, p.Y);
  ASSERT_TRUE(found);
  pet->Position = cell;
}

// A whole run of generated levels: down to the bottom with a companion, the orb taken, and
// back up with it to win. The companion arrives beside the player on every level.
TEST(StairTravel, DownToTheOrbAndBackUpWins) {
  for (uint64_t seed : {1ULL, 77ULL, 0x5eedULL}) {
    SCOPED_TRACE(seed);
    GameState gs = NewGameStateFromSeed(seed);
    Monster pet = monsterTemplate(MonsterKindCat);
    pet.Tame = true;
    gs.CurrentLevel.Monsters.push_back(pet);

    for (int64_t depth = 1; depth < bottomDepth; ++depth) {
      ASSERT_EQ(gs.CurrentLevel.Depth, depth);
      standAt(gs, gs.CurrentLevel.StairDown);
      ASSERT_TRUE(Descend(gs));
      ASSERT_EQ(gs.CurrentLevel.Depth, depth + 1);
      EXPECT_EQ(gs.Player.Position, gs.CurrentLevel.StairUp);
      Monster* pet = companion(gs);
      ASSERT_NE(pet, nullptr);
      EXPECT_EQ(chebyshev(pet->Position, gs.Player.Position), 1);
      EXPECT_EQ(countText(gs, "Your feral cat follows you."), depth);
    }
    EXPECT_EQ(gs.levelCache.size(), static_cast<size_t>(bottomDepth));
    EXPECT_FALSE(Descend(gs));  // the bottom has no way down

    // Take the orb.
    ASSERT_TRUE(gs.CurrentLevel.HasOrb);
    Position orb = noPosition;
    for (int64_t y = 0; y < MapHeight && orb == noPosition; ++y)
      for (int64_t x = 0; x < MapWidth; ++x)
        if (gs.CurrentLevel.Tiles[y][x].Type == Orb) {
          orb = {x, y};
          break;
        }
    ASSERT_NE(orb, noPosition);
    gs.Player.Position = orb;
    checkTileInteraction(gs, orb.X, orb.Y);
    ASSERT_TRUE(gs.Player.HasOrb);

    for (int64_t depth = bottomDepth; depth > 1; --depth) {
      ASSERT_EQ(gs.CurrentLevel.Depth, depth);
      standAt(gs, gs.CurrentLevel.StairUp);
      ASSERT_TRUE(Ascend(gs));
      ASSERT_EQ(gs.CurrentLevel.Depth, depth - 1);
      EXPECT_EQ(gs.Player.Position, gs.CurrentLevel.StairDown);
      EXPECT_TRUE(gs.CurrentLevel.Restocked);
      Monster* pet = companion(gs);
      ASSERT_NE(pet, nullptr);
      EXPECT_EQ(chebyshev(pet->Position, gs.Player.Position), 1);
    }
    EXPECT_EQ(countText(gs, "The dungeon stirs -- its guardians close in!"), bottomDepth - 1);
    EXPECT_FALSE(gs.won);
    standAt(gs, gs.CurrentLevel.StairUp);
    ASSERT_TRUE(Ascend(gs));
    EXPECT_TRUE(gs.won);
    EXPECT_TRUE(IsVictory(gs));
    EXPECT_EQ(gs.Message, gs.Quest.Victory);
    EXPECT_EQ(gs.turns, 0);
  }
}

}  // namespace
}  // namespace vorn::game
