/*
 * Tests the floor and item-use actions in a small walled room with the player at its centre.
 * Covered actions are menu labels, picking up (including gold and shop goods), eating from the
 * floor, dropping and selling, applying pack items, and cycling auto-pickup. Each test builds a
 * fresh state with roomState and places PlacedItems straight onto the level's item list. It then
 * calls one action and checks the return value, the message log, the turn counter and the changed
 * lists. Throughout, a true return is expected to come with exactly one turn spent.
 */
#include "game/ground.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/corpse.h"
#include "game/item.h"
#include "game/log.h"
#include "game/prefs.h"
#include "game/state.h"
#include "tempdir.h"
#include "testitems.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::curio;
using testing::logTexts;
using testing::makeState;
using testing::named;

// Each helper copies a template out of its table by name, so every call yields a fresh item with
// no count or enchantment.
Item healing() { return named(potionTemplates(), "Healing Potion"); }
Item apple() { return named(foodTemplates(), "Apple"); }
Item dagger() { return named(weaponTemplates(), "Dagger"); }
Item mace() { return named(weaponTemplates(), "Mace"); }
Item leather() { return named(armorTemplates(), "Leather Armor"); }

// Sets Count on the copy directly instead of going through Inventory::Add, so a test controls the
// exact stack size, zero included.
Item withCount(Item item, int64_t count) {
  item.Count = count;
  return item;
}

// A room whose middle row may be a shop; the player stands at (3, 2).
GameState roomState(bool shop = false, int64_t depth = 1) {
  // The player glyph puts the player at (3, 2), and quietSeed is passed on as the seed.
  GameState gs = makeState(
      {
          "#######",
          "#.....#",
          "#..@..#",
          "#.....#",
          "#######",
      },
      testing::quietSeed, depth);
  // A shop room record is added only when asked for; without it the same floor is an ordinary
  // room.
  if (shop) gs.CurrentLevel.Rooms.push_back(Room{1, 1, 5, 3, RoomKindShop});
  return gs;
}

// Appends to the end of the level's list, so list order is placement order; labels and
// PickupItemAt index into that order.
void place(GameState& gs, Item item, Position at, int64_t price = 0, bool shop = false) {
  gs.CurrentLevel.Items.push_back(PlacedItem{std::move(item), at, price, shop});
}
// Places at the player's cell, the only cell the pickup and eat actions look at.
void placeHere(GameState& gs, Item item, int64_t price = 0, bool shop = false) {
  place(gs, std::move(item), gs.Player.Position, price, shop);
}

// Fills every empty slot with a curio that stacks with nothing.
void fillPack(GameState& gs) {
  // Writes empty slots directly and leaves occupied ones alone, so a stack added before the call
  // stays in place and can still absorb matching items.
  for (int64_t i = 0; i < inventorySlots; ++i)
    if (gs.Player.Inventory.at(i) == nullptr) gs.Player.Inventory.Slots[i] = curio("Pebble");
}

// Expected labels: gold shows only its amount and never a price, even as shop goods; priced goods
// add their price; enchantment and count follow the DisplayName form.
TEST(GroundLabels, MenuLabelsOfFloorAndPack) {
  GameState gs = roomState();
  Item mace2 = mace();
  mace2.Enchant = 2;
  placeHere(gs, goldItem(12));
  placeHere(gs, goldItem(7), 50, true);
  placeHere(gs, healing(), 65, true);
  placeHere(gs, mace2);
  placeHere(gs, withCount(healing(), 3));
  const std::vector<std::string> want = {"12 gold", "7 gold", "Healing Potion (65 gold)", "Mace +2",
                                         "Healing Potion (x3)"};
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(GroundItemLabel(gs, static_cast<int64_t>(i)), want[i]);
  // An index outside the floor list gives an empty label in both directions.
  EXPECT_EQ(GroundItemLabel(gs, -1), "");
  EXPECT_EQ(GroundItemLabel(gs, 5), "");

  gs.Player.Inventory.Add(healing());
  gs.Player.Inventory.Add(healing());
  // The second potion stacks into slot 0, so slot 1 stays empty; 26 is past the last slot.
  EXPECT_EQ(SlotItemName(gs, 0), "Healing Potion (x2)");
  for (int64_t slot : {-1, 1, 25, 26}) EXPECT_EQ(SlotItemName(gs, slot), "");
}

