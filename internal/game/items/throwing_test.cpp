#include "game/throwing.h"

#include <gtest/gtest.h>

#include "game/corpse.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/monster_phase.h"
#include "game/state.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;

Item dagger() { return weaponTemplates()[0].Item; }
Item battleAxe() { return weaponTemplates()[5].Item; }
Item healingPotion() { return potionTemplates()[0].Item; }
Item murkyPotion() { return potionTemplates()[1].Item; }

// Puts the item in slot 0.
void give(GameState& gs, const Item& item) { gs.Player.Inventory.Slots[0] = item; }

// Keeps every monster where it stands through the monster phases of a few turns.
void freeze(GameState& gs) {
  for (Monster& m : gs.CurrentLevel.Monsters) m.Blinded = 5;
}

const std::vector<PlacedItem>& items(const GameState& gs) { return gs.CurrentLevel.Items; }

TEST(ThrowItem, RefusalsTakeNoTurnAndKeepTheItem) {
  struct Case {
    int64_t slot, dx, dy;
    const char* message;
  };
  const Case cases[] = {
      {-1, 1, 0, "Throw what?"},
      {26, 1, 0, "Throw what?"},
      {1, 1, 0, "You have nothing in that slot to throw."},
      {0, 0, 0, "You can't throw in no direction."},
  };
  for (const Case& c : cases) {
    GameState gs = makeState({"#####", "#@..#", "#####"});
    give(gs, dagger());
    gs.lastThrow.Tiles = {{3, 3}};
    EXPECT_FALSE(ThrowItem(gs, c.slot, c.dx, c.dy));
    EXPECT_EQ(gs.Message, c.message);
    EXPECT_EQ(gs.turns, 0);
    ASSERT_TRUE(gs.Player.Inventory.Slots[0].has_value());
    EXPECT_EQ(*gs.Player.Inventory.Slots[0], dagger());
    EXPECT_TRUE(items(gs).empty());
    EXPECT_EQ(gs.lastThrow.Tiles.size(), 1u);  // a refusal leaves the old flight alone
  }
}

