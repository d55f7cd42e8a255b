/*
 * Drives Controller::Key with scripted key sequences against small maps from makeState, and each
 * time checks the Outcome flags, the resulting mode, and whatever change the game state shows or
 * must not show. Item helpers copy named templates from the game's tables so tests get real
 * potions, weapons and armor, while curio builds an untyped item with a chosen name for order
 * checks. Several tests read or set Controller's mode, slot and throwDir directly, to reach states
 * quickly or to assert on values Key does not report. DebugEnv scopes changes to VORN_DEBUG so the
 * debug-key cases do not leak into later tests.
 */
#include "ui/controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/corpse.h"
#include "game/ground.h"
#include "game/item.h"
#include "game/state.h"
#include "render/letters.h"
#include "testlevel.h"

namespace vorn::ui {

// gtest calls this to print an Outcome on failure; each set flag shows as its initial, so {AVH} is
// acted with the menu still open and {} is no effect.
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{" << (o.Acted ? "A" : "") << (o.Closed ? "C" : "") << (o.ViewChanged ? "V" : "")
      << (o.Handled ? "H" : "") << "}";
}

namespace {

using game::testing::makeState;

// Named after the flags they set, in the same field order as the controller's own constants: A
// acted, C closed, V view changed, H handled.
constexpr Outcome nothing{};
constexpr Outcome H{false, false, false, true};
constexpr Outcome AH{true, false, false, true};
constexpr Outcome VH{false, false, true, true};
constexpr Outcome CH{false, true, false, true};
constexpr Outcome ACH{true, true, false, true};
constexpr Outcome AVH{true, false, true, true};

// A missing template is a non-fatal failure that returns an empty Item, so the test keeps running
// and fails on its own checks.
game::Item named(const std::vector<game::tieredItem>& table, const std::string& name) {
  for (const game::tieredItem& t : table)
    if (t.Item.Name == name) return t.Item;
  ADD_FAILURE() << "no template " << name;
  return game::Item{};
}

game::Item healing() { return named(game::potionTemplates(), "Healing Potion"); }
game::Item apple() { return named(game::foodTemplates(), "Apple"); }
game::Item dagger() { return named(game::weaponTemplates(), "Dagger"); }
game::Item mace() { return named(game::weaponTemplates(), "Mace"); }
game::Item leather() { return named(game::armorTemplates(), "Leather Armor"); }

// ItemKindNone keeps curios out of the typed groups; the inventory view lists them under Curios,
// after every other group.
game::Item curio(const std::string& name) {
  game::Item it;
  it.Kind = game::ItemKindNone;
  it.Name = name;
  it.Glyph = U'*';
  return it;
}

// The player stands in the middle of a small room at (3, 2).
game::GameState room() {
  return makeState({
      "#######",
      "#.....#",
      "#..@..#",
      "#.....#",
      "#######",
  });
}

// Appends to the level list at the player's cell, so pickup letters follow the order of the lay
// calls.
void lay(game::GameState& gs, const game::Item& item) {
  gs.CurrentLevel.Items.push_back(game::PlacedItem{item, gs.Player.Position});
}

size_t messageCount(const game::GameState& gs) { return gs.messages.size(); }

// VORN_DEBUG set (or unset) for the life of the guard, restored afterwards.
class DebugEnv {
 public:
  // Reads the old value before changing anything so the destructor can put back exactly what was
  // there, including the unset state.
  explicit DebugEnv(const std::optional<std::string>& value) {
    if (const char* old = std::getenv("VORN_DEBUG")) old_ = old;
    if (value)
      ::setenv("VORN_DEBUG", value->c_str(), 1);
    else
      ::unsetenv("VORN_DEBUG");
  }
  ~DebugEnv() {
    if (old_)
      ::setenv("VORN_DEBUG", old_->c_str(), 1);
    else
      ::unsetenv("VORN_DEBUG");
  }

