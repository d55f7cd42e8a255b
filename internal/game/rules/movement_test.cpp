/*
 * Drives MovePlayer, Wait, CloseDoor and SpawnDebugMonster on small text maps and checks the
 * resulting position, turn count, tiles, messages, queued sound cues, items and inventory. Each
 * case builds its own state with makeState; some pass a seed and depth as the extra arguments.
 * Table-driven tests loop over rows and label failures with the row's inputs. The debug test
 * changes the process environment and unsets the variable before it returns.
 */
#include "game/movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/corpse.h"
#include "game/log.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;

// Checks whether a cue name is anywhere in the pending sound list, whatever its position.
bool queued(const GameState& gs, const std::string& cue) {
  return std::find(gs.pendingSounds.begin(), gs.pendingSounds.end(), cue) != gs.pendingSounds.end();
}

TEST(Movement, WallBumpIsRefusedWithoutATurn) {
  GameState gs = makeState({
      "#####",
      "#@..#",
      "#####",
  });
  // Moving north from (1, 1) hits the wall row.
  EXPECT_FALSE(MovePlayer(gs, 0, -1));
  EXPECT_EQ(gs.turns, 0);
  EXPECT_EQ(gs.Player.Position, (Position{1, 1}));
  EXPECT_EQ(logTexts(gs), std::vector<std::string>{"Blocked."});
  EXPECT_EQ(gs.Player.FacingDY, -1);  // the facing follows the command anyway
}

TEST(Movement, StepOffTheMapIsRefusedSilently) {
  // On a single-row map, both west of x = 0 and south of row 0 lie outside the tile grid.
  GameState gs = makeState({"@.."});
  EXPECT_FALSE(MovePlayer(gs, -1, 0));
  EXPECT_FALSE(MovePlayer(gs, 0, 1));
  EXPECT_TRUE(gs.messages.empty());
  EXPECT_EQ(gs.turns, 0);
}

TEST(Movement, ClosedDoorOpensAndTheNextStepEntersIt) {
  GameState gs = makeState({
      "#####",
      "#@+.#",
      "#####",
  });
  // The first step opens the door and uses a turn, but the player stays at (1, 1).
  EXPECT_TRUE(MovePlayer(gs, 1, 0));
  EXPECT_EQ(gs.turns, 1);
  EXPECT_EQ(gs.Player.Position, (Position{1, 1}));
  EXPECT_EQ(gs.CurrentLevel.Tiles[1][2].Type, DoorOpen);
  EXPECT_EQ(gs.Message, "You open the door.");
  EXPECT_TRUE(queued(gs, "dooropen"));
  // Cell (3, 1) lies beyond the door, so it can be seen only once the view is recomputed.
  EXPECT_TRUE(tileVisible(gs, 3, 1));  // the view is recomputed through the open door
  EXPECT_TRUE(MovePlayer(gs, 1, 0));
  EXPECT_EQ(gs.Player.Position, (Position{2, 1}));
}

TEST(Movement, SwappingWithACompanionTakesATurnButNoFootstep) {
  GameState gs = makeState({
      "######",
      "#@f..#",
      "######",
  });
  gs.CurrentLevel.Monsters[0].Tame = true;
  // The gold lies under the companion, so the swap moves the player onto it.
  gs.CurrentLevel.Items.push_back(PlacedItem{goldItem(5), {2, 1}, 0, false});
  EXPECT_TRUE(MovePlayer(gs, 1, 0));
  EXPECT_EQ(gs.turns, 1);
  EXPECT_EQ(gs.Player.Position, (Position{2, 1}));
  EXPECT_FALSE(queued(gs, "footstep"));
  // A swap skips the arrival steps, so the gold is left where it lies.
  EXPECT_EQ(gs.Player.Inventory.Gold, 0);  // no arrival steps: the gold stays
  EXPECT_EQ(gs.CurrentLevel.Items.size(), 1u);
}

