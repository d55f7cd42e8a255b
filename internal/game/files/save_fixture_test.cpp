// A save written by a played run, kept as a file, and the load results of damaged copies of
// it, kept beside it: whatever the writer and the reader become, this file must load to the
// same state and be written back byte for byte, and each damaged copy must give the same
// error or the same state as when the fixtures were made.
//
// The fixtures come from DISABLED_RewriteFixtures below: run it on purpose
// (--gtest_also_run_disabled_tests --gtest_filter=SaveFixture.DISABLED_RewriteFixtures, with
// VORN_SOURCE_DIR naming the source tree) only when a change of the file or of what loading
// accepts is intended, and commit the new fixtures on their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "embed/gameSaveFixtures_store.h"
#include "game/file_io.h"
#include "game/movement.h"
#include "game/save.h"
#include "game/stairs.h"
#include "save_edits.h"
#include "tempdir.h"

namespace vorn::game {
namespace {

using codec::Json;
using testing::at;
using testing::removeMember;
using testing::TempDir;

constexpr uint64_t fixtureSeed = 0x9E3779B97F4A7C15ULL;  // above 2^53: kept exactly
const char* const playedRunFile = "played_run.json";
const char* const damagedFile = "damaged_loads.txt";

// A run played through the game's own moves: a walk on each of three levels, down the stairs
// each time and back up once, picking up what lies in the way and fighting what comes, so
// that the pack, the levels, the monsters and the log hold what a real run leaves there.
GameState playedRun() {
  GameState gs = NewGameStateFromSeed(fixtureSeed);
  gs.AutoPickup = AutoPickupAll;
  // Tough enough to survive the walk.
  gs.Player.MaxHitPoints = 400;
  gs.Player.HitPoints = 400;
  const int64_t steps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  RandGen walk(7);
  auto wander = [&](int n) {
    for (int i = 0; i < n && !IsGameOver(gs); i++) {
      const int64_t* d = steps[walk.Intn(8)];
      for (int j = 0; j < 4; j++) MovePlayer(gs, d[0], d[1]);
    }
  };
  for (int level = 0; level < 3; level++) {
    wander(60);
    gs.Player.Position = gs.CurrentLevel.StairDown;
    Descend(gs);
  }
  wander(20);
  gs.Player.Position = gs.CurrentLevel.StairUp;
  Ascend(gs);
  wander(30);
  return gs;
}

std::string fnvHex(const std::string& s) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// A digest of everything a loaded run holds that the file decides: the record the state
// would be saved as, the current level as it stands (its seen cells refreshed), the last
// message, the cells in view and where the equipment sits.
std::string stateDigest(const GameState& gs) {
  std::string all = EncodeSave(saveRecord(gs)).ValueOr("unencodable");
  GameState current = gs;
  current.levelCache = {{gs.CurrentLevel.Depth, gs.CurrentLevel}};
  all += EncodeSave(saveRecord(current)).ValueOr("unencodable");
  all += "|" + gs.Message + "|";
  for (const auto& row : gs.visible) {
    for (bool b : row) all += b ? '1' : '0';
  }
  const Inventory& inv = gs.Player.Inventory;
  all += "|" + std::to_string(inv.Weapon) + "," + std::to_string(inv.Armor) + "," +
         std::to_string(inv.HeldWeapon.has_value()) + std::to_string(inv.HeldArmor.has_value());
  return fnvHex(all);
}

// What loading a text gives: the error, or the digest of the state.
std::string loadResult(const std::string& text) {
  codec::Result<savedGame> rec = DecodeSave(text);
  if (!rec) return "error: " + rec.Message();
  codec::Result<GameState> gs = restoreGame(std::move(*rec));
  if (!gs) return "error: " + gs.Message();
  return "state " + stateDigest(*gs);
}

// ---- damaged copies ---------------------------------------------------------------------

using edit = std::function<std::string(const std::string&)>;

// An edit of the document as a tree, written back compact.
edit tree(std::function<void(Json&)> change) {
  return [change](const std::string& text) {
    Json doc = *codec::ParseJson(text);
    change(doc);
    return *codec::WriteJson(doc, codec::JsonCompact);
  };
}

// An edit of the text: the first `from` becomes `to`.
edit replaceText(std::string from, std::string to) {
  return [from, to](const std::string& text) {
    std::string out = text;
    size_t at = out.find(from);
    if (at == std::string::npos) throw std::runtime_error("no " + from);
    out.replace(at, from.size(), to);
    return out;
  };
}

struct damage {
  const char* name;
  edit change;
};

// The edits name places in the fixture: slot 0 holds the wielded weapon, slot 2 a corpse,
// slot 3 a scroll; the second monster of depth 3 carries a potion.
std::vector<damage> damages() {
  return {
      {"as written", [](const std::string& t) { return t; }},
      // Members missing or null keep their zero values.
      {"no turns", tree([](Json& d) { removeMember(d, "Turns"); })},
      {"no quest", tree([](Json& d) { removeMember(d, "Quest"); })},
      {"quest title null", tree([](Json& d) { at(d, {"Quest", "Title"}) = Json(); })},
      {"no messages", tree([](Json& d) { removeMember(d, "Messages"); })},
      {"no level cache", tree([](Json& d) { removeMember(d, "LevelCache"); })},
      {"level cache null", tree([](Json& d) { at(d, {"LevelCache"}) = Json(); })},
      {"no hunger", tree([](Json& d) { removeMember(at(d, {"Player"}), "Hunger"); })},
      {"no weapon copy", tree([](Json& d) { at(d, {"Player", "Inventory", "Weapon"}) = Json(); })},
      {"slot item without count",
       tree([](Json& d) { removeMember(at(d, {"Player", "Inventory", "Slots", 3}), "Count"); })},
      {"weapon not marked in its slot",
       tree([](Json& d) { at(d, {"Player", "Inventory", "Slots", 0, "IsEquipped"}) = false; })},
      {"slot emptied",
       tree([](Json& d) { at(d, {"Player", "Inventory", "Slots", 2}) = Json(); })},
      {"monster without name",
       tree([](Json& d) { removeMember(at(d, {"LevelCache", "1", "Monsters", 0}), "Name"); })},
      {"monster carrying null",
       tree([](Json& d) { at(d, {"LevelCache", "3", "Monsters", 1, "Carrying"}) = Json(); })},
      {"level without rooms", tree([](Json& d) { removeMember(at(d, {"LevelCache", "2"}), "Rooms"); })},
      {"level without seen", tree([](Json& d) { removeMember(at(d, {"LevelCache", "2"}), "Seen"); })},
      {"seen of another size",
       tree([](Json& d) { at(d, {"LevelCache", "2", "Seen", 3}).Array().pop_back(); })},
      {"cached level missing", tree([](Json& d) { removeMember(at(d, {"LevelCache"}), "3"); })},
      {"version 2", tree([](Json& d) { at(d, {"Version"}) = 2; })},
      {"no version", tree([](Json& d) { removeMember(d, "Version"); })},
      // Reading rules: names in any case, the last repeat wins, unknown members ignored.
      {"names in other cases", replaceText("\"Kills\":", "\"kILLS\":")},
      {"repeated member", tree([](Json& d) { d.Object().push_back({"Kills", 17}); })},
      {"unknown member", tree([](Json& d) { d.Object().push_back({"Comment", "hand-edited"}); })},
      {"turns written 12.0", replaceText("\"Turns\":", "\"Turns\":12.0,\"y\":")},
      {"turns with an exponent", replaceText("\"Turns\":", "\"Turns\":2.5e2,\"y\":")},
      {"turns with a fraction", replaceText("\"Turns\":", "\"Turns\":7.5,\"y\":")},
      // Exact 64-bit numbers.
      {"seed as a float", replaceText("\"RunSeed\":", "\"RunSeed\":1.8e19,\"x\":")},
      {"seed 2^64", replaceText("\"RunSeed\":", "\"RunSeed\":18446744073709551616,\"x\":")},
      {"seed negative", tree([](Json& d) { at(d, {"RunSeed"}) = -1; })},
      {"tick largest", tree([](Json& d) { at(d, {"RngTick"}) = UINT64_MAX; })},
      // Wrong types and damaged values.
      {"hit points a text", tree([](Json& d) { at(d, {"Player", "HitPoints"}) = "ten"; })},
      {"dead a number", tree([](Json& d) { at(d, {"Player", "Dead"}) = 1; })},
      {"item name a number",
       tree([](Json& d) { at(d, {"Player", "Inventory", "Slots", 2, "Name"}) = 12; })},
      {"glyph negative",
       tree([](Json& d) { at(d, {"Player", "Inventory", "Slots", 2, "Glyph"}) = -3; })},
      {"item kind beyond its family",
       tree([](Json& d) { at(d, {"Player", "Inventory", "Slots", 2, "Kind"}) = 9; })},
      {"slots not 26", tree([](Json& d) { at(d, {"Player", "Inventory", "Slots"}).Array().pop_back(); })},
      {"slots an object", tree([](Json& d) { at(d, {"Player", "Inventory", "Slots"}) = codec::JsonObject{}; })},
      {"intro a text", tree([](Json& d) { at(d, {"Quest", "Intro"}) = "once"; })},
      {"log kind a text", tree([](Json& d) { at(d, {"Messages", 0, "Kind"}) = "good"; })},
      {"log kind out of range", tree([](Json& d) { at(d, {"Messages", 0, "Kind"}) = 7; })},
      {"cache an array", tree([](Json& d) { at(d, {"LevelCache"}) = codec::JsonArray{}; })},
      {"cache key not a number", replaceText("\"LevelCache\":{\"1\":", "\"LevelCache\":{\"one\":")},
      {"tile kind a text", tree([](Json& d) { at(d, {"LevelCache", "1", "Tiles", 2, 3, "Type"}) = "wall"; })},
      {"tile kind beyond a byte", tree([](Json& d) { at(d, {"LevelCache", "1", "Tiles", 2, 3, "Type"}) = 256; })},
      {"seen cell a number", tree([](Json& d) { at(d, {"LevelCache", "1", "Seen", 0, 0}) = 1; })},
      {"room kind negative", tree([](Json& d) { at(d, {"LevelCache", "1", "Rooms", 0, "Kind"}) = -1; })},
      {"morale a text", tree([](Json& d) { at(d, {"LevelCache", "1", "Monsters", 0, "MoraleFraction"}) = "high"; })},
      {"monster carrying a number", tree([](Json& d) { at(d, {"LevelCache", "1", "Monsters", 0, "Carrying"}) = 5; })},
      {"player position an array", tree([](Json& d) { at(d, {"Player", "Position"}) = codec::JsonArray{1, 2}; })},
      {"document an array", tree([](Json& d) { d = codec::JsonArray{1}; })},
      {"document null", [](const std::string&) { return std::string("null"); }},
      {"cut short", [](const std::string& t) { return t.substr(0, 300); }},
      {"empty", [](const std::string&) { return std::string(); }},
  };
}

std::string fixture(const char* name) {
  codec::Result<std::string_view> text = embed::GameSaveFixturesStore().ReadFile(name);
  EXPECT_TRUE(text.Ok()) << text.Message();
  return text ? std::string(*text) : std::string();
}

std::map<std::string, std::string> recordedResults() {
  std::map<std::string, std::string> out;
  std::istringstream in(fixture(damagedFile));
  std::string line;
  while (std::getline(in, line)) {
    size_t tab = line.find('\t');
    if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return out;
}

TEST(SaveFixture, PlayedRunLoadsAndIsWrittenBackByteForByte) {
  const std::string saved = fixture(playedRunFile);
  ASSERT_FALSE(saved.empty());
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("native.json");
  ASSERT_TRUE(writeWholeFile(path, saved, 0600).Ok());

  codec::Result<GameState> gs = LoadGame(path);
  ASSERT_TRUE(gs.Ok()) << gs.Message();
  EXPECT_EQ("state " + stateDigest(*gs), recordedResults()["as written"]);

  ASSERT_TRUE(Save(*gs, path).Ok());
  codec::Result<std::string> again = readWholeFile(path, maxSaveBytes);
  ASSERT_TRUE(again.Ok());
  EXPECT_TRUE(*again == saved) << "the written file differs from the fixture";
}

TEST(SaveFixture, DamagedCopiesLoadAsTheyDid) {
  const std::string saved = fixture(playedRunFile);
  std::map<std::string, std::string> want = recordedResults();
  for (const damage& d : damages()) {
    SCOPED_TRACE(d.name);
    ASSERT_EQ(want.count(d.name), 1u) << "no recorded result";
    EXPECT_EQ(loadResult(d.change(saved)), want[d.name]);
  }
}

// Writes the fixtures from a freshly played run (see the top of the file).
TEST(SaveFixture, DISABLED_RewriteFixtures) {
  const char* root = std::getenv("VORN_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "VORN_SOURCE_DIR names the source tree";
  const std::string dir = std::string(root) + "/internal/game/files/testdata/";
  ASSERT_TRUE(createDirs(dir, 0755).Ok());
  GameState gs = playedRun();
  ASSERT_FALSE(IsGameOver(gs));
  ASSERT_TRUE(Save(gs, dir + playedRunFile).Ok());
  const std::string saved = *readWholeFile(dir + playedRunFile, maxSaveBytes);
  std::string table;
  for (const damage& d : damages()) table += std::string(d.name) + "\t" + loadResult(d.change(saved)) + "\n";
  ASSERT_TRUE(writeWholeFile(dir + damagedFile, table, 0644).Ok());
}

}  // namespace
}  // namespace vorn::game
