#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/monster_kind.h"
#include "game/position.h"
#include "game/rand.h"

namespace vorn::game {

struct GameState;

enum ItemKind : int64_t {
  ItemKindPotion = 0,
  ItemKindScroll = 1,
  ItemKindWeapon = 2,
  ItemKindArmor = 3,
  ItemKindGold = 4,
  ItemKindFood = 5,
  ItemKindNone = 6,  // curios and other odd things
};

// Heading of an inventory group: "Potions", "Scrolls", "Weapons", "Armor", "Food",
// "Curios", or "Other" for anything else.
std::string Label(ItemKind kind);

enum ItemEffect : int64_t {
  EffectNone = 0,
  EffectHeal = 1,
  EffectFullHeal = 2,
  EffectVitality = 3,
  EffectPoison = 4,
  EffectTeleport = 5,
  EffectMagicMap = 6,
  EffectEnchantWeapon = 7,
  EffectEnchantArmor = 8,
  EffectFire = 9,
  EffectAcidCoat = 10,
  EffectBeg = 11,
  EffectDust = 12,
  EffectPatchArmor = 13,
  EffectMendWeapon = 14,
  EffectKindle = 15,
  EffectKeepsake = 16,
};

struct Item {
  ItemKind Kind = ItemKindPotion;
  ItemEffect Effect = EffectNone;
  std::string Name;
  char32_t Glyph = 0;
  std::string Color;  // xterm-256 foreground escape, empty for none
  int64_t HealAmount = 0;
  int64_t AttackBonus = 0;
  int64_t DefenseBonus = 0;
  int64_t Enchant = 0;
  int64_t Nutrition = 0;
  int64_t Amount = 0;
  bool IsEquipped = false;
  bool IsCorpse = false;
  MonsterKind CorpseKind = MonsterKindRat;
  int64_t SpawnTurn = 0;
  int64_t Count = 0;  // 0 and 1 both mean one item
  bool Thrown = false;
  bool Dropped = false;
  bool Stacks = false;

  int64_t EffectiveAttack() const { return AttackBonus + Enchant; }
  int64_t EffectiveDefense() const { return DefenseBonus + Enchant; }
  int64_t quantity() const { return Count > 0 ? Count : 1; }

  bool operator==(const Item&) const = default;
};

// The text view's foreground escape for an xterm-256 colour number: ESC "[38;5;" n "m".
std::string colorEscape(int64_t color);

bool stackable(const Item& item);
bool canStackWith(const Item& a, const Item& b);

// An item lying on a level.
struct PlacedItem {
  game::Item Item;
  game::Position Position;
  int64_t Price = 0;
  bool Shop = false;  // shop goods that must be bought

  bool operator==(const PlacedItem&) const = default;
};

inline constexpr int64_t inventorySlots = 26;

// The player's pack. The wielded weapon and worn armour are slot numbers into Slots
// (-1 for none), so equipment can never disagree with what the pack holds; the item in
// an equipment slot is the only one with IsEquipped set.
struct Inventory {
  std::array<std::optional<game::Item>, inventorySlots> Slots;
  int64_t Gold = 0;
  int64_t Weapon = -1;
  int64_t Armor = -1;
  // Equipment in use outside the pack. Only a damaged save leaves it there: a file whose
  // slots mark nothing as equipped still holds a copy of the weapon and armour in use, and
  // that copy stays in the hand (or on the body) until something else is equipped, when it
  // goes into the pack if there is room. With a slot number set, the held item is unused.
  std::optional<game::Item> HeldWeapon;
  std::optional<game::Item> HeldArmor;

  // Stacks onto a matching slot or takes the first empty one; the slot, or -1 when full.
  int64_t Add(game::Item item);
  // One item out of a slot (one off a stack); nothing for an empty or invalid slot.
  std::optional<game::Item> Consume(int64_t slot);
  // Empties the slot, unequipping its item; nothing for an empty or invalid slot.
  std::optional<game::Item> Remove(int64_t slot);
  // The slot holding the item to wield from this slot: the slot itself for a single
  // item, a newly filled slot holding one item taken off a stack, or the whole stack's
  // slot when the pack has no empty slot; -1 for an empty or invalid slot.
  int64_t wieldFrom(int64_t slot);
  // Occupied slots in display order (the order menus letter a to z).
  std::vector<int64_t> OrderedSlots() const;

  // The item at a slot, nullptr when the slot is empty or outside 0..25.
  game::Item* at(int64_t slot);
  const game::Item* at(int64_t slot) const;
  // The wielded weapon and the worn armour (a slot's item, else the held one), nullptr when
  // none.
  game::Item* WeaponItem() { return equipped(Weapon, HeldWeapon); }
  const game::Item* WeaponItem() const { return equipped(Weapon, HeldWeapon); }
  game::Item* ArmorItem() { return equipped(Armor, HeldArmor); }
  const game::Item* ArmorItem() const { return equipped(Armor, HeldArmor); }
  // Make the item in slot the wielded weapon (or worn armour): the previous one loses
  // IsEquipped, the new one gains it. -1 takes the equipment off.
  void setWeapon(int64_t slot);
  void setArmor(int64_t slot);

 private:
  game::Item* equipped(int64_t slot, std::optional<game::Item>& held) {
    if (slot >= 0) return at(slot);
    return held ? &*held : nullptr;
  }
  const game::Item* equipped(int64_t slot, const std::optional<game::Item>& held) const {
    if (slot >= 0) return at(slot);
    return held ? &*held : nullptr;
  }
  // Equips the item in `slot` (or nothing for -1) in place of the current one; a held item
  // goes back into the pack when there is room.
  void equip(int64_t& current, std::optional<game::Item>& held, int64_t slot);
};

Inventory NewInventory();

// A template of the item tables: the item and the first depth it may be made at.
struct tieredItem {
  game::Item Item;
  int64_t minDepth = 1;
};

const std::vector<tieredItem>& potionTemplates();
const std::vector<tieredItem>& scrollTemplates();
const std::vector<tieredItem>& weaponTemplates();
const std::vector<tieredItem>& armorTemplates();
const std::vector<tieredItem>& foodTemplates();
// The gold item with the given pile size.
Item goldItem(int64_t amount);

ItemKind rollItemKind(int64_t depth, RandGen& rng);
Item pickTemplate(const std::vector<tieredItem>& templates, int64_t depth, RandGen& rng);
Item makeItem(ItemKind kind, int64_t depth, RandGen& rng);

std::string DisplayName(const Item& item);
// The change in attack (weapons) or defence (armour) against what is equipped now.
std::string EquipDelta(const GameState& gs, const Item* item);
std::string signedDelta(int64_t n);
int64_t priceOf(const Item& item, int64_t depth);

}  // namespace vorn::game