TEST(Movement, BumpingAHostileMonsterAttacksIt) {
  GameState gs = makeState({
      "#####",
      "#@r.#",
      "#####",
  });
  gs.CurrentLevel.Monsters[0].AC = -100;  // always hit
  EXPECT_TRUE(MovePlayer(gs, 1, 0));
  // The attack uses the turn, but the player does not step into the rat's cell.
  EXPECT_EQ(gs.Player.Position, (Position{1, 1}));
  ASSERT_FALSE(gs.lastAttacks.empty());
  // The event goes from the player's cell to the rat's cell and is marked as a hit.
  EXPECT_EQ(gs.lastAttacks[0], (AttackEvent{{1, 1}, {2, 1}, true}));
  // A rat has 2 hit points and the player deals at least 1 with his dagger-less fist.
  const auto log = logTexts(gs);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "You kill the rat!") != log.end() ||
              std::find(log.begin(), log.end(), "You hit the rat.") != log.end());
}

TEST(Movement, GoldIsAlwaysTakenUnlessItIsShopGoods) {
  // The gold at (2, 1) is ordinary, while the gold at (3, 1) is shop goods priced at 40.
  for (AutoPickupMode mode : {AutoPickupOff, AutoPickupNoCorpses, AutoPickupAll}) {
    GameState gs = makeState({
        "#####",
        "#@..#",
        "#####",
    });
    gs.AutoPickup = mode;
    gs.CurrentLevel.Items.push_back(PlacedItem{goldItem(12), {2, 1}, 0, false});
    gs.CurrentLevel.Items.push_back(PlacedItem{goldItem(30), {3, 1}, 40, true});
    ASSERT_TRUE(MovePlayer(gs, 1, 0));
    EXPECT_EQ(gs.Player.Inventory.Gold, 12);
    EXPECT_EQ(gs.Message, "You pick up 12 gold.");
    EXPECT_TRUE(queued(gs, "gold"));
    ASSERT_TRUE(MovePlayer(gs, 1, 0));
    // The second step only describes the shop gold, leaving its own amount out of the message and
    // the player's 12 gold unchanged.
    EXPECT_EQ(gs.Message, "Gold -- 40 gold. Press , to buy.");
    EXPECT_EQ(gs.Player.Inventory.Gold, 12);
    EXPECT_EQ(gs.CurrentLevel.Items.size(), 1u);
  }
}

TEST(Movement, AutoPickupModes) {
  struct Case {
    AutoPickupMode mode;
    bool corpse;
    std::string message;
    bool taken;
  } cases[] = {
      {AutoPickupOff, false, "You see Apple here. Press , to pick up.", false},
      {AutoPickupOff, true, "You see rat corpse here. Press , to pick up.", false},
      {AutoPickupNoCorpses, false, "You pick up Apple.", true},
      {AutoPickupNoCorpses, true, "You see rat corpse here. Press , to pick up.", false},
      {AutoPickupAll, true, "You pick up rat corpse.", true},
  };
  for (const Case& c : cases) {
    GameState gs = makeState({
        "####",
        "#@.#",
        "####",
    });
    gs.AutoPickup = c.mode;
    const Item item = c.corpse ? makeCorpse(MonsterKindRat, 0) : foodTemplates()[1].Item;
    gs.CurrentLevel.Items.push_back(PlacedItem{item, {2, 1}, 0, false});
    ASSERT_TRUE(MovePlayer(gs, 1, 0));
    EXPECT_EQ(gs.Message, c.message) << c.mode << c.corpse;
    EXPECT_EQ(gs.CurrentLevel.Items.empty(), c.taken);
    // A taken item fills the first inventory slot.
    EXPECT_EQ(gs.Player.Inventory.at(0) != nullptr, c.taken);
  }
}

TEST(Movement, SeeingEquipmentShowsTheDifferenceToWhatIsWielded) {
  GameState gs = makeState({
      "####",
      "#@.#",
      "####",
  });
  Item mace = weaponTemplates()[2].Item;
  gs.CurrentLevel.Items.push_back(PlacedItem{mace, {2, 1}, 0, false});
  ASSERT_TRUE(MovePlayer(gs, 1, 0));
  // The +3 is what EquipDelta reports for the mace against the current weapon.
  EXPECT_EQ(gs.Message, "You see Mace (+3) here. Press , to pick up.");
}

