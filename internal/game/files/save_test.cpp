/*
 * Tests the save file from end to end. They cover a played state's round trip through Save and
 * LoadGame, the exact bytes of a small record, the play generator after a load, and the refusal of
 * damaged, hostile or unplayable documents with messages that name the member. playedState builds
 * the shared state; most tests then file its current level at depth 3 in the cache, so edits can
 * address LevelCache "3" and a load takes that level from the cache. restoreEdited parses a good
 * document into a JSON tree, applies one edit, writes it compact, then decodes and restores it.
 * The Relink tests call relinkEquipment directly, and the last tests cover file-system errors and
 * setting aside an unreadable save.
 */
#include "game/save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "game/file_io.h"
#include "game/fov.h"
#include "game/levelgen.h"
#include "save_edits.h"
#include "tempdir.h"

namespace vorn::game {
namespace {

using codec::Json;
using testing::at;
using testing::removeMember;
using testing::TempDir;

// A run some way in: a second level below the first, a fuller pack with worn armour and a
// stack, a thief carrying loot, remembered cells, an altar in use and a log of several kinds.
GameState playedState(uint64_t seed) {
  // Depth 1 is filed in the cache while depth 3 becomes current and is not filed, so Save adds
  // depth 3 and a bare saveRecord call leaves it out.
  GameState gs = NewGameStateFromSeed(seed);
  gs.levelCache[1] = gs.CurrentLevel;
  gs.CurrentLevel = GenerateLevel(MapWidth, MapHeight, 3, seed);
  gs.Player.Position = gs.CurrentLevel.Start;
  // Field of view is computed at the start cell, so visible and the level's Seen match what a load
  // recomputes at the same place.
  updateFOV(gs);

  Player& p = gs.Player;
  p.HitPoints = 7;
  p.MaxHitPoints = 21;
  p.Level = 4;
  p.Experience = 130;
  p.BaseAC = 7;
  p.BaseToHit = 2;
  p.HasOrb = true;
  p.Hunger = 412;
  p.FacingDX = -1;
  p.FacingDY = 1;
  p.AcidHits = 3;
  p.regenCounter = 9;  // not kept
  p.Inventory.Gold = 77;

  Item potion = potionTemplates()[0].Item;
  potion.Count = 3;
  p.Inventory.Slots[4] = potion;
  Item armor = armorTemplates()[1].Item;
  armor.Enchant = -2;
  p.Inventory.Slots[9] = armor;
  // Marks slot 9 as the worn armour, whose Enchant of -2 then counts in EffectiveAC on both sides
  // of the round trip.
  p.Inventory.setArmor(9);
  Item corpse;
  corpse.Kind = ItemKindFood;
  corpse.Name = "goblin corpse";
  corpse.IsCorpse = true;
  corpse.CorpseKind = MonsterKindGoblin;
  corpse.SpawnTurn = 40;
  corpse.Glyph = U'%';
  // The last slot of the pack; the corpse's kind and spawn turn are among the values validateSave
  // checks.
  p.Inventory.Slots[25] = corpse;

  Level& lv = gs.CurrentLevel;
  Monster thief = monsterTemplate(MonsterKindKobold);
  thief.Position = lv.Start;
  // Carrying gold gives the edits a Carrying object under Monsters[0] to damage.
  thief.Carrying = goldItem(12);
  thief.MoraleFraction = 0.55;
  thief.Fleeing = true;
  // Inserted first, so that Monsters[0] of the depth-3 level is this thief in every edit below.
  lv.Monsters.insert(lv.Monsters.begin(), thief);
  // Gives the altar edits an AltarUses[0] to reach.
  lv.AltarUses.push_back({lv.Start, 2});
  lv.Restocked = true;
  PlacedItem ware{weaponTemplates()[2].Item, lv.Start, 120, true};
  lv.Items.push_back(ware);

  Log(gs, "You feel better.");
  Log(gs, "The rat bites you!");
  // The last line logged becomes gs.Message after a load.
  Log(gs, "The rat bites you!");

  // Above 2^53, where a double loses precision, so the counter must come back exact.
  gs.rngTick = (1ULL << 60) + 5;
  gs.turns = 321;
  gs.kills = 6;
  gs.deepestDepth = 3;
  gs.sensedOrbNear = true;
  return gs;
}

// Compares the pack and the equipment indices; copies held outside the pack are not compared.
void expectSamePack(const Inventory& got, const Inventory& want) {
  for (int64_t slot = 0; slot < inventorySlots; slot++) {
    EXPECT_EQ(got.Slots[slot], want.Slots[slot]) << "slot " << slot;
  }
  EXPECT_EQ(got.Gold, want.Gold);
  EXPECT_EQ(got.Weapon, want.Weapon);
  EXPECT_EQ(got.Armor, want.Armor);
}

TEST(SaveFile, PlayedRunComesBackEqual) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("native.json");
  GameState gs = playedState(0xC0FFEE);
  gs.CurrentLevel.Monsters[0].energy = 7;  // not kept
  gs.CurrentLevel.Monsters[0].lastVoiceTurn = 300;
  gs.AutoPickup = AutoPickupAll;

  ASSERT_TRUE(Save(gs, path).Ok());
  codec::Result<GameState> loaded = LoadGame(path);
  ASSERT_TRUE(loaded.Ok()) << loaded.Message();
  const GameState& got = *loaded;

  Level want = gs.CurrentLevel;
  // Members that are not saved come back zero, so the expected level has them cleared.
  want.Monsters[0].energy = 0;
  want.Monsters[0].lastVoiceTurn = 0;
  EXPECT_EQ(got.CurrentLevel, want);
  // Two levels: depth 1 from playedState and depth 3, which Save filed.
  ASSERT_EQ(got.levelCache.size(), 2u);
  EXPECT_EQ(got.levelCache.at(1), gs.levelCache.at(1));
  EXPECT_EQ(got.levelCache.at(3), want);