 private:
  // Empty when VORN_DEBUG was unset on entry.
  std::optional<std::string> old_;
};

// Also pins down the fields the throw path relies on: slot starts at 0 and no facing provider is
// installed.
TEST(Controller, NewStartsIdleWithNoProvider) {
  const Controller c = New();
  EXPECT_EQ(c.Mode(), ModeNone);
  EXPECT_FALSE(c.Active());
  EXPECT_EQ(c.slot, 0);
  EXPECT_FALSE(c.throwDir);
  EXPECT_EQ(c.View(room()), View{});
}

TEST(Controller, MoveKeysStepThePlayerOneCell) {
  struct Case {
    char32_t key;
    int64_t dx, dy;
  };
  // From (3, 2) every neighbour is floor, so each key must land exactly one step away and spend
  // one turn.
  const Case cases[] = {{U'h', -1, 0},  {U'j', 0, 1},  {U'k', 0, -1}, {U'l', 1, 0},
                        {U'y', -1, -1}, {U'u', 1, -1}, {U'b', -1, 1}, {U'n', 1, 1}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(tc.key)));
    game::GameState gs = room();
    Controller c = New();
    EXPECT_EQ(c.Key(gs, tc.key), AH);
    EXPECT_EQ(gs.Player.Position, (game::Position{3 + tc.dx, 2 + tc.dy}));
    EXPECT_EQ(gs.turns, 1);
    EXPECT_EQ(c.Mode(), ModeNone);
  }
}

// Every game-action call reports Acted, even when the game refused it and no turn passed.
TEST(Controller, RefusedMoveStillReportsActed) {
  // The player is boxed in, so north is a wall.
  game::GameState gs = makeState({
      "###",
      "#@#",
      "###",
  });
  Controller c = New();
  EXPECT_EQ(c.Key(gs, U'k'), AH);
  EXPECT_EQ(gs.Player.Position, (game::Position{1, 1}));
}

TEST(Controller, TopLevelKeys) {
  struct Case {
    char32_t key;
    bool withPack;  // a dagger in the pack
    Outcome want;
    ui::Mode mode;
    bool quiet;  // the message log must stay as it was
  };
  // The quiet cases only open a menu or refuse for an empty pack, while real game actions may log
  // their own messages; the last rows check for narrowing, since NUL, a non-ASCII letter and 'a' +
  // 0x10000, whose low 16 bits equal 'a', must all be ignored.
  const Case cases[] = {
      {U'.', false, AH, ModeNone, false},
      {U',', false, AH, ModeNone, false},  // "nothing here" comes from the pickup itself
      {U'<', false, AH, ModeNone, false},
      {U'>', false, AH, ModeNone, false},
      {U'A', false, H, ModeNone, false},
      {U'D', false, AH, ModeNone, false},
      {U'O', false, AH, ModeNone, false},
      {U'c', false, VH, ModeCloseDoorDirection, true},
      {U'd', false, H, ModeNone, true},
      {U'd', true, VH, ModeDropSelect, true},
      {U'e', false, AH, ModeNone, false},
      {U'i', false, VH, ModeInventorySelect, true},
      {U'i', true, VH, ModeInventorySelect, true},
      {U't', false, H, ModeNone, true},
      {U't', true, VH, ModeThrowItemSelect, true},
      // Keys that mean nothing here.
      {U'z', false, nothing, ModeNone, true},
      {U'H', false, nothing, ModeNone, true},
      {U'S', false, nothing, ModeNone, true},
      {U'Q', false, nothing, ModeNone, true},
      {U'?', false, nothing, ModeNone, true},
      {U'\n', false, nothing, ModeNone, true},
      {U' ', false, nothing, ModeNone, true},
      {0, false, nothing, ModeNone, true},
      {U'\u00e9', false, nothing, ModeNone, true},
      {U'a' + 0x10000, false, nothing, ModeNone, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(testing::Message() << "key U+" << std::hex << static_cast<uint32_t>(tc.key)
                                    << (tc.withPack ? " with pack" : ""));
    game::GameState gs = room();
    // One item is enough to let 'd' and 't' open their menus instead of returning H.
    if (tc.withPack) gs.Player.Inventory.Add(dagger());
    const size_t before = messageCount(gs);
    Controller c = New();
    EXPECT_EQ(c.Key(gs, tc.key), tc.want);
    EXPECT_EQ(c.Mode(), tc.mode);
    EXPECT_EQ(c.Active(), tc.mode != ModeNone);
    if (tc.quiet) {
      EXPECT_EQ(messageCount(gs), before);
    }
  }
}

// Auto-pickup is a setting, not an action: the turn count stays at 1 after 'A'.
TEST(Controller, WaitAndAutoPickupReachTheGame) {
  game::GameState gs = room();
  Controller c = New();
  c.Key(gs, U'.');
  EXPECT_EQ(gs.turns, 1);
  EXPECT_EQ(gs.Message, "You wait.");
  c.Key(gs, U'A');
  EXPECT_EQ(gs.AutoPickup, game::AutoPickupNoCorpses);
  EXPECT_EQ(gs.turns, 1);
}

TEST(Controller, StairKeysChangeLevelWithoutATurn) {
  struct Case {
    char32_t key;
    int64_t depth;  // the player's depth, standing on the stairs of the key
    int64_t arrive;
  };
  for (const Case& tc : {Case{U'>', 1, 2}, Case{U'<', 2, 1}}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(tc.key)));
    // makeState takes the starting depth as its third argument; the stairs are set by hand so the
    // player can stand on the one the key needs.
    game::GameState gs = makeState({"#####", "#.<>#", "#####"}, game::testing::quietSeed, tc.depth);
    gs.CurrentLevel.StairUp = {2, 1};
    gs.CurrentLevel.StairDown = {3, 1};
    gs.Player.Position = tc.key == U'>' ? gs.CurrentLevel.StairDown : gs.CurrentLevel.StairUp;
    Controller c = New();
    EXPECT_EQ(c.Key(gs, tc.key), AH);
    EXPECT_EQ(gs.CurrentLevel.Depth, tc.arrive);
    // Changing level costs no turn here, while the key still reports AH.
    EXPECT_EQ(gs.turns, 0);
  }
  // Off the stairs the refusal is still a game-action call.
  game::GameState gs = room();
  Controller c = New();
  // The refused descent leaves the depth at 1 yet still reports AH.
  EXPECT_EQ(c.Key(gs, U'>'), AH);
  EXPECT_EQ(gs.CurrentLevel.Depth, 1);
}