TEST(Movement, AFullPackLeavesTheItemButTakesTheStep) {
  GameState gs = makeState({
      "####",
      "#@.#",
      "####",
  });
  gs.AutoPickup = AutoPickupAll;
  // Each copy gets a different enchantment so none of them stack, and the pack fills every one of
  // its inventorySlots.
  for (int i = 0; i < inventorySlots; ++i) {
    Item it = weaponTemplates()[1].Item;
    it.Enchant = i;  // distinct, so nothing stacks
    ASSERT_GE(gs.Player.Inventory.Add(it), 0);
  }
  gs.CurrentLevel.Items.push_back(PlacedItem{foodTemplates()[1].Item, {2, 1}, 0, false});
  EXPECT_TRUE(MovePlayer(gs, 1, 0));
  EXPECT_EQ(gs.Message, "Your pack is full -- can't pick up Apple.");
  EXPECT_EQ(gs.CurrentLevel.Items.size(), 1u);
  // The step still counts as a turn even though the pickup failed.
  EXPECT_EQ(gs.turns, 1);
}

TEST(Movement, EnteringASpecialRoomOnlyTellsTheRoom) {
  GameState gs = makeState({
      "#######",
      "#,@...#",
      "#######",
  });
  // The player is moved off the shop so that the next step enters it.
  gs.Player.Position = {1, 1};
  // The shop room includes (2, 1) and (3, 1), which both hold priced apples.
  gs.CurrentLevel.Rooms.push_back(Room{2, 1, 5, 1, RoomKindShop});
  gs.CurrentLevel.Items.push_back(PlacedItem{foodTemplates()[1].Item, {2, 1}, 9, true});
  gs.CurrentLevel.Items.push_back(PlacedItem{foodTemplates()[1].Item, {3, 1}, 9, true});
  ASSERT_TRUE(MovePlayer(gs, 1, 0));
  // The entry step logs only the lore, not the apple lying on (2, 1).
  EXPECT_EQ(logTexts(gs),
            std::vector<std::string>{"You enter a shop; the keeper eyes you over stocked shelves."});
  ASSERT_TRUE(MovePlayer(gs, 1, 0));
  // The next step, inside the same room, describes the item as usual.
  EXPECT_EQ(gs.Message, "Apple -- 9 gold. Press , to buy.");
}

TEST(Movement, TileMessagesOnArrival) {
  struct Case {
    char tile;
    int64_t depth;
    std::string message;
  } cases[] = {
      {'>', 1, "Stairs going deeper. Press > to descend."},
      {'<', 1, "Surface - no stairs here."},
      {'<', 3, "Stairs going up. Press < to ascend."},
      {'{', 1, "A mystical fountain gurgles here. Press D to drink."},
      {'_', 1, "An ornate altar stands here. Press O to offer a corpse."},
      {'}', 1, "A dried-up fountain. Its waters are spent."},
  };
  for (const Case& c : cases) {
    GameState gs = makeState({"####", std::string("#@") + c.tile + "#", "####"}, 1, c.depth);
    ASSERT_TRUE(MovePlayer(gs, 1, 0));
    EXPECT_EQ(gs.Message, c.message) << c.tile;
  }
}

TEST(Movement, SteppingOnTheOrbTakesIt) {
  // The third argument is the depth, 15 here.
  GameState gs = makeState({"####", "#@*#", "####"}, 1, 15);
  gs.Quest.Pickup = "You grasp it!";
  ASSERT_TRUE(MovePlayer(gs, 1, 0));
  EXPECT_TRUE(gs.Player.HasOrb);
  EXPECT_EQ(gs.CurrentLevel.Tiles[1][2].Type, Floor);
  EXPECT_EQ(gs.Message, "You grasp it!");
}

TEST(Movement, OrbIsSensedOncePerApproach) {
  GameState gs = makeState({
      "############",
      "#@.........#",
      "#.........*#",
      "############",
  });
  gs.CurrentLevel.HasOrb = true;
  gs.Quest.SenseNear = "Near!";
  auto nearCount = [&] {
    int n = 0;
    // Repeated identical messages fold into one entry with a Count, so occurrences are summed
    // rather than counted as entries.
    for (const LogEntry& e : gs.messages) n += e.Text == "Near!" ? static_cast<int>(e.Count) : 0;
    return n;
  };
  for (int i = 0; i < 5; ++i) MovePlayer(gs, 1, 0);  // to x = 6, four from the orb
  EXPECT_EQ(nearCount(), 1);
  // A further step while still in range does not repeat the message.
  MovePlayer(gs, 1, 0);
  EXPECT_EQ(nearCount(), 1);
  MovePlayer(gs, -1, 0);
  MovePlayer(gs, -1, 0);  // out of range again
  // x = 5 is out of range and x = 6 is back in, so returning re-arms the message once.
  MovePlayer(gs, 1, 0);
  EXPECT_EQ(nearCount(), 2);
}

