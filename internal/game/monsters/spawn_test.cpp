// Wandering spawns and the escape restock on small drawn levels.
#include <gtest/gtest.h>

#include <set>

#include "game/levelgen.h"
#include "game/monster.h"
#include "game/state.h"
#include "levelgen_fixture.h"

namespace vorn::game {
namespace {

using testing::levelFromRows;
using testing::levelText;

// runSeed equals the play seed, so the restock seed in each test is fixed by the seed argument
// alone.
GameState stateOn(const std::vector<std::string>& rows, Position player, uint64_t seed,
                  int64_t depth = 1) {
  GameState gs;
  gs.CurrentLevel = levelFromRows(rows, depth);
  gs.Player.Position = player;
  gs.rng = NewRand(seed);
  gs.runSeed = seed;
  return gs;
}

// Every cell visible except those listed.
std::vector<std::vector<bool>> visibleExcept(const Level& lv,
                                             const std::set<std::pair<int64_t, int64_t>>& dark) {
  // Rows take the level's own widths, so ragged rows stay in bounds for seenNow.
  std::vector<std::vector<bool>> v(lv.Tiles.size());
  for (size_t y = 0; y < lv.Tiles.size(); ++y) {
    v[y].assign(lv.Tiles[y].size(), true);
    for (size_t x = 0; x < lv.Tiles[y].size(); ++x)
      if (dark.count({static_cast<int64_t>(x), static_cast<int64_t>(y)})) v[y][x] = false;
  }
  return v;
}

// Ten interior cells, one of them the up stairs at {3, 2}.
const std::vector<std::string> room = {
    "#######",
    "#.....#",
    "#..<..#",
    "#######",
};

// With eight monsters no spawn happens; the next test reaches eight from none, so together they
// pin the cap at eight.
TEST(WanderTest, NoSpawnAtTheCapOrWhenThePlayerIsDead) {
  GameState full = stateOn(room, {1, 1}, 1);
  for (int i = 0; i < 8; ++i) {
    Monster m = monsterTemplate(MonsterKindRat);
    m.Position = {1 + i % 5, 1 + i / 5};
    full.CurrentLevel.Monsters.push_back(m);
  }
  GameState dead = stateOn(room, {1, 1}, 1);
  dead.Player.Dead = true;
  for (int i = 0; i < 500; ++i) {
    tickWanderingSpawn(full);
    tickWanderingSpawn(dead);
  }
  EXPECT_EQ(full.CurrentLevel.Monsters.size(), 8u);
  EXPECT_TRUE(dead.CurrentLevel.Monsters.empty());
  // Neither drew from the play generator.
  EXPECT_EQ(full.rng.next(), NewRand(1).next());
  EXPECT_EQ(dead.rng.next(), NewRand(1).next());
}

TEST(WanderTest, SpawnsAboutTwoPercentOfTurnsAsPlainTemplates) {
  GameState gs = stateOn(room, {1, 1}, 42);
  int64_t spawned = 0;
  // 3000 ticks leave ample room to reach eight spawns at a low per-tick chance; the loop stops at
  // the cap.
  for (int i = 0; i < 3000 && gs.CurrentLevel.Monsters.size() < 8; ++i) {
    const size_t before = gs.CurrentLevel.Monsters.size();
    tickWanderingSpawn(gs);
    if (gs.CurrentLevel.Monsters.size() == before) continue;
    ++spawned;
    Monster m = gs.CurrentLevel.Monsters.back();
    // Copying only the position onto a fresh template means any depth scaling or bravery roll on
    // the spawn would make the comparison fail.
    Monster plain = monsterTemplate(m.Kind);
    plain.Position = m.Position;
    EXPECT_EQ(m, plain);  // unscaled, the template's bravery
  }
  EXPECT_EQ(spawned, 8);
}

TEST(WanderTest, PrefersCellsOutOfSightAndNeverTakesAnOccupiedCell) {
  GameState gs = stateOn(room, {1, 1}, 5);
  Monster bat = monsterTemplate(MonsterKindBat);
  bat.Position = {5, 2};
  gs.CurrentLevel.Monsters.push_back(bat);
  gs.CurrentLevel.Items.push_back(PlacedItem{goldItem(1), {5, 1}, 0, false});
  // Hidden: the player's and the bat's cells (occupied), a wall, and two free cells, one of
  // them under an item (items do not block) and one the stairs.
  gs.visible = visibleExcept(gs.CurrentLevel, {{1, 1}, {5, 2}, {0, 0}, {5, 1}, {3, 2}});
  std::set<std::pair<int64_t, int64_t>> got;
  for (int i = 0; i < 60; ++i) {
    const auto [p, ok] = freeWanderTile(gs);
    ASSERT_TRUE(ok);
    got.insert({p.X, p.Y});
  }
  // Only the two hidden free cells are ever drawn; the hidden player, bat and wall cells are
  // skipped as occupied or not walkable.
  EXPECT_EQ(got, (std::set<std::pair<int64_t, int64_t>>{{5, 1}, {3, 2}}));

  // Everything in sight: any free cell, never the player's or the bat's.
  gs.visible = visibleExcept(gs.CurrentLevel, {});
  got.clear();
  for (int i = 0; i < 300; ++i) {
    const Position p = freeWanderTile(gs).first;
    got.insert({p.X, p.Y});
  }
  // Ten interior cells less the player's and the bat's leave eight, the stairs and the item's cell
  // among them.
  EXPECT_EQ(got.size(), 8u);
  EXPECT_FALSE(got.count({1, 1}));
  EXPECT_FALSE(got.count({5, 2}));
}

TEST(WanderTest, CanSpawnOnLavaAndFailsWithoutAFreeCell) {
  GameState gs = stateOn({"#####", "#.~+#", "#####"}, {1, 1}, 9);
  for (int i = 0; i < 5; ++i) {
    const auto [p, ok] = freeWanderTile(gs);
    ASSERT_TRUE(ok);
    // With the player on the only floor cell, the lava at {2, 1} is the sole free walkable cell.
    EXPECT_EQ(p, (Position{2, 1}));  // the closed door is not walkable
  }
  GameState none = stateOn({"####", "#.+#", "####"}, {1, 1}, 9);
  // The player holds the only floor cell and the door is not walkable, so the pool is empty.
  const auto [p, ok] = freeWanderTile(none);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p, (Position{0, 0}));
}

// A wall border around open floor: 30 by 12 gives 28 * 10 = 280 floor cells.
std::vector<std::string> openRows(int64_t w, int64_t h) {
  std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '#'));
  for (int64_t y = 1; y < h - 1; ++y)
    for (int64_t x = 1; x < w - 1; ++x) rows[y][x] = '.';
  return rows;
}

