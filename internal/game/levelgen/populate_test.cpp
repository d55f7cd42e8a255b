// Level population on drawn levels: items, monsters, vault guardians, the shop and the orb.
#include <gtest/gtest.h>

#include <set>

#include "game/levelgen.h"
#include "game/monster.h"
#include "levelgen_fixture.h"

namespace vorn::game {
namespace {

using testing::levelFromRows;
using testing::levelText;

// A walled map of w x h with an open interior of plain floor.
Level openLevel(int64_t w, int64_t h, int64_t depth) {
  std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '#'));
  for (int64_t y = 1; y < h - 1; ++y)
    for (int64_t x = 1; x < w - 1; ++x) rows[y][x] = '.';
  return levelFromRows(rows, depth);
}

TEST(PopulateTest, NoFreeItemFloorMeansNothingIsPlaced) {
  // The only floor cells are the start and the stairs; a vault holds no item floor.
  Level lv = levelFromRows({
      "########",
      "#<.>{__#",
      "########",
  });
  lv.Start = {2, 1};
  lv.Rooms = {{4, 1, 6, 1, RoomKindVault}};
  RandGen items = NewRand(1);
  placeItems(lv, 5, items);
  RandGen monsters = NewRand(2);
  placeMonsters(lv, 5, monsters);
  EXPECT_TRUE(lv.Items.empty());
  EXPECT_TRUE(lv.Monsters.empty());
}

TEST(PopulateTest, ItemCountsAndCells) {
  for (int64_t depth : {1, 7, 14}) {
    for (uint64_t seed = 0; seed < 20; ++seed) {
      Level lv = openLevel(20, 8, depth);
      lv.Start = {1, 1};
      lv.StairUp = {2, 1};
      lv.StairDown = {3, 1};
      RandGen rng = NewRand(seed);
      placeItems(lv, depth, rng);
      EXPECT_LE(static_cast<int64_t>(lv.Items.size()), depth + 2);
      EXPECT_GE(static_cast<int64_t>(lv.Items.size()), 1);
      std::set<std::pair<int64_t, int64_t>> cells;
      for (const PlacedItem& it : lv.Items) {
        EXPECT_TRUE(cells.insert({it.Position.X, it.Position.Y}).second);
        EXPECT_NE(it.Position, lv.Start);
        EXPECT_NE(it.Position, lv.StairUp);
        EXPECT_NE(it.Position, lv.StairDown);
        EXPECT_FALSE(it.Shop);
        EXPECT_EQ(it.Price, 0);
        if (depth >= 4) {
          EXPECT_NE(it.Item.Kind, ItemKindFood);
        }
      }
    }
  }
}

TEST(PopulateTest, MonsterCountFollowsTheWalkableArea) {
  // 540 walkable cells: a base of 3 becomes 9; 50 cells still give at least 1; no walkable
  // cell leaves the count as it is.
  Level big = openLevel(56, 12, 1);  // 54 x 10 = 540 floor cells
  EXPECT_EQ(scaleToArea(3, big), 9);
  Level small = openLevel(12, 7, 1);  // 10 x 5 = 50
  EXPECT_EQ(scaleToArea(3, small), 1);
  Level none = levelFromRows({"###", "###"});
  EXPECT_EQ(scaleToArea(3, none), 3);
  // Lava counts as walkable area, closed doors do not.
  Level mixed = levelFromRows({"#####", "#~~+#", "#####"});
  EXPECT_EQ(scaleToArea(180, mixed), 2);

  for (uint64_t seed = 0; seed < 30; ++seed) {
    RandGen a = NewRand(seed);
    const int64_t shallow = monsterCountForDepth(3, a);
    EXPECT_GE(shallow, 1);
    EXPECT_LE(shallow, 3);
    const int64_t deep = monsterCountForDepth(4, a);
    EXPECT_GE(deep, 3);
    EXPECT_LE(deep, 5);
  }
}