TEST(Pickup, NothingHereCostsNoTurn) {
  GameState gs = roomState();
  // (1, 1) is not the player's cell, so the floor list is not empty, yet nothing can be picked up.
  place(gs, apple(), {1, 1});
  EXPECT_FALSE(PickupItem(gs));
  EXPECT_EQ(gs.turns, 0);
  EXPECT_EQ(logTexts(gs), std::vector<std::string>{"There is nothing here to pick up."});
  EXPECT_FALSE(PickupItemAt(gs, 1));  // an index outside the list: silently nothing
  EXPECT_FALSE(PickupItemAt(gs, -1));
  EXPECT_EQ(gs.messages.size(), 1u);
  EXPECT_EQ(gs.CurrentLevel.Items.size(), 1u);
}

TEST(Pickup, TakesTheFirstItemOnTheCellAndKeepsTheRestInOrder) {
  GameState gs = roomState();
  place(gs, mace(), {1, 1});
  placeHere(gs, apple());
  placeHere(gs, healing());
  place(gs, leather(), {5, 3});
  // The Mace comes first in the list but lies elsewhere, so the first item on the player's cell is
  // the Apple.
  EXPECT_TRUE(PickupItem(gs));
  EXPECT_EQ(gs.turns, 1);
  EXPECT_EQ(gs.Message, "You pick up the Apple.");
  // Removing the Apple must keep the other three in their original relative order.
  ASSERT_EQ(gs.CurrentLevel.Items.size(), 3u);
  EXPECT_EQ(gs.CurrentLevel.Items[0].Item.Name, "Mace");
  EXPECT_EQ(gs.CurrentLevel.Items[1].Item.Name, "Healing Potion");
  EXPECT_EQ(gs.CurrentLevel.Items[2].Item.Name, "Leather Armor");
  EXPECT_EQ(SlotItemName(gs, 0), "Apple");
}

TEST(Pickup, GoldIsTakenEvenWhenItIsShopGoods) {
  // The same gold pile is tried as free loot and as shop goods with a 40 price; either way it goes
  // straight to the purse.
  for (bool shopGoods : {false, true}) {
    GameState gs = roomState(shopGoods);
    gs.Player.Inventory.Gold = 3;
    placeHere(gs, goldItem(12), shopGoods ? 40 : 0, shopGoods);
    EXPECT_TRUE(PickupItemAt(gs, 0));
    // 3 gold already held plus the pile of 12.
    EXPECT_EQ(gs.Player.Inventory.Gold, 15);
    EXPECT_EQ(gs.Message, "You pick up 12 gold.");
    EXPECT_TRUE(gs.CurrentLevel.Items.empty());
    EXPECT_EQ(gs.turns, 1);
  }
}

// Each case prices a Healing Potion at 65 and varies the purse and the pack, with the level at
// depth 3.
TEST(Pickup, BuyingShopGoods) {
  struct Case {
    std::string what;
    int64_t gold;
    bool fullPack;
    bool stackInPack;  // the full pack already holds a stack the goods join
    bool bought;
    std::string message;
  } cases[] = {
      {"exact price", 65, false, false, true, "You buy the Healing Potion for 65 gold."},
      {"plenty", 100, false, false, true, "You buy the Healing Potion for 65 gold."},
      {"one short", 64, false, false, false,
       "The Healing Potion costs 65 gold -- you can't afford it."},
      {"full pack", 100, true, false, false, "Your pack is full -- no room to buy that."},
      {"full pack, stacks", 100, true, true, true, "You buy the Healing Potion for 65 gold."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState gs = roomState(true, 3);
    // The potion is added before the pack is filled, so slot 0 holds a matching stack; a full pack
    // then still accepts the purchase by stacking.
    if (c.stackInPack) gs.Player.Inventory.Add(healing());
    if (c.fullPack) fillPack(gs);
    gs.Player.Inventory.Gold = c.gold;
    placeHere(gs, healing(), 65, true);
    EXPECT_EQ(PickupItemAt(gs, 0), c.bought);
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{c.message});
    EXPECT_EQ(gs.turns, c.bought ? 1 : 0);
    // For the "plenty" case 100 - 65 leaves 35; refused purchases leave the purse untouched.
    EXPECT_EQ(gs.Player.Inventory.Gold, c.bought ? c.gold - 65 : c.gold);
    EXPECT_EQ(gs.CurrentLevel.Items.size(), c.bought ? 0u : 1u);
    if (c.bought) {
      EXPECT_EQ(gs.Player.Inventory.at(0)->Name, "Healing Potion");
      // With an empty pack the goods land in slot 0; with a stack there they join it, giving 2.
      EXPECT_EQ(gs.Player.Inventory.at(0)->quantity(), c.stackInPack ? 2 : 1);
    }
  }
}

