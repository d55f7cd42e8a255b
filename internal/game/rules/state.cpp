/*
 * Holds the fixed tables of starting occupations and quests, builds a fresh run from a single
 * seed, and offers read-only queries and per-turn event logs over a GameState.
 * NewGameStateFromSeed derives the level, occupation, quest and play random stream from that one
 * seed, so the same seed always gives the same opening. Before returning, it fills in the player,
 * their starting weapon and goods, the quest note, field of view and the depth-1 cache entry. The
 * accessor functions below only read the state. The record and clear functions add to or empty the
 * per-turn attack, fire and throw lists that other code reads.
 */
#include "game/state.h"

#include <cctype>

#include "game/fov.h"
#include "game/levelgen.h"
#include "text_match.h"

namespace vorn::game {

// Builds the occupation table once, on first call, and returns it by reference. Each row holds the
// name, the flavour weapon, the weapon template it copies, the starting enchant, and the goods
// name and kind. The first ten rows use the "Dagger" tier and the last ten use "Short Sword".
// Every row starts at enchant 0.
const std::vector<Occupation>& occupations() {
  // Each ItemKindNone goods name in this table has a matching case in curioEffect, so none of
  // those curios ends up with EffectNone. Only the Beggar row uses ItemKindGold, which becomes
  // coins rather than an item.
  static const std::vector<Occupation> table = {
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
  // Callers keep this reference, so the table must stay static and must not be rebuilt per call.
  return table;
}

// Builds the sixteen quests once and returns them by reference. Each entry holds a title and the
// item name that NewGameStateFromSeed puts in the opening note. It then holds the intro lines,
// followed by the text for sensing the item on a level, being near it, picking it up and escaping
// with it.
const std::vector<Quest>& quests() {
  // The number of entries sets the range that pickQuest draws from. Adding or removing a quest
  // changes which quest an existing seed selects.
  static const std::vector<Quest> table = {
      {"The Sunsplinter",
       "the Sunsplinter",
       {
           "You are the last sworn knight of a kingdom gone to dusk.",
           "For thirteen winters no dawn has warmed these fields,",
           "since thieves dragged the Sunsplinter down into the dark.",
           "The elders speak of it still, far below, where the stair ends:",
           "a shard of the first sunrise, guttering but unbroken.",
           "Descend to the dungeon's floor. Reclaim the light.",
           "Then climb, knight -- and do not let it dim before the surface.",
       },
       "You sense the Sunsplinter somewhere on this level...",
       "A warm golden glow leaks from the stones nearby!",
       "You grasp the Sunsplinter! Its light blazes -- escape to the surface!",
       "You escape bearing the Sunsplinter, and the dawn breaks at last."},
      {"The Stolen Crown",
       "the Iron Crown of Eddry",
       {
           "Word reaches you in the tavern, half a kingdom from the throne:",
           "the Iron Crown of Eddry has been stolen and dragged below.",
           "Without it the old king cannot be named, and the realm frays.",
           "They say it rests on the deepest floor, guarded and cold.",
           "You take the contract. You take the stair.",
           "Find the crown, then carry it up into daylight again.",
       },
       "You sense the Iron Crown of Eddry somewhere on this level...",
       "Cold iron gleams faintly from somewhere close!",
       "You grasp the Iron Crown of Eddry! Escape to the surface!",
       "You escape bearing the Iron Crown of Eddry. A king will be crowned."},
      {"The Amulet of Tides",
       "the Amulet of Tides",
       {
           "The sea has been sick for a year, its tides forgotten.",
           "The village priestess presses a sea-worn map into your hands.",
           "\"The Amulet of Tides sank with the temple,\" she says,",
           "\"down beneath the world, where the deep water never goes.\"",
           "Walk the long stair to the bottom. Take the amulet.",
           "Bring it back to the shore, and let the ocean breathe.",
       },
       "You sense the Amulet of Tides somewhere on this level...",
       "You hear distant surf, and a blue shimmer plays on the walls!",
       "You grasp the Amulet of Tides! Escape to the surface!",
       "You escape bearing the Amulet of Tides, and far off the sea sighs home."},
      {"The Caged Phoenix",
       "the caged phoenix",
       {
           "They caught a phoenix. They locked its fire in a cage of lead",
           "and buried it where no rising could ever begin.",
           "Each year the bird burns down to ash and cannot be reborn.",
           "You have heard it weeping through the dungeon's deepest cracks.",
           "Go down. Find the cage on the lowest floor. Carry it up gently --",
           "and at the surface, let the poor creature finally rise.",
       },
       "You sense the caged phoenix somewhere on this level...",
       "You hear a small sad crackle of flame nearby!",
       "You lift the caged phoenix! It trembles with heat. Escape to the surface!",
       "You escape bearing the caged phoenix; at the gate it blazes and is reborn."},
      {"The Last Worldseed",
       "the last Worldseed",
       {
           "The World-Tree is dying, and with it every green thing.",
           "One seed remains -- stolen, swallowed by the under-dark,",
           "resting now on the dungeon's final floor, faintly alive.",
           "The dryads have no one else to send. They send you.",
           "Descend. Cradle the seed. Bear it back up to open sky.",
           "If it reaches the light still living, the world begins again.",
       },
       "You sense the last Worldseed somewhere on this level...",
       "A scent of spring earth drifts from somewhere near!",
       "You cup the last Worldseed in your hands! Escape to the surface!",
       "You escape bearing the last Worldseed, and somewhere a forest stirs awake."},
      {"The Demon's Heart",
       "the Demon's Heart",
       {
           "A cult means to wake an old, patient evil.",
           "All they lack is the Demon's Heart -- a black coal that still beats,",
           "sealed long ago in the dungeon's deepest vault.",
           "Reach it before they do. Claim it. Carry it out yourself.",
           "It will whisper. It will promise. It will hate the surface light.",
           "Do not listen. Just climb, and end this before it begins.",
       },
       "You sense the Demon's Heart somewhere on this level...",
       "A slow, wet thudding pulses from the dark nearby!",
       "You seize the Demon's Heart! It thrashes in your grip. Escape to the surface!",
       "You escape bearing the Demon's Heart, and the cult's dark dawn never comes."},
      {"The Cursed Tome",
       "the Tome of Unmaking",
       {
           "In the deepest dark lies a book that should never be read.",
           "The Tome of Unmaking -- every page a small apocalypse,",
           "left chained on an altar at the bottom of the world.",
           "A reader has gone down to recite it. You must reach it first.",
           "Take the tome before its covers are opened. Bring it up sealed.",
           "Whatever voice rises from its pages on the climb -- keep walking.",
       },
       "You sense the Tome of Unmaking somewhere on this level...",
       "Whispered, backwards words scratch at your ears nearby!",
       "You snatch the Tome of Unmaking! Escape to the surface!",
       "You escape bearing the Tome of Unmaking, its terrible pages still shut."},
      {"Shard of the Void",
       "the Shard of the Void",
       {
           "Something fell from between the stars and tore a hole in the deep.",
           "From that wound a Shard of the Void was prised loose --",
           "a sliver of nothing, hungry for everything, lodged far below.",
           "Left alone it will widen until it swallows the dungeon, then the sky.",
           "Go down to the lowest floor. Wrap the shard. Take it from this place.",
           "Climb fast. The dark it leaves behind will not want you to leave.",
       },
       "You sense the Shard of the Void somewhere on this level...",
       "The torchlight bends and dims toward something near!",
       "You wrest free the Shard of the Void! Escape to the surface!",
       "You escape bearing the Shard of the Void, and the wound in the world closes."},
      {"The King's Sandwich",
       "the King's lost sandwich",
       {
           "His Majesty has not stopped crying for three entire days.",
           "Goblins -- GOBLINS -- made off with his royal afternoon sandwich.",
           "Triple-cured ham. Aged cheese. The good mustard. Gone. Underground.",
           "The court wizard refuses to descend on grounds of \"dignity.\"",
           "So the reward, and the glory, and the indigestion, fall to you.",
           "Retrieve the sandwich from the dungeon's bottom. Return it. Intact-ish.",
           "The King has promised not to ask what the goblins did to it.",
       },
       "You sense the King's lost sandwich somewhere on this level...",
       "An unmistakable whiff of the good mustard hangs nearby!",
       "You grab the King's lost sandwich! Only slightly nibbled. Escape to the surface!",
       "You escape bearing the King's lost sandwich. He weeps anew, this time with joy."},
      {"The Great Cheese Wheel",
       "the Legendary Cheese Wheel",
       {
           "Long ago, a master cheesemonger rolled his finest wheel too far.",
           "It bounced down the dungeon stairs and was never seen again.",
           "Generations of brave gourmands have sought it. None returned.",
           "(In fairness, several simply opened a restaurant down there.)",
           "The Cheesemongers' Guild now turns, in desperation, to you.",
           "Descend. Locate the Legendary Cheese Wheel. Roll it home.",
           "It is large. It is heavy. It is, reportedly, magnificent.",
       },
       "You sense the Legendary Cheese Wheel somewhere on this level...",
       "A rich, aged aroma rolls toward you from nearby!",
       "You heave up the Legendary Cheese Wheel! Escape to the surface!",
       "You escape bearing the Legendary Cheese Wheel. The Guild declares a feast."},
      {"The Wizard's Spectacles",
       "the Archmage's spectacles",
       {
           "The Archmage has lost his spectacles. Again.",
           "Last time it was the hat. The time before that, his own tower.",
           "He is certain -- absolutely certain -- they rolled \"somewhere down there,\"",
           "by which he means the bottom of a fifteen-level dungeon. Naturally.",
           "Without them he keeps misreading spells. Yesterday it rained frogs.",
           "Fetch the spectacles before he tries to fix the weather himself.",
           "Down to the bottom, grab the glasses, and hurry back up.",
       },
       "You sense the Archmage's spectacles somewhere on this level...",
       "A glint of polished glass winks at you from nearby!",
       "You scoop up the Archmage's spectacles! Escape to the surface!",
       "You escape bearing the Archmage's spectacles. He squints, then beams."},
      {"The Ring in the Deep",
       "the Ring of Mordrath",
       {
           "The dwarves dug too greedily and too deep beneath this mountain,",
           "and what they woke drove them screaming into the dark forever.",
           "Yet down in the lowest delving one thing still waits, patient and plain:",
           "the Ring of Mordrath, a small gold band that masters all others.",
           "Were it claimed by the Shadow, no free land would stand a season.",
           "You are small, and the road is long, but the small may yet go unseen.",
           "Walk to the mountain's root. Take the Ring. Then run for the light.",
       },
       "You sense the Ring of Mordrath somewhere on this level...",
       "A whisper in a tongue you should not know hums nearby!",
       "You grasp the Ring of Mordrath! It is heavier than its size. Escape to the surface!",
       "You escape bearing the Ring of Mordrath, and the Shadow's hour passes by."},
      {"Under the Sleeping Wyrm",
       "the Heart of the Hoard",
       {
           "Beneath the Lonely Deep coils a wyrm upon a stolen kingdom's gold,",
           "and at the hoard's center rests the Heart of the Hoard --",
           "the great gem of the mountain-dwarves, taken when their halls fell.",
           "Reclaim it, and an exiled folk may at last go home.",
           "But the dragon sleeps lightly, and a thief must tread like a shadow.",
           "Slip down to the hoard. Lift the gem. And whatever you do --",
           "do not wake the wyrm before you reach the upper air.",
       },
       "You sense the Heart of the Hoard somewhere on this level...",
       "A great gem blazes among the gold somewhere near!",
       "You pluck the Heart of the Hoard! The wyrm stirs. Escape to the surface!",
       "You escape bearing the Heart of the Hoard, and a homeless people are made whole."},
      {"The Sunsplinter Scimitar",
       "the Sunsplinter Scimitar",
       {
           "Far below lies the Underdark, where the spider-queen's children weave,",
           "and the sunless drow plot in cities carved from the bones of the world.",
           "In their deepest hold hangs a scimitar of frost-bright steel,",
           "the Sunsplinter, forged for a hero who never came to claim it.",
           "You alone have walked toward the dark when all others fled it.",
           "Descend past the webs to the lowest hall. Take up the blade.",
           "Then carry its cold light back to a sky you can scarcely remember.",
       },
       "You sense the Sunsplinter Scimitar somewhere on this level...",
       "A blade of pale frost-light glimmers in the dark nearby!",
       "You take up the Sunsplinter Scimitar! It hums in your hand. Escape to the surface!",
       "You escape bearing the Sunsplinter Scimitar, out of the dark and into dawn."},
      {"The Spider-Queen's Captive",
       "the captive ranger",
       {
           "Your companion was taken -- dragged down into the spider-queen's web,",
           "into the lightless under-realm where the dark elves keep their prizes.",
           "Bound in silk on the deepest floor, they still draw breath. Barely.",
           "No host marches into the Underdark. No army dares the descent.",
           "So you go alone, blade drawn, down through the webbed and whispering dark.",
           "Reach the lowest hall. Cut your friend free. Carry them up to the light.",
           "The whole hungry dark will wake behind you. Climb anyway.",
       },
       "You sense the captive ranger somewhere on this level...",
       "You hear a muffled, struggling cry from somewhere near!",
       "You free the captive ranger! They cling to you, breathing. Escape to the surface!",
       "You escape bearing the captive ranger, two shadows climbing back toward dawn."},
      {"The Lich's Phylactery",
       "the lich's phylactery",
       {
           "A lich rules the lower dungeon, deathless, because death is hidden.",
           "Its soul is bound into a phylactery sealed on the lowest floor,",
           "and while that vessel endures, the thing simply cannot be slain.",
           "The clerics cannot reach it. The armies that tried now serve it.",
           "Slip past the dead to the deepest vault. Take the phylactery whole.",
           "Bear it to the surface, where the priests can unmake it in the sun.",
           "The lich will know the instant you touch it. Climb like the wind.",
       },
       "You sense the lich's phylactery somewhere on this level...",
       "A cold, soul-thin light pulses from somewhere nearby!",
       "You seize the lich's phylactery! The dead howl. Escape to the surface!",
       "You escape bearing the lich's phylactery, and the deathless king begins to die."},
  };
  // The static local is built once and then shared by every caller for the rest of the run.
  return table;
}

// Maps a curio's goods name to its use effect by exact, case-sensitive string match. The name must
// be spelled the same as the GoodsName in the occupation table. Any other name, including food or
// potion goods, returns EffectNone.
ItemEffect curioEffect(const std::string& name) {
  if (name == "Begging bowl") return EffectBeg;
  // Three different goods share the dust effect, so renaming any one of them here or in the table
  // quietly turns it into an inert item.
  if (name == "Bag of soot" || name == "Sack of flour" || name == "Sack of night soil")
    return EffectDust;
  // These three goods all patch armor. Other goods get their own effect.
  if (name == "Barrel hoop" || name == "Lump of clay" || name == "Scrap of hide")
    return EffectPatchArmor;
  if (name == "Iron tongs") return EffectMendWeapon;
  if (name == "Bundle of kindling") return EffectKindle;
  if (name == "Tarnished locket") return EffectKeepsake;
  return EffectNone;
}

// ---- a new run ----

Occupation pickOccupation(uint64_t runSeed) {
  // The seed is XORed with a constant that differs from the ones used for the quest and play
  // streams. This keeps the three draws from one run seed from sharing the same random sequence.
  RandGen gen = NewRand(runSeed ^ 0x1a2b3c4dULL);
  const auto& table = occupations();
  // The drawn value indexes the table directly. Reordering the table therefore changes which
  // occupation a given seed produces.
  const int64_t pick = gen.Intn(static_cast<int64_t>(table.size()));
  return table[pick];
}

Quest pickQuest(uint64_t runSeed) {
  // The 32-bit constant is zero-extended before the XOR, so only the low 32 bits of the seed are
  // changed. It still differs from the occupation and play constants, which keeps this stream
  // separate.
  RandGen gen = NewRand(runSeed ^ uint64_t{0x9e6c63d0U});
  const auto& table = quests();
  const int64_t pick = gen.Intn(static_cast<int64_t>(table.size()));
  return table[pick];
}

// Builds the opening sentence from the lowercased occupation and weapon names. For example,
// "Urchin" with "Sharpened Stick" gives "An urchin, you grasp your sharpened stick and descend
// into the dark."
std::string buildOccupationLine(const Occupation& o) {
  const std::string name = lowerASCII(o.Name);
  const std::string weapon = lowerASCII(o.FlavorWeapon);
  // The vowel test runs on the already lowercased name, so an upper-case first letter still picks
  // "An". An empty name falls back to "A".
  const bool vowel = !name.empty() && std::string_view("aeiou").find(name[0]) != std::string::npos;
  return std::string(vowel ? "An" : "A") + " " + name + ", you grasp your " + weapon +
         " and descend into the dark.";
}

// Copies the stats of the weapon template whose name equals the occupation's tier, then gives it
// the flavour name. If no template matches, it keeps the first template, so weaponTemplates must
// not be empty or front() is invalid.
Item buildStartingWeapon(const Occupation& o) {
  const auto& table = weaponTemplates();
  Item item = table.front().Item;
  for (const tieredItem& t : table) {
    if (t.Item.Name == o.WeaponTier) {
      item = t.Item;
      break;
    }
  }
  // The rename comes after the template copy, so the item keeps the template's stats but shows the
  // occupation's weapon name.
  item.Name = o.FlavorWeapon;
  item.Enchant = o.StartingEnchant;
  // Set to false so the starting weapon takes its own inventory slot and never merges with another
  // item.
  item.Stacks = false;
  return item;
}

// Turns the occupation's goods into an item. Potions heal 5, food gives 100 nutrition, and
// anything else becomes a '*' curio whose effect comes from curioEffect. Gold goods would also
// reach the default branch, but NewGameStateFromSeed adds gold as coins and never calls this for
// them.
Item buildGoodsItem(const Occupation& o) {
  Item item;
  switch (o.GoodsKind) {
    case ItemKindPotion:
      item.Kind = ItemKindPotion;
      item.Effect = EffectHeal;
      item.HealAmount = 5;
      item.Glyph = U'!';
      item.Color = colorEscape(203);
      break;
    case ItemKindFood:
      item.Kind = ItemKindFood;
      item.Nutrition = 100;
      item.Glyph = U'%';
      item.Color = colorEscape(143);
      break;
    default:
      item.Kind = ItemKindNone;
      item.Glyph = U'*';
      item.Effect = curioEffect(o.GoodsName);
      break;
  }
  // The name is set after the switch for every kind. For curios, this is the same string that
  // curioEffect was matched against.
  item.Name = o.GoodsName;
  return item;
}

// Uses a third constant, distinct from the occupation and quest ones, so in-play randomness does
// not repeat the opening picks.
RandGen NewPlayRand(uint64_t runSeed) { return NewRand(runSeed ^ 0x5bd1e995ULL); }

// Draws a new run seed and builds the state from it. Replaying a run needs the seed that
// NewGameStateFromSeed stores.
GameState NewGameState() { return NewGameStateFromSeed(newRunSeed()); }

// Builds a complete starting state from one seed, so the same seed always gives the same level 1,
// occupation, quest and play stream.
GameState NewGameStateFromSeed(uint64_t runSeed) {
  GameState gs;
  // The level is generated first because the player's start position below comes from it.
  gs.CurrentLevel = GenerateLevel(MapWidth, MapHeight, 1, runSeed);
  gs.Occupation = pickOccupation(runSeed);
  gs.rng = NewPlayRand(runSeed);
  gs.Quest = pickQuest(runSeed);
  // This depends on gs.Occupation, so it must run after pickOccupation.
  gs.OccupationLine = buildOccupationLine(gs.Occupation);
  gs.runSeed = runSeed;

  game::Player& p = gs.Player;
  p.Position = gs.CurrentLevel.Start;
  p.HitPoints = startingHitPoints;
  p.MaxHitPoints = startingHitPoints;
  p.Inventory = NewInventory();
  p.Level = 1;
  p.Experience = 0;
  p.BaseAC = startingBaseAC;
  p.BaseToHit = 0;
  p.Hunger = startingHunger;

  // A negative slot means the weapon was not added. Only a non-negative slot is then equipped.
  const int64_t weaponSlot = p.Inventory.Add(buildStartingWeapon(gs.Occupation));
  if (weaponSlot >= 0) p.Inventory.setWeapon(weaponSlot);

  // Gold goods become 5 coins in the purse. Every other kind is added to the inventory as an item.
  // A failed Add here is not checked.
  if (gs.Occupation.GoodsKind == ItemKindGold) {
    p.Inventory.Gold += 5;
  } else {
    p.Inventory.Add(buildGoodsItem(gs.Occupation));
  }

  // The note is queued before play starts, so it appears as the run's first message.
  note(gs, "Your quest: recover " + gs.Quest.ItemName + ".");
  updateFOV(gs);
  // Cached under key 1, the same depth passed to GenerateLevel. This happens after updateFOV so
  // the cached copy reflects the state after the first FOV pass.
  gs.levelCache[1] = gs.CurrentLevel;
  return gs;
}

// ---- read accessors ----

std::string hungerLabel(int64_t hunger) {
  // Thresholds are checked from lowest to highest, so each value falls in the first band it fits.
  // For example, 250 gives "Hungry", 800 gives "Satiated", and 0 or any negative value gives
  // "Fainting".
  if (hunger <= 0) return "Fainting";
  if (hunger < 100) return "Starving";
  if (hunger < 300) return "Hungry";
  if (hunger < 800) return "Fed";
  return "Satiated";
}

// The run ends either through death or victory. IsVictory tells the two apart.
bool IsGameOver(const GameState& gs) { return gs.Player.Dead || gs.won; }
bool IsVictory(const GameState& gs) { return gs.won; }
std::string DeathCause(const GameState& gs) { return gs.deathCause; }
int64_t Kills(const GameState& gs) { return gs.kills; }

int64_t DeepestDepth(const GameState& gs) {
  // Takes the larger of the recorded deepest depth and the current depth. This means the current
  // level counts even before deepestDepth has been updated for it.
  return gs.deepestDepth > gs.CurrentLevel.Depth ? gs.deepestDepth : gs.CurrentLevel.Depth;
}

int64_t Turns(const GameState& gs) { return gs.turns; }
int64_t Gold(const GameState& gs) { return gs.Player.Inventory.Gold; }

int64_t EffectiveAC(const GameState& gs) {
  const Item* armor = gs.Player.Inventory.ArmorItem();
  // With no armor equipped, only BaseAC counts. Otherwise the armor's EffectiveDefense is added to
  // it.
  return gs.Player.BaseAC + (armor ? armor->EffectiveDefense() : 0);
}

std::string HungerStatus(const GameState& gs) { return hungerLabel(gs.Player.Hunger); }

// Checks the item slots only. Gold in the purse does not make the inventory non-empty.
bool InventoryEmpty(const GameState& gs) {
  for (const auto& slot : gs.Player.Inventory.Slots)
    if (slot) return false;
  return true;
}

// Returns a copy of the item in that slot, or nothing if at() gives null. Changing the returned
// value does not change the inventory.
std::optional<Item> SlotItem(const GameState& gs, int64_t slot) {
  const Item* item = gs.Player.Inventory.at(slot);
  if (!item) return std::nullopt;
  return *item;
}

std::vector<int64_t> CorpseSlots(const GameState& gs) {
  std::vector<int64_t> out;
  // Walks every slot index up to inventorySlots through at() and collects the slots that hold a
  // corpse. The result is in ascending slot order.
  for (int64_t i = 0; i < inventorySlots; ++i) {
    const Item* item = gs.Player.Inventory.at(i);
    if (item && item->IsCorpse) out.push_back(i);
  }
  return out;
}

// Returns the positions in CurrentLevel.Items of every item on the player's tile, in vector order.
// These indices stop matching once the Items vector is changed.
std::vector<int64_t> GroundItemIndices(const GameState& gs) {
  std::vector<int64_t> out;
  const auto& items = gs.CurrentLevel.Items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Position == gs.Player.Position) out.push_back(static_cast<int64_t>(i));
  return out;
}

bool OnAltarHere(const GameState& gs) {
  const Position p = gs.Player.Position;
  // The bounds check comes first so the Tiles lookup is never made for an off-grid position. Note
  // that Tiles is indexed by row Y, then column X.
  return gs.CurrentLevel.InBounds(p) && gs.CurrentLevel.Tiles[p.Y][p.X].Type == Altar;
}

bool IsClosedDoor(const GameState& gs, int64_t x, int64_t y) {
  // Off-grid coordinates return false instead of indexing outside Tiles. A true result requires
  // the tile's type to be Door.
  return gs.CurrentLevel.InBounds(x, y) && gs.CurrentLevel.Tiles[y][x].Type == Door;
}

uint8_t TileUnderPlayer(const GameState& gs) {
  const Position p = gs.Player.Position;
  // Off the grid there is nothing to stand on; report rock rather than read outside it.
  if (!gs.CurrentLevel.InBounds(p)) return Wall;
  return gs.CurrentLevel.Tiles[p.Y][p.X].Type;
}

std::string BrandLine() { return "VORN alpha v0.1.0"; }

// ---- per-turn records ----

void recordAttack(GameState& gs, Position from, Position to, bool hit) {
  // Events pile up in order until ClearLastAttacks is called. If nothing clears them, they build
  // up from turn to turn.
  gs.lastAttacks.push_back(AttackEvent{from, to, hit});
}

void recordFire(GameState& gs, Position center, int64_t radius) {
  // Each burst keeps its center and radius until ClearLastFire empties the list.
  gs.lastFire.push_back(FireBurst{center, radius});
}

// Returns a reference to the live list. A later ClearLastAttacks empties what the caller is
// holding.
const std::vector<AttackEvent>& LastAttacks(const GameState& gs) { return gs.lastAttacks; }
void ClearLastAttacks(GameState& gs) { gs.lastAttacks.clear(); }
const std::vector<FireBurst>& LastFire(const GameState& gs) { return gs.lastFire; }
void ClearLastFire(GameState& gs) { gs.lastFire.clear(); }
// Resets the throw to a default-constructed ThrowPath rather than clearing a list, because only
// one throw path is kept.
void ClearLastThrow(GameState& gs) { gs.lastThrow = ThrowPath{}; }

}  // namespace vorn::game