TEST(Controller, FountainKeyDrinksHere) {
  game::GameState gs = makeState({"####", "#@{#", "####"});
  // Moved from the '@' cell onto the fountain, since drinking happens where the player stands; it
  // dries the tile and takes a turn.
  gs.Player.Position = {2, 1};
  Controller c = New();
  EXPECT_EQ(c.Key(gs, U'D'), AH);
  EXPECT_EQ(gs.CurrentLevel.Tiles[1][2].Type, game::DriedFountain);
  EXPECT_EQ(gs.turns, 1);
}

TEST(Controller, EatKeyEatsFoodLyingHere) {
  game::GameState gs = room();
  // The apple lies on the player's cell, which is where 'e' looks for food.
  lay(gs, apple());
  Controller c = New();
  EXPECT_EQ(c.Key(gs, U'e'), AH);
  EXPECT_TRUE(gs.CurrentLevel.Items.empty());
  EXPECT_GT(gs.Player.Hunger, 650);
}

TEST(Controller, DebugKeyOnlyWithVornDebugExactlyOne) {
  struct Case {
    std::optional<std::string> value;
    bool spawns;
  };
  // Only the exact string "1" enables the key; padding, repeats and other words do not.
  const Case cases[] = {{std::nullopt, false}, {"", false},   {"0", false},  {"true", false},
                        {" 1", false},         {"1 ", false}, {"11", false}, {"1", true}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.value ? "\"" + *tc.value + "\"" : "unset");
    // Constructed inside the loop so each case restores the variable before the next begins.
    DebugEnv env(tc.value);
    game::GameState gs = room();
    Controller c = New();
    EXPECT_EQ(c.Key(gs, U'~'), tc.spawns ? AH : H);
    EXPECT_EQ(gs.CurrentLevel.Monsters.size(), tc.spawns ? 1u : 0u);
    // Spawning costs no turn either way.
    EXPECT_EQ(gs.turns, 0);
    EXPECT_EQ(c.Mode(), ModeNone);
  }
}

TEST(Controller, PickupKeyTakesALoneItemWithoutAMenu) {
  game::GameState gs = room();
  // A single item underfoot is taken at once, with no menu.
  lay(gs, healing());
  Controller c = New();
  EXPECT_EQ(c.Key(gs, U','), AH);
  EXPECT_EQ(c.Mode(), ModeNone);
  EXPECT_TRUE(gs.CurrentLevel.Items.empty());
  EXPECT_FALSE(game::InventoryEmpty(gs));
}