// A full pack refuses the pickup with no turn spent, and the item stays on the floor.
TEST(Pickup, AFullPackLeavesTheItemOnTheFloor) {
  GameState gs = roomState();
  fillPack(gs);
  placeHere(gs, mace());
  EXPECT_FALSE(PickupItem(gs));
  EXPECT_EQ(gs.Message, "Your inventory is full. (Mace lies here.)");
  EXPECT_EQ(gs.CurrentLevel.Items.size(), 1u);
  EXPECT_EQ(gs.turns, 0);
}

TEST(EatFromGround, OnlyTheFirstItemOnTheCellCounts) {
  struct Case {
    std::string what;
    std::vector<PlacedItem> items;  // placed in order; (9, 9) stands for the player's cell
    bool eaten;
    std::string message;
    size_t itemsLeft;
  } cases[] = {
      {"nothing", {}, false, "There is nothing here to eat.", 0},
      {"food elsewhere", {{apple(), {1, 1}, 0, false}}, false, "There is nothing here to eat.", 1},
      {"potion over food",
       {{healing(), {9, 9}, 0, false}, {apple(), {9, 9}, 0, false}},
       false,
       "There is nothing here to eat.",
       2},
      {"food for sale", {{apple(), {9, 9}, 5, true}}, false, "There is nothing here to eat.", 1},
      {"apple",
       {{apple(), {9, 9}, 0, false}, {healing(), {9, 9}, 0, false}},
       true,
       "You eat the Apple. You feel satisfied.",
       1},
      {"fresh rat corpse",
       {{makeCorpse(MonsterKindRat, 0), {9, 9}, 0, false}},
       true,
       "You eat the rat corpse.",
       0},
      {"wraith corpse",
       {{makeCorpse(MonsterKindWraith, 0), {9, 9}, 0, false}},
       false,
       "You can't bring yourself to eat the wraith corpse.",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState gs = roomState();
    // Each PlacedItem is copied so the placeholder cell can be rewritten to the player's position.
    for (PlacedItem pi : c.items) {
      if (pi.Position == Position{9, 9}) pi.Position = gs.Player.Position;
      gs.CurrentLevel.Items.push_back(pi);
    }
    // Only the first item on the player's cell is considered: a potion on top hides the apple
    // beneath, shop food is refused, and a wraith corpse is declined. The eaten item is taken off
    // the floor.
    EXPECT_EQ(EatFromGround(gs), c.eaten);
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{c.message});
    EXPECT_EQ(gs.turns, c.eaten ? 1 : 0);
    EXPECT_EQ(gs.CurrentLevel.Items.size(), c.itemsLeft);
  }
}

TEST(Drop, NothingInTheSlot) {
  GameState gs = roomState();
  gs.Player.Inventory.Add(apple());
  for (int64_t slot : {-1, 1, 26}) EXPECT_FALSE(DropItem(gs, slot));
  // Three identical refusals fold into one log entry whose Count is 3.
  EXPECT_EQ(gs.messages.size(), 1u);
  EXPECT_EQ(gs.messages[0].Text, "You have nothing in that slot.");
  EXPECT_EQ(gs.messages[0].Count, 3);
  EXPECT_EQ(gs.turns, 0);
}

TEST(Drop, OneFromAStackLiesOnTheFloorWithoutACount) {
  GameState gs = roomState();
  gs.Player.Inventory.Add(withCount(healing(), 3));
  EXPECT_TRUE(DropItem(gs, 0));
  EXPECT_EQ(gs.turns, 1);
  EXPECT_EQ(gs.Message, "You drop the Healing Potion.");
  EXPECT_EQ(SlotItemName(gs, 0), "Healing Potion (x2)");
  ASSERT_EQ(gs.CurrentLevel.Items.size(), 1u);
  const PlacedItem& floor = gs.CurrentLevel.Items[0];
  EXPECT_EQ(floor.Position, gs.Player.Position);
  // The floor copy has Count 0, so its label shows no "(x1)", and it is marked Dropped with no
  // price or shop flag.
  EXPECT_EQ(floor.Item.Count, 0);
  EXPECT_TRUE(floor.Item.Dropped);
  EXPECT_EQ(floor.Price, 0);
  EXPECT_FALSE(floor.Shop);
  EXPECT_EQ(GroundItemLabel(gs, 0), "Healing Potion");
}

