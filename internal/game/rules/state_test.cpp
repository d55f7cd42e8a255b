/*
 * Tests that a new run built from a seed is fully fixed by that seed: its occupation, quest,
 * starting kit, opening message and first level. The occupation, quest and play draws each come
 * from a generator seeded with the run seed XORed with its own constant, and the first level is
 * generated straight from the seed. Further tests check the occupation, curio and quest tables as
 * written, the state accessors on a hand-built level and inventory, the hunger bands, and that
 * attack, fire and throw records build up until cleared. Two helpers find a seed for a named
 * occupation and flatten the inventory slots into a list.
 */
#include "game/state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levelgen.h"

namespace vorn::game {
namespace {

// The first seed from 0 up whose run draws the named occupation.
uint64_t seedFor(const std::string& occupation) {
  // The search stops after 100000 seeds. If none draws the name, the test gets a non-fatal failure
  // and seed 0 is returned, so the later checks still run, against seed 0's run.
  for (uint64_t seed = 0; seed < 100000; ++seed)
    if (pickOccupation(seed).Name == occupation) return seed;
  ADD_FAILURE() << "no seed draws " << occupation;
  return 0;
}

// Copies the filled inventory slots in slot order and skips empty ones, so kit[0] is the item in
// the lowest filled slot.
std::vector<Item> packItems(const GameState& gs) {
  std::vector<Item> items;
  for (const auto& slot : gs.Player.Inventory.Slots)
    if (slot) items.push_back(*slot);
  return items;
}

// Seed 12345 is pinned: a change to the generator or to how a run derives its draws
// from the seed changes which occupation and quest this run gets.
TEST(NewRun, FixedSeedGivesAFixedRun) {
  const GameState gs = NewGameStateFromSeed(12345);
  EXPECT_EQ(gs.runSeed, 12345u);
  EXPECT_EQ(gs.Occupation.Name, "Gongfarmer");
  EXPECT_EQ(gs.OccupationLine, "A gongfarmer, you grasp your trowel and descend into the dark.");
  EXPECT_EQ(gs.Quest.Title, "The Wizard's Spectacles");

  // The tests below rely on slot order: the weapon comes first and the goods second.
  const std::vector<Item> kit = packItems(gs);
  ASSERT_EQ(kit.size(), 2u);
  EXPECT_EQ(kit[0].Name, "Trowel");
  EXPECT_EQ(kit[0].Kind, ItemKindWeapon);
  // The weapon keeps its flavour name but takes the numbers of its tier.
  EXPECT_EQ(kit[0].AttackBonus, 1) << "a dagger's statistics";
  EXPECT_FALSE(kit[0].Stacks) << "the starting weapon never stacks";
  EXPECT_TRUE(kit[0].IsEquipped);
  // Weapon and Armor hold slot indices of the equipped items. Here the weapon is slot 0, and -1
  // means no armor is worn.
  EXPECT_EQ(gs.Player.Inventory.Weapon, 0);
  EXPECT_EQ(gs.Player.Inventory.Armor, -1);
  EXPECT_EQ(kit[1].Name, "Sack of night soil");
  // A curio such as this sack has no item kind; its use comes from Effect, which matches the
  // CurioEffects table below.
  EXPECT_EQ(kit[1].Kind, ItemKindNone);
  EXPECT_EQ(kit[1].Effect, EffectDust);
  EXPECT_EQ(kit[1].Glyph, U'*');
  EXPECT_EQ(kit[1].Color, "");

  ASSERT_EQ(gs.messages.size(), 1u);
  EXPECT_EQ(gs.messages[0].Text, "Your quest: recover the Archmage's spectacles.");
  // Message mirrors the text of the latest log entry.
  EXPECT_EQ(gs.Message, gs.messages[0].Text);
  EXPECT_TRUE(gs.pendingSounds.empty());
}

TEST(NewRun, SameSeedSameRun) {
  // The last seed sets bits in both 32-bit halves, so each generator derived from it is tested
  // with a full 64-bit input.
  for (uint64_t seed : {1ULL, 99ULL, 0xdeadbeefcafef00dULL}) {
    GameState a = NewGameStateFromSeed(seed);
    GameState b = NewGameStateFromSeed(seed);
    EXPECT_EQ(a.CurrentLevel, b.CurrentLevel);
    EXPECT_EQ(a.Occupation.Name, b.Occupation.Name);
    EXPECT_EQ(a.Quest.Title, b.Quest.Title);
    EXPECT_EQ(packItems(a), packItems(b));
    EXPECT_EQ(a.Player.Inventory.Gold, b.Player.Inventory.Gold);
    EXPECT_EQ(a.messages, b.messages);
    EXPECT_EQ(a.Player.Position, b.Player.Position);
    // After setup the play generator must also be in the same state, so 50 draws are compared one
    // by one.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.rng.Intn(1000), b.rng.Intn(1000)) << "play draw " << i;
  }
}

TEST(NewRun, GeneratorsDerivedFromTheSeed) {
  const uint64_t seed = 0x0123456789abcdefULL;
  GameState gs = NewGameStateFromSeed(seed);
  // Each stream is a fresh generator seeded with the run seed XOR a fixed constant. A stream
  // therefore does not depend on how many draws another stream made during setup.
  RandGen play = NewRand(seed ^ 0x5bd1e995ULL);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(gs.rng.Intn(1 << 20), play.Intn(1 << 20));

  RandGen occ = NewRand(seed ^ 0x1a2b3c4dULL);
  // One Intn(20) draw on the occupation stream picks the row, which matches the table's 20
  // entries.
  EXPECT_EQ(gs.Occupation.Name, occupations()[occ.Intn(20)].Name);
  // The quest constant is a 32-bit value: the seed's high half is left alone.
  RandGen quest = NewRand(seed ^ 0x000000009e6c63d0ULL);
  // One Intn(16) draw on the quest stream picks among the 16 quests.
  EXPECT_EQ(gs.Quest.Title, quests()[quest.Intn(16)].Title);

  // The first level is generated from the run seed itself, at width 80, height 22 and depth 1.
  Level first = GenerateLevel(80, 22, 1, seed);
  first.Seen = gs.CurrentLevel.Seen;  // the player has looked around since
  EXPECT_EQ(gs.CurrentLevel, first);
}

TEST(NewRun, PlayerAndStateStartValues) {
  GameState gs = NewGameStateFromSeed(7);
  const Player& p = gs.Player;
  EXPECT_EQ(p.Position, gs.CurrentLevel.Start);
  EXPECT_EQ(p.HitPoints, 10);
  EXPECT_EQ(p.MaxHitPoints, 10);
  EXPECT_EQ(p.Level, 1);
  EXPECT_EQ(p.Experience, 0);
  EXPECT_EQ(p.BaseAC, 6);
  EXPECT_EQ(p.BaseToHit, 0);
  // Hunger 650 falls in the Fed band (300 to 799), which HungerStatus confirms below.
  EXPECT_EQ(p.Hunger, 650);
  EXPECT_EQ(p.FacingDX, 0);
  EXPECT_EQ(p.FacingDY, 0);
  EXPECT_FALSE(p.Dead || p.HasOrb);
  EXPECT_EQ(p.AcidHits, 0);
  EXPECT_EQ(gs.AutoPickup, AutoPickupOff);
  EXPECT_EQ(gs.turns, 0);
  EXPECT_EQ(gs.kills, 0);
  EXPECT_EQ(gs.rngTick, 0u);
  EXPECT_FALSE(gs.won);
  EXPECT_EQ(gs.CurrentLevel.Depth, 1);
  // At the start the cache holds only depth 1, and that entry equals the live level.
  ASSERT_EQ(gs.levelCache.size(), 1u);
  ASSERT_TRUE(gs.levelCache.count(1));
  EXPECT_EQ(gs.levelCache.at(1), gs.CurrentLevel);
  EXPECT_EQ(DeepestDepth(gs), 1) << "the current depth counts before any turn ends";
  EXPECT_FALSE(IsGameOver(gs));
  EXPECT_EQ(HungerStatus(gs), "Fed");
  EXPECT_EQ(EffectiveAC(gs), 6);
  // The player looks around on arrival.
  ASSERT_EQ(gs.visible.size(), static_cast<size_t>(MapHeight));
  // visible is indexed by row first, then column.
  EXPECT_TRUE(gs.visible[p.Position.Y][p.Position.X]);
}

TEST(NewRun, GoodsByKind) {
  {
    // The Beggar's goods are gold, not an item: Gold is 5 and only the weapon goes in the pack.
    const GameState gs = NewGameStateFromSeed(seedFor("Beggar"));
    EXPECT_EQ(gs.Player.Inventory.Gold, 5);
    const std::vector<Item> kit = packItems(gs);
    ASSERT_EQ(kit.size(), 1u) << "only the weapon";
    EXPECT_EQ(kit[0].Name, "Crutch");
  }
  {
    const GameState gs = NewGameStateFromSeed(seedFor("Drunkard"));
    const std::vector<Item> kit = packItems(gs);
    ASSERT_EQ(kit.size(), 2u);
    EXPECT_EQ(kit[1].Name, "Stale ale");
    EXPECT_EQ(kit[1].Kind, ItemKindPotion);
    EXPECT_EQ(kit[1].Effect, EffectHeal);
    EXPECT_EQ(kit[1].HealAmount, 5);
    EXPECT_EQ(kit[1].Glyph, U'!');
    EXPECT_EQ(kit[1].Color, "\x1b[38;5;203m");
    EXPECT_EQ(kit[1].Count, 1);
    // Goods of any other kind leave Gold at 0.
    EXPECT_EQ(gs.Player.Inventory.Gold, 0);
  }
  {
    const GameState gs = NewGameStateFromSeed(seedFor("Fishmonger"));
    const std::vector<Item> kit = packItems(gs);
    ASSERT_EQ(kit.size(), 2u);
    EXPECT_EQ(kit[0].Name, "Gutting Knife");
    // A Short Sword tier gives AttackBonus 2, against 1 for the Dagger tier.
    EXPECT_EQ(kit[0].AttackBonus, 2) << "a short sword's statistics";
    EXPECT_EQ(kit[1].Name, "Salted fish");
    EXPECT_EQ(kit[1].Kind, ItemKindFood);
    EXPECT_EQ(kit[1].Nutrition, 100);
    EXPECT_EQ(kit[1].Glyph, U'%');
    EXPECT_EQ(kit[1].Color, "\x1b[38;5;143m");
  }
}

TEST(NewRun, StartingWeaponTier) {
  // The fields are filled in order: name, flavour weapon, weapon tier, starting enchant, goods
  // name, goods kind. The tier matches no table row.
  Occupation o{"Tester", "Odd Stick", "No Such Weapon", 2, "Nothing", ItemKindNone};
  const Item w = buildStartingWeapon(o);
  EXPECT_EQ(w.Name, "Odd Stick");
  EXPECT_EQ(w.AttackBonus, 1) << "an unknown tier takes the first row";
  EXPECT_EQ(w.Enchant, 2);
  EXPECT_FALSE(w.Stacks);
  // DisplayName appends the signed enchant to the name, giving "Odd Stick +2".
  EXPECT_EQ(DisplayName(w), "Odd Stick +2");
}

TEST(NewRun, OccupationLines) {
  struct Case {
    std::string name, weapon, want;
  };
  // The article comes from the first letter: "An" before a vowel (urchin, ice carver) and "A"
  // otherwise. An empty name gets "A" with nothing after it, and both the name and the weapon are
  // lowercased.
  for (const Case& c : std::vector<Case>{
           {"Urchin", "Sharpened Stick",
            "An urchin, you grasp your sharpened stick and descend into the dark."},
           {"Beekeeper", "Smoker Pole",
            "A beekeeper, you grasp your smoker pole and descend into the dark."},
           {"", "Stick", "A , you grasp your stick and descend into the dark."},
           {"Ice Carver", "Awl", "An ice carver, you grasp your awl and descend into the dark."}}) {
    Occupation o;
    o.Name = c.name;
    o.FlavorWeapon = c.weapon;
    EXPECT_EQ(buildOccupationLine(o), c.want);
  }
}

TEST(Tables, OccupationsAsWritten) {
  const auto& t = occupations();
  ASSERT_EQ(t.size(), 20u);
  int dagger = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    // Rows 0 to 9 are Dagger tier and rows 10 to 19 are Short Sword tier, all with enchant 0.
    EXPECT_EQ(t[i].WeaponTier, i < 10 ? "Dagger" : "Short Sword") << i;
    EXPECT_EQ(t[i].StartingEnchant, 0);
    dagger += t[i].WeaponTier == "Dagger";
  }
  EXPECT_EQ(dagger, 10);
  EXPECT_EQ(t[0].Name, "Urchin");
  EXPECT_EQ(t[0].FlavorWeapon, "Sharpened Stick");
  EXPECT_EQ(t[0].GoodsName, "Begging bowl");
  EXPECT_EQ(t[3].GoodsKind, ItemKindGold);
  EXPECT_EQ(t[7].GoodsName, "Stale ale");
  EXPECT_EQ(t[7].GoodsKind, ItemKindPotion);
  EXPECT_EQ(t[15].FlavorWeapon, "Sack-on-a-Stick");
  EXPECT_EQ(t[19].Name, "Blacksmith");
  EXPECT_EQ(t[19].GoodsName, "Iron tongs");
}

TEST(Tables, CurioEffects) {
  // The lookup is case-sensitive: the lowercase "begging bowl" and any unknown name both give
  // EffectNone.
  const std::vector<std::pair<std::string, ItemEffect>> cases = {
      {"Begging bowl", EffectBeg},          {"Bag of soot", EffectDust},
      {"Sack of flour", EffectDust},        {"Sack of night soil", EffectDust},
      {"Barrel hoop", EffectPatchArmor},    {"Lump of clay", EffectPatchArmor},
      {"Scrap of hide", EffectPatchArmor},  {"Iron tongs", EffectMendWeapon},
      {"Bundle of kindling", EffectKindle}, {"Tarnished locket", EffectKeepsake},
      {"begging bowl", EffectNone},         {"Dead rat", EffectNone}};
  for (const auto& [name, effect] : cases) EXPECT_EQ(curioEffect(name), effect) << name;
}

TEST(Tables, QuestsAsWritten) {
  const auto& q = quests();
  ASSERT_EQ(q.size(), 16u);
  // Expected intro line count for each quest, by index.
  const std::vector<size_t> introLines = {7, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7};
  for (size_t i = 0; i < q.size(); ++i) {
    EXPECT_EQ(q[i].Intro.size(), introLines[i]) << q[i].Title;
    // Both the far-sense line and the victory line are built around ItemName. rfind(..., 0) == 0
    // tests that Victory starts with the given text.
    EXPECT_EQ(q[i].SenseFar, "You sense " + q[i].ItemName + " somewhere on this level...");
    EXPECT_EQ(q[i].Victory.rfind("You escape bearing " + q[i].ItemName, 0), 0u) << q[i].Title;
  }
  EXPECT_EQ(q[2].Intro[2], "\"The Amulet of Tides sank with the temple,\" she says,");
  EXPECT_EQ(q[2].SenseNear, "You hear distant surf, and a blue shimmer plays on the walls!");
  EXPECT_EQ(q[8].ItemName, "the King's lost sandwich");
  EXPECT_EQ(q[8].Intro[3], "The court wizard refuses to descend on grounds of \"dignity.\"");
  EXPECT_EQ(q[8].Pickup,
            "You grab the King's lost sandwich! Only slightly nibbled. Escape to the surface!");
  EXPECT_EQ(q[15].Title, "The Lich's Phylactery");
  EXPECT_EQ(q[15].Intro.back(),
            "The lich will know the instant you touch it. Climb like the wind.");
  EXPECT_EQ(q[15].Victory,
            "You escape bearing the lich's phylactery, and the deathless king begins to die.");
}

TEST(Accessors, ReadTheState) {
  GameState gs;
  // Three rows of four Floor tiles; Tiles is indexed [y][x].
  gs.CurrentLevel.Tiles.assign(3, std::vector<Tile>(4, Tile{Floor}));
  gs.CurrentLevel.Tiles[1][2].Type = Altar;
  gs.CurrentLevel.Tiles[0][3].Type = Door;
  gs.CurrentLevel.Depth = 4;
  gs.deepestDepth = 6;
  gs.Player.Position = {2, 1};
  gs.Player.BaseAC = 6;

  EXPECT_TRUE(OnAltarHere(gs));
  EXPECT_EQ(TileUnderPlayer(gs), Altar);
  // IsClosedDoor takes x before y. Coordinates off the grid, such as (4,0) and (-1,0), return
  // false.
  EXPECT_TRUE(IsClosedDoor(gs, 3, 0));
  EXPECT_FALSE(IsClosedDoor(gs, 2, 1));
  EXPECT_FALSE(IsClosedDoor(gs, 4, 0));
  EXPECT_FALSE(IsClosedDoor(gs, -1, 0));
  EXPECT_EQ(DeepestDepth(gs), 6);
  // Off the grid, OnAltarHere is false and TileUnderPlayer reports Wall.
  gs.Player.Position = {9, 9};
  EXPECT_FALSE(OnAltarHere(gs)) << "off the grid";
  EXPECT_EQ(TileUnderPlayer(gs), Wall);
  gs.Player.Position = {2, 1};

  Inventory& inv = gs.Player.Inventory;
  EXPECT_TRUE(InventoryEmpty(gs));
  // Template 3 is Plate Mail, as SlotItem confirms below.
  Item plate = armorTemplates()[3].Item;
  plate.Enchant = 1;
  Item corpse;
  corpse.Kind = ItemKindFood;
  corpse.Name = "rat corpse";
  corpse.IsCorpse = true;
  inv.Slots[4] = corpse;
  inv.Slots[2] = plate;
  inv.Slots[9] = corpse;
  inv.setArmor(2);
  inv.Gold = 17;
  EXPECT_FALSE(InventoryEmpty(gs));
  // Wearing the +1 plate raises AC from the base 6 to 11.
  EXPECT_EQ(EffectiveAC(gs), 6 + 5);
  EXPECT_EQ(Gold(gs), 17);
  // CorpseSlots lists, in ascending order, the slot indices that hold items with IsCorpse set.
  EXPECT_EQ(CorpseSlots(gs), (std::vector<int64_t>{4, 9}));
  EXPECT_EQ(SlotItem(gs, 2)->Name, "Plate Mail");
  EXPECT_FALSE(SlotItem(gs, 3));
  // An empty slot (3) and indices out of range (26, -1) all give an empty result.
  EXPECT_FALSE(SlotItem(gs, 26));
  EXPECT_FALSE(SlotItem(gs, -1));

  PlacedItem here{corpse, {2, 1}, 0, false};
  PlacedItem there{plate, {1, 1}, 0, false};
  gs.CurrentLevel.Items = {here, there, here};
  // Returns indices into Items for the entries at the player's tile (2,1): 0 and 2. The plate at
  // (1,1) is skipped.
  EXPECT_EQ(GroundItemIndices(gs), (std::vector<int64_t>{0, 2}));

  gs.deathCause = "a rat";
  gs.Player.Dead = true;
  // Dead alone is enough for game over, and it is not a victory.
  EXPECT_TRUE(IsGameOver(gs));
  EXPECT_FALSE(IsVictory(gs));
  EXPECT_EQ(DeathCause(gs), "a rat");
  EXPECT_EQ(BrandLine(), "VORN alpha v0.1.0");
}

TEST(Accessors, HungerLabels) {
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {-5, "Fainting"}, {0, "Fainting"}, {1, "Starving"}, {99, "Starving"},  {100, "Hungry"},
      {299, "Hungry"},  {300, "Fed"},    {799, "Fed"},    {800, "Satiated"}, {1000, "Satiated"}};
  for (const auto& [hunger, label] : cases) EXPECT_EQ(hungerLabel(hunger), label) << hunger;
}