TEST(ThrowItem, FlightEndsAtItsRangeOrBeforeAWall) {
  // A corridor of 15 free cells east of the player.
  const std::vector<std::string> longHall = {"#################", "#@...............#",
                                             "#################"};
  struct Case {
    Item item;
    int64_t flown;  // cells flown over, the last one the landing cell
  };
  const Case cases[] = {
      {dagger(), 10},
      {battleAxe(), 7},
      {armorTemplates()[3].Item, 6},  // plate mail
      {armorTemplates()[0].Item, 9},  // leather armour
      {makeCorpse(MonsterKindRat, 0), 10},
  };
  for (const Case& c : cases) {
    GameState gs = makeState(longHall);
    give(gs, c.item);
    ASSERT_TRUE(ThrowItem(gs, 0, 5, 0)) << c.item.Name;  // any positive dx means east
    EXPECT_EQ(gs.turns, 1);
    ASSERT_EQ(gs.lastThrow.Tiles.size(), static_cast<size_t>(c.flown)) << c.item.Name;
    for (int64_t i = 0; i < c.flown; ++i)
      EXPECT_EQ(gs.lastThrow.Tiles[i], (Position{2 + i, 1}));
    ASSERT_EQ(items(gs).size(), 1u);
    const PlacedItem& landed = items(gs)[0];
    EXPECT_EQ(landed.Position, (Position{1 + c.flown, 1})) << c.item.Name;
    EXPECT_TRUE(landed.Item.Thrown);
    EXPECT_EQ(landed.Price, 0);
    EXPECT_FALSE(landed.Shop);
    EXPECT_EQ(logTexts(gs)[0], "The " + c.item.Name + " clatters to the ground.");
  }

  // A short hall: the wall stops the flight on the cell before it.
  GameState gs = makeState({"######", "#@...#", "######"});
  give(gs, battleAxe());
  ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
  EXPECT_EQ(gs.lastThrow.Tiles, (std::vector<Position>{{2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(items(gs)[0].Position, (Position{4, 1}));
}

TEST(ThrowItem, FlightRecordAndTheThrownCopy) {
  GameState gs = makeState({"#######", "#@....#", "#######"});
  Item stack = dagger();
  stack.Count = 3;
  gs.Player.Inventory.Slots[0] = stack;
  ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
  ASSERT_TRUE(gs.Player.Inventory.Slots[0].has_value());
  EXPECT_EQ(gs.Player.Inventory.Slots[0]->Count, 2);
  ASSERT_EQ(items(gs).size(), 1u);
  const Item& landed = items(gs)[0].Item;
  EXPECT_EQ(landed.Count, 0);
  EXPECT_FALSE(landed.IsEquipped);
  EXPECT_EQ(DisplayName(landed), "Dagger");
  EXPECT_EQ(logTexts(gs)[0], "The Dagger clatters to the ground.");
  EXPECT_EQ(gs.lastThrow.Glyph, U')');
  EXPECT_EQ(gs.lastThrow.ItemGlyph, U')');
  EXPECT_EQ(gs.lastThrow.Name, "Dagger");

  // The next throw replaces the record; a non-weapon flies as '*'.
  gs.Player.Inventory.Slots[1] = healingPotion();
  ASSERT_TRUE(ThrowItem(gs, 1, -1, 0));
  EXPECT_TRUE(gs.lastThrow.Tiles.empty());  // the wall is right beside the player
  EXPECT_EQ(gs.lastThrow.Glyph, U'*');
  EXPECT_EQ(gs.lastThrow.ItemGlyph, U'!');
  EXPECT_EQ(gs.lastThrow.Name, "Healing Potion");
  EXPECT_EQ(gs.Message, "The Healing Potion shatters on the ground.");
  EXPECT_EQ(items(gs).size(), 1u);  // only the dagger: the potion is gone
  EXPECT_FALSE(gs.Player.Inventory.Slots[1].has_value());
}

TEST(ThrowItem, AWieldedStackGivesUpOneDagger) {
  // A stack is wielded whole only when the pack had no room to split it; throwing from
  // it still throws one dagger, and the rest stays in the hand.
  GameState gs = makeState({"#######", "#@....#", "#######"});
  Inventory& inv = gs.Player.Inventory;
  Item stack = dagger();
  stack.Count = 3;
  inv.Slots[4] = stack;
  inv.setWeapon(4);
  ASSERT_TRUE(ThrowItem(gs, 4, 1, 0));
  ASSERT_TRUE(inv.Slots[4].has_value());
  EXPECT_EQ(inv.Slots[4]->Count, 2);
  EXPECT_TRUE(inv.Slots[4]->IsEquipped);
  EXPECT_EQ(inv.Weapon, 4);
  ASSERT_EQ(items(gs).size(), 1u);
  EXPECT_EQ(items(gs)[0].Item.Count, 0);
  EXPECT_FALSE(items(gs)[0].Item.IsEquipped);

  // A single wielded weapon leaves the hand.
  ASSERT_TRUE(ThrowItem(gs, 4, 1, 0));
  ASSERT_TRUE(ThrowItem(gs, 4, 1, 0));
  EXPECT_FALSE(inv.Slots[4].has_value());
  EXPECT_EQ(inv.Weapon, -1);
  EXPECT_EQ(items(gs).size(), 3u);
}

TEST(ThrowItem, WornArmourThrownIsTakenOff) {
  GameState gs = makeState({"#####", "#@..#", "#####"});
  gs.Player.Inventory.Slots[2] = armorTemplates()[0].Item;
  gs.Player.Inventory.setArmor(2);
  ASSERT_TRUE(ThrowItem(gs, 2, 1, 1));  // south-east runs straight into the wall
  EXPECT_EQ(gs.Player.Inventory.Armor, -1);
  EXPECT_FALSE(gs.Player.Inventory.Slots[2].has_value());
  ASSERT_EQ(items(gs).size(), 1u);
  EXPECT_EQ(items(gs)[0].Position, gs.Player.Position);
  EXPECT_FALSE(items(gs)[0].Item.IsEquipped);
}

TEST(ThrowItem, ThrownCorpsesAndTheWall) {
  // A rat corpse against the adjacent wall always gets its line: the first event of a
  // run is never held back. A goblin corpse has no line of its own.
  GameState rat = makeState({"####", "#@.#", "####"});
  give(rat, makeCorpse(MonsterKindRat, 0));
  ASSERT_TRUE(ThrowItem(rat, 0, 0, -1));
  EXPECT_TRUE(rat.lastThrow.Tiles.empty());
  EXPECT_EQ(items(rat)[0].Position, rat.Player.Position);
  EXPECT_EQ(logTexts(rat),
            (std::vector<std::string>{
                "The rat corpse clatters to the ground.",
                "The rat corpse smacks the wall with a wet thud and slides down. Magnificent."}));

  GameState goblin = makeState({"####", "#@.#", "####"});
  give(goblin, makeCorpse(MonsterKindGoblin, 0));
  ASSERT_TRUE(ThrowItem(goblin, 0, 0, -1));
  EXPECT_EQ(logTexts(goblin), (std::vector<std::string>{"The goblin corpse clatters to the ground."}));

  // Thrown into the open, the rat corpse does not hit a wall: no line.
  GameState open = makeState({"##############", "#@...........#", "##############"});
  give(open, makeCorpse(MonsterKindRat, 0));
  ASSERT_TRUE(ThrowItem(open, 0, 1, 0));  // range 10: down on (11, 1), open floor beyond
  EXPECT_EQ(items(open)[0].Position, (Position{11, 1}));
  EXPECT_EQ(open.messages.size(), 1u);
  GameState diag = makeState({"#######", "#@....#", "#.....#", "#.....#", "#######"});
  give(diag, makeCorpse(MonsterKindRat, 0));
  // South-east: down on (3, 3); (4, 4) beyond it is wall, so the line fires.
  ASSERT_TRUE(ThrowItem(diag, 0, 1, 1));
  EXPECT_EQ(items(diag)[0].Position, (Position{3, 3}));
  EXPECT_EQ(diag.messages.size(), 2u);
}

TEST(ThrowItem, DistanceAndWeightCountAgainstTheThrow) {
  // The throw hits exactly when d20 + 4 - distance / 2 - weight >= AC + 10; the d20 is the
  // first draw of the throw, so a copy of the generator tells it in advance.
  struct Case {
    int64_t distance;
    Item item;
    int64_t penalty;
  };
  const Case cases[] = {
      {1, dagger(), 0},    {2, dagger(), 1},    {3, dagger(), 1},
      {4, dagger(), 2},    {5, dagger(), 2},    {1, battleAxe(), 3},
      {3, battleAxe(), 4}, {6, dagger(), 3},
  };
  for (const Case& c : cases) {
    for (int64_t extra : {0, 1}) {
      std::string hall = "#@";
      hall += std::string(static_cast<size_t>(c.distance - 1), '.');
      hall += "t...#";
      GameState gs = makeState({std::string(hall.size(), '#'), hall, std::string(hall.size(), '#')});
      freeze(gs);
      give(gs, c.item);
      RandGen peek = gs.rng;
      const int64_t d20 = peek.Intn(20) + 1;
      Monster& turtle = gs.CurrentLevel.Monsters[0];
      turtle.HitPoints = turtle.MaxHitPoints = 1000;
      turtle.AC = d20 + throwAccuracyBonus - c.penalty - 10 + extra;
      ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
      const std::string hit = "You hurl the " + c.item.Name + " at the snapping turtle.";
      const std::string miss = "The " + c.item.Name + " flies past the snapping turtle.";
      EXPECT_EQ(logTexts(gs)[0], extra == 0 ? hit : miss)
          << c.item.Name << " at distance " << c.distance;
    }
  }
}

TEST(ThrowItem, WhereAMissLands) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<Position> path;
    Position landing;
  };
  const Case cases[] = {
      // Open floor behind the monster: one cell past it.
      {{"#######", "#@.t..#", "#######"}, {{2, 1}, {3, 1}, {4, 1}}, {4, 1}},
      // A wall right behind it: in its cell.
      {{"#####", "#@.t#", "#####"}, {{2, 1}, {3, 1}}, {3, 1}},
      // A closed door behind it: onto the door.
      {{"#######", "#@.t+.#", "#######"}, {{2, 1}, {3, 1}, {4, 1}}, {4, 1}},
      // Another monster behind it: in its cell.
      {{"#######", "#@.tt.#", "#######"}, {{2, 1}, {3, 1}}, {3, 1}},
      // Lava behind it is no wall.
      {{"#######", "#@.t~.#", "#######"}, {{2, 1}, {3, 1}, {4, 1}}, {4, 1}},
  };
  for (const Case& c : cases) {
    GameState gs = makeState(c.rows);
    freeze(gs);
    for (Monster& m : gs.CurrentLevel.Monsters) m.AC = 100;
    give(gs, dagger());
    ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
    EXPECT_EQ(logTexts(gs)[0], "The Dagger flies past the snapping turtle.");
    EXPECT_EQ(logTexts(gs)[1], "The Dagger clatters to the ground.");
    EXPECT_EQ(gs.lastThrow.Tiles, c.path) << c.rows[1];
    ASSERT_EQ(items(gs).size(), 1u);
    EXPECT_EQ(items(gs)[0].Position, c.landing) << c.rows[1];
  }
}

TEST(ThrowItem, AWeaponHitWoundsAndLandsInTheMonstersCell) {
  GameState gs = makeState({"#######", "#@.t..#", "#######"});
  freeze(gs);
  Monster& turtle = gs.CurrentLevel.Monsters[0];
  turtle.AC = -100;
  turtle.HitPoints = turtle.MaxHitPoints = 100;
  Item blade = dagger();
  blade.Enchant = 2;
  give(gs, blade);
  ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
  EXPECT_EQ(logTexts(gs)[0], "You hurl the Dagger +2 at the snapping turtle.");
  const int64_t damage = 100 - gs.CurrentLevel.Monsters[0].HitPoints;
  EXPECT_GE(damage, 1 + 3);
  EXPECT_LE(damage, 4 + 3);
  EXPECT_EQ(gs.lastThrow.Tiles, (std::vector<Position>{{2, 1}, {3, 1}}));
  ASSERT_EQ(items(gs).size(), 1u);
  EXPECT_EQ(items(gs)[0].Position, (Position{3, 1}));
  EXPECT_TRUE(items(gs)[0].Item.Thrown);
  EXPECT_EQ(gs.messages.size(), 1u);  // no flavour line after a hit

  // A kill: removed at once, counted, and the weapon still lands.
  GameState kill = makeState({"#######", "#@.t..#", "#######"});
  kill.CurrentLevel.Monsters[0].AC = -100;
  kill.CurrentLevel.Monsters[0].HitPoints = 1;
  give(kill, dagger());
  ASSERT_TRUE(ThrowItem(kill, 0, 1, 0));
  EXPECT_EQ(logTexts(kill)[1], "The snapping turtle is slain!");
  EXPECT_TRUE(kill.CurrentLevel.Monsters.empty());
  EXPECT_EQ(kill.kills, 1);
  bool daggerThere = false;
  for (const PlacedItem& p : items(kill))
    if (p.Item.Name == "Dagger" && p.Position == (Position{3, 1})) daggerThere = true;
  EXPECT_TRUE(daggerThere);
}

TEST(ThrowItem, PeacefulAndTameTargetsStayAsTheyAre) {
  GameState gs = makeState({"#######", "#@.S..#", "#######"});
  Monster& keeper = gs.CurrentLevel.Monsters[0];
  keeper.AC = -100;
  keeper.HitPoints = keeper.MaxHitPoints = 100;
  give(gs, dagger());
  ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
  ASSERT_EQ(gs.CurrentLevel.Monsters.size(), 1u);
  EXPECT_LT(gs.CurrentLevel.Monsters[0].HitPoints, 100);
  EXPECT_TRUE(gs.CurrentLevel.Monsters[0].Peaceful);

  // A companion struck down counts as the player's kill.
  GameState pet = makeState({"#######", "#@.f..#", "#######"});
  Monster& cat = pet.CurrentLevel.Monsters[0];
  cat.Tame = true;
  cat.AC = -100;
  cat.HitPoints = 1;
  give(pet, dagger());
  ASSERT_TRUE(ThrowItem(pet, 0, 1, 0));
  EXPECT_TRUE(pet.CurrentLevel.Monsters.empty());
  EXPECT_EQ(pet.kills, 1);
}

TEST(ThrowItem, PotionsOnMonsters) {
  // Poison wounds by 1d4 + its strength; any other potion is wasted. Neither lands.
  GameState gs = makeState({"#######", "#@.t..#", "#######"});
  freeze(gs);
  Monster& turtle = gs.CurrentLevel.Monsters[0];
  turtle.AC = -100;
  turtle.HitPoints = turtle.MaxHitPoints = 100;
  give(gs, murkyPotion());
  ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
  EXPECT_EQ(logTexts(gs)[0], "The Murky Potion shatters on the snapping turtle -- poison!");
  const int64_t damage = 100 - gs.CurrentLevel.Monsters[0].HitPoints;
  EXPECT_GE(damage, 1 + 6);
  EXPECT_LE(damage, 4 + 6);
  EXPECT_TRUE(items(gs).empty());

  give(gs, healingPotion());
  ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
  EXPECT_EQ(gs.Message, "The Healing Potion shatters on the snapping turtle, wasted.");
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].HitPoints, 100 - damage);
  EXPECT_TRUE(items(gs).empty());

  GameState kill = makeState({"#######", "#@.t..#", "#######"});
  kill.CurrentLevel.Monsters[0].AC = -100;
  kill.CurrentLevel.Monsters[0].HitPoints = 1;
  give(kill, murkyPotion());
  ASSERT_TRUE(ThrowItem(kill, 0, 1, 0));
  EXPECT_EQ(logTexts(kill)[1], "The snapping turtle succumbs to the poison!");
  EXPECT_TRUE(kill.CurrentLevel.Monsters.empty());
}