// In a shop a drop becomes a sale: the price is half of priceOf at the level's depth, at least 1.
// A Healing Potion at depth 3 costs 30 + 4 * 5 = 50 plus 50 * 3 / 10 = 15, so 65, and sells for
// 32.
TEST(Drop, InAShopItSells) {
  struct Case {
    Item item;
    int64_t depth;
    int64_t price;
    std::string message;
  } cases[] = {
      {healing(), 3, 32, "You sell the Healing Potion for 32 gold."},
      {withCount(healing(), 2), 3, 32, "You sell the Healing Potion for 32 gold."},
      {mace(), 1, 71, "You sell the Mace for 71 gold."},                       // (130 + 13) / 2
      {curio("Begging bowl"), 1, 1, "You sell the Begging bowl for 1 gold."},  // 1 / 2, at least 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GameState gs = roomState(true, c.depth);
    gs.Player.Inventory.Gold = 10;
    gs.Player.Inventory.Add(c.item);
    EXPECT_TRUE(DropItem(gs, 0));
    EXPECT_EQ(gs.Player.Inventory.Gold, 10 + c.price);
    EXPECT_EQ(gs.Message, c.message);
    EXPECT_TRUE(gs.CurrentLevel.Items.empty());
    EXPECT_EQ(gs.turns, 1);
  }
}

TEST(Drop, TheWieldedWeaponLeavesThePlayerUnarmedAndComesBackUnwielded) {
  GameState gs = roomState();
  Inventory& inv = gs.Player.Inventory;
  inv.setWeapon(inv.Add(mace()));
  // Dropping the wielded mace clears the weapon index, and the item that reaches the floor no
  // longer carries IsEquipped.
  EXPECT_TRUE(DropItem(gs, 0));
  EXPECT_EQ(inv.Weapon, -1);
  EXPECT_EQ(inv.WeaponItem(), nullptr);
  EXPECT_FALSE(gs.CurrentLevel.Items[0].Item.IsEquipped);
  // Picking it back up puts it in the pack without wielding it again.
  EXPECT_TRUE(PickupItem(gs));
  EXPECT_EQ(inv.Weapon, -1);
  EXPECT_FALSE(inv.at(0)->IsEquipped);
}

TEST(Drop, AWieldedStackGivesUpOneDaggerAndStaysWielded) {
  // With no free slot the whole stack was wielded; dropping takes one, not the stack.
  GameState gs = roomState();
  Inventory& inv = gs.Player.Inventory;
  inv.Add(withCount(dagger(), 3));
  fillPack(gs);
  // With no free slot wieldFrom cannot split the stack, so it returns slot 0 and all three daggers
  // are wielded.
  inv.setWeapon(inv.wieldFrom(0));
  ASSERT_EQ(inv.Weapon, 0);
  EXPECT_TRUE(DropItem(gs, 0));
  EXPECT_EQ(gs.Message, "You drop the Dagger.");
  EXPECT_EQ(inv.Weapon, 0);
  EXPECT_EQ(inv.at(0)->quantity(), 2);
  // The two left in the pack stay wielded, while the dagger on the floor is unflagged.
  EXPECT_TRUE(inv.at(0)->IsEquipped);
  ASSERT_EQ(gs.CurrentLevel.Items.size(), 1u);
  EXPECT_EQ(gs.CurrentLevel.Items[0].Item.quantity(), 1);
  EXPECT_FALSE(gs.CurrentLevel.Items[0].Item.IsEquipped);
}