TEST(PopulateTest, MonsterKindsByDepthBand) {
  struct Case {
    int64_t depth;
    std::set<MonsterKind> kinds;
  };
  const Case cases[] = {
      {1,
       {MonsterKindRat, MonsterKindBat, MonsterKindSnake, MonsterKindCat, MonsterKindKobold,
        MonsterKindGoblin}},
      {3,
       {MonsterKindRat, MonsterKindBat, MonsterKindSnake, MonsterKindCat, MonsterKindKobold,
        MonsterKindGoblin}},
      {4,
       {MonsterKindRat, MonsterKindBat, MonsterKindSnake, MonsterKindCat, MonsterKindKobold,
        MonsterKindSlime, MonsterKindGoblin}},
      {7, {MonsterKindBat, MonsterKindGoblin, MonsterKindSlime, MonsterKindOrc, MonsterKindOgre}},
      {9, {MonsterKindGoblin, MonsterKindOrc, MonsterKindOgre, MonsterKindTroll}},
      {11, {MonsterKindGoblin, MonsterKindOrc, MonsterKindOgre, MonsterKindTroll}},
      {12, {MonsterKindOrc, MonsterKindOgre, MonsterKindTroll, MonsterKindWraith}},
  };
  for (const Case& c : cases) {
    std::set<MonsterKind> seen;
    RandGen rng = NewRand(static_cast<uint64_t>(c.depth));
    for (int i = 0; i < 2000; ++i) seen.insert(rollMonsterKind(c.depth, rng));
    EXPECT_EQ(seen, c.kinds) << "depth " << c.depth;
  }
  // The band bounds: the first draw of a generator decides the kind.
  for (uint64_t seed = 0; seed < 200; ++seed) {
    RandGen peek = NewRand(seed);
    const int64_t roll = peek.Intn(100);
    RandGen rng = NewRand(seed);
    const MonsterKind k = rollMonsterKind(2, rng);
    const MonsterKind want = roll < 42   ? MonsterKindRat
                             : roll < 60 ? MonsterKindBat
                             : roll < 74 ? MonsterKindSnake
                             : roll < 84 ? MonsterKindCat
                             : roll < 92 ? MonsterKindKobold
                                         : MonsterKindGoblin;
    EXPECT_EQ(k, want) << roll;
  }
}

TEST(PopulateTest, MonstersAvoidItemsStartAndStairs) {
  for (uint64_t seed = 0; seed < 30; ++seed) {
    Level lv = openLevel(14, 6, 5);  // 48 floor cells: crowded
    lv.Start = {1, 1};
    lv.StairUp = {2, 1};
    lv.StairDown = {12, 4};
    RandGen items = NewRand(seed);
    placeItems(lv, 5, items);
    RandGen rng = NewRand(seed + 100);
    placeMonsters(lv, 5, rng);
    EXPECT_GE(lv.Monsters.size(), 1u);
    std::set<std::pair<int64_t, int64_t>> taken{{1, 1}, {2, 1}, {12, 4}};
    for (const PlacedItem& it : lv.Items) taken.insert({it.Position.X, it.Position.Y});
    for (const Monster& m : lv.Monsters) {
      EXPECT_TRUE(taken.insert({m.Position.X, m.Position.Y}).second) << levelText(lv);
      // Scaled for depth 5: one more hit point than the template.
      EXPECT_EQ(m.MaxHitPoints, monsterTemplate(m.Kind).MaxHitPoints + 1);
    }
  }
}

TEST(PopulateTest, VaultGetsOneBuffedGuardianAndTreasure) {
  Level lv = openLevel(20, 9, 5);
  lv.Start = {1, 1};
  lv.StairUp = {2, 1};
  lv.StairDown = {18, 7};
  lv.Rooms = {{10, 2, 14, 5, RoomKindVault}};
  RandGen items = NewRand(8);
  placeItems(lv, 5, items);
  int64_t treasure = 0;
  for (const PlacedItem& it : lv.Items) {
    if (!lv.Rooms[0].Contains(it.Position)) continue;
    ++treasure;
  }
  EXPECT_GE(treasure, 3);  // three treasures, plus any random item that fell in the vault
  RandGen rng = NewRand(9);
  placeMonsters(lv, 5, rng);
  std::vector<Monster> guards;
  for (const Monster& m : lv.Monsters)
    if (m.Guardian) guards.push_back(m);
  ASSERT_EQ(guards.size(), 1u);
  const Monster& g = guards[0];
  EXPECT_TRUE(lv.Rooms[0].Contains(g.Position));
  EXPECT_EQ(g.Kind, MonsterKindGolem);
  EXPECT_EQ(g.Name, "vault guardian");
  // The stone golem at depth 5: 41 hit points, so 41 + 20 + 8; to-hit 4 + 2; damage bonus
  // 3 + 2; AC 10 + 1; experience 110 + 27 = 137, then + 68.
  EXPECT_EQ(g.MaxHitPoints, 69);
  EXPECT_EQ(g.HitPoints, 69);
  EXPECT_EQ(g.ToHitBonus, 6);
  EXPECT_EQ(g.DamageBonus, 5);
  EXPECT_EQ(g.AC, 11);
  EXPECT_EQ(g.XPValue, 205);
  EXPECT_EQ(g.Color, "\x1b[7m" + monsterTemplate(MonsterKindGolem).Color);
}

