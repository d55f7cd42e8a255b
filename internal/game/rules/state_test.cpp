#include "game/state.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "game/levelgen.h"

namespace vorn::game {
namespace {

// The first seed from 0 up whose run draws the named occupation.
uint64_t seedFor(const std::string& occupation) {
  for (uint64_t seed = 0; seed < 100000; ++seed)
    if (pickOccupation(seed).Name == occupation) return seed;
  ADD_FAILURE() << "no seed draws " << occupation;
  return 0;
}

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

  const std::vector<Item> kit = packItems(gs);
  ASSERT_EQ(kit.size(), 2u);
  EXPECT_EQ(kit[0].Name, "Trowel");
  EXPECT_EQ(kit[0].Kind, ItemKindWeapon);
  EXPECT_EQ(kit[0].AttackBonus, 1) << "a dagger's statistics";
  EXPECT_FALSE(kit[0].Stacks) << "the starting weapon never stacks";
  EXPECT_TRUE(kit[0].IsEquipped);
  EXPECT_EQ(gs.Player.Inventory.Weapon, 0);
  EXPECT_EQ(gs.Player.Inventory.Armor, -1);
  EXPECT_EQ(kit[1].Name, "Sack of night soil");
  EXPECT_EQ(kit[1].Kind, ItemKindNone);
  EXPECT_EQ(kit[1].Effect, EffectDust);
  EXPECT_EQ(kit[1].Glyph, U'*');
  EXPECT_EQ(kit[1].Color, "");

  ASSERT_EQ(gs.messages.size(), 1u);
  EXPECT_EQ(gs.messages[0].Text, "Your quest: recover the Archmage's spectacles.");
  EXPECT_EQ(gs.Message, gs.messages[0].Text);
  EXPECT_TRUE(gs.pendingSounds.empty());
}

TEST(NewRun, SameSeedSameRun) {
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
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.rng.Intn(1000), b.rng.Intn(1000)) << "play draw " << i;
  }
}

TEST(NewRun, GeneratorsDerivedFromTheSeed) {
  const uint64_t seed = 0x0123456789abcdefULL;
  GameState gs = NewGameStateFromSeed(seed);
  RandGen play = NewRand(seed ^ 0x5bd1e995ULL);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(gs.rng.Intn(1 << 20), play.Intn(1 << 20));

  RandGen occ = NewRand(seed ^ 0x1a2b3c4dULL);
  EXPECT_EQ(gs.Occupation.Name, occupations()[occ.Intn(20)].Name);
  // The quest constant is a 32-bit value: the seed's high half is left alone.
  RandGen quest = NewRand(seed ^ 0x000000009e6c63d0ULL);
  EXPECT_EQ(gs.Quest.Title, quests()[quest.Intn(16)].Title);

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
  ASSERT_EQ(gs.levelCache.size(), 1u);
  ASSERT_TRUE(gs.levelCache.count(1));
  EXPECT_EQ(gs.levelCache.at(1), gs.CurrentLevel);
  EXPECT_EQ(DeepestDepth(gs), 1) << "the current depth counts before any turn ends";
  EXPECT_FALSE(IsGameOver(gs));
  EXPECT_EQ(HungerStatus(gs), "Fed");
  EXPECT_EQ(EffectiveAC(gs), 6);
  // The player looks around on arrival.
  ASSERT_EQ(gs.visible.size(), static_cast<size_t>(MapHeight));
  EXPECT_TRUE(gs.visible[p.Position.Y][p.Position.X]);
}

TEST(NewRun, GoodsByKind) {
  {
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
    EXPECT_EQ(gs.Player.Inventory.Gold, 0);
  }
  {
    const GameState gs = NewGameStateFromSeed(seedFor("Fishmonger"));
    const std::vector<Item> kit = packItems(gs);
    ASSERT_EQ(kit.size(), 2u);
    EXPECT_EQ(kit[0].Name, "Gutting Knife");
    EXPECT_EQ(kit[0].AttackBonus, 2) << "a short sword's statistics";
    EXPECT_EQ(kit[1].Name, "Salted fish");
    EXPECT_EQ(kit[1].Kind, ItemKindFood);
    EXPECT_EQ(kit[1].Nutrition, 100);
    EXPECT_EQ(kit[1].Glyph, U'%');
    EXPECT_EQ(kit[1].Color, "\x1b[38;5;143m");
  }
}