TEST(Controller, PickupMenuLettersFollowTheLevelItemOrder) {
  game::GameState gs = room();
  // An item elsewhere comes first in the list but is not on the player's cell.
  gs.CurrentLevel.Items.push_back(game::PlacedItem{curio("Far Stone"), {1, 1}});
  // Laid in the order Bell, Acorn, Candle, so the letters follow placement rather than names.
  lay(gs, curio("Bell"));
  lay(gs, curio("Acorn"));
  lay(gs, curio("Candle"));
  Controller c = New();
  EXPECT_EQ(c.Key(gs, U','), VH);
  ASSERT_EQ(c.Mode(), ModePickupSelect);
  EXPECT_TRUE(game::InventoryEmpty(gs));

  View v = c.View(gs);
  ASSERT_EQ(v.Options.size(), 3u);
  EXPECT_EQ(v.Options[0], (Option{U'a', "Bell", "", false, ""}));
  EXPECT_EQ(v.Options[1], (Option{U'b', "Acorn", "", false, ""}));
  EXPECT_EQ(v.Options[2], (Option{U'c', "Candle", "", false, ""}));

  // 'b' takes the second item; the menu stays open with the rest relettered.
  EXPECT_EQ(c.Key(gs, U'b'), AVH);
  EXPECT_EQ(c.Mode(), ModePickupSelect);
  // The first pickup lands in pack slot 0.
  EXPECT_EQ(game::SlotItemName(gs, 0), "Acorn");
  v = c.View(gs);
  ASSERT_EQ(v.Options.size(), 2u);
  EXPECT_EQ(v.Options[1], (Option{U'b', "Candle", "", false, ""}));

  // A letter past the list closes the menu without taking anything.
  EXPECT_EQ(c.Key(gs, U'c'), CH);
  EXPECT_EQ(c.Mode(), ModeNone);
  // Far Stone, Bell and Candle remain on the level.
  EXPECT_EQ(gs.CurrentLevel.Items.size(), 3u);

  // Taking the last items closes the menu.
  c.Key(gs, U',');
  EXPECT_EQ(c.Key(gs, U'a'), AVH);
  EXPECT_EQ(c.Key(gs, U'a'), ACH);
  EXPECT_EQ(c.Mode(), ModeNone);
  ASSERT_EQ(gs.CurrentLevel.Items.size(), 1u);
  EXPECT_EQ(gs.CurrentLevel.Items[0].Item.Name, "Far Stone");
}

TEST(Controller, PickupMenuLettersRunPastZ) {
  game::GameState gs = room();
  // 27 items need one letter beyond 'z'.
  for (int i = 0; i < 27; ++i) lay(gs, curio("Pebble " + std::to_string(100 + i)));
  Controller c = New();
  ASSERT_EQ(c.Key(gs, U','), VH);
  const View v = c.View(gs);
  ASSERT_EQ(v.Options.size(), 27u);
  EXPECT_EQ(v.Options[25].Key, U'z');
  EXPECT_EQ(v.Options[26].Key, U'{');
  EXPECT_EQ(c.Key(gs, U'{'), AVH);
  // '{' is the 27th entry, Pebble 126, now in slot 0.
  EXPECT_EQ(game::SlotItemName(gs, 0), "Pebble 126");
  EXPECT_EQ(gs.CurrentLevel.Items.size(), 26u);
}

// The pack holds a potion in slot 0 and a dagger in slot 1; the display order puts
// weapons first, so 'a' is the dagger and 'b' the potion.
game::GameState packState() {
  game::GameState gs = room();
  gs.Player.Inventory.Add(healing());
  gs.Player.Inventory.Add(dagger());
  return gs;
}

TEST(Controller, InventoryLettersGoThroughTheSharedLetters) {
  game::GameState gs = packState();
  // Checks the premise from packState's comment before the keys rely on it.
  ASSERT_EQ(render::GlobalInventoryLetters(gs).at('a'), 1);
  Controller c = New();
  c.Key(gs, U'i');
  EXPECT_EQ(c.Key(gs, U'a'), ACH);
  EXPECT_EQ(c.Mode(), ModeNone);
  // Applying the dagger equips it as the weapon in slot 1.
  EXPECT_EQ(gs.Player.Inventory.Weapon, 1);

  gs = packState();
  c.Key(gs, U'i');
  EXPECT_EQ(c.Key(gs, U'b'), ACH);
  EXPECT_FALSE(gs.Player.Inventory.Slots[0].has_value());  // the potion was drunk
  // Drinking empties slot 0 and leaves no weapon equipped.
  EXPECT_EQ(gs.Player.Inventory.Weapon, -1);
}

