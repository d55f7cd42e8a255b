/*
 * Checks the item rules against fixed expectations. These cover each template row, kind labels,
 * kind rolls and template picks under seeded generators, the gold pile range, display names,
 * prices and the Inventory operations. Random tests copy a generator before the call. The copy
 * shows which value the call drew, and comparing the next values afterwards confirms how many
 * draws were taken.
 */
#include "game/item.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/state.h"
#include "testitems.h"

namespace vorn::game {
namespace {

using testing::named;

Item healingPotion() { return named(potionTemplates(), "Healing Potion"); }
Item dagger() { return named(weaponTemplates(), "Dagger"); }
Item mace() { return named(weaponTemplates(), "Mace"); }

// Rows are pinned by table and index, so reordering or editing a table breaks this test.
TEST(ItemTables, RowsAsWritten) {
  struct Row {
    const std::vector<tieredItem>* table;
    size_t index;
    std::string name;
    ItemKind kind;
    ItemEffect effect;
    int64_t stat;  // heal, attack, defence or nutrition by kind
    bool stacks;
    int64_t minDepth;
  };
  const std::vector<Row> rows = {
      {&potionTemplates(), 0, "Healing Potion", ItemKindPotion, EffectHeal, 5, false, 1},
      {&potionTemplates(), 1, "Murky Potion", ItemKindPotion, EffectPoison, 6, false, 1},
      {&potionTemplates(), 2, "Potion of Vigor", ItemKindPotion, EffectHeal, 15, false, 3},
      {&potionTemplates(), 3, "Potion of Vitality", ItemKindPotion, EffectVitality, 5, false, 4},
      {&potionTemplates(), 4, "Potion of Full Healing", ItemKindPotion, EffectFullHeal, 0, false,
       6},
      {&scrollTemplates(), 0, "Scroll of Teleportation", ItemKindScroll, EffectTeleport, 0, false,
       1},
      {&scrollTemplates(), 1, "Scroll of Magic Mapping", ItemKindScroll, EffectMagicMap, 0, false,
       1},
      {&scrollTemplates(), 2, "Scroll of Enchant Weapon", ItemKindScroll, EffectEnchantWeapon, 0,
       false, 2},
      {&scrollTemplates(), 3, "Scroll of Enchant Armor", ItemKindScroll, EffectEnchantArmor, 0,
       false, 2},
      {&scrollTemplates(), 4, "Scroll of Fire", ItemKindScroll, EffectFire, 0, false, 4},
      {&weaponTemplates(), 0, "Dagger", ItemKindWeapon, EffectNone, 1, true, 1},
      {&weaponTemplates(), 1, "Short Sword", ItemKindWeapon, EffectNone, 2, false, 1},
      {&weaponTemplates(), 2, "Mace", ItemKindWeapon, EffectNone, 3, false, 3},
      {&weaponTemplates(), 3, "War Hammer", ItemKindWeapon, EffectNone, 4, false, 5},
      {&weaponTemplates(), 4, "Long Sword", ItemKindWeapon, EffectNone, 5, false, 7},
      {&weaponTemplates(), 5, "Battle Axe", ItemKindWeapon, EffectNone, 6, false, 10},
      {&armorTemplates(), 0, "Leather Armor", ItemKindArmor, EffectNone, 1, false, 1},
      {&armorTemplates(), 1, "Ring Mail", ItemKindArmor, EffectNone, 2, false, 3},
      {&armorTemplates(), 2, "Chain Mail", ItemKindArmor, EffectNone, 3, false, 5},
      {&armorTemplates(), 3, "Plate Mail", ItemKindArmor, EffectNone, 4, false, 9},
      {&foodTemplates(), 0, "Food Ration", ItemKindFood, EffectNone, 800, false, 1},
      {&foodTemplates(), 1, "Apple", ItemKindFood, EffectNone, 300, false, 1},
  };
  EXPECT_EQ(potionTemplates().size(), 5u);
  EXPECT_EQ(scrollTemplates().size(), 5u);
  EXPECT_EQ(weaponTemplates().size(), 6u);
  EXPECT_EQ(armorTemplates().size(), 4u);
  EXPECT_EQ(foodTemplates().size(), 2u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const tieredItem& t = (*r.table)[r.index];
    const Item& it = t.Item;
    EXPECT_EQ(it.Name, r.name);
    EXPECT_EQ(it.Kind, r.kind);
    EXPECT_EQ(it.Effect, r.effect);
    // Each kind sets only one of these stats, so the sum equals that one stat.
    const int64_t stat = it.HealAmount + it.AttackBonus + it.DefenseBonus + it.Nutrition;
    EXPECT_EQ(stat, r.stat);
    EXPECT_EQ(it.Stacks, r.stacks);
    EXPECT_EQ(t.minDepth, r.minDepth);
    // Templates carry no enchantment and no count; Add supplies the count of one when a stackable
    // item enters the pack.
    EXPECT_EQ(it.Enchant, 0);
    EXPECT_EQ(it.Count, 0);
  }
  // One glyph and colour escape per kind, checked on a sample row from each table.
  EXPECT_EQ(healingPotion().Glyph, U'!');
  EXPECT_EQ(healingPotion().Color, "\x1b[38;5;203m");
  EXPECT_EQ(scrollTemplates()[0].Item.Glyph, U'?');
  EXPECT_EQ(scrollTemplates()[0].Item.Color, "\x1b[38;5;230m");
  EXPECT_EQ(dagger().Glyph, U')');
  EXPECT_EQ(dagger().Color, "\x1b[38;5;208m");
  EXPECT_EQ(armorTemplates()[0].Item.Glyph, U'[');
  EXPECT_EQ(armorTemplates()[0].Item.Color, "\x1b[38;5;74m");
  EXPECT_EQ(foodTemplates()[0].Item.Glyph, U'%');
  EXPECT_EQ(foodTemplates()[0].Item.Color, "\x1b[38;5;143m");
  const Item gold = goldItem(12);
  EXPECT_EQ(gold.Kind, ItemKindGold);
  EXPECT_EQ(gold.Name, "Gold");
  EXPECT_EQ(gold.Glyph, U'$');
  EXPECT_EQ(gold.Color, "\x1b[38;5;220m");
  EXPECT_EQ(gold.Amount, 12);
}

TEST(ItemTables, KindLabels) {
  EXPECT_EQ(Label(ItemKindPotion), "Potions");
  EXPECT_EQ(Label(ItemKindScroll), "Scrolls");
  EXPECT_EQ(Label(ItemKindWeapon), "Weapons");
  EXPECT_EQ(Label(ItemKindArmor), "Armor");
  EXPECT_EQ(Label(ItemKindFood), "Food");
  EXPECT_EQ(Label(ItemKindNone), "Curios");
  EXPECT_EQ(Label(ItemKindGold), "Other");
  EXPECT_EQ(Label(static_cast<ItemKind>(42)), "Other");
}

// The kind follows the depth band of the one draw r in [0, 100).
TEST(RandomItems, KindFollowsDepthBands) {
  // The bands are restated here separately so a changed cutoff in rollItemKind is caught.
  auto expected = [](int64_t depth, int64_t r) {
    struct Band {
      int64_t upTo;  // exclusive
      ItemKind kind;
    };
    const std::vector<Band> shallow = {{40, ItemKindPotion}, {58, ItemKindScroll},
                                       {73, ItemKindWeapon}, {83, ItemKindArmor},
                                       {93, ItemKindGold},   {100, ItemKindFood}};
    const std::vector<Band> middle = {{40, ItemKindPotion},
                                      {60, ItemKindScroll},
                                      {72, ItemKindWeapon},
                                      {84, ItemKindArmor},
                                      {100, ItemKindGold}};
    const std::vector<Band> deep = {{25, ItemKindPotion},
                                    {45, ItemKindScroll},
                                    {65, ItemKindWeapon},
                                    {85, ItemKindArmor},
                                    {100, ItemKindGold}};
    const auto& bands = depth <= 3 ? shallow : depth <= 6 ? middle : deep;
    for (const Band& b : bands)
      if (r < b.upTo) return b.kind;
    return ItemKindNone;
  };
  for (int64_t depth : {1, 3, 4, 6, 7, 15}) {
    std::set<ItemKind> seen;
    for (uint64_t seed = 0; seed < 3000; ++seed) {
      RandGen g = NewRand(seed);
      // The copy shares the generator's state, so its first Intn(100) is the draw rollItemKind
      // will see.
      RandGen peek = g;
      const int64_t r = peek.Intn(100);
      const ItemKind kind = rollItemKind(depth, g);
      ASSERT_EQ(kind, expected(depth, r)) << "depth " << depth << " r " << r;
      // Equal next values mean rollItemKind advanced the generator exactly once.
      ASSERT_EQ(g.next(), peek.next()) << "exactly one draw";
      seen.insert(kind);
    }
    // Across 3000 seeds every kind of the band shows up, and food only in the shallow band.
    EXPECT_EQ(seen.count(ItemKindFood), depth <= 3 ? 1u : 0u) << "depth " << depth;
    EXPECT_EQ(seen.size(), depth <= 3 ? 6u : 5u);
  }
}

TEST(RandomItems, TemplatesRespectMinDepth) {
  std::set<std::string> names;
  for (uint64_t seed = 0; seed < 500; ++seed) {
    RandGen g = NewRand(seed);
    // At depth 3 only the first three weapons are eligible.
    names.insert(pickTemplate(weaponTemplates(), 3, g).Name);
  }
  EXPECT_EQ(names, (std::set<std::string>{"Dagger", "Short Sword", "Mace"}));

  // Nothing eligible: the first template, and no draw.
  RandGen g = NewRand(3);
  RandGen ref = NewRand(3);
  // No armour is eligible at depth 0, so the first row comes back and the generator is unchanged.
  EXPECT_EQ(pickTemplate(armorTemplates(), 0, g).Name, "Leather Armor");
  EXPECT_EQ(g.next(), ref.next());
}

TEST(RandomItems, GoldPileRange) {
  for (int64_t depth : {1, 5, 15}) {
    // The starting values lie outside any possible amount, so the first pile replaces both.
    int64_t lo = 1 << 30, hi = -1;
    for (uint64_t seed = 0; seed < 4000; ++seed) {
      RandGen g = NewRand(seed);
      const Item it = makeItem(ItemKindGold, depth, g);
      ASSERT_EQ(it.Kind, ItemKindGold);
      lo = std::min(lo, it.Amount);
      hi = std::max(hi, it.Amount);
    }
    EXPECT_EQ(lo, 5) << "depth " << depth;
    // 5 plus an extra of up to 10 * depth + 9; at depth 15 the largest pile is 164.
    EXPECT_EQ(hi, 10 * depth + 14) << "depth " << depth;
  }
  RandGen g = NewRand(1);
  // ItemKindNone falls through to gold.
  EXPECT_EQ(makeItem(ItemKindNone, 1, g).Kind, ItemKindGold);
  EXPECT_EQ(makeItem(ItemKindFood, 1, g).Kind, ItemKindFood);
}

TEST(ItemText, DisplayNames) {
  struct Case {
    std::string name;
    int64_t enchant, count;
    std::string want;
  };
  for (const Case& c : std::vector<Case>{{"Mace", 2, 0, "Mace +2"},
                                         {"Dagger", -1, 0, "Dagger -1"},
                                         {"Healing Potion", 0, 3, "Healing Potion (x3)"},
                                         {"Apple", 0, 1, "Apple"},
                                         {"Dagger", 1, 2, "Dagger +1 (x2)"}}) {
    Item it;
    it.Name = c.name;
    it.Enchant = c.enchant;
    it.Count = c.count;
    EXPECT_EQ(DisplayName(it), c.want);
  }
  EXPECT_EQ(signedDelta(0), "+0");
  EXPECT_EQ(signedDelta(3), "+3");
  EXPECT_EQ(signedDelta(-2), "-2");
}

TEST(ItemText, Prices) {
  Item curio;
  curio.Kind = ItemKindNone;
  Item ration = named(foodTemplates(), "Food Ration");
  Item cursed = dagger();
  cursed.Enchant = -5;  // base 40 + 30 * -4 is below 1
  Item plate = named(armorTemplates(), "Plate Mail");
  plate.Enchant = 1;
  struct Case {
    Item item;
    int64_t depth, want;
  };
  // A Food Ration is 5 + 800 / 100 = 13, plus 13 / 10 = 1, giving 14. Plate Mail +1 at depth 2
  // needs an effective defence of 5: 50 + 35 * 5 = 225, plus 225 * 2 / 10 = 45.
  for (const Case& c : std::vector<Case>{{healingPotion(), 3, 65},
                                         {ration, 1, 14},
                                         {curio, 9, 1},
                                         {curio, 10, 2},
                                         {cursed, 5, 1},
                                         {scrollTemplates()[0].Item, 0, 60},
                                         {plate, 2, 225 + 45}}) {
    EXPECT_EQ(priceOf(c.item, c.depth), c.want) << c.item.Name << " at depth " << c.depth;
  }
}

TEST(Inventory, SecondPotionStacks) {
  Inventory inv = NewInventory();
  // The mace takes slot 0, and the first potion takes slot 1.
  EXPECT_EQ(inv.Add(mace()), 0);
  EXPECT_EQ(inv.Add(healingPotion()), 1);
  EXPECT_EQ(inv.at(1)->Count, 1) << "a stackable item is stored with a count of one";
  EXPECT_EQ(inv.Add(healingPotion()), 1);
  EXPECT_EQ(inv.at(1)->Count, 2);
  EXPECT_EQ(DisplayName(*inv.at(1)), "Healing Potion (x2)");
  EXPECT_FALSE(inv.at(2));

  Item blessed = healingPotion();
  blessed.Enchant = 1;
  // The enchanted potion fails canStackWith and takes slot 2.
  EXPECT_EQ(inv.Add(blessed), 2) << "different enchantment does not stack";
  Item corpse = named(foodTemplates(), "Apple");
  corpse.IsCorpse = true;
  EXPECT_EQ(inv.Add(corpse), 3);
  EXPECT_EQ(inv.Add(corpse), 4) << "corpses never stack";
  EXPECT_EQ(inv.Add(mace()), 5) << "non-stacking weapons take their own slot";
}

TEST(Inventory, DaggersStackOnlyWhenNotWielded) {
  Inventory inv = NewInventory();
  // Once wielded, the first dagger is no longer stackable, so the next dagger takes its own slot
  // and the third joins that loose one.
  const int64_t wielded = inv.Add(dagger());
  inv.setWeapon(wielded);
  EXPECT_TRUE(inv.at(wielded)->IsEquipped);
  const int64_t loose = inv.Add(dagger());
  EXPECT_NE(loose, wielded);
  EXPECT_EQ(inv.at(wielded)->quantity(), 1);
  EXPECT_EQ(inv.Add(dagger()), loose) << "a dagger from the floor joins the unequipped stack";
  EXPECT_EQ(inv.at(loose)->Count, 2);
}

TEST(Inventory, FullPack) {
  Inventory inv = NewInventory();
  for (int i = 0; i < inventorySlots; ++i) {
    Item it = mace();
    it.Name = "Mace " + std::to_string(i);
    ASSERT_EQ(inv.Add(it), i);
  }
  // The copy lets the test confirm that a failed Add leaves every slot as it was.
  Inventory before = inv;
  EXPECT_EQ(inv.Add(mace()), -1);
  for (int i = 0; i < inventorySlots; ++i) EXPECT_EQ(inv.Slots[i], before.Slots[i]);

  inv.Remove(7);
  // Removing slot 7 frees it, so the first potion goes there.
  EXPECT_EQ(inv.Add(healingPotion()), 7);
  EXPECT_EQ(inv.Add(healingPotion()), 7) << "a full pack still stacks";
}

TEST(Inventory, ConsumeAndRemove) {
  Inventory inv = NewInventory();
  Item potions = healingPotion();
  potions.Count = 3;
  const int64_t slot = inv.Add(potions);
  auto one = inv.Consume(slot);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->Count, 1);
  EXPECT_EQ(inv.at(slot)->Count, 2);
  // The stack goes 3, 2, 1, and the last Consume empties the slot, after which nothing is left to
  // take.
  inv.Consume(slot);
  auto last = inv.Consume(slot);
  ASSERT_TRUE(last);
  EXPECT_FALSE(inv.at(slot));
  EXPECT_FALSE(inv.Consume(slot));
  EXPECT_FALSE(inv.Consume(-1));
  EXPECT_FALSE(inv.Consume(26));
  EXPECT_FALSE(inv.Remove(26));