TEST(PopulateTest, FullVaultGetsNoGuardian) {
  // The vault's only item-floor cell is the start.
  Level lv = levelFromRows({
      "##########",
      "#.....{{.#",
      "##########",
  });
  lv.Start = {6, 1};
  lv.Tiles[1][6].Type = Floor;
  lv.Rooms = {{6, 1, 7, 1, RoomKindVault}};
  std::vector<Position> occupied{lv.Start};
  RandGen rng = NewRand(1);
  placeVaultGuardians(lv, 5, occupied, rng);
  EXPECT_TRUE(lv.Monsters.empty());
  placeInRoom(lv, lv.Rooms[0], ItemKindGold, 5, occupied, rng);
  EXPECT_TRUE(lv.Items.empty());
}

TEST(PopulateTest, ShopWithTwoFreeCellsGetsKeeperAndOneItem) {
  // Shop room (2..5, 1..2): the free item floor is (4,1) and (2,2) once the rest is taken.
  Level lv = levelFromRows({
      "#######",
      "#<.{..#",
      "#.._{.#",
      "#######",
  });
  lv.Start = {2, 1};
  lv.Rooms = {{2, 1, 5, 2, RoomKindShop}};
  Monster rat = monsterTemplate(MonsterKindRat);
  rat.Position = {5, 1};
  lv.Monsters.push_back(rat);
  lv.Items.push_back(PlacedItem{goldItem(3), {5, 2}, 0, false});
  for (uint64_t seed = 0; seed < 20; ++seed) {
    Level shop = lv;
    RandGen rng = NewRand(seed);
    decorateShop(shop, 4, rng);
    ASSERT_EQ(shop.Monsters.size(), 2u);
    const Monster& keeper = shop.Monsters[1];
    EXPECT_EQ(keeper.Kind, MonsterKindShopkeeper);
    EXPECT_EQ(keeper.Position, (Position{4, 1}));
    EXPECT_EQ(keeper.Home, (Position{4, 1}));
    EXPECT_EQ(keeper.MaxHitPoints, 60);  // not scaled
    ASSERT_EQ(shop.Items.size(), 2u);
    const PlacedItem& stock = shop.Items[1];
    EXPECT_EQ(stock.Position, (Position{2, 2}));
    EXPECT_TRUE(stock.Shop);
    EXPECT_NE(stock.Item.Kind, ItemKindGold);
    EXPECT_EQ(stock.Price, priceOf(stock.Item, 4));
  }
  // One free cell: no keeper, no stock.
  Level tight = lv;
  tight.Items.push_back(PlacedItem{goldItem(3), {2, 2}, 0, false});
  RandGen rng = NewRand(1);
  decorateShop(tight, 4, rng);
  EXPECT_EQ(tight.Monsters.size(), 1u);
}

TEST(PopulateTest, ShopStockIsNeverGoldAndAtMostFive) {
  for (uint64_t seed = 0; seed < 60; ++seed) {
    Level lv = openLevel(10, 8, 5);
    lv.Start = {1, 1};
    lv.Rooms = {{2, 2, 7, 5, RoomKindShop}};
    RandGen rng = NewRand(seed);
    decorateShop(lv, 5, rng);
    EXPECT_GE(lv.Items.size(), 3u);
    EXPECT_LE(lv.Items.size(), 5u);
    for (const PlacedItem& it : lv.Items) {
      EXPECT_NE(it.Item.Kind, ItemKindGold);
      EXPECT_TRUE(lv.Rooms[0].Contains(it.Position));
      EXPECT_NE(it.Position, (Position{2, 2}));  // the keeper's cell
    }
  }
}

TEST(PopulateTest, BottomLevelLosesItsDownStairsEvenWithoutRoomForTheOrb) {
  // The down stairs cell is the only item floor, and a monster stands on it.
  Level lv = levelFromRows({
      "#####",
      "#<{>#",
      "#####",
  });
  lv.Start = {2, 1};
  Monster m = monsterTemplate(MonsterKindBat);
  m.Position = {3, 1};
  lv.Monsters.push_back(m);
  RandGen rng = NewRand(1);
  placeOrb(lv, rng);
  EXPECT_EQ(lv.StairDown, noPosition);
  EXPECT_EQ(lv.Tiles[1][3].Type, Floor);
  EXPECT_FALSE(lv.HasOrb);

  // With room, the orb may land on the former stairs cell.
  Level free = levelFromRows({"#####", "#<.>#", "#####"});
  free.Start = {2, 1};
  RandGen r2 = NewRand(1);
  placeOrb(free, r2);
  EXPECT_TRUE(free.HasOrb);
  EXPECT_EQ(free.Tiles[1][3].Type, Orb);
}

}  // namespace
}  // namespace vorn::game