TEST(Controller, DropMenuStaysOpenWhileThePackHoldsItems) {
  game::GameState gs = packState();
  Controller c = New();
  ASSERT_EQ(c.Key(gs, U'd'), VH);
  EXPECT_EQ(c.Key(gs, U'a'), AVH);  // the dagger
  EXPECT_EQ(c.Mode(), ModeDropSelect);
  ASSERT_EQ(gs.CurrentLevel.Items.size(), 1u);
  EXPECT_EQ(gs.CurrentLevel.Items[0].Item.Name, "Dagger");
  // The letters follow the pack as it is now: 'a' is the potion.
  EXPECT_EQ(c.View(gs).Options.size(), 1u);
  // Dropping the last item closes the menu.
  EXPECT_EQ(c.Key(gs, U'a'), ACH);
  EXPECT_EQ(c.Mode(), ModeNone);
  EXPECT_TRUE(game::InventoryEmpty(gs));
}

// Any key that is not one of the menu's letters (or, in a prompt, a direction) closes it
// without an action.
TEST(Controller, OtherKeysCloseEveryMenuWithoutActing) {
  struct Case {
    const char* name;
    std::u32string open;  // keys that open the menu
    ui::Mode mode;
    char32_t key;
  };
  // The open sequences rely on the fixture below: 'i' and 'd' list three pack items lettered a to
  // c, ',' lists two floor items, 'O' two corpses on an altar, and "ta" picks an item and then
  // waits for a direction.
  const Case cases[] = {
      {"inventory past the pack", U"i", ModeInventorySelect, U'd'},
      {"inventory upper case", U"i", ModeInventorySelect, U'A'},
      {"inventory dot", U"i", ModeInventorySelect, U'.'},
      {"inventory non-ASCII", U"i", ModeInventorySelect, U'\u00e1'},
      {"throw menu", U"t", ModeThrowItemSelect, U'd'},
      {"throw menu escape char", U"t", ModeThrowItemSelect, U'\x1b'},
      {"throw prompt dot", U"ta", ModeThrowDirection, U'.'},
      {"throw prompt letter", U"ta", ModeThrowDirection, U'a'},
      {"throw prompt upper case", U"ta", ModeThrowDirection, U'H'},
      {"drop menu", U"d", ModeDropSelect, U'z'},
      {"drop menu upper case", U"d", ModeDropSelect, U'B'},
      {"pick-up menu", U",", ModePickupSelect, U'c'},
      {"pick-up menu below a", U",", ModePickupSelect, U'`'},
      {"offer menu", U"O", ModeOfferSelect, U'c'},
      {"offer menu upper case", U"O", ModeOfferSelect, U'A'},
      {"close-door prompt dot", U"c", ModeCloseDoorDirection, U'.'},
      {"close-door prompt c", U"c", ModeCloseDoorDirection, U'c'},
      {"close-door prompt zero", U"c", ModeCloseDoorDirection, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    game::GameState gs = makeState({
        "#####",
        "#.@_#",
        "#####",
    });
    // Standing on the altar with two corpses in the pack lets 'O' open its menu.
    gs.Player.Position = {3, 1};  // on the altar
    gs.Player.Inventory.Add(healing());
    gs.Player.Inventory.Add(game::makeCorpse(game::MonsterKindRat, 0));
    gs.Player.Inventory.Add(game::makeCorpse(game::MonsterKindKobold, 0));
    lay(gs, curio("Bell"));
    lay(gs, curio("Acorn"));
    Controller c = New();
    for (const char32_t k : tc.open) c.Key(gs, k);
    ASSERT_EQ(c.Mode(), tc.mode);
    // A full copy, so the checks below compare turns, messages, pack and floor against the state
    // before the key.
    const game::GameState before = gs;
    EXPECT_EQ(c.Key(gs, tc.key), CH);
    EXPECT_EQ(c.Mode(), ModeNone);
    EXPECT_EQ(gs.turns, before.turns);
    EXPECT_EQ(gs.messages.size(), before.messages.size());
    EXPECT_EQ(gs.Player.Inventory.OrderedSlots(), before.Player.Inventory.OrderedSlots());
    EXPECT_EQ(gs.CurrentLevel.Items, before.CurrentLevel.Items);
  }
}

TEST(Controller, CancelClosesAnyMenu) {
  game::GameState gs = packState();
  Controller c = New();
  // Each key opens from ModeNone because the previous Cancel closed the menu, and the view must go
  // back to an empty View.
  for (const char32_t k : {U'i', U'd', U't', U'c'}) {
    c.Key(gs, k);
    ASSERT_TRUE(c.Active());
    c.Cancel();
    EXPECT_EQ(c.Mode(), ModeNone);
    EXPECT_FALSE(c.Active());
    EXPECT_EQ(c.View(gs), View{});
  }
}

TEST(Controller, CloseDoorPromptTakesADirection) {
  // An open door east of the player and one to the south-west.
  const std::vector<std::string> rows = {
      "#####",
      "#.@'#",
      "#'..#",
      "#####",
  };
  struct Case {
    char32_t key;
    int64_t x, y;  // the door that closes
  };
  // The player at (2, 1) reaches the east door with 'l' and the south-west door at (1, 2) with
  // 'b'.
  for (const Case& tc : {Case{U'l', 3, 1}, Case{U'b', 1, 2}}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(tc.key)));
    game::GameState gs = makeState(rows);
    Controller c = New();
    ASSERT_EQ(c.Key(gs, U'c'), VH);
    EXPECT_EQ(c.Key(gs, tc.key), ACH);
    EXPECT_EQ(c.Mode(), ModeNone);
    EXPECT_EQ(gs.CurrentLevel.Tiles[tc.y][tc.x].Type, game::Door);
  }
  // A direction with no door there is still a game-action call.
  game::GameState gs = makeState(rows);
  Controller c = New();
  c.Key(gs, U'c');
  // North is wall, so both doors stay open, yet the prompt closes with ACH.
  EXPECT_EQ(c.Key(gs, U'k'), ACH);
  EXPECT_EQ(gs.CurrentLevel.Tiles[1][3].Type, game::DoorOpen);
  EXPECT_EQ(gs.CurrentLevel.Tiles[2][1].Type, game::DoorOpen);
}