  const Player& p = got.Player;
  EXPECT_EQ(p.Position, gs.Player.Position);
  EXPECT_EQ(p.HitPoints, 7);
  EXPECT_EQ(p.MaxHitPoints, 21);
  EXPECT_EQ(p.Level, 4);
  EXPECT_EQ(p.Experience, 130);
  EXPECT_EQ(p.BaseAC, 7);
  EXPECT_EQ(p.BaseToHit, 2);
  EXPECT_FALSE(p.Dead);
  EXPECT_TRUE(p.HasOrb);
  EXPECT_EQ(p.Hunger, 412);
  EXPECT_EQ(p.FacingDX, -1);
  EXPECT_EQ(p.FacingDY, 1);
  EXPECT_EQ(p.AcidHits, 3);
  EXPECT_EQ(p.regenCounter, 0);
  expectSamePack(p.Inventory, gs.Player.Inventory);
  // The weapon in the new run's pack comes back wielded and still marked.
  ASSERT_NE(p.Inventory.WeaponItem(), nullptr);
  EXPECT_TRUE(p.Inventory.WeaponItem()->IsEquipped);
  // The worn armour with its -2 enchantment counts the same after the load.
  EXPECT_EQ(EffectiveAC(got), EffectiveAC(gs));

  EXPECT_EQ(got.Quest.Title, gs.Quest.Title);
  EXPECT_EQ(got.Quest.Intro, gs.Quest.Intro);
  EXPECT_EQ(got.Quest.Victory, gs.Quest.Victory);
  EXPECT_EQ(got.messages, gs.messages);
  EXPECT_EQ(got.Message, "The rat bites you!");
  EXPECT_EQ(got.rngTick, (1ULL << 60) + 5);
  EXPECT_EQ(got.turns, 321);
  EXPECT_EQ(got.kills, 6);
  EXPECT_EQ(got.deepestDepth, 3);
  EXPECT_EQ(got.runSeed, 0xC0FFEEu);
  EXPECT_FALSE(got.won);
  EXPECT_TRUE(got.sensedOrbNear);
  EXPECT_EQ(got.visible, gs.visible);

  // What the file does not carry starts afresh.
  EXPECT_EQ(got.Occupation.Name, "");
  EXPECT_EQ(got.OccupationLine, "");
  // AutoPickup was set to AutoPickupAll before saving and comes back off.
  EXPECT_EQ(got.AutoPickup, AutoPickupOff);
  EXPECT_TRUE(got.pendingSounds.empty());
  EXPECT_EQ(got.lastEggTurn, 0);
  EXPECT_FALSE(got.eggEverFired);
}

TEST(SaveFile, SavingStoresTheCurrentLevelAndWritesAPrivateFileWhole) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("native.json");
  GameState gs = playedState(12);
  // Before the save, the current level is not in the cache.
  ASSERT_EQ(gs.levelCache.count(3), 0u);

  ::umask(022);
  ASSERT_TRUE(Save(gs, path).Ok());
  // Save itself filed the current level under its depth.
  ASSERT_EQ(gs.levelCache.count(3), 1u);
  EXPECT_EQ(gs.levelCache.at(3), gs.CurrentLevel);

  codec::Result<std::string> text = readWholeFile(path, maxSaveBytes);
  ASSERT_TRUE(text.Ok());
  // The file is exactly the compact encoding of the record, with no newline anywhere.
  EXPECT_EQ(*text, *EncodeSave(saveRecord(gs)));
  EXPECT_EQ(text->find('\n'), std::string::npos);
  EXPECT_EQ(testing::fileMode(path), 0600);
  // No temporary file is left beside the save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "nothing but the save";

  // Saving again replaces the file, also when a file lies where older saves kept their
  // temporary file.
  ASSERT_TRUE(writeWholeFile(path + ".tmp", "stale", 0644).Ok());
  gs.turns = 999;
  // A stale .tmp file in the way does not stop the save, and the new turn count is what loads
  // back.
  ASSERT_TRUE(Save(gs, path).Ok());
  EXPECT_EQ(testing::fileMode(path), 0600);
  EXPECT_EQ(LoadGame(path)->turns, 999);
}