TEST(Movement, WaitFoldsItsMessage) {
  GameState gs = makeState({"###", "#@#", "###"});
  Wait(gs);
  Wait(gs);
  Wait(gs);
  EXPECT_EQ(gs.turns, 3);
  ASSERT_EQ(gs.messages.size(), 1u);
  // Three identical waits fold into one log entry, while each still ends a turn.
  EXPECT_EQ(gs.messages[0].Display(), "You wait. (x3)");
}

TEST(Movement, CloseDoor) {
  struct Case {
    int64_t dx, dy;
    bool monsterInDoor;
    std::string message;
    bool closed;
  } cases[] = {
      {0, 0, false, "Close a door in which direction?", false},
      {-1, 0, false, "There is no door to close there.", false},
      {1, -1, true, "Something is in the way of the door.", false},
      {5, -3, false, "You close the door.", true},
  };
  for (const Case& c : cases) {
    GameState gs = makeState({
        "####'",
        "#..@.",
        "#####",
    });
    if (c.monsterInDoor) {
      Monster m = monsterTemplate(MonsterKindRat);
      m.Position = {4, 0};
      gs.CurrentLevel.Monsters.push_back(m);
    }
    CloseDoor(gs, c.dx, c.dy);
    EXPECT_EQ(gs.Message, c.message);
    EXPECT_EQ(gs.CurrentLevel.Tiles[0][4].Type, c.closed ? Door : DoorOpen);
    EXPECT_EQ(gs.turns, c.closed ? 1 : 0);
  }
  // On a single-row map, north of the player is off the grid, which gives the out-of-bounds
  // message instead of the no-door one.
  GameState edge = makeState({"@'"});
  CloseDoor(edge, 0, -1);
  EXPECT_EQ(edge.Message, "There is no door there.");
}

TEST(Movement, DebugSpawnOnlyWithTheVariableExactlyOne) {
  const std::vector<std::string> rows = {
      "#####",
      "#...#",
      "#.@.#",
      "#...#",
      "#####",
  };
  // Each of these values is set and rejected in turn, and no monster is spawned.
  for (const char* value : {"", "true", "01"}) {
    setenv("VORN_DEBUG", value, 1);
    GameState gs = makeState(rows);
    EXPECT_FALSE(SpawnDebugMonster(gs)) << value;
    EXPECT_TRUE(gs.CurrentLevel.Monsters.empty());
  }
  unsetenv("VORN_DEBUG");
  GameState off = makeState(rows);
  EXPECT_FALSE(SpawnDebugMonster(off));

  setenv("VORN_DEBUG", "1", 1);
  // The third argument sets depth 7 for the depth scaling.
  GameState gs = makeState(rows, 1, 7);
  // The cycle has seven kinds, so the eighth spawn wraps back to the kobold.
  const std::vector<std::string> names = {"kobold", "green slime", "rat",  "goblin",
                                          "orc",    "ogre",        "troll", "kobold"};
  for (size_t i = 0; i < names.size(); ++i) {
    // Clearing the list before the eighth spawn leaves the new kobold as the only monster.
    if (i == 7) gs.CurrentLevel.Monsters.clear();
    ASSERT_TRUE(SpawnDebugMonster(gs)) << i;
    EXPECT_EQ(gs.Message, "(debug) spawned a " + names[i]);
    // Spawning never advances the turn count.
    EXPECT_EQ(gs.turns, 0);
  }
  // Scaled for depth 7: a goblin has 8 hit points there.
  EXPECT_EQ(gs.CurrentLevel.Monsters.back().Kind, MonsterKindKobold);
  // The player fills the only floor cell, so freeTileNear finds nothing.
  GameState full = makeState({"###", "#@#", "###"});
  EXPECT_FALSE(SpawnDebugMonster(full));
  EXPECT_EQ(full.Message, "(debug) no free tile to spawn on");
  // The variable is removed so that later tests in the same process see debug mode off.
  unsetenv("VORN_DEBUG");
}

}  // namespace
}  // namespace vorn::game