TEST(ThrowItem, OtherItemsBounceOff) {
  GameState gs = makeState({"#######", "#@.t..#", "#######"});
  freeze(gs);
  gs.CurrentLevel.Monsters[0].AC = -100;
  const int64_t hp = gs.CurrentLevel.Monsters[0].HitPoints;
  give(gs, armorTemplates()[0].Item);
  ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
  EXPECT_EQ(logTexts(gs), (std::vector<std::string>{"The Leather Armor bounces off the snapping turtle."}));
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].HitPoints, hp);
  ASSERT_EQ(items(gs).size(), 1u);
  EXPECT_EQ(items(gs)[0].Position, (Position{3, 1}));
}

TEST(ThrowItem, ARatCorpseMayTameAFeralCat) {
  int tamed = 0, spurned = 0;
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    GameState gs = makeState({"#######", "#@.f..#", "#######"}, seed);
    Monster& cat = gs.CurrentLevel.Monsters[0];
    cat.AC = -100;
    cat.Fleeing = true;
    cat.Blinded = 1;  // so that it does not eat the corpse in the same turn
    const int64_t hp = cat.HitPoints;
    give(gs, makeCorpse(MonsterKindRat, 0));
    ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
    const Monster& after = gs.CurrentLevel.Monsters[0];
    // The corpse does no harm (a wandering monster may have come to fight the new pet).
    if (gs.CurrentLevel.Monsters.size() == 1) {
      EXPECT_EQ(after.HitPoints, hp);
    }
    ASSERT_FALSE(items(gs).empty());
    EXPECT_EQ(items(gs)[0].Item.Name, "rat corpse");
    EXPECT_EQ(items(gs)[0].Position, (Position{3, 1}));
    if (after.Tame) {
      ++tamed;
      EXPECT_EQ(logTexts(gs)[0], "The feral cat sniffs the rat, purrs, and decides you're a friend!");
      EXPECT_EQ(after.Color, std::string(tamedCatColor));
      EXPECT_FALSE(after.Fleeing);
    } else {
      ++spurned;
      EXPECT_EQ(logTexts(gs)[0], "The feral cat bats the rat corpse around, unimpressed.");
    }
  }
  EXPECT_GT(tamed, 30);
  EXPECT_GT(spurned, 40);

  // Any other corpse, or a cat already tame, just bounces off.
  GameState goblin = makeState({"#######", "#@.f..#", "#######"});
  goblin.CurrentLevel.Monsters[0].AC = -100;
  freeze(goblin);
  give(goblin, makeCorpse(MonsterKindGoblin, 0));
  ASSERT_TRUE(ThrowItem(goblin, 0, 1, 0));
  EXPECT_EQ(logTexts(goblin)[0], "The goblin corpse bounces off the feral cat.");
  EXPECT_FALSE(goblin.CurrentLevel.Monsters[0].Tame);
  ASSERT_EQ(items(goblin).size(), 1u);
  EXPECT_EQ(items(goblin)[0].Position, (Position{3, 1}));
  EXPECT_TRUE(items(goblin)[0].Item.Thrown);
  EXPECT_FALSE(items(goblin)[0].Item.Dropped);
}

