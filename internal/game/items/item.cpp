/*
 * Item rules and the pack. Stacking rules decide which items merge, and Inventory keeps a fixed
 * row of optional slots with add, remove, consume-one and wield-split operations. Its Weapon and
 * Armor indexes stay in step with each item's IsEquipped flag through setWeapon, setArmor and
 * Remove. Because stackable reads IsEquipped, a wielded dagger stack takes no more daggers.
 * Template tables feed random generation, which rolls a kind by depth band and then picks a
 * template eligible at that depth. The display name, equip delta and shop price are all derived
 * from an item's fields.
 */
#include "game/item.h"

#include <algorithm>
#include <cstdio>

#include "game/state.h"

namespace vorn::game {

// Kinds map to plural headings; ItemKindNone reads as Curios, and gold or any out-of-range value
// falls to Other.
std::string Label(ItemKind kind) {
  switch (kind) {
    case ItemKindPotion:
      return "Potions";
    case ItemKindScroll:
      return "Scrolls";
    case ItemKindWeapon:
      return "Weapons";
    case ItemKindArmor:
      return "Armor";
    case ItemKindFood:
      return "Food";
    case ItemKindNone:
      return "Curios";
    default:
      return "Other";
  }
}

// Builds a 256-colour foreground escape; 203 gives "\x1b[38;5;203m".
std::string colorEscape(int64_t color) { return "\x1b[38;5;" + std::to_string(color) + "m"; }

// Corpses never stack. Potions, scrolls and food always do, and weapons only when their template
// allows it and they are not equipped. Everything else keeps a slot to itself.
bool stackable(const Item& item) {
  if (item.IsCorpse) return false;
  switch (item.Kind) {
    case ItemKindPotion:
    case ItemKindScroll:
    case ItemKindFood:
      return true;
    case ItemKindWeapon:
      return item.Stacks && !item.IsEquipped;
    default:
      return false;
  }
}

// Count is not compared, so stacks of any size merge; a differing enchantment or effect keeps two
// items apart.
bool canStackWith(const Item& a, const Item& b) {
  return stackable(a) && stackable(b) && a.Kind == b.Kind && a.Name == b.Name &&
         a.Effect == b.Effect && a.Enchant == b.Enchant;
}

// ---- inventory ----

Inventory NewInventory() { return Inventory{}; }

// Returns null for an out-of-range or empty slot. Otherwise it returns a pointer into the slot,
// which is good until that slot is reset or reassigned.
Item* Inventory::at(int64_t slot) {
  if (slot < 0 || slot >= inventorySlots || !Slots[slot]) return nullptr;
  return &*Slots[slot];
}

const Item* Inventory::at(int64_t slot) const {
  if (slot < 0 || slot >= inventorySlots || !Slots[slot]) return nullptr;
  return &*Slots[slot];
}

// The first pass joins the first matching stack anywhere, so a full pack can still take an item
// that stacks. Only after that does the item take the first empty slot. The result is -1 when
// neither is possible, with the slots unchanged.
int64_t Inventory::Add(Item item) {
  for (int64_t i = 0; i < inventorySlots; ++i) {
    if (Slots[i] && canStackWith(*Slots[i], item)) {
      // The sum uses quantity(), so a stack of 2 plus one more potion stores Count 3.
      Slots[i]->Count = Slots[i]->quantity() + item.quantity();
      return i;
    }
  }
  for (int64_t i = 0; i < inventorySlots; ++i) {
    if (!Slots[i]) {
      // A stackable item stored with Count zero or less is set to 1 here.
      if (stackable(item) && item.Count <= 0) item.Count = 1;
      Slots[i] = std::move(item);
      return i;
    }
  }
  return -1;
}

// Clears the weapon or armour index when it points at this slot, so neither can refer to an
// emptied slot. The returned item loses IsEquipped, so it can stack again.
std::optional<Item> Inventory::Remove(int64_t slot) {
  Item* item = at(slot);
  if (!item) return std::nullopt;
  if (Weapon == slot) Weapon = -1;
  if (Armor == slot) Armor = -1;
  Item out = std::move(*item);
  out.IsEquipped = false;
  Slots[slot].reset();
  return out;
}

// A stack gives up a one-count copy and keeps the rest; a Count of 3 returns one and leaves 2. A
// single item or non-stacking item is removed outright.
std::optional<Item> Inventory::Consume(int64_t slot) {
  Item* item = at(slot);
  if (!item) return std::nullopt;
  if (stackable(*item) && item->quantity() > 1) {
    Item one = *item;
    one.Count = 1;
    item->Count = item->quantity() - 1;
    return one;
  }
  return Remove(slot);
}

// Returns the slot whose item should be wielded, or -1 for an empty or invalid slot. It sets no
// flags, so callers pass the result to setWeapon.
int64_t Inventory::wieldFrom(int64_t slot) {
  Item* item = at(slot);
  if (!item) return -1;
  if (item->quantity() <= 1) return slot;
  // One item is split into the first empty slot; from daggers in slot 1 with slot 2 free, the one
  // dagger goes to slot 2.
  for (int64_t i = 0; i < inventorySlots; ++i) {
    if (!Slots[i]) {
      Item one = *item;
      one.Count = 1;
      item->Count = item->quantity() - 1;
      Slots[i] = std::move(one);
      return i;
    }
  }
  // No room to split the stack: the whole stack is wielded.
  return slot;
}

namespace {

// Sets the display rank: weapons, armour, potions, scrolls, food, then everything else.
int64_t invKindOrder(ItemKind kind) {
  switch (kind) {
    case ItemKindWeapon:
      return 0;
    case ItemKindArmor:
      return 1;
    case ItemKindPotion:
      return 2;
    case ItemKindScroll:
      return 3;
    case ItemKindFood:
      return 4;
    default:
      return 5;
  }
}

}  // namespace

// Collects occupied slots, then sorts them by kind rank and then name. The stable sort keeps equal
// items in slot order, so two Healing Potions in slots 0 and 6 list as 0 then 6.
std::vector<int64_t> Inventory::OrderedSlots() const {
  std::vector<int64_t> slots;
  for (int64_t i = 0; i < inventorySlots; ++i)
    if (Slots[i]) slots.push_back(i);
  std::stable_sort(slots.begin(), slots.end(), [this](int64_t a, int64_t b) {
    const Item& x = *Slots[a];
    const Item& y = *Slots[b];
    const int64_t ox = invKindOrder(x.Kind), oy = invKindOrder(y.Kind);
    if (ox != oy) return ox < oy;
    return x.Name < y.Name;  // std::string compares byte by byte
  });
  return slots;
}

// The old weapon's flag is cleared before the new one is set. Passing -1 or an empty slot simply
// leaves nothing wielded.
void Inventory::setWeapon(int64_t slot) {
  if (Item* old = WeaponItem()) old->IsEquipped = false;
  Weapon = -1;
  if (Item* item = at(slot)) {
    item->IsEquipped = true;
    Weapon = slot;
  }
}

// This follows the same steps as setWeapon for the armour index and flag.
void Inventory::setArmor(int64_t slot) {
  if (Item* old = ArmorItem()) old->IsEquipped = false;
  Armor = -1;
  if (Item* item = at(slot)) {
    item->IsEquipped = true;
    Armor = slot;
  }
}

// ---- templates ----

namespace {

// Color is stored as the ready escape string, not the palette number.
Item baseItem(ItemKind kind, const char* name, char32_t glyph, int64_t color) {
  Item it;
  it.Kind = kind;
  it.Name = name;
  it.Glyph = glyph;
  it.Color = colorEscape(color);
  return it;
}

// Each factory pairs an item with minDepth, the shallowest depth at which pickTemplate may choose
// it.
tieredItem potion(const char* name, ItemEffect effect, int64_t heal, int64_t minDepth) {
  Item it = baseItem(ItemKindPotion, name, U'!', 203);
  it.Effect = effect;
  it.HealAmount = heal;
  return {it, minDepth};
}

tieredItem scroll(const char* name, ItemEffect effect, int64_t minDepth) {
  Item it = baseItem(ItemKindScroll, name, U'?', 230);
  it.Effect = effect;
  return {it, minDepth};
}

tieredItem weapon(const char* name, int64_t attack, bool stacks, int64_t minDepth) {
  Item it = baseItem(ItemKindWeapon, name, U')', 208);
  it.AttackBonus = attack;
  it.Stacks = stacks;
  return {it, minDepth};
}

tieredItem armor(const char* name, int64_t defense, int64_t minDepth) {
  Item it = baseItem(ItemKindArmor, name, U'[', 74);
  it.DefenseBonus = defense;
  return {it, minDepth};
}

tieredItem food(const char* name, int64_t nutrition, int64_t minDepth) {
  Item it = baseItem(ItemKindFood, name, U'%', 143);
  it.Nutrition = nutrition;
  return {it, minDepth};
}

}  // namespace

// The tables are built once on first call and shared. Row order matters, because pickTemplate
// falls back to the first row.
const std::vector<tieredItem>& potionTemplates() {
  static const std::vector<tieredItem> table = {
      potion("Healing Potion", EffectHeal, 5, 1),
      potion("Murky Potion", EffectPoison, 6, 1),
      potion("Potion of Vigor", EffectHeal, 15, 3),
      potion("Potion of Vitality", EffectVitality, 5, 4),
      potion("Potion of Full Healing", EffectFullHeal, 0, 6),
  };
  return table;
}

const std::vector<tieredItem>& scrollTemplates() {
  static const std::vector<tieredItem> table = {
      scroll("Scroll of Teleportation", EffectTeleport, 1),
      scroll("Scroll of Magic Mapping", EffectMagicMap, 1),
      scroll("Scroll of Enchant Weapon", EffectEnchantWeapon, 2),
      scroll("Scroll of Enchant Armor", EffectEnchantArmor, 2),
      scroll("Scroll of Fire", EffectFire, 4),
  };
  return table;
}

const std::vector<tieredItem>& weaponTemplates() {
  static const std::vector<tieredItem> table = {
      weapon("Dagger", 1, true, 1),      weapon("Short Sword", 2, false, 1),
      weapon("Mace", 3, false, 3),       weapon("War Hammer", 4, false, 5),
      weapon("Long Sword", 5, false, 7), weapon("Battle Axe", 6, false, 10),
  };
  return table;
}

const std::vector<tieredItem>& armorTemplates() {
  static const std::vector<tieredItem> table = {
      armor("Leather Armor", 1, 1),
      armor("Ring Mail", 2, 3),
      armor("Chain Mail", 3, 5),
      armor("Plate Mail", 4, 9),
  };
  return table;
}

const std::vector<tieredItem>& foodTemplates() {
  static const std::vector<tieredItem> table = {
      food("Food Ration", 800, 1),
      food("Apple", 300, 1),
  };
  return table;
}

// A gold pile's value lives in Amount rather than Count.
Item goldItem(int64_t amount) {
  Item it = baseItem(ItemKindGold, "Gold", U'$', 220);
  it.Amount = amount;
  return it;
}

// ---- random items ----

ItemKind rollItemKind(int64_t depth, RandGen& rng) {
  // One draw r in [0, 100) is checked against rising cutoffs. At depth 2, r = 60 gives a weapon
  // (58 <= 60 < 73). Food appears only down to depth 3, and the deeper bands end in gold instead.
  const int64_t r = rng.Intn(100);
  if (depth <= 3) {
    if (r < 40) return ItemKindPotion;
    if (r < 58) return ItemKindScroll;
    if (r < 73) return ItemKindWeapon;
    if (r < 83) return ItemKindArmor;
    if (r < 93) return ItemKindGold;
    return ItemKindFood;
  }
  if (depth <= 6) {
    if (r < 40) return ItemKindPotion;
    if (r < 60) return ItemKindScroll;
    if (r < 72) return ItemKindWeapon;
    if (r < 84) return ItemKindArmor;
    return ItemKindGold;
  }
  if (r < 25) return ItemKindPotion;
  if (r < 45) return ItemKindScroll;
  if (r < 65) return ItemKindWeapon;
  if (r < 85) return ItemKindArmor;
  return ItemKindGold;
}

// Templates with minDepth at or above the depth are kept and one is drawn uniformly; weapons at
// depth 3 give Dagger, Short Sword or Mace.
Item pickTemplate(const std::vector<tieredItem>& templates, int64_t depth, RandGen& rng) {
  std::vector<const tieredItem*> eligible;
  for (const tieredItem& t : templates)
    if (t.minDepth <= depth) eligible.push_back(&t);
  // With nothing eligible the first template is returned without drawing, leaving the generator
  // untouched. An empty table gives a default Item.
  if (eligible.empty()) return templates.empty() ? Item{} : templates.front().Item;
  const int64_t pick = rng.Intn(static_cast<int64_t>(eligible.size()));
  return eligible[pick]->Item;
}

Item makeItem(ItemKind kind, int64_t depth, RandGen& rng) {
  switch (kind) {
    case ItemKindPotion:
      return pickTemplate(potionTemplates(), depth, rng);
    case ItemKindScroll:
      return pickTemplate(scrollTemplates(), depth, rng);
    case ItemKindWeapon:
      return pickTemplate(weaponTemplates(), depth, rng);
    case ItemKindArmor:
      return pickTemplate(armorTemplates(), depth, rng);
    case ItemKindFood:
      return pickTemplate(foodTemplates(), depth, rng);
    default: {
      // Any other kind, ItemKindNone included, becomes gold. Intn's bound 10 * depth + 10 gives an
      // extra of 0 to 10 * depth + 9. At depth 1 piles range from 5 to 24.
      const int64_t extra = rng.Intn(10 * depth + 10);
      return goldItem(5 + extra);
    }
  }
}

// ---- names and prices ----

std::string DisplayName(const Item& item) {
  // The enchantment follows the name with its sign, and a count shows only above one; a Dagger
  // with enchant 1 and Count 2 reads "Dagger +1 (x2)".
  std::string s = item.Name;
  if (item.Enchant > 0) s += " +" + std::to_string(item.Enchant);
  if (item.Enchant < 0) s += " " + std::to_string(item.Enchant);
  if (item.Count > 1) s += " (x" + std::to_string(item.Count) + ")";
  return s;
}

// Zero gets a plus sign, as "+0".
std::string signedDelta(int64_t n) { return n >= 0 ? "+" + std::to_string(n) : std::to_string(n); }

namespace {

// The equipped item itself, or a copy of it taken from its slot: only equipped items
// carry IsEquipped, so an equal record with the flag set is the same item.
bool isSameEquipped(const Item* equipped, const Item* item) {
  if (!equipped) return false;
  return equipped == item || (item->IsEquipped && *equipped == *item);
}

}  // namespace

// Compares effective attack or defence with what is worn now, counting nothing worn as zero. Only
// weapons and armour get a delta. A Short Sword at 2 against a wielded Mace +1 at 4 gives "-2".
std::string EquipDelta(const GameState& gs, const Item* item) {
  if (!item) return "";
  const Inventory& inv = gs.Player.Inventory;
  if (item->Kind == ItemKindWeapon) {
    const Item* cur = inv.WeaponItem();
    // The item in use shows no delta, whether passed as itself or as a flagged copy.
    if (isSameEquipped(cur, item)) return "";
    return signedDelta(item->EffectiveAttack() - (cur ? cur->EffectiveAttack() : 0));
  }
  if (item->Kind == ItemKindArmor) {
    const Item* cur = inv.ArmorItem();
    if (isSameEquipped(cur, item)) return "";
    return signedDelta(item->EffectiveDefense() - (cur ? cur->EffectiveDefense() : 0));
  }
  return "";
}

// A base price is set by kind, floored at 1, then raised by a tenth of base times depth with
// integer division. A Healing Potion at depth 3 is 50 + 15 = 65; a curio is 1 up to depth 9 and 2
// at depth 10.
int64_t priceOf(const Item& item, int64_t depth) {
  int64_t base;
  switch (item.Kind) {
    case ItemKindPotion:
      base = 30 + 4 * item.HealAmount;
      break;
    case ItemKindScroll:
      base = 60;
      break;
    case ItemKindWeapon:
      base = 40 + 30 * item.EffectiveAttack();
      break;
    case ItemKindArmor:
      base = 50 + 35 * item.EffectiveDefense();
      break;
    case ItemKindFood:
      base = 5 + item.Nutrition / 100;
      break;
    default:
      base = 1;
      break;
  }
  // Keeps heavily cursed gear at a price of at least 1; a dagger at enchant -5 would otherwise be
  // 40 + 30 * -4.
  if (base < 1) base = 1;
  return base + (base * depth) / 10;
}

}  // namespace vorn::game