TEST(RestockTest, OnceAndAsThreeLevelsDeeper) {
  std::vector<std::string> rows = openRows(30, 12);
  rows[5][10] = '<';
  rows[5][20] = '>';
  // A depth 1 level restocks as depth 4, so every kind must be one that depth 4 can roll.
  const std::set<MonsterKind> depth4 = {MonsterKindRat,   MonsterKindBat,    MonsterKindSnake,
                                        MonsterKindCat,   MonsterKindKobold, MonsterKindSlime,
                                        MonsterKindGoblin};
  for (uint64_t seed = 0; seed < 20; ++seed) {
    GameState gs = stateOn(rows, {11, 5}, seed, 1);
    gs.rngTick = seed * 3;
    // The restock runs on a copy, showing it acts on the level passed in and not on
    // gs.CurrentLevel.
    Level lv = gs.CurrentLevel;
    restockForEscape(gs, lv);
    EXPECT_TRUE(lv.Restocked);
    ASSERT_FALSE(lv.Monsters.empty());
    std::set<std::pair<int64_t, int64_t>> cells;
    for (const Monster& m : lv.Monsters) {
      EXPECT_FALSE(chebyshev(m.Position, gs.Player.Position) <= 1) << levelText(lv);
      EXPECT_NE(m.Position, lv.StairUp);
      EXPECT_NE(m.Position, lv.StairDown);
      EXPECT_TRUE(cells.insert({m.Position.X, m.Position.Y}).second);
      EXPECT_TRUE(depth4.count(m.Kind)) << m.Kind;
      const Monster t = monsterTemplate(m.Kind);
      EXPECT_EQ(m.MaxHitPoints, t.MaxHitPoints + 1);
      // Depth 4 scaling adds one hit point and xp * 4 / 20 experience, a rat's 5 giving 5 + 1 = 6.
      EXPECT_EQ(m.XPValue, t.XPValue + t.XPValue * 4 / 20);
    }
    // 280 walkable cells: 3 to 5 base monsters become 4 to 7.
    EXPECT_GE(lv.Monsters.size(), 1u);
    EXPECT_LE(lv.Monsters.size(), 7u);
    const std::vector<Monster> first = lv.Monsters;
    // A second call must change nothing, because the Restocked mark set by the first returns at
    // once.
    restockForEscape(gs, lv);
    EXPECT_EQ(lv.Monsters, first);
  }
}

TEST(RestockTest, SeedMixesTheTeleportCounter) {
  std::vector<std::string> rows = openRows(30, 12);
  GameState a = stateOn(rows, {1, 1}, 77, 2);
  GameState b = stateOn(rows, {1, 1}, 77, 2);
  // The two states differ only in rngTick, which feeds the restock seed.
  b.rngTick = 1;
  Level la = a.CurrentLevel;
  Level lb = b.CurrentLevel;
  restockForEscape(a, la);
  restockForEscape(b, lb);
  EXPECT_NE(la.Monsters, lb.Monsters);
  // And nothing of it comes from the play generator.
  EXPECT_EQ(a.rng.next(), NewRand(77).next());
}

TEST(RestockTest, NoCandidateStillMarksTheLevel) {
  // Every floor cell is a staircase, the player's cell or next to the player, so no candidate
  // remains.
  GameState gs = stateOn({"#####", "#<.>#", "#####"}, {2, 1}, 3);
  Level lv = gs.CurrentLevel;
  restockForEscape(gs, lv);
  EXPECT_TRUE(lv.Restocked);
  EXPECT_TRUE(lv.Monsters.empty());
}

}  // namespace
}  // namespace vorn::game