TEST(ThrowItem, SlimeGlobsBurst) {
  // On a monster: 6 to it, then 3 to everything around its cell.
  GameState gs = makeState({"#######", "#@.tt.#", "#..t..#", "#######"});
  freeze(gs);
  for (Monster& m : gs.CurrentLevel.Monsters) m.HitPoints = m.MaxHitPoints = 50;
  gs.CurrentLevel.Monsters[0].AC = -100;
  give(gs, makeSlimeGlob());
  ASSERT_TRUE(ThrowItem(gs, 0, 1, 0));
  EXPECT_EQ(logTexts(gs)[0], "The slime glob bursts on the snapping turtle, searing it with acid!");
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].HitPoints, 44);
  EXPECT_EQ(gs.CurrentLevel.Monsters[1].HitPoints, 47);
  EXPECT_EQ(gs.CurrentLevel.Monsters[2].HitPoints, 47);
  EXPECT_TRUE(items(gs).empty());

  // On the floor: it bursts where it comes down, splashing the cells around, and no
  // flavour line follows.
  GameState floor = makeState({"######", "#@..##", "#t.tt#", "######"});
  freeze(floor);
  for (Monster& m : floor.CurrentLevel.Monsters) m.HitPoints = m.MaxHitPoints = 50;
  give(floor, makeSlimeGlob());
  ASSERT_TRUE(ThrowItem(floor, 0, 1, 0));
  EXPECT_EQ(floor.lastThrow.Tiles, (std::vector<Position>{{2, 1}, {3, 1}}));
  EXPECT_EQ(logTexts(floor)[0], "The slime glob bursts, spraying acid.");
  EXPECT_EQ(floor.CurrentLevel.Monsters[0].HitPoints, 50);  // two cells away
  EXPECT_EQ(floor.CurrentLevel.Monsters[1].HitPoints, 47);
  EXPECT_EQ(floor.CurrentLevel.Monsters[2].HitPoints, 47);
  EXPECT_TRUE(items(floor).empty());
  for (const std::string& line : logTexts(floor))
    EXPECT_EQ(line.find("clack"), std::string::npos) << line;
}

}  // namespace
}  // namespace vorn::game