// The whole document of a tiny run, byte for byte: member order, compact layout, escapes,
// the exact 64-bit seed and counter, null for absent things and [] for empty lists.
TEST(SaveFile, ExactDocumentOfASmallRun) {
  // Built by hand, so the Version written comes from the record's own default, and every unset
  // member shows its default in the expected text.
  savedGame rec;
  // The largest uint64 value, which must be written as its exact digits.
  rec.RunSeed = 18446744073709551615ULL;
  rec.CurrentDepth = 1;
  rec.Player.Position = {1, 0};
  rec.Player.HitPoints = 9;
  rec.Player.MaxHitPoints = 10;
  Item knife;
  knife.Kind = ItemKindWeapon;
  knife.Name = "Knife <&>";
  knife.Glyph = U')';
  knife.Color = "\x1b[38;5;250m";
  knife.AttackBonus = 2;
  knife.Enchant = 1;
  knife.IsEquipped = true;
  rec.Player.Inventory.Slots[0] = knife;
  rec.Player.Inventory.Gold = 5;
  rec.Player.Inventory.Weapon = knife;
  rec.Player.Hunger = 650;
  rec.Quest.Title = "T";
  rec.Quest.ItemName = "the orb";
  rec.Quest.Intro = {"a", "b"};
  rec.Messages = {{"Hello.", LogGood, 2}};
  Level lv;
  lv.Tiles = {{Tile{Wall}, Tile{Floor}}};
  lv.Depth = 1;
  lv.Start = {1, 0};
  lv.Name = "Dungeon Level 1";
  lv.Torches = {{0, 0}};
  lv.Seen = {{true, false}};
  Monster rat;
  rat.Position = {1, 0};
  rat.Name = "rat";
  rat.Glyph = U'r';
  rat.MoraleFraction = 0.45;
  // An absent home is written as {"X":-1,"Y":-1}, the same as the unset stairs in the expected
  // text.
  rat.Home = noPosition;
  lv.Monsters = {rat};
  rec.LevelCache = std::map<int64_t, Level>{{1, lv}};
  rec.RngTick = 9007199254740993ULL;  // 2^53 + 1: not representable as a double
  rec.Turns = 4;

  const std::string item =
      R"({"Kind":2,"Effect":0,"Name":"Knife \u003c\u0026\u003e","Glyph":41,)"
      R"("Color":"\u001b[38;5;250m","HealAmount":0,"AttackBonus":2,"DefenseBonus":0,)"
      R"("Enchant":1,"Nutrition":0,"Amount":0,"IsEquipped":true,"IsCorpse":false,)"
      R"("CorpseKind":0,"SpawnTurn":0,"Count":0,"Thrown":false,"Dropped":false,"Stacks":false})";
  std::string slots = "[" + item;
  // Slot 0 holds the knife; every other slot is written as null.
  for (int i = 1; i < inventorySlots; i++) slots += ",null";
  slots += "]";
  const std::string want =
      R"({"Version":1,"RunSeed":18446744073709551615,"CurrentDepth":1,)"
      R"("Player":{"Position":{"X":1,"Y":0},"HitPoints":9,"MaxHitPoints":10,)"
      R"("Inventory":{"Slots":)" +
      slots + R"(,"Gold":5,"Weapon":)" + item +
      R"(,"Armor":null},)"
      R"("Level":1,"Experience":0,"BaseAC":0,"BaseToHit":0,"Dead":false,"HasOrb":false,)"
      R"("Hunger":650,"FacingDX":0,"FacingDY":0,"AcidHits":0},)"
      R"("Quest":{"Title":"T","ItemName":"the orb","Intro":["a","b"],"SenseFar":"",)"
      R"("SenseNear":"","Pickup":"","Victory":""},)"
      R"("Messages":[{"Text":"Hello.","Kind":1,"Count":2}],)"
      R"("LevelCache":{"1":{"Tiles":[[{"Type":1},{"Type":0}]],"Depth":1,)"
      R"("Start":{"X":1,"Y":0},"StairDown":{"X":-1,"Y":-1},"StairUp":{"X":-1,"Y":-1},)"
      R"("WallCount":0,"FloorCount":0,"HasOrb":false,"Name":"Dungeon Level 1","Rooms":[],)"
      R"("Torches":[{"X":0,"Y":0}],"Items":[],"Seen":[[true,false]],)"
      R"("Monsters":[{"Position":{"X":1,"Y":0},"Kind":0,"Name":"rat","HitPoints":0,)"
      R"("MaxHitPoints":0,"AC":0,"ToHitBonus":0,"DamageDice":0,"DamageSides":0,)"
      R"("DamageBonus":0,"Glyph":114,"Color":"","XPValue":0,"Peaceful":false,)"
      R"("Home":{"X":-1,"Y":-1},"Guardian":false,"Speed":0,"Fleeing":false,"Brave":false,)"
      R"("MoraleFraction":0.45,"EnragedTurns":0,"Cowed":false,"Blinded":0,"Tame":false,)"
      R"("Engaged":false,"Carrying":null}],"Restocked":false,"AltarUses":[]}},)"
      R"("RngTick":9007199254740993,"Turns":4,"Kills":0,"DeepestDepth":0,"Won":false,)"
      R"("SensedOrb":false})";
  codec::Result<std::string> got = EncodeSave(rec);
  ASSERT_TRUE(got.Ok());
  EXPECT_EQ(*got, want);

  // Decoding the exact text and encoding it again must give the same bytes.
  codec::Result<savedGame> back = DecodeSave(*got);
  ASSERT_TRUE(back.Ok()) << back.Message();
  EXPECT_EQ(back->RunSeed, 18446744073709551615ULL);
  EXPECT_EQ(back->RngTick, 9007199254740993ULL);
  EXPECT_EQ(back->LevelCache->at(1), lv);
  EXPECT_EQ(back->Player.Inventory.Weapon, knife);
  EXPECT_EQ(*EncodeSave(*back), want);
}

TEST(SaveFile, LoadedRunReplaysThePlayDrawsOfANewRun) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const uint64_t seed = (1ULL << 53) + 12345;  // beyond what a double holds exactly
  GameState gs = NewGameStateFromSeed(seed);
  for (int i = 0; i < 5; i++) gs.rng.Intn(100);  // the live generator has moved on
  ASSERT_TRUE(Save(gs, dir.file("s.json")).Ok());
  codec::Result<GameState> loaded = LoadGame(dir.file("s.json"));
  ASSERT_TRUE(loaded.Ok()) << loaded.Message();
  EXPECT_EQ(loaded->runSeed, seed);

  GameState fresh = NewGameStateFromSeed(seed);
  // The loaded generator draws exactly what a new run from the same seed draws, not the draws that
  // follow the five made before saving.
  for (int i = 0; i < 20; i++) EXPECT_EQ(loaded->rng.Intn(1000), fresh.rng.Intn(1000)) << i;
}

// Every level the generator makes, at every depth, survives a save and passes the checks.
TEST(SaveFile, EveryDepthOfGeneratedLevelsRoundTrips) {
  // Two seeds, each with every depth from 2 to bottomDepth generated and cached, so validateSave
  // must accept all the levels the generator makes.
  for (uint64_t seed : {1ULL, 0xDEADBEEFULL}) {
    GameState gs = NewGameStateFromSeed(seed);
    for (int64_t depth = 2; depth <= bottomDepth; depth++) {
      gs.levelCache[depth] = GenerateLevel(MapWidth, MapHeight, depth, seed);
    }
    codec::Result<savedGame> rec = DecodeSave(*EncodeSave(saveRecord(gs)));
    ASSERT_TRUE(rec.Ok()) << rec.Message();
    codec::Result<GameState> back = restoreGame(*rec);
    ASSERT_TRUE(back.Ok()) << "seed " << seed << ": " << back.Message();
    EXPECT_EQ(back->levelCache, gs.levelCache) << "seed " << seed;
  }
}

// The document as a JSON tree, for edits that stand for a damaged or hand-edited file.
Json savedTree(const GameState& gs) { return *codec::ParseJson(*EncodeSave(saveRecord(gs))); }

// The run of the document `good` after `edit`, decoded and restored (or why it was refused).
codec::Result<GameState> restoreEdited(const std::string& good,
                                       const std::function<void(Json&)>& edit) {
  Json doc = *codec::ParseJson(good);
  edit(doc);
  codec::Result<savedGame> rec = DecodeSave(*codec::WriteJson(doc, codec::JsonCompact));
  // A decode error is returned as it stands, so callers see DecodeSave's own message.
  if (!rec) return codec::Error{rec.Message()};
  return restoreGame(std::move(*rec));
}