  const int64_t w = inv.Add(mace());
  inv.setWeapon(w);
  const int64_t a = inv.Add(named(armorTemplates(), "Ring Mail"));
  inv.setArmor(a);
  // A non-stacking mace goes through Remove, which clears the weapon index and flag and leaves the
  // armour index alone.
  auto taken = inv.Consume(w);
  ASSERT_TRUE(taken);
  EXPECT_FALSE(taken->IsEquipped);
  EXPECT_EQ(inv.Weapon, -1);
  EXPECT_EQ(inv.WeaponItem(), nullptr);
  EXPECT_EQ(inv.Armor, a);
  auto armour = inv.Remove(a);
  ASSERT_TRUE(armour);
  EXPECT_FALSE(armour->IsEquipped);
  EXPECT_EQ(inv.Armor, -1);
}

TEST(Inventory, EquippingMovesTheFlag) {
  Inventory inv = NewInventory();
  const int64_t a = inv.Add(mace());
  const int64_t b = inv.Add(named(weaponTemplates(), "Long Sword"));
  inv.setWeapon(a);
  inv.setWeapon(b);
  EXPECT_FALSE(inv.at(a)->IsEquipped);
  EXPECT_TRUE(inv.at(b)->IsEquipped);
  EXPECT_EQ(inv.WeaponItem(), inv.at(b));
  // -1 unequips without choosing another weapon.
  inv.setWeapon(-1);
  EXPECT_FALSE(inv.at(b)->IsEquipped);
  EXPECT_EQ(inv.Weapon, -1);
}

TEST(Inventory, WieldFrom) {
  Inventory inv = NewInventory();
  const int64_t m = inv.Add(mace());
  EXPECT_EQ(inv.wieldFrom(m), m);
  // Slot 5 is empty and -1 is out of range; both give -1.
  EXPECT_EQ(inv.wieldFrom(5), -1);
  EXPECT_EQ(inv.wieldFrom(-1), -1);

  Item daggers = dagger();
  daggers.Count = 3;
  const int64_t d = inv.Add(daggers);
  const int64_t single = inv.wieldFrom(d);
  // The mace is in slot 0 and the daggers in slot 1, so slot 2 is the first empty one.
  EXPECT_EQ(single, 2) << "one dagger moves to the first empty slot";
  EXPECT_EQ(inv.at(single)->Count, 1);
  EXPECT_EQ(inv.at(d)->Count, 2);

  // With a full pack the whole stack is wielded as it is.
  Inventory full = NewInventory();
  const int64_t stack = full.Add(daggers);
  // Maces fill the rest of the pack, leaving nowhere to split the stack into.
  for (int i = 1; i < inventorySlots; ++i) full.Add(mace());
  EXPECT_EQ(full.wieldFrom(stack), stack);
  EXPECT_EQ(full.at(stack)->Count, 3);
  full.setWeapon(stack);
  // setWeapon sets IsEquipped, which makes stackable false for the wielded stack.
  EXPECT_FALSE(stackable(*full.at(stack))) << "a wielded stack takes no more daggers";
}

TEST(Inventory, DisplayOrder) {
  Inventory inv = NewInventory();
  inv.Slots[0] = healingPotion();
  inv.Slots[2] = named(foodTemplates(), "Apple");
  inv.Slots[3] = named(armorTemplates(), "Ring Mail");
  inv.Slots[5] = mace();
  inv.Slots[6] = healingPotion();
  Item curio;
  curio.Kind = ItemKindNone;
  curio.Name = "Begging bowl";
  inv.Slots[7] = curio;
  inv.Slots[8] = scrollTemplates()[0].Item;
  inv.Slots[9] = dagger();
  inv.Slots[11] = named(potionTemplates(), "Murky Potion");
  // Weapons come first (Dagger in 9, then Mace in 5), then armour in 3 and potions (Healing in 0
  // and 6, then Murky in 11). The scroll in 8, the food in 2 and the curio in 7 follow.
  EXPECT_EQ(inv.OrderedSlots(), (std::vector<int64_t>{9, 5, 3, 0, 6, 11, 8, 2, 7}));
}

TEST(Inventory, EquipDeltas) {
  // A default state wields nothing, so the Short Sword is compared against zero.
  GameState gs;
  Inventory& inv = gs.Player.Inventory;
  Item sword = named(weaponTemplates(), "Short Sword");
  EXPECT_EQ(EquipDelta(gs, &sword), "+2") << "against no weapon";
  Item enchantedMace = mace();
  enchantedMace.Enchant = 1;
  const int64_t w = inv.Add(enchantedMace);
  inv.setWeapon(w);
  // The wielded Mace +1 counts as 4 against the sword's 2, and the Battle Axe's 6 gives "+2"
  // below.
  EXPECT_EQ(EquipDelta(gs, &sword), "-2");
  EXPECT_EQ(EquipDelta(gs, inv.at(w)), "");
  const Item copy = *SlotItem(gs, w);
  // The copy keeps IsEquipped and compares equal, so it is treated as the wielded item.
  EXPECT_EQ(EquipDelta(gs, &copy), "") << "a copy of the wielded item";
  Item battleAxe = named(weaponTemplates(), "Battle Axe");
  EXPECT_EQ(EquipDelta(gs, &battleAxe), "+2");
  Item twin = enchantedMace;
  // The twin was copied before wielding, so it has no flag and is compared rather than skipped.
  EXPECT_EQ(EquipDelta(gs, &twin), "+0") << "an equal but unworn mace";

  Item mail = named(armorTemplates(), "Chain Mail");
  EXPECT_EQ(EquipDelta(gs, &mail), "+3");
  const int64_t a = inv.Add(named(armorTemplates(), "Plate Mail"));
  inv.setArmor(a);
  // Chain Mail's 3 against worn Plate Mail's 4 gives "-1"; a potion or null gets no delta.
  EXPECT_EQ(EquipDelta(gs, &mail), "-1");
  Item potion = healingPotion();
  EXPECT_EQ(EquipDelta(gs, &potion), "");
  EXPECT_EQ(EquipDelta(gs, nullptr), "");
}

}  // namespace
}  // namespace vorn::game