// Each case is expected to log one message, spend no turn and leave the item in slot 0.
TEST(Apply, RefusalsCostNoTurn) {
  struct Case {
    std::string what;
    int64_t slot;
    Item item;  // put in slot 0
    std::string message;
  } cases[] = {
      {"below the slots", -1, apple(), "Invalid item."},
      {"beyond the slots", 26, apple(), "Invalid item."},
      {"empty slot", 1, apple(), "You have nothing in that slot."},
      {"inedible corpse", 0, makeCorpse(MonsterKindGolem, 0),
       "You can't bring yourself to eat the stone golem corpse."},
      {"glob with no weapon", 0, makeSlimeGlob(), "You have no weapon to coat with the slime."},
      {"patch with no armour", 0, curio("Lump of clay"),
       "You fuss with the Lump of clay, but you're wearing no armor to mend."},
      {"plain keepsake", 0, curio("Pebble"),
       "You turn the Pebble over in your hands. Just a keepsake."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState gs = roomState();
    gs.Player.Inventory.Add(c.item);
    // -1 and 26 fall outside the slots, and slot 1 is empty while the item sits in slot 0.
    EXPECT_FALSE(ApplyItem(gs, c.slot));
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{c.message});
    EXPECT_EQ(gs.turns, 0);
    EXPECT_NE(gs.Player.Inventory.at(0), nullptr);
  }
}

// Each case is used once; a stack loses one and a single item empties its slot.
TEST(Apply, ConsumablesAreUsedOneAtATime) {
  struct Case {
    Item item;
    std::string message;
  } cases[] = {
      {withCount(healing(), 2), "You quaff the Healing Potion and feel better."},
      {withCount(named(scrollTemplates(), "Scroll of Magic Mapping"), 2),
       "You read the Scroll of Magic Mapping. The level and its treasures are revealed!"},
      {withCount(apple(), 2), "You eat the Apple. You feel satisfied."},
      // Nothing to enchant: the scroll is still used up.
      {named(scrollTemplates(), "Scroll of Enchant Weapon"),
       "You read the Scroll of Enchant Weapon, but nothing happens. (No weapon wielded.)"},
      {withCount(curio("Tarnished locket"), 0),
       "You clutch the Tarnished locket a moment. You feel ready."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GameState gs = roomState();
    gs.Player.Inventory.Add(c.item);
    EXPECT_TRUE(ApplyItem(gs, 0));
    EXPECT_EQ(gs.turns, 1);
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{c.message});
    const Item* left = gs.Player.Inventory.at(0);
    // Stacks of two are expected to keep one; the single scroll and the locket stored with count 0
    // are expected to leave the slot empty.
    if (c.item.quantity() > 1) {
      ASSERT_NE(left, nullptr);
      EXPECT_EQ(left->quantity(), c.item.quantity() - 1);
    } else {
      EXPECT_EQ(left, nullptr);
    }
  }
}

TEST(Apply, WieldingSplitsAStackAndMovesTheFlag) {
  GameState gs = roomState();
  Inventory& inv = gs.Player.Inventory;
  // The mace sits in slot 0 and is wielded, while the three daggers go to slot 1.
  inv.setWeapon(inv.Add(mace()));   // slot 0
  inv.Add(withCount(dagger(), 3));  // slot 1
  EXPECT_TRUE(ApplyItem(gs, 1));
  EXPECT_EQ(gs.Message, "You wield the Dagger.");
  EXPECT_EQ(inv.Weapon, 2);  // one dagger split off into the first free slot
  EXPECT_TRUE(inv.at(2)->IsEquipped);
  // Two daggers stay in slot 1 unflagged, and the mace loses its flag.
  EXPECT_EQ(inv.at(1)->quantity(), 2);
  EXPECT_FALSE(inv.at(1)->IsEquipped);
  EXPECT_FALSE(inv.at(0)->IsEquipped);
  // Wielding what is already wielded still takes a turn.
  EXPECT_TRUE(ApplyItem(gs, 2));
  EXPECT_EQ(inv.Weapon, 2);
  EXPECT_EQ(gs.turns, 2);
}

TEST(Apply, DonningArmourReplacesTheWornPiece) {
  GameState gs = roomState();
  Inventory& inv = gs.Player.Inventory;
  inv.setArmor(inv.Add(leather()));
  Item ring = named(armorTemplates(), "Ring Mail");
  ring.Enchant = 1;
  inv.Add(ring);
  // The Ring Mail +1 in slot 1 replaces the worn Leather Armor in slot 0, moving the flag and the
  // armour index.
  EXPECT_TRUE(ApplyItem(gs, 1));
  EXPECT_EQ(gs.Message, "You don the Ring Mail +1.");
  EXPECT_EQ(inv.Armor, 1);
  EXPECT_TRUE(inv.at(1)->IsEquipped);
  EXPECT_FALSE(inv.at(0)->IsEquipped);
  EXPECT_EQ(EffectiveAC(gs), 6 + 3);
  EXPECT_EQ(gs.turns, 1);
}