// A remembered-cells grid of another size than the map does not cost the run: the level
// loads with a fresh grid (what it remembered is forgotten), in the current level and in the
// cache alike.
TEST(SaveFile, SeenGridOfAnotherSizeLoadsAfresh) {
  GameState gs = playedState(41);
  // Filed at 3, so the edits can reach the current level's grid in the cache.
  gs.levelCache[3] = gs.CurrentLevel;
  const std::string good = *EncodeSave(saveRecord(gs));
  struct Case {
    const char* name;
    std::function<void(Json&)> edit;
  };
  // The first three cases damage the current level's grid; the last replaces depth 1's grid with
  // one of a single row of two cells.
  const Case cases[] = {
      {"a short row", [](Json& d) { at(d, {"LevelCache", "3", "Seen", 5}).Array().pop_back(); }},
      {"a missing row", [](Json& d) { at(d, {"LevelCache", "3", "Seen"}).Array().pop_back(); }},
      {"a wider grid",
       [](Json& d) {
         for (Json& row : at(d, {"LevelCache", "3", "Seen"}).Array()) row.Array().push_back(true);
       }},
      {"a small grid of another map",
       [](Json& d) {
         at(d, {"LevelCache", "1", "Seen"}) = codec::JsonArray{codec::JsonArray{true, true}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    codec::Result<GameState> back = restoreEdited(good, c.edit);
    ASSERT_TRUE(back.Ok()) << back.Message();
    // Every cached level ends with a grid of the map's shape, whichever level was edited.
    for (const auto& [depth, level] : back->levelCache) {
      ASSERT_EQ(level.Seen.size(), static_cast<size_t>(MapHeight)) << depth;
      for (const auto& row : level.Seen) ASSERT_EQ(row.size(), static_cast<size_t>(MapWidth));
    }
    // The current level's grid now holds what the player sees from where he stands.
    const Level& now = back->CurrentLevel;
    // The start cell is seen, since the field of view is recomputed where the player stands.
    EXPECT_TRUE(now.Seen[now.Start.Y][now.Start.X]);
    EXPECT_EQ(now.Seen, back->visible);
    // Player, pack and counters are the file's.
    EXPECT_EQ(back->turns, gs.turns);
    expectSamePack(back->Player.Inventory, gs.Player.Inventory);
  }
}

TEST(SaveFile, MissingCurrentLevelIsGeneratedAfresh) {
  GameState gs = playedState(77);
  savedGame rec = saveRecord(gs);  // the current level (depth 3) is not in the cache
  ASSERT_EQ(rec.LevelCache->count(3), 0u);
  codec::Result<GameState> back = restoreGame(rec);
  ASSERT_TRUE(back.Ok()) << back.Message();
  // Generation is repeatable: the same size, depth and seed give the same level.
  const Level fresh = GenerateLevel(MapWidth, MapHeight, 3, 77);
  Level got = back->CurrentLevel;
  got.Seen.clear();  // the view of the loaded player marks cells seen
  EXPECT_EQ(got, fresh);
  ASSERT_EQ(back->levelCache.count(3), 1u);
  // The cache receives the generated level too; only its Tiles are compared here.
  EXPECT_EQ(back->levelCache.at(3).Tiles, fresh.Tiles);

  // No cache at all is an empty one.
  rec.LevelCache.reset();
  back = restoreGame(rec);
  ASSERT_TRUE(back.Ok()) << back.Message();
  // Only the generated current level is in the cache.
  EXPECT_EQ(back->levelCache.size(), 1u);
}

// Members a file lacks keep their zero values; a file that then holds no run to play (the
// player off the map or in a wall, no hit points) is refused like any
// damaged save, instead of a run whose next key kills the player and deletes the file.
TEST(SaveFile, ASaveWithoutAPlayableRunIsRefused) {
  GameState gs = playedState(64);
  gs.levelCache[3] = gs.CurrentLevel;
  const std::string good = *EncodeSave(saveRecord(gs));
  const Position here = gs.Player.Position;
  // The top-left cell is a wall, so a record whose player position falls back to (0, 0) must be
  // refused for its position.
  ASSERT_EQ(gs.CurrentLevel.Tiles[0][0].Type, Wall);

  // The real save loads, and gives back the run it was written from.
  codec::Result<GameState> real = restoreGame(*DecodeSave(good));
  ASSERT_TRUE(real.Ok()) << real.Message();
  // Restoring and saving again gives back the exact text.
  EXPECT_EQ(*EncodeSave(saveRecord(*real)), good);

  struct Case {
    const char* name;
    std::function<void(Json&)> edit;
    const char* fault;  // the member the error names; empty when the file still loads
  };
  const Case cases[] = {
      // A current level the cache lacks is generated afresh, and the player stands on it.
      {"no current level", [](Json& d) { at(d, {"LevelCache"}).Object().pop_back(); }, ""},
      {"no level cache", [](Json& d) { removeMember(d, "LevelCache"); }, ""},
      {"null level cache", [](Json& d) { at(d, {"LevelCache"}) = Json(); }, ""},
      {"no current level, the player where the fresh level has a wall",
       [](Json& d) {
         at(d, {"LevelCache"}).Object().pop_back();
         at(d, {"Player", "Position", "Y"}) = 0;
       },
       "Player.Position"},
      {"no player", [](Json& d) { removeMember(d, "Player"); }, "Player.Position"},
      {"no position", [](Json& d) { removeMember(at(d, {"Player"}), "Position"); },
       "Player.Position"},
      {"position zeroed", [](Json& d) { at(d, {"Player", "Position"}) = codec::JsonObject{}; },
       "Player.Position"},
      {"position in a wall", [](Json& d) { at(d, {"Player", "Position", "Y"}) = 0; },
       "Player.Position"},
      {"position on a closed door",
       [here](Json& d) {
         // A closed door under the player is refused like a wall.
         at(d, {"LevelCache", "3", "Tiles", static_cast<int>(here.Y), static_cast<int>(here.X),
                "Type"}) = static_cast<int>(Door);
       },
       "Player.Position"},
      {"no maximum hit points", [](Json& d) { removeMember(at(d, {"Player"}), "MaxHitPoints"); },
       "Player.MaxHitPoints"},
      {"maximum hit points negative", [](Json& d) { at(d, {"Player", "MaxHitPoints"}) = -4; },
       "Player.MaxHitPoints"},
      {"no hit points", [](Json& d) { removeMember(at(d, {"Player"}), "HitPoints"); },
       "Player.HitPoints"},
      {"hit points zeroed", [](Json& d) { at(d, {"Player", "HitPoints"}) = 0; },
       "Player.HitPoints"},
      {"hit points negative", [](Json& d) { at(d, {"Player", "HitPoints"}) = -2; },
       "Player.HitPoints"},
      // A run that is over may end at 0 hit points.
      {"no hit points after death",
       [](Json& d) {
         at(d, {"Player", "HitPoints"}) = 0;
         at(d, {"Player", "Dead"}) = true;
       },
       ""},
      {"no hit points after the escape",
       [](Json& d) {
         at(d, {"Player", "HitPoints"}) = 0;
         at(d, {"Won"}) = true;
       },
       ""},
      {"only a version and a depth",
       [](Json& d) { d = codec::JsonObject{{"Version", 1}, {"CurrentDepth", 1}}; },
       "Player.Position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    codec::Result<GameState> back = restoreEdited(good, c.edit);
    // An empty fault means the edited file must load.
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(back.Ok()) << back.Message();
      continue;
    }
    ASSERT_FALSE(back.Ok());
    // rfind from index 0 is a prefix test: the message must begin with "damaged save: ", the
    // member and a colon.
    EXPECT_EQ(back.Message().rfind(std::string("damaged save: ") + c.fault + ": ", 0), 0u)
        << back.Message();
  }
}

TEST(SaveFile, VersionIsNotExamined) {
  GameState gs = playedState(5);
  gs.levelCache[3] = gs.CurrentLevel;
  Json doc = savedTree(gs);
  at(doc, {"Version"}) = 2;
  // A version of 2 loads, and so does a document without any version.
  EXPECT_TRUE(restoreGame(*DecodeSave(*codec::WriteJson(doc, codec::JsonCompact))).Ok());
  removeMember(doc, "Version");
  EXPECT_TRUE(restoreGame(*DecodeSave(*codec::WriteJson(doc, codec::JsonCompact))).Ok());
}

// Damaged and hostile files: each gives an error, none a crash or a broken run.
TEST(SaveFile, DamagedFilesAreRefused) {
  GameState gs = playedState(99);
  gs.levelCache[3] = gs.CurrentLevel;
  ASSERT_FALSE(gs.CurrentLevel.Monsters.empty());
  ASSERT_FALSE(gs.CurrentLevel.Items.empty());
  const std::string good = *EncodeSave(saveRecord(gs));
  // The unedited document must load, so each refusal below comes from its single edit.
  ASSERT_TRUE(restoreGame(*DecodeSave(good)).Ok());

  struct Case {
    const char* name;
    std::function<void(Json&)> edit;
  };
  const Case cases[] = {
      {"wrong type",
       [](Json& d) {
         at(d, {"Player", "HitPoints"}) = "ten";
       }},
      {"seed negative", [](Json& d) { at(d, {"RunSeed"}) = -1; }},
      {"slots not 26",
       [](Json& d) {
         at(d, {"Player", "Inventory", "Slots"}).Array().pop_back();
       }},
      {"slots too many",
       [](Json& d) {
         at(d, {"Player", "Inventory", "Slots"}).Array().push_back(Json());
       }},
      {"depth 0", [](Json& d) { at(d, {"CurrentDepth"}) = 0; }},
      {"depth too deep", [](Json& d) { at(d, {"CurrentDepth"}) = 16; }},
      {"no depth", [](Json& d) { removeMember(d, "CurrentDepth"); }},
      {"cache key not a depth", [](Json& d) { at(d, {"LevelCache"}).Object()[0].Name = "x"; }},
      {"cache key out of range", [](Json& d) { at(d, {"LevelCache"}).Object()[0].Name = "40"; }},
      {"level depth differs from key",
       [](Json& d) {
         // A level filed under 3 that claims depth 2.
         at(d, {"LevelCache", "3", "Depth"}) = 2;
       }},
      {"unknown tile kind",
       [](Json& d) {
         at(d, {"LevelCache", "3", "Tiles", 4, 7, "Type"}) = 15;
       }},
      {"tile kind beyond a byte",
       [](Json& d) {
         at(d, {"LevelCache", "3", "Tiles", 4, 7, "Type"}) = 300;
       }},
      {"short row",
       [](Json& d) {
         at(d, {"LevelCache", "3", "Tiles", 4}).Array().pop_back();
       }},
      {"missing rows",
       [](Json& d) {
         // Cutting depth 1 down to three rows fails the row count.
         at(d, {"LevelCache", "1", "Tiles"}).Array().resize(3);
       }},
      {"no tiles",
       [](Json& d) {
         at(d, {"LevelCache", "1", "Tiles"}) = Json();
       }},
      {"player off the map",
       [](Json& d) {
         at(d, {"Player", "Position", "X"}) = 80;
       }},
      {"player above the map",
       [](Json& d) {
         at(d, {"Player", "Position", "Y"}) = -1;
       }},
      {"facing beyond a step",
       [](Json& d) {
         at(d, {"Player", "FacingDX"}) = 2;
       }},
      {"experience level 0",
       [](Json& d) {
         at(d, {"Player", "Level"}) = 0;
       }},
      {"experience level huge",
       [](Json& d) {
         at(d, {"Player", "Level"}) = 1000000;
       }},
      {"gold near overflow",
       [](Json& d) {
         // INT64_MAX lies far beyond maxSavedMagnitude.
         at(d, {"Player", "Inventory", "Gold"}) = INT64_MAX;
       }},
      {"item kind",
       [](Json& d) {
         at(d, {"Player", "Inventory", "Slots", 4, "Kind"}) = 7;
       }},
      {"item effect",
       [](Json& d) {
         at(d, {"Player", "Inventory", "Slots", 4, "Effect"}) = -1;
       }},
      {"corpse kind",
       [](Json& d) {
         at(d, {"Player", "Inventory", "Slots", 25, "CorpseKind"}) = 14;
       }},
      {"glyph surrogate",
       [](Json& d) {
         at(d, {"Player", "Inventory", "Slots", 4, "Glyph"}) = 0xD800;
       }},
      {"glyph beyond unicode",
       [](Json& d) {
         at(d, {"Player", "Inventory", "Slots", 4, "Glyph"}) = 0x110000;
       }},
      {"equipment copy kind",
       [](Json& d) {
         // The armour copy outside the pack is checked like any other item.
         at(d, {"Player", "Inventory", "Armor", "Kind"}) = 99;
       }},
      {"ground item off the map",
       [](Json& d) {
         at(d, {"LevelCache", "3", "Items", 0, "Position", "Y"}) = 22;
       }},
      {"monster off the map",
       [](Json& d) {
         at(d, {"LevelCache", "3", "Monsters", 0, "Position", "X"}) = -5;
       }},
      {"monster kind",
       [](Json& d) {
         at(d, {"LevelCache", "3", "Monsters", 0, "Kind"}) = 14;
       }},
      {"monster speed endless",
       [](Json& d) {
         // Speed and dice have caps of their own, maxSavedSpeed and maxSavedDice, well below these
         // values.
         at(d, {"LevelCache", "3", "Monsters", 0, "Speed"}) = 1000000000000;
       }},
      {"monster dice endless",
       [](Json& d) {
         at(d, {"LevelCache", "3", "Monsters", 0, "DamageDice"}) = 1000000000;
       }},
      {"monster home off the map",
       [](Json& d) {
         at(d, {"LevelCache", "3", "Monsters", 0, "Home", "X"}) = 500;
       }},
      {"stolen item kind",
       [](Json& d) {
         at(d, {"LevelCache", "3", "Monsters", 0, "Carrying", "Kind"}) = 50;
       }},
      {"floor count beyond the map",
       [](Json& d) {
         at(d, {"LevelCache", "1", "FloorCount"}) = 5000;
       }},
      {"stairs off the map",
       [](Json& d) {
         at(d, {"LevelCache", "1", "StairDown", "X"}) = 90;
       }},
      {"torch off the map",
       [](Json& d) {
         at(d, {"LevelCache", "1", "Torches"})
             .Array()
             .push_back(codec::JsonObject{{"X", 0}, {"Y", 99}});
       }},
      {"room off the map",
       [](Json& d) {
         at(d, {"LevelCache", "1", "Rooms", 0, "X2"}) = 80;
       }},
      {"room corners swapped",
       [](Json& d) {
         Json& r = at(d, {"LevelCache", "1", "Rooms", 0});
         std::swap(at(r, {"X1"}), at(r, {"X2"}));
       }},
      {"room kind",
       [](Json& d) {
         at(d, {"LevelCache", "1", "Rooms", 0, "Kind"}) = 5;
       }},
      {"altar off the map",
       [](Json& d) {
         at(d, {"LevelCache", "3", "AltarUses", 0, "Pos", "Y"}) = 22;
       }},
      {"log kind",
       [](Json& d) {
         at(d, {"Messages", 0, "Kind"}) = 4;
       }},
      {"negative turns", [](Json& d) { at(d, {"Turns"}) = -3; }},
      {"deepest beyond the bottom", [](Json& d) { at(d, {"DeepestDepth"}) = 16; }},
      {"document not an object",
       [](Json& d) {
         d = codec::JsonArray{1, 2};
       }},
      {"player not an object", [](Json& d) { at(d, {"Player"}) = 3; }},
  };
  for (const Case& c : cases) {
    Json doc = *codec::ParseJson(good);
    SCOPED_TRACE(c.name);
    c.edit(doc);
    codec::Result<savedGame> rec = DecodeSave(*codec::WriteJson(doc, codec::JsonCompact));
    // Some edits are refused while decoding and the rest while restoring; either way there must be
    // an error with a message.
    if (!rec.Ok()) {
      EXPECT_FALSE(rec.Message().empty()) << c.name;
      continue;
    }
    codec::Result<GameState> back = restoreGame(*rec);
    EXPECT_FALSE(back.Ok()) << c.name;
  }

  // Text that is not a whole document: cut anywhere, or not JSON at all.
  for (size_t cut : {size_t{0}, size_t{1}, good.size() / 3, good.size() / 2, good.size() - 1}) {
    EXPECT_FALSE(DecodeSave(good.substr(0, cut)).Ok()) << "cut at " << cut;
  }
  EXPECT_FALSE(DecodeSave("not a save").Ok());
}

// Three bytes of text ("{},") make a monster of several hundred bytes: a save of them just
// under the size cap once took 166 times its size to load. The records a file may fill are
// held to a few times its size; a run that has been to every depth needs far less.
TEST(SaveFile, ManyTinyRecordsAreRefusedWhileAWholeRunFits) {
  // One monster record per "{}": 100000 of them, in a text of about 300,000 bytes.
  std::string text = R"({"Version":1,"CurrentDepth":1,"LevelCache":{"1":{"Monsters":[{})";
  for (int i = 1; i < 100000; i++) text += ",{}";
  text += "]}}}";
  codec::Result<savedGame> hostile = DecodeSave(text);
  ASSERT_FALSE(hostile.Ok());
  // The refusal names the list that overflowed.
  EXPECT_NE(hostile.Message().find("LevelCache.1.Monsters: "), std::string::npos)
      << hostile.Message();

  // The largest honest save: every depth cached and a full log.
  GameState gs = NewGameStateFromSeed(8);
  for (int64_t depth = 2; depth <= bottomDepth; depth++) {
    gs.levelCache[depth] = GenerateLevel(MapWidth, MapHeight, depth, gs.runSeed);
  }
  for (int i = 0; i < maxLogLines; i++) Log(gs, "You hear something (" + std::to_string(i) + ").");
  const std::string whole = *EncodeSave(saveRecord(gs));
  // A quarter of what the file is granted is enough.
  codec::Result<Json> tree = codec::ParseJson(whole);
  ASSERT_TRUE(tree.Ok());
  // The budget is recordBytesPerTextByte times the text size, divided by four.
  codec::RecordBudget quarter(codec::recordBytesPerTextByte * whole.size() / 4);
  savedGame rec;
  codec::ReadStatus st = ReadJson(*tree, rec);
  // A ReadStatus is false on success and holds an error only when the read fails.
  EXPECT_FALSE(st) << st->Message();
}

TEST(SaveFile, ErrorMessagesNameTheMember) {
  GameState gs = playedState(3);
  gs.levelCache[3] = gs.CurrentLevel;
  Json doc = savedTree(gs);
  // A name that is a number fails decoding, and the message carries the full path with the slot
  // index.
  at(doc, {"Player", "Inventory", "Slots", 4, "Name"}) = 12;
  codec::Result<savedGame> rec = DecodeSave(*codec::WriteJson(doc, codec::JsonCompact));
  ASSERT_FALSE(rec.Ok());
  EXPECT_NE(rec.Message().find("Player.Inventory.Slots[4].Name"), std::string::npos)
      << rec.Message();

  doc = savedTree(gs);
  // An off-map monster decodes, but restoreGame refuses it under its cache path.
  at(doc, {"LevelCache", "3", "Monsters", 0, "Position", "X"}) = 81;
  codec::Result<GameState> back =
      restoreGame(*DecodeSave(*codec::WriteJson(doc, codec::JsonCompact)));
  ASSERT_FALSE(back.Ok());
  EXPECT_NE(back.Message().find("LevelCache.3.Monsters[0].Position"), std::string::npos)
      << back.Message();
}

TEST(SaveFile, ReadingRulesOfOurFiles) {
  GameState gs = playedState(8);
  gs.levelCache[3] = gs.CurrentLevel;
  Json doc = savedTree(gs);
  // Names in any letter case, repeated members (the last wins), unknown members ignored.
  for (codec::JsonMember& m : doc.Object()) {
    // Member names match in any letter case, so tURNS is still read as Turns.
    if (m.Name == "Turns") m.Name = "tURNS";
  }
  // A repeated member: the later Kills, 41, wins over the one already in the document.
  doc.Object().push_back({"Kills", 41});
  doc.Object().push_back({"Comment", "hand-edited"});
  codec::Result<GameState> back =
      restoreGame(*DecodeSave(*codec::WriteJson(doc, codec::JsonCompact)));
  ASSERT_TRUE(back.Ok()) << back.Message();
  EXPECT_EQ(back->turns, gs.turns);
  EXPECT_EQ(back->kills, 41);
}

TEST(SaveFile, OverlongLogKeepsItsNewestLines) {
  GameState gs = playedState(4);
  gs.levelCache[3] = gs.CurrentLevel;
  savedGame rec = saveRecord(gs);
  rec.Messages.clear();
  // 130 lines, more than the log may hold.
  for (int i = 0; i < 130; i++)
    rec.Messages.push_back({"line " + std::to_string(i), LogNeutral, 1});
  codec::Result<GameState> back = restoreGame(rec);
  ASSERT_TRUE(back.Ok()) << back.Message();
  ASSERT_EQ(static_cast<int64_t>(back->messages.size()), maxLogLines);
  EXPECT_EQ(back->messages.front().Text, "line 30");
  EXPECT_EQ(back->Message, "line 129");
}

Item namedItem(ItemKind kind, const std::string& name, bool equipped) {
  Item it;
  it.Kind = kind;
  it.Name = name;
  it.IsEquipped = equipped;
  return it;
}

TEST(Relink, EquipmentFollowsTheMarkedSlots) {
  struct Case {
    const char* name;
    std::function<void(savedInventory&)> setup;
    // Expected slot indices of the equipment, -1 for none.
    int64_t weapon;
    int64_t armor;
    // The file's copy kept in use outside the pack, "" for none.
    std::string heldWeapon = "";
    std::string heldArmor = "";
  };
  const Case cases[] = {
      {"marked slots",
       [](savedInventory& s) {
         s.Slots[2] = namedItem(ItemKindWeapon, "sword", true);
         s.Slots[5] = namedItem(ItemKindArmor, "mail", true);
         s.Weapon = namedItem(ItemKindWeapon, "other", true);  // the marked slot wins
       },
       2, 5},
      {"last marked slot wins",
       [](savedInventory& s) {
         s.Slots[1] = namedItem(ItemKindWeapon, "a", true);
         s.Slots[7] = namedItem(ItemKindWeapon, "b", true);
       },
       7, -1},
      {"marked potion is no equipment",
       [](savedInventory& s) { s.Slots[0] = namedItem(ItemKindPotion, "p", true); }, -1, -1},
      {"unmarked copy stays in the hand beside its twin in the pack",
       [](savedInventory& s) {
         s.Slots[3] = namedItem(ItemKindWeapon, "axe", false);
         s.Slots[4] = namedItem(ItemKindWeapon, "club", false);
         // Its twin in slot 4 is unmarked, so no slot is wielded and the file's club copy stays
         // held outside the pack.
         s.Weapon = namedItem(ItemKindWeapon, "club", true);
       },
       -1, -1, "club"},
      {"unmarked copy stays on the body",
       [](savedInventory& s) {
         s.Slots[0] = namedItem(ItemKindFood, "bread", false);
         s.Armor = namedItem(ItemKindArmor, "cloak", true);
       },
       -1, -1, "", "cloak"},
      {"copy of the wrong kind ignored",
       [](savedInventory& s) { s.Weapon = namedItem(ItemKindArmor, "cloak", true); }, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    savedInventory saved;
    c.setup(saved);
    const Inventory inv = relinkEquipment(saved);
    EXPECT_EQ(inv.Weapon, c.weapon);
    EXPECT_EQ(inv.Armor, c.armor);
    EXPECT_EQ(inv.HeldWeapon ? inv.HeldWeapon->Name : "", c.heldWeapon);
    EXPECT_EQ(inv.HeldArmor ? inv.HeldArmor->Name : "", c.heldArmor);
    // Only the equipment carries the mark, and the pack is the file's.
    for (int64_t slot = 0; slot < inventorySlots; slot++) {
      EXPECT_EQ(inv.Slots[slot].has_value(), saved.Slots[slot].has_value()) << "slot " << slot;
      const Item* it = inv.at(slot);
      if (it == nullptr) continue;
      // Only the wielded and worn slots keep the equipped mark.
      EXPECT_EQ(it->IsEquipped, slot == c.weapon || slot == c.armor) << "slot " << slot;
    }
  }
}

// A damaged save whose full pack marks nothing equipped: the wielded sword is not lost. It
// stays in the hand through a save and a load, and goes into the pack when another weapon is
// wielded.
TEST(Relink, UnmarkedEquipmentSurvivesAFullPack) {
  savedInventory full;
  // Every slot holds an unmarked dagger, leaving no room in the pack for the sword or the mail.
  for (auto& s : full.Slots) s = namedItem(ItemKindWeapon, "dagger", false);
  full.Weapon = namedItem(ItemKindWeapon, "sword", true);
  full.Armor = namedItem(ItemKindArmor, "mail", true);
  Inventory inv = relinkEquipment(full);
  ASSERT_NE(inv.WeaponItem(), nullptr);
  EXPECT_EQ(inv.WeaponItem()->Name, "sword");
  ASSERT_NE(inv.ArmorItem(), nullptr);
  EXPECT_EQ(inv.ArmorItem()->Name, "mail");
  for (const auto& s : inv.Slots) EXPECT_EQ(s->Name, "dagger");

  // Saved again, the copy is written as the equipment and comes back the same way.
  GameState gs = NewGameStateFromSeed(5);
  gs.Player.Inventory = inv;
  const savedGame rec = saveRecord(gs);
  // saveRecord writes the held sword as the weapon copy, so the next load holds it again.
  ASSERT_TRUE(rec.Player.Inventory.Weapon);
  EXPECT_EQ(rec.Player.Inventory.Weapon->Name, "sword");
  EXPECT_EQ(relinkEquipment(rec.Player.Inventory).WeaponItem()->Name, "sword");

  // Wielding a dagger from the pack after one slot was emptied: the sword goes into that slot.
  (void)inv.Remove(0);
  // Wielding slot 3 moves the held sword into the freed slot, unmarked, and clears the held copy.
  inv.setWeapon(3);
  EXPECT_EQ(inv.Weapon, 3);
  EXPECT_FALSE(inv.HeldWeapon);
  ASSERT_NE(inv.at(0), nullptr);
  EXPECT_EQ(inv.at(0)->Name, "sword");
  EXPECT_FALSE(inv.at(0)->IsEquipped);
}

TEST(SaveFile, FileErrors) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("native.json");

  EXPECT_FALSE(SaveExists(path));
  codec::Result<GameState> missing = LoadGame(path);
  ASSERT_FALSE(missing.Ok());
  // Loading a missing file fails with a message naming the path.
  EXPECT_NE(missing.Message().find(path), std::string::npos);
  EXPECT_TRUE(DeleteSave(path).Ok());  // nothing to delete is fine

  GameState gs = playedState(21);
  ASSERT_TRUE(Save(gs, path).Ok());
  EXPECT_TRUE(SaveExists(path));
  const std::string before = *readWholeFile(path, maxSaveBytes);

  // A directory in place of the save is not replaced: the error names the save, nothing is
  // written beside it.
  const std::string blocked = dir.file("blocked");
  ASSERT_TRUE(std::filesystem::create_directory(blocked));
  // A file inside keeps the directory from being removed or replaced.
  ASSERT_TRUE(writeWholeFile(blocked + "/x", "x", 0644).Ok());
  gs.turns = 5000;
  codec::Status refused = Save(gs, blocked);
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Message(), "write " + blocked + ": not a regular file");
  // Only the save and the blocked directory remain: no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  // The earlier save is untouched by the failed one.
  EXPECT_EQ(*readWholeFile(path, maxSaveBytes), before);

  // No directory to write in.
  EXPECT_FALSE(Save(gs, dir.file("no/such/dir/native.json")).Ok());

  // A directory in place of the save is an unreadable save, and cannot be deleted as one.
  EXPECT_FALSE(LoadGame(blocked).Ok());
  // unlink fails on a directory for a reason other than a missing file, so DeleteSave reports it.
  EXPECT_FALSE(DeleteSave(blocked).Ok());

  EXPECT_TRUE(DeleteSave(path).Ok());
  EXPECT_FALSE(SaveExists(path));
}

// A save that does not load is moved aside, replacing one kept before, and a new run saved
// in its place leaves it there.
TEST(SaveFile, UnreadableSaveIsSetAside) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("native.json");
  const std::string aside = dir.file("native.json.unreadable");
  // The set-aside path is the save path with ".unreadable" appended.
  EXPECT_EQ(UnreadableSavePath(path), aside);
  ASSERT_TRUE(writeWholeFile(aside, "an older one", 0600).Ok());
  // Depth 99 is out of range, so this file cannot load.
  ASSERT_TRUE(writeWholeFile(path, "{\"Version\":1,\"CurrentDepth\":99}", 0600).Ok());
  ASSERT_FALSE(LoadGame(path).Ok());

  // Setting the save aside replaces the older file kept there.
  ASSERT_TRUE(SetAsideSave(path).Ok());
  EXPECT_FALSE(SaveExists(path));
  EXPECT_EQ(*readWholeFile(aside, maxSaveBytes), "{\"Version\":1,\"CurrentDepth\":99}");
  GameState gs = NewGameStateFromSeed(3);
  ASSERT_TRUE(Save(gs, path).Ok());
  EXPECT_TRUE(LoadGame(path).Ok());
  // A new save in the original place leaves the set-aside file as it was.
  EXPECT_EQ(*readWholeFile(aside, maxSaveBytes), "{\"Version\":1,\"CurrentDepth\":99}");

  codec::Status missing = SetAsideSave(dir.file("none.json"));
  ASSERT_FALSE(missing.Ok());
  // A missing save cannot be set aside; the error begins with "rename" and the path.
  EXPECT_EQ(missing.Message().rfind("rename " + dir.file("none.json") + " ", 0), 0u)
      << missing.Message();
}

}  // namespace
}  // namespace vorn::game