TEST(Controller, ThrowAsksForADirectionWithoutAFacing) {
  struct Case {
    const char* name;
    bool install;
    FacingDir answer;
    Outcome onLetter;
    ui::Mode after;
    game::Position firstCell;  // where the dagger flies first
  };
  // The dagger leaves from (3, 2): a westward facing sends it to (2, 2) first, while the prompt
  // cases answer 'l' and send it to (4, 2).
  const Case cases[] = {
      {"no provider", false, {}, VH, ModeThrowDirection, {4, 2}},
      {"provider without a facing", true, {-1, 0, false}, VH, ModeThrowDirection, {4, 2}},
      {"provider with a facing", true, {-1, 0, true}, ACH, ModeNone, {2, 2}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    game::GameState gs = packState();
    Controller c = New();
    // Counts how many times the provider is asked.
    int calls = 0;
    if (tc.install)
      c.SetThrowDir([&] {
        ++calls;
        return tc.answer;
      });
    ASSERT_EQ(c.Key(gs, U't'), VH);
    EXPECT_EQ(calls, 0);  // the facing is asked only once an item is chosen
    EXPECT_EQ(c.Key(gs, U'a'), tc.onLetter);
    EXPECT_EQ(c.Mode(), tc.after);
    EXPECT_EQ(c.slot, 1);  // the dagger's slot, through the shared letters
    EXPECT_EQ(calls, tc.install ? 1 : 0);
    if (tc.after == ModeThrowDirection) {
      // Nothing has been thrown while the prompt waits.
      EXPECT_TRUE(gs.lastThrow.Tiles.empty());
      EXPECT_EQ(c.Key(gs, U'l'), ACH);
    }
    EXPECT_EQ(c.Mode(), ModeNone);
    // Slot 1 held the dagger and is empty after the throw.
    EXPECT_FALSE(gs.Player.Inventory.Slots[1].has_value());
    ASSERT_FALSE(gs.lastThrow.Tiles.empty());
    EXPECT_EQ(gs.lastThrow.Tiles.front(), tc.firstCell);
    EXPECT_EQ(gs.turns, 1);
  }
}

TEST(Controller, ThrowSlotStaysChosenUntilTheNextChoice) {
  game::GameState gs = packState();
  Controller c = New();
  c.Key(gs, U't');
  c.Key(gs, U'b');  // the potion, slot 0
  // '.' is not a direction, so the prompt closes with no throw and the potion stays in the pack,
  // while slot keeps 0.
  EXPECT_EQ(c.Key(gs, U'.'), CH);
  EXPECT_EQ(c.slot, 0);
  EXPECT_TRUE(gs.Player.Inventory.Slots[0].has_value());
  c.Key(gs, U't');
  c.Key(gs, U'a');  // the dagger, slot 1
  EXPECT_EQ(c.slot, 1);
  // The throw uses the newly chosen slot 1, not the earlier potion.
  EXPECT_EQ(c.Key(gs, U'k'), ACH);
  EXPECT_FALSE(gs.Player.Inventory.Slots[1].has_value());
  EXPECT_TRUE(gs.Player.Inventory.Slots[0].has_value());
}

TEST(Controller, OfferKeyOpensTheMenuOnlyOnAnAltarWithTwoCorpses) {
  struct Case {
    const char* name;
    bool onAltar;
    int corpses;
    Outcome want;
    ui::Mode mode;
  };
  // Only an altar with two or more corpses opens a menu; every other case calls the game directly
  // and reports AH.
  const Case cases[] = {
      {"altar, two corpses", true, 2, VH, ModeOfferSelect},
      {"altar, three corpses", true, 3, VH, ModeOfferSelect},
      {"altar, one corpse", true, 1, AH, ModeNone},
      {"altar, no corpse", true, 0, AH, ModeNone},
      {"floor, two corpses", false, 2, AH, ModeNone},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    game::GameState gs = makeState({
        "#####",
        "#.@_#",
        "#####",
    });
    if (tc.onAltar) gs.Player.Position = {3, 1};
    for (int i = 0; i < tc.corpses; ++i)
      gs.Player.Inventory.Add(game::makeCorpse(game::MonsterKindRat, 0));
    Controller c = New();
    EXPECT_EQ(c.Key(gs, U'O'), tc.want);
    EXPECT_EQ(c.Mode(), tc.mode);
    // Only the single corpse on an altar is offered at once.
    EXPECT_EQ(game::CorpseSlots(gs).size(),
              static_cast<size_t>(tc.onAltar && tc.corpses == 1 ? 0 : tc.corpses));
  }
}

TEST(Controller, OfferMenuLettersTheCorpsesInSlotOrder) {
  // The corpses sit in slots 1 and 3 between other items, and the menu letters them a and b in
  // slot order.
  game::GameState gs = makeState({
      "####",
      "#@_#",
      "####",
  });
  gs.Player.Position = {2, 1};
  gs.Player.Inventory.Add(healing());
  gs.Player.Inventory.Add(game::makeCorpse(game::MonsterKindRat, 0));
  gs.Player.Inventory.Add(dagger());
  gs.Player.Inventory.Add(game::makeCorpse(game::MonsterKindKobold, 0));
  Controller c = New();
  ASSERT_EQ(c.Key(gs, U'O'), VH);
  const View v = c.View(gs);
  ASSERT_EQ(v.Options.size(), 2u);
  EXPECT_EQ(v.Options[0], (Option{U'a', game::SlotItemName(gs, 1), "", false, ""}));
  EXPECT_EQ(v.Options[1], (Option{U'b', game::SlotItemName(gs, 3), "", false, ""}));
  EXPECT_EQ(c.Key(gs, U'b'), ACH);
  EXPECT_EQ(c.Mode(), ModeNone);
  EXPECT_EQ(game::CorpseSlots(gs), std::vector<int64_t>{1});  // the kobold went
}

TEST(Controller, ViewDescribesEachMode) {
  const std::string dirPrompt = "h/j/k/l, diagonals y/u/b/n; any other key cancels.";
  struct Case {
    ui::Mode mode;
    const char* title;
    std::string prompt;
    bool awaitDirection;
  };
  const Case cases[] = {
      {ModeInventorySelect, "INVENTORY",
       "Press an item's letter to use/equip it; any other key to close.", false},
      {ModeThrowItemSelect, "THROW WHICH ITEM?",
       "Press an item's letter to throw it; any other key to cancel.", false},
      {ModeThrowDirection, "THROW WHICH WAY?", dirPrompt, true},
      {ModeDropSelect, "DROP WHICH ITEM?",
       "Press an item's letter to drop it; any other key when done.", false},
      {ModePickupSelect, "PICK UP WHICH ITEM?",
       "Press an item's letter to take it; any other key when done.", false},
      {ModeOfferSelect, "OFFER WHICH CORPSE?",
       "Press a corpse's letter to sacrifice it; any other key to cancel.", false},
      {ModeCloseDoorDirection, "CLOSE DOOR WHICH WAY?", dirPrompt, true},
  };
  game::GameState gs = packState();
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.title);
    Controller c = New();
    // Set directly so each mode's view can be checked without walking the keys that open it.
    c.mode = tc.mode;
    const View v = c.View(gs);
    EXPECT_EQ(v.Mode, tc.mode);
    EXPECT_EQ(v.Title, tc.title);
    EXPECT_EQ(v.Prompt, tc.prompt);
    EXPECT_EQ(v.AwaitDirection, tc.awaitDirection);
    const bool itemMenu = tc.mode == ModeInventorySelect || tc.mode == ModeThrowItemSelect ||
                          tc.mode == ModeDropSelect;
    // Only the item menus list the two pack items; packState has no floor items or corpses, so the
    // pickup and offer menus are empty, and the prompts list nothing.
    EXPECT_EQ(v.Options.size(), itemMenu ? 2u : 0u);
  }
}

