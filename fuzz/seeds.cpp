// Writes each fuzz target's seed corpus and dictionary into OUTDIR/<target>/ and
// OUTDIR/<target>.dict: small files made by the program's own writers (a few runs saved at
// different stages, boards, preferences, every shipped model), and the member names found in
// them, so the fuzzer starts from real documents and knows the words they are made of.
//
// Usage: fuzz_seeds OUTDIR
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codec/json.h"
#include "data_dir.h"
#include "embed/game_store.h"
#include "game/prefs.h"
#include "game/save.h"
#include "game/scoreboard.h"
#include "game/sound_map.h"
#include "game/stairs.h"
#include "models/catalogue.h"
#include "models/model_file.h"
#include "player_name.h"
#include "settings.h"
#include "scene/tex_params.h"
#include "ui/controller.h"

using namespace vorn;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, std::string_view data) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << data;
}

void collectNames(const codec::Json& v, std::set<std::string>& names) {
  if (v.Kind() == codec::JsonKindArray) {
    for (const codec::Json& e : v.Array()) collectNames(e, names);
  } else if (v.Kind() == codec::JsonKindObject) {
    for (const codec::JsonMember& m : v.Object()) {
      names.insert(m.Name);
      collectNames(m.Value, names);
    }
  }
}

// A libFuzzer dictionary line holds a C-escaped text between quotes.
std::string dictEntry(std::string_view token) {
  std::string out = "\"";
  for (char c : token) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The dictionary of a JSON target: the member names of its seeds, quoted and with a colon as
// they stand in a document, and JSON's own words.
void writeJsonDict(const fs::path& dir, const fs::path& dict) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    codec::Result<codec::Json> v = codec::ParseJson(readAll(e.path()));
    if (v) collectNames(*v, names);
  }
  std::string out;
  for (const char* word : {"null", "true", "false", "-0", "1e308", "[]", "{}", "\"\\u0000\""}) {
    out += dictEntry(word) + "\n";
  }
  for (const std::string& n : names) out += dictEntry("\"" + n + "\":") + "\n";
  writeAll(dict, out);
}

// Runs at a few stages: a new run, one that took some steps and picked things up, and one
// that went down the stairs several times.
std::vector<game::GameState> sampleRuns() {
  std::vector<game::GameState> runs;
  runs.push_back(game::NewGameStateFromSeed(1));

  game::GameState walked = game::NewGameStateFromSeed(2);
  ui::Controller ctrl = ui::New();
  for (char32_t k : std::u32string(U"llllljjjjj,hhhkkk.,yubn")) (void)ctrl.Key(walked, k);
  runs.push_back(std::move(walked));

  game::GameState deep = game::NewGameStateFromSeed(3);
  for (int i = 0; i < 4; i++) {
    const game::Level& l = deep.CurrentLevel;
    if (!l.InBounds(l.StairDown)) break;
    deep.Player.Position = l.StairDown;
    if (!game::Descend(deep)) break;
  }
  runs.push_back(std::move(deep));
  return runs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  auto dirFor = [&](const char* target) {
    const fs::path d = out / target;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  };

  const fs::path save = dirFor("save");
  int n = 0;
  for (game::GameState& gs : sampleRuns()) {
    if (!game::Save(gs, (save / ("run" + std::to_string(++n) + ".json")).string()).Ok()) return 1;
  }

  const fs::path scores = dirFor("scoreboard");
  writeAll(scores / "empty.json", "[]");
  const std::string board = (scores / "board.json").string();
  const game::ScoreEntry entries[] = {{"ann", 3120, 3, false, "a goblin"},
                                      {"bob", 15200, 15, true, ""},
                                      {"cy", 3120, 2, false, "starvation"}};
  for (const game::ScoreEntry& e : entries) (void)game::RecordScore(board, e);

  const fs::path prefs = dirFor("prefs");
  for (game::AutoPickupMode m : {game::AutoPickupOff, game::AutoPickupNoCorpses, game::AutoPickupAll}) {
    (void)game::Prefs{m}.Save((prefs / ("prefs" + std::to_string(m) + ".json")).string());
  }

  const fs::path modelDir = dirFor("model_file");
  for (const char* cat : {"features", "monsters", "items", "weapons", "armor", "food", "potions",
                          "player", "playerArmor", "curios"}) {
    for (const auto& [key, model] : models::category(cat)) {
      codec::Result<std::string> text = models::EncodeModelFile(key, model);
      if (!text) return 1;
      std::string name = std::string(cat) + "-" + key;
      for (char& c : name) {
        if (c == '/' || c == ':' || c == ' ') c = '_';
      }
      writeAll(modelDir / (name + ".json"), *text);
    }
  }

  const fs::path settingsDir = dirFor("settings");
  const native::settings settingsSeeds[] = {native::defaultSettings(), {0, 100, 70}, {100, 0, 130}};
  for (size_t i = 0; i < std::size(settingsSeeds); i++) {
    native::saveSettings(settingsSeeds[i], (settingsDir / ("settings" + std::to_string(i) + ".json")).string());
  }

  const fs::path textures = dirFor("texture");
  writeAll(textures / "defaults.json", native::encodeTexParams(native::DefaultTexParams()));
  codec::Result<std::string_view> shipped = models::TextureJSON();
  if (!shipped) return 1;
  writeAll(textures / "shipped.json", *shipped);

  // The name file goes where the program keeps it, in a data directory made for the purpose.
  const fs::path names = dirFor("player_name");
  const fs::path home = out / "player_name.home";
  ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  for (const char* name : {"Ada Lovelace", "wanderer", "abcdefghijklmnopqrst"}) {
    native::savePlayerName(name);
    fs::copy_file(native::nameFile(), names / (std::string(name) + ".txt"));
  }
  fs::remove_all(home);
  writeAll(out / "player_name.dict", "\" \"\n\"\\x09\"\n\"\\x0a\"\n\"\\x0d\\x0a\"\n\"\\x00\"\n");

  const fs::path sounds = dirFor("sound_map");
  codec::Result<std::string_view> table = embed::GameStore().ReadFile(game::soundMapPath);
  if (!table) return 1;
  writeAll(sounds / "SOUND_MAP.csv", *table);
  writeAll(out / "sound_map.dict", "\"cue\"\n\"filename\"\n\",\"\n\"\\x0a\"\n\"\\x22\"\n\"\\x0d\\x0a\"\n");

  // The JSON reader starts from every JSON seed above.
  const fs::path json = dirFor("json");
  for (const char* target : {"save", "scoreboard", "prefs", "model_file", "settings", "texture"}) {
    for (const auto& e : fs::directory_iterator(out / target)) {
      fs::copy_file(e.path(), json / (std::string(target) + "-" + e.path().filename().string()));
    }
    writeJsonDict(out / target, out / (std::string(target) + ".dict"));
  }
  writeJsonDict(json, out / "json.dict");
  return 0;
}