TEST(Apply, SlimeGlobCoatsTheWieldedWeapon) {
  GameState gs = roomState();
  Inventory& inv = gs.Player.Inventory;
  inv.setWeapon(inv.Add(mace()));
  // The glob goes to slot 1, and applying it with a weapon wielded uses it up.
  inv.Add(makeSlimeGlob());
  EXPECT_TRUE(ApplyItem(gs, 1));
  EXPECT_EQ(gs.Player.AcidHits, 5);
  EXPECT_EQ(inv.at(1), nullptr);
  EXPECT_EQ(gs.turns, 1);
}

TEST(Apply, GoldAndUnknownKindsAreRefusedButTakeATurn) {
  GameState gs = roomState();
  Inventory& inv = gs.Player.Inventory;
  // Slots are written directly rather than through Add, so gold and an item with a kind value
  // outside the named kinds sit in the pack as they are.
  inv.Slots[0] = goldItem(5);
  Item odd = apple();
  odd.Kind = static_cast<ItemKind>(9);
  inv.Slots[1] = odd;
  // Both are refused with a message, yet each returns true and costs a turn, and both items stay
  // in their slots.
  EXPECT_TRUE(ApplyItem(gs, 0));
  EXPECT_TRUE(ApplyItem(gs, 1));
  EXPECT_EQ(logTexts(gs),
            (std::vector<std::string>{"You can't use gold like that.", "You can't use that."}));
  EXPECT_EQ(gs.turns, 2);
  EXPECT_NE(inv.at(0), nullptr);
  EXPECT_NE(inv.at(1), nullptr);
}

// Points HOME at a directory for the life of the guard and puts the old value back after.
class HomeGuard {
 public:
  // Keeps the old value so the destructor can restore it. It is copied into a string before setenv
  // runs, because setenv may overwrite the buffer getenv returned.
  explicit HomeGuard(const std::string& dir) {
    const char* old = std::getenv("HOME");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("HOME", dir.c_str(), 1);
  }
  // Restores the saved value, or removes HOME when it was unset before the guard existed.
  ~HomeGuard() {
    if (had_)
      ::setenv("HOME", old_.c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  // Copying is deleted so the restore runs exactly once.
  HomeGuard(const HomeGuard&) = delete;
  HomeGuard& operator=(const HomeGuard&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

TEST(AutoPickup, CyclesThroughThreeModesWithoutATurnAndRemembersEach) {
  // A temporary directory serves as HOME, so the preferences file is written inside it.
  testing::TempDir home;
  ASSERT_TRUE(home.ok());
  HomeGuard guard(home.path());
  const std::string prefsPath = home.file(".vorn-prefs.json");
  GameState gs = roomState();
  const AutoPickupMode want[] = {AutoPickupNoCorpses, AutoPickupAll, AutoPickupOff};
  for (AutoPickupMode mode : want) {
    // Each call advances one mode (skip corpses, then all, then off) and is expected to save at
    // once, so loading the file right after gives the new mode.
    CycleAutoPickup(gs);
    EXPECT_EQ(gs.AutoPickup, mode);
    EXPECT_EQ(LoadPrefs(prefsPath).AutoPickup, mode);
  }
  EXPECT_EQ(logTexts(gs),
            (std::vector<std::string>{"Auto-pickup: ON (skip corpses).",
                                      "Auto-pickup: ON (with corpses).", "Auto-pickup: OFF."}));
  // Changing the mode never costs a turn.
  EXPECT_EQ(gs.turns, 0);

  gs.AutoPickup = static_cast<AutoPickupMode>(7);  // as stored by hand: behaves as off
  CycleAutoPickup(gs);
  EXPECT_EQ(gs.AutoPickup, AutoPickupNoCorpses);
}

TEST(AutoPickup, AnUnwritablePreferencesFileIsIgnored) {
  testing::TempDir home;
  ASSERT_TRUE(home.ok());
  // HOME points at a directory that does not exist, so saving cannot succeed. The mode still
  // changes and only the mode message is logged.
  HomeGuard guard(home.file("no/such/dir"));
  GameState gs = roomState();
  CycleAutoPickup(gs);
  EXPECT_EQ(gs.AutoPickup, AutoPickupNoCorpses);
  EXPECT_EQ(logTexts(gs), std::vector<std::string>{"Auto-pickup: ON (skip corpses)."});
}

}  // namespace
}  // namespace vorn::game