TEST(Controller, InventoryViewGroupsMarksAndComparesItems) {
  game::GameState gs = room();
  game::Inventory& inv = gs.Player.Inventory;
  // Filled out of display order, so the view has to sort them into Weapons, Armor, Potions, Food,
  // Other and Curios.
  inv.Slots[0] = curio("Whistle");
  inv.Slots[1] = apple();
  inv.Slots[2] = mace();
  inv.Slots[3] = healing();
  inv.Slots[4] = leather();
  inv.Slots[5] = game::goldItem(7);
  inv.Slots[6] = dagger();
  // The dagger is equipped, so it is marked and carries no note, while the mace and the leather
  // armor are compared against the current gear.
  inv.setWeapon(6);
  Controller c = New();
  ASSERT_EQ(c.Key(gs, U'i'), VH);
  const std::vector<Option> want = {
      {U'a', "Dagger", "Weapons", true, ""},
      {U'b', "Mace", "Weapons", false, "+2 if equipped"},
      {U'c', "Leather Armor", "Armor", false, "+1 if equipped"},
      {U'd', "Healing Potion", "Potions", false, ""},
      {U'e', "Apple", "Food", false, ""},
      {U'f', "Gold", "Other", false, ""},
      {U'g', "Whistle", "Curios", false, ""},
  };
  EXPECT_EQ(c.View(gs).Options, want);
}

