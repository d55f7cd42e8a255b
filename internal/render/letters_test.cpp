#include "render/letters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/item.h"
#include "game/state.h"

namespace vorn::render {
namespace {

game::Item named(const game::tieredItem& t, const std::string& name) {
  game::Item it = t.Item;
  it.Name = name;
  return it;
}

TEST(Letters, EmptyPackHasNoLetters) {
  game::GameState gs;
  EXPECT_TRUE(GlobalInventoryLetters(gs).empty());
}

// Letters follow the display order (weapons, armour, potions, ... then by name), not the
// slot numbers, and skip empty slots.
TEST(Letters, FollowDisplayOrder) {
  game::GameState gs;
  auto& slots = gs.Player.Inventory.Slots;
  slots[0] = named(game::potionTemplates().at(0), "Potion of Zest");
  slots[3] = named(game::armorTemplates().at(0), "Leather Armor");
  slots[7] = named(game::potionTemplates().at(0), "Potion of Alacrity");
  slots[9] = named(game::weaponTemplates().at(0), "Dagger");
  const std::map<char, int64_t> want = {{'a', 9}, {'b', 3}, {'c', 7}, {'d', 0}};
  EXPECT_EQ(GlobalInventoryLetters(gs), want);
}

TEST(Letters, FullPackRunsAToZ) {
  game::GameState gs;
  auto& slots = gs.Player.Inventory.Slots;
  // Names in reverse slot order, so display order runs from slot 25 down to slot 0.
  for (int i = 0; i < game::inventorySlots; ++i)
    slots[i] = named(game::potionTemplates().at(0), std::string("Potion ") + static_cast<char>('z' - i));
  const std::map<char, int64_t> letters = GlobalInventoryLetters(gs);
  ASSERT_EQ(letters.size(), 26u);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(letters.at(static_cast<char>('a' + i)), 25 - i);
}

}  // namespace
}  // namespace vorn::render