TEST(TurnRecords, AccumulateUntilCleared) {
  GameState gs;
  // Each call appends one attacker, target and hit-flag record; nothing is replaced.
  recordAttack(gs, {1, 1}, {2, 1}, true);
  recordAttack(gs, {2, 1}, {1, 1}, false);
  recordFire(gs, {5, 5}, 1);
  gs.lastThrow.Tiles = {{1, 1}, {2, 2}};
  gs.lastThrow.Glyph = U'*';
  gs.lastThrow.ItemGlyph = U')';
  gs.lastThrow.Name = "Dagger";
  EXPECT_EQ(LastAttacks(gs),
            (std::vector<AttackEvent>{{{1, 1}, {2, 1}, true}, {{2, 1}, {1, 1}, false}}));
  EXPECT_EQ(LastFire(gs), (std::vector<FireBurst>{{{5, 5}, 1}}));
  // Each Clear call empties its own record. ClearLastThrow also zeroes both glyphs and the name.
  ClearLastAttacks(gs);
  ClearLastFire(gs);
  ClearLastThrow(gs);
  EXPECT_TRUE(LastAttacks(gs).empty());
  EXPECT_TRUE(LastFire(gs).empty());
  EXPECT_TRUE(gs.lastThrow.Tiles.empty());
  EXPECT_EQ(gs.lastThrow.Glyph, 0u);
  EXPECT_EQ(gs.lastThrow.ItemGlyph, 0u);
  EXPECT_EQ(gs.lastThrow.Name, "");
}

}  // namespace
}  // namespace vorn::game