TEST(Controller, InventoryNoteShowsALoss) {
  game::GameState gs = room();
  game::Inventory& inv = gs.Player.Inventory;
  inv.Slots[0] = mace();
  inv.Slots[1] = dagger();
  // With the mace equipped, the dagger's delta comes out negative, and the equipped mace gets no
  // note.
  inv.setWeapon(0);
  const std::vector<Option> opts = inventoryOptions(gs);
  ASSERT_EQ(opts.size(), 2u);
  EXPECT_EQ(opts[0], (Option{U'a', "Dagger", "Weapons", false, "-2 if equipped"}));
  EXPECT_EQ(opts[1], (Option{U'b', "Mace", "Weapons", true, ""}));
}

TEST(Controller, EmptyPackInventoryHasNoLines) {
  game::GameState gs = room();
  Controller c = New();
  // 'i' opens even on an empty pack, unlike 'd' and 't'.
  ASSERT_EQ(c.Key(gs, U'i'), VH);
  const View v = c.View(gs);
  EXPECT_EQ(v.Mode, ModeInventorySelect);
  EXPECT_TRUE(v.Options.empty());
  // No letter names a slot, so 'a' just closes the menu.
  EXPECT_EQ(c.Key(gs, U'a'), CH);
}

TEST(Controller, UnknownModeIgnoresKeys) {
  game::GameState gs = packState();
  Controller c = New();
  // A value outside the enum reaches the fall-through return in Key.
  c.mode = static_cast<ui::Mode>(42);
  EXPECT_EQ(c.Key(gs, U'a'), nothing);
  EXPECT_EQ(c.Key(gs, U'l'), nothing);
  // 'l' did not move the player, so no movement path ran.
  EXPECT_EQ(gs.Player.Position, (game::Position{3, 2}));
  const View v = c.View(gs);
  EXPECT_EQ(v.Mode, static_cast<ui::Mode>(42));
  EXPECT_TRUE(v.Title.empty());
  EXPECT_TRUE(v.Options.empty());
}

TEST(Controller, MoveDirTable) {
  int64_t dx = 7, dy = 7;
  // U+0168 shares its low byte with 'h', so this also checks that the switch compares full code
  // points.
  for (const char32_t r : {U'.', U'H', U'K', U'x', U'\0', U'\u0168'}) {
    EXPECT_FALSE(moveDir(r, dx, dy));
  }
  // The false returns left dx at its starting 7.
  EXPECT_EQ(dx, 7);
  ASSERT_TRUE(moveDir(U'y', dx, dy));
  EXPECT_EQ(dx, -1);
  EXPECT_EQ(dy, -1);
}

}  // namespace
}  // namespace vorn::ui