TEST(NewRun, StartingWeaponTier) {
  Occupation o{"Tester", "Odd Stick", "No Such Weapon", 2, "Nothing", ItemKindNone};
  const Item w = buildStartingWeapon(o);
  EXPECT_EQ(w.Name, "Odd Stick");
  EXPECT_EQ(w.AttackBonus, 1) << "an unknown tier takes the first row";
  EXPECT_EQ(w.Enchant, 2);
  EXPECT_FALSE(w.Stacks);
  EXPECT_EQ(DisplayName(w), "Odd Stick +2");
}

TEST(NewRun, OccupationLines) {
  struct Case {
    std::string name, weapon, want;
  };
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

// Every row of the occupation table, word for word.
TEST(Tables, OccupationsAsWritten) {
  struct Row {
    const char* name;
    const char* weapon;
    const char* tier;
    int64_t enchant;
    const char* goods;
    ItemKind goodsKind;
  } rows[] = {
      {"Urchin", "Sharpened Stick", "Dagger", 0, "Begging bowl", ItemKindNone},
      {"Gongfarmer", "Trowel", "Dagger", 0, "Sack of night soil", ItemKindNone},
      {"Rat Catcher", "Cudgel", "Dagger", 0, "Dead rat", ItemKindFood},
      {"Beggar", "Crutch", "Dagger", 0, "Copper coin", ItemKindGold},
      {"Swineherd", "Herding Stick", "Dagger", 0, "Strip of bacon", ItemKindFood},
      {"Chimney Sweep", "Brush Pole", "Dagger", 0, "Bag of soot", ItemKindNone},
      {"Potboy", "Iron Ladle", "Dagger", 0, "Crust of bread", ItemKindFood},
      {"Drunkard", "Heavy Bottle", "Dagger", 0, "Stale ale", ItemKindPotion},
      {"Mushroom Farmer", "Trowel", "Dagger", 0, "Cave mushroom", ItemKindFood},
      {"Beekeeper", "Smoker Pole", "Dagger", 0, "Jar of honey", ItemKindFood},
      {"Turnip Farmer", "Pitchfork", "Short Sword", 0, "Turnip", ItemKindFood},
      {"Woodcutter", "Hand Axe", "Short Sword", 0, "Bundle of kindling", ItemKindNone},
      {"Ditch Digger", "Shovel", "Short Sword", 0, "Lump of clay", ItemKindNone},
      {"Grave Digger", "Spade", "Short Sword", 0, "Tarnished locket", ItemKindNone},
      {"Cheesemaker", "Curd Cudgel", "Short Sword", 0, "Stinky cheese", ItemKindFood},
      {"Miller", "Sack-on-a-Stick", "Short Sword", 0, "Sack of flour", ItemKindNone},
      {"Tanner", "Scraping Knife", "Short Sword", 0, "Scrap of hide", ItemKindNone},
      {"Fishmonger", "Gutting Knife", "Short Sword", 0, "Salted fish", ItemKindFood},
      {"Cooper", "Crowbar", "Short Sword", 0, "Barrel hoop", ItemKindNone},
      {"Blacksmith", "Hammer", "Short Sword", 0, "Iron tongs", ItemKindNone},
  };
  const auto& t = occupations();
  ASSERT_EQ(t.size(), std::size(rows));
  for (size_t i = 0; i < t.size(); ++i) {
    const Row& want = rows[i];
    EXPECT_EQ(t[i].Name, want.name) << i;
    EXPECT_EQ(t[i].FlavorWeapon, want.weapon) << want.name;
    EXPECT_EQ(t[i].WeaponTier, want.tier) << want.name;
    EXPECT_EQ(t[i].StartingEnchant, want.enchant) << want.name;
    EXPECT_EQ(t[i].GoodsName, want.goods) << want.name;
    EXPECT_EQ(t[i].GoodsKind, want.goodsKind) << want.name;
  }
}

TEST(Tables, CurioEffects) {
  const std::vector<std::pair<std::string, ItemEffect>> cases = {
      {"Begging bowl", EffectBeg},          {"Bag of soot", EffectDust},
      {"Sack of flour", EffectDust},        {"Sack of night soil", EffectDust},
      {"Barrel hoop", EffectPatchArmor},    {"Lump of clay", EffectPatchArmor},
      {"Scrap of hide", EffectPatchArmor},  {"Iron tongs", EffectMendWeapon},
      {"Bundle of kindling", EffectKindle}, {"Tarnished locket", EffectKeepsake},
      {"begging bowl", EffectNone},         {"Dead rat", EffectNone}};
  for (const auto& [name, effect] : cases) EXPECT_EQ(curioEffect(name), effect) << name;
}

// Every text of every quest, word for word: the intro screen and the four log messages.
TEST(Tables, QuestsAsWritten) {
  struct Row {
    const char* title;
    const char* itemName;
    std::vector<std::string> intro;
    const char* senseFar;
    const char* senseNear;
    const char* pickup;
    const char* victory;
  };
  const Row rows[] = {
      {"The Sunsplinter",
       "the Sunsplinter",
       {"You are the last sworn knight of a kingdom gone to dusk.",
        "For thirteen winters no dawn has warmed these fields,",
        "since thieves dragged the Sunsplinter down into the dark.",
        "The elders speak of it still, far below, where the stair ends:",
        "a shard of the first sunrise, guttering but unbroken.",
        "Descend to the dungeon's floor. Reclaim the light.",
        "Then climb, knight -- and do not let it dim before the surface."},
       "You sense the Sunsplinter somewhere on this level...",
       "A warm golden glow leaks from the stones nearby!",
       "You grasp the Sunsplinter! Its light blazes -- escape to the surface!",
       "You escape bearing the Sunsplinter, and the dawn breaks at last."},
      {"The Stolen Crown",
       "the Iron Crown of Eddry",
       {"Word reaches you in the tavern, half a kingdom from the throne:",
        "the Iron Crown of Eddry has been stolen and dragged below.",
        "Without it the old king cannot be named, and the realm frays.",
        "They say it rests on the deepest floor, guarded and cold.",
        "You take the contract. You take the stair.",
        "Find the crown, then carry it up into daylight again."},
       "You sense the Iron Crown of Eddry somewhere on this level...",
       "Cold iron gleams faintly from somewhere close!",
       "You grasp the Iron Crown of Eddry! Escape to the surface!",
       "You escape bearing the Iron Crown of Eddry. A king will be crowned."},
      {"The Amulet of Tides",
       "the Amulet of Tides",
       {"The sea has been sick for a year, its tides forgotten.",
        "The village priestess presses a sea-worn map into your hands.",
        "\"The Amulet of Tides sank with the temple,\" she says,",
        "\"down beneath the world, where the deep water never goes.\"",
        "Walk the long stair to the bottom. Take the amulet.",
        "Bring it back to the shore, and let the ocean breathe."},
       "You sense the Amulet of Tides somewhere on this level...",
       "You hear distant surf, and a blue shimmer plays on the walls!",
       "You grasp the Amulet of Tides! Escape to the surface!",
       "You escape bearing the Amulet of Tides, and far off the sea sighs home."},
      {"The Caged Phoenix",
       "the caged phoenix",
       {"They caught a phoenix. They locked its fire in a cage of lead",
        "and buried it where no rising could ever begin.",
        "Each year the bird burns down to ash and cannot be reborn.",
        "You have heard it weeping through the dungeon's deepest cracks.",
        "Go down. Find the cage on the lowest floor. Carry it up gently --",
        "and at the surface, let the poor creature finally rise."},
       "You sense the caged phoenix somewhere on this level...",
       "You hear a small sad crackle of flame nearby!",
       "You lift the caged phoenix! It trembles with heat. Escape to the surface!",
       "You escape bearing the caged phoenix; at the gate it blazes and is reborn."},
      {"The Last Worldseed",
       "the last Worldseed",
       {"The World-Tree is dying, and with it every green thing.",
        "One seed remains -- stolen, swallowed by the under-dark,",
        "resting now on the dungeon's final floor, faintly alive.",
        "The dryads have no one else to send. They send you.",
        "Descend. Cradle the seed. Bear it back up to open sky.",
        "If it reaches the light still living, the world begins again."},
       "You sense the last Worldseed somewhere on this level...",
       "A scent of spring earth drifts from somewhere near!",
       "You cup the last Worldseed in your hands! Escape to the surface!",
       "You escape bearing the last Worldseed, and somewhere a forest stirs awake."},
      {"The Demon's Heart",
       "the Demon's Heart",
       {"A cult means to wake an old, patient evil.",
        "All they lack is the Demon's Heart -- a black coal that still beats,",
        "sealed long ago in the dungeon's deepest vault.",
        "Reach it before they do. Claim it. Carry it out yourself.",
        "It will whisper. It will promise. It will hate the surface light.",
        "Do not listen. Just climb, and end this before it begins."},
       "You sense the Demon's Heart somewhere on this level...",
       "A slow, wet thudding pulses from the dark nearby!",
       "You seize the Demon's Heart! It thrashes in your grip. Escape to the surface!",
       "You escape bearing the Demon's Heart, and the cult's dark dawn never comes."},
      {"The Cursed Tome",
       "the Tome of Unmaking",
       {"In the deepest dark lies a book that should never be read.",
        "The Tome of Unmaking -- every page a small apocalypse,",
        "left chained on an altar at the bottom of the world.",
        "A reader has gone down to recite it. You must reach it first.",
        "Take the tome before its covers are opened. Bring it up sealed.",
        "Whatever voice rises from its pages on the climb -- keep walking."},
       "You sense the Tome of Unmaking somewhere on this level...",
       "Whispered, backwards words scratch at your ears nearby!",
       "You snatch the Tome of Unmaking! Escape to the surface!",
       "You escape bearing the Tome of Unmaking, its terrible pages still shut."},
      {"Shard of the Void",
       "the Shard of the Void",
       {"Something fell from between the stars and tore a hole in the deep.",
        "From that wound a Shard of the Void was prised loose --",
        "a sliver of nothing, hungry for everything, lodged far below.",
        "Left alone it will widen until it swallows the dungeon, then the sky.",
        "Go down to the lowest floor. Wrap the shard. Take it from this place.",
        "Climb fast. The dark it leaves behind will not want you to leave."},
       "You sense the Shard of the Void somewhere on this level...",
       "The torchlight bends and dims toward something near!",
       "You wrest free the Shard of the Void! Escape to the surface!",
       "You escape bearing the Shard of the Void, and the wound in the world closes."},
      {"The King's Sandwich",
       "the King's lost sandwich",
       {"His Majesty has not stopped crying for three entire days.",
        "Goblins -- GOBLINS -- made off with his royal afternoon sandwich.",
        "Triple-cured ham. Aged cheese. The good mustard. Gone. Underground.",
        "The court wizard refuses to descend on grounds of \"dignity.\"",
        "So the reward, and the glory, and the indigestion, fall to you.",
        "Retrieve the sandwich from the dungeon's bottom. Return it. Intact-ish.",
        "The King has promised not to ask what the goblins did to it."},
       "You sense the King's lost sandwich somewhere on this level...",
       "An unmistakable whiff of the good mustard hangs nearby!",
       "You grab the King's lost sandwich! Only slightly nibbled. Escape to the surface!",
       "You escape bearing the King's lost sandwich. He weeps anew, this time with joy."},
      {"The Great Cheese Wheel",
       "the Legendary Cheese Wheel",
       {"Long ago, a master cheesemonger rolled his finest wheel too far.",
        "It bounced down the dungeon stairs and was never seen again.",
        "Generations of brave gourmands have sought it. None returned.",
        "(In fairness, several simply opened a restaurant down there.)",
        "The Cheesemongers' Guild now turns, in desperation, to you.",
        "Descend. Locate the Legendary Cheese Wheel. Roll it home.",
        "It is large. It is heavy. It is, reportedly, magnificent."},
       "You sense the Legendary Cheese Wheel somewhere on this level...",
       "A rich, aged aroma rolls toward you from nearby!",
       "You heave up the Legendary Cheese Wheel! Escape to the surface!",
       "You escape bearing the Legendary Cheese Wheel. The Guild declares a feast."},
      {"The Wizard's Spectacles",
       "the Archmage's spectacles",
       {"The Archmage has lost his spectacles. Again.",
        "Last time it was the hat. The time before that, his own tower.",
        "He is certain -- absolutely certain -- they rolled \"somewhere down there,\"",
        "by which he means the bottom of a fifteen-level dungeon. Naturally.",
        "Without them he keeps misreading spells. Yesterday it rained frogs.",
        "Fetch the spectacles before he tries to fix the weather himself.",
        "Down to the bottom, grab the glasses, and hurry back up."},
       "You sense the Archmage's spectacles somewhere on this level...",
       "A glint of polished glass winks at you from nearby!",
       "You scoop up the Archmage's spectacles! Escape to the surface!",
       "You escape bearing the Archmage's spectacles. He squints, then beams."},
      {"The Ring in the Deep",
       "the Ring of Mordrath",
       {"The dwarves dug too greedily and too deep beneath this mountain,",
        "and what they woke drove them screaming into the dark forever.",
        "Yet down in the lowest delving one thing still waits, patient and plain:",
        "the Ring of Mordrath, a small gold band that masters all others.",
        "Were it claimed by the Shadow, no free land would stand a season.",
        "You are small, and the road is long, but the small may yet go unseen.",
        "Walk to the mountain's root. Take the Ring. Then run for the light."},
       "You sense the Ring of Mordrath somewhere on this level...",
       "A whisper in a tongue you should not know hums nearby!",
       "You grasp the Ring of Mordrath! It is heavier than its size. Escape to the surface!",
       "You escape bearing the Ring of Mordrath, and the Shadow's hour passes by."},
      {"Under the Sleeping Wyrm",
       "the Heart of the Hoard",
       {"Beneath the Lonely Deep coils a wyrm upon a stolen kingdom's gold,",
        "and at the hoard's center rests the Heart of the Hoard --",
        "the great gem of the mountain-dwarves, taken when their halls fell.",
        "Reclaim it, and an exiled folk may at last go home.",
        "But the dragon sleeps lightly, and a thief must tread like a shadow.",
        "Slip down to the hoard. Lift the gem. And whatever you do --",
        "do not wake the wyrm before you reach the upper air."},
       "You sense the Heart of the Hoard somewhere on this level...",
       "A great gem blazes among the gold somewhere near!",
       "You pluck the Heart of the Hoard! The wyrm stirs. Escape to the surface!",
       "You escape bearing the Heart of the Hoard, and a homeless people are made whole."},
      {"The Sunsplinter Scimitar",
       "the Sunsplinter Scimitar",
       {"Far below lies the Underdark, where the spider-queen's children weave,",
        "and the sunless drow plot in cities carved from the bones of the world.",
        "In their deepest hold hangs a scimitar of frost-bright steel,",
        "the Sunsplinter, forged for a hero who never came to claim it.",
        "You alone have walked toward the dark when all others fled it.",
        "Descend past the webs to the lowest hall. Take up the blade.",
        "Then carry its cold light back to a sky you can scarcely remember."},
       "You sense the Sunsplinter Scimitar somewhere on this level...",
       "A blade of pale frost-light glimmers in the dark nearby!",
       "You take up the Sunsplinter Scimitar! It hums in your hand. Escape to the surface!",
       "You escape bearing the Sunsplinter Scimitar, out of the dark and into dawn."},
      {"The Spider-Queen's Captive",
       "the captive ranger",
       {"Your companion was taken -- dragged down into the spider-queen's web,",
        "into the lightless under-realm where the dark elves keep their prizes.",
        "Bound in silk on the deepest floor, they still draw breath. Barely.",
        "No host marches into the Underdark. No army dares the descent.",
        "So you go alone, blade drawn, down through the webbed and whispering dark.",
        "Reach the lowest hall. Cut your friend free. Carry them up to the light.",
        "The whole hungry dark will wake behind you. Climb anyway."},
       "You sense the captive ranger somewhere on this level...",
       "You hear a muffled, struggling cry from somewhere near!",
       "You free the captive ranger! They cling to you, breathing. Escape to the surface!",
       "You escape bearing the captive ranger, two shadows climbing back toward dawn."},
      {"The Lich's Phylactery",
       "the lich's phylactery",
       {"A lich rules the lower dungeon, deathless, because death is hidden.",
        "Its soul is bound into a phylactery sealed on the lowest floor,",
        "and while that vessel endures, the thing simply cannot be slain.",
        "The clerics cannot reach it. The armies that tried now serve it.",
        "Slip past the dead to the deepest vault. Take the phylactery whole.",
        "Bear it to the surface, where the priests can unmake it in the sun.",
        "The lich will know the instant you touch it. Climb like the wind."},
       "You sense the lich's phylactery somewhere on this level...",
       "A cold, soul-thin light pulses from somewhere nearby!",
       "You seize the lich's phylactery! The dead howl. Escape to the surface!",
       "You escape bearing the lich's phylactery, and the deathless king begins to die."},
  };
  const auto& t = quests();
  ASSERT_EQ(t.size(), std::size(rows));
  for (size_t i = 0; i < t.size(); ++i) {
    const Row& want = rows[i];
    EXPECT_EQ(t[i].Title, want.title) << i;
    EXPECT_EQ(t[i].ItemName, want.itemName) << want.title;
    EXPECT_EQ(t[i].Intro, want.intro) << want.title;
    EXPECT_EQ(t[i].SenseFar, want.senseFar) << want.title;
    EXPECT_EQ(t[i].SenseNear, want.senseNear) << want.title;
    EXPECT_EQ(t[i].Pickup, want.pickup) << want.title;
    EXPECT_EQ(t[i].Victory, want.victory) << want.title;
  }
}

TEST(Accessors, ReadTheState) {
  GameState gs;
  gs.CurrentLevel.Tiles.assign(3, std::vector<Tile>(4, Tile{Floor}));
  gs.CurrentLevel.Tiles[1][2].Type = Altar;
  gs.CurrentLevel.Tiles[0][3].Type = Door;
  gs.CurrentLevel.Depth = 4;
  gs.deepestDepth = 6;
  gs.Player.Position = {2, 1};
  gs.Player.BaseAC = 6;

  EXPECT_TRUE(OnAltarHere(gs));
  EXPECT_EQ(TileUnderPlayer(gs), Altar);
  EXPECT_TRUE(IsClosedDoor(gs, 3, 0));
  EXPECT_FALSE(IsClosedDoor(gs, 2, 1));
  EXPECT_FALSE(IsClosedDoor(gs, 4, 0));
  EXPECT_FALSE(IsClosedDoor(gs, -1, 0));
  EXPECT_EQ(DeepestDepth(gs), 6);
  gs.Player.Position = {9, 9};
  EXPECT_FALSE(OnAltarHere(gs)) << "off the grid";
  EXPECT_EQ(TileUnderPlayer(gs), Wall);
  gs.Player.Position = {2, 1};

  Inventory& inv = gs.Player.Inventory;
  EXPECT_TRUE(InventoryEmpty(gs));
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
  EXPECT_EQ(EffectiveAC(gs), 6 + 5);
  EXPECT_EQ(Gold(gs), 17);
  EXPECT_EQ(CorpseSlots(gs), (std::vector<int64_t>{4, 9}));
  EXPECT_EQ(SlotItem(gs, 2)->Name, "Plate Mail");
  EXPECT_FALSE(SlotItem(gs, 3));
  EXPECT_FALSE(SlotItem(gs, 26));
  EXPECT_FALSE(SlotItem(gs, -1));

  PlacedItem here{corpse, {2, 1}, 0, false};
  PlacedItem there{plate, {1, 1}, 0, false};
  gs.CurrentLevel.Items = {here, there, here};
  EXPECT_EQ(GroundItemIndices(gs), (std::vector<int64_t>{0, 2}));

  gs.deathCause = "a rat";
  gs.Player.Dead = true;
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
