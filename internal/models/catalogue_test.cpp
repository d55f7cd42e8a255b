/*
 * Checks loading and listing on fixture stores (a good one, one with a file that does not decode,
 * and an empty one), then the name tables and the embedded store itself. The load tests pin which
 * categories and keys appear, which file wins a repeated key, and the error text. Death tests show
 * that any lookup or listing after a failed load exits with status 1 and the cause. The listing
 * tests pin the sort order and the source paths, and show that bad files are skipped. The
 * remaining tests cover hinge turning on a copy, the FeatureName and CurioClass tables, the keys
 * of texture.json and a lookup in the real catalogue.
 */
#include "models/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "catalogue_internal.h"
#include "codec/json.h"
#include "embed/modelsBad_store.h"
#include "embed/modelsGood_store.h"
#include "models/model_file.h"
#include "models/names.h"

namespace vorn::models {
namespace {

// The keys come out in map order, which is byte order, so "10" comes before "2".
std::vector<std::string> keysOf(const ModelMap& m) {
  std::vector<std::string> keys;
  for (const auto& [k, _] : m) keys.push_back(k);
  return keys;
}

// ----- loading and listing, on fixture stores -----

TEST(CatalogueLoad, ReadsEveryCategoryDirectoryAndKeysModelsByTheirKey) {
  const catalogueState c = loadAll(embed::ModelsGoodStore());
  // If the load failed, the error is printed with the failed assertion.
  ASSERT_FALSE(c.loadErr.has_value()) << *c.loadErr;
  // Loose files under "data" are not models and directories inside a category are not
  // entered (both hold text that is no model file).
  ASSERT_EQ(c.loadedCats.size(), 2u);
  // Byte order puts "10" and "11" ahead of "2" and "9".
  EXPECT_EQ(keysOf(categoryOf(c, "features")), (std::vector<std::string>{"10", "11", "2", "9", "dup"}));
  // The file whose name sorts last wins a repeated key.
  EXPECT_EQ(categoryOf(c, "features").at("dup").Parts.at(0).Color, "#bbbbbb");

  // Keys come from the files, not their names; a file without an extension is read too.
  const ModelMap& items = categoryOf(c, "items");
  // "&" is the key stored inside slime_glob.json (see the listing's paths below), not the file's
  // name.
  EXPECT_EQ(keysOf(items), (std::vector<std::string>{"&", "torch"}));
  const Part& glob = items.at("&").Parts.at(0);
  EXPECT_EQ(glob.Shape, "sphere");
  EXPECT_EQ(glob.Color, "#4fc04a");
  // An exact double comparison holds because the same decimal text always parses to the same
  // double.
  EXPECT_EQ(glob.Pos, (Vec3{0, 0.1, 0}));

  EXPECT_TRUE(categoryOf(c, "nothing").empty());
  EXPECT_TRUE(categoryOf(c, "Features").empty());  // category names are exact
}

TEST(CatalogueLoad, StopsAtTheFirstBadFile) {
  const catalogueState c = loadAll(embed::ModelsBadStore());
  ASSERT_TRUE(c.loadErr.has_value());
  // rfind(prefix, 0) == 0 is a starts-with test: the path comes from the catalogue and the member
  // path from the decoder.
  EXPECT_EQ(c.loadErr->rfind("data/b/bad.json: model.parts[0].seg: ", 0), 0u) << *c.loadErr;
  // What was finished before the error is kept but never handed out.
  EXPECT_EQ(c.loadedCats.size(), 1u);
  EXPECT_TRUE(c.loadedCats.contains("a"));
}

TEST(CatalogueLoad, EmptyStoreIsAnError) {
  // A store with no data and size 0: ReadDir of "data" fails, so loadAll records an error while
  // listStore just returns nothing.
  const embed::Store none("none", nullptr, 0);
  const catalogueState c = loadAll(none);
  ASSERT_TRUE(c.loadErr.has_value());
  EXPECT_TRUE(listStore(none).empty());
}

TEST(CatalogueLoadDeathTest, ALookupAfterAFailedLoadStopsTheProgram) {
  const catalogueState c = loadAll(embed::ModelsBadStore());
  // EXPECT_EXIT runs the statement in a child process; the ^...\n$ anchors require exactly one
  // line of output.
  EXPECT_EXIT((void)categoryOf(c, "a"), testing::ExitedWithCode(1),
              "^models: loading embedded data: data/b/bad\\.json: model\\.parts\\[0\\]\\.seg: "
              "expected an integer, found 7\\.5\n$");
  // An unknown category still exits, because the error check comes before the lookup.
  EXPECT_EXIT((void)categoryOf(c, "no such category"), testing::ExitedWithCode(1),
              "models: loading embedded data: ");
  // The editor's listing stops too, although on its own it would skip the bad file.
  EXPECT_EXIT((void)listAfter(c, embed::ModelsBadStore()), testing::ExitedWithCode(1),
              "^models: loading embedded data: data/b/bad\\.json: ");
}

TEST(CatalogueList, SortsByCategoryThenKeyAndGivesSourcePaths) {
  const std::vector<Entry> rows = listStore(embed::ModelsGoodStore());
  // Eight rows: six from features, with both "dup" files kept, and two from items.
  ASSERT_EQ(rows.size(), 8u);
  std::vector<std::string> order;
  for (const Entry& e : rows) order.push_back(e.Category + "/" + e.Key);
  EXPECT_EQ(order, (std::vector<std::string>{"features/10", "features/11", "features/2", "features/9",
                                             "features/dup", "features/dup", "items/&", "items/torch"}));
  EXPECT_EQ(rows[0].Path, "internal/models/data/features/10.json");
  // Row 6 is key "&", whose file name has nothing to do with the key.
  EXPECT_EQ(rows[6].Path, "internal/models/data/items/slime_glob.json");
  // A file without an extension is listed too, with its path as stored.
  EXPECT_EQ(rows[7].Path, "internal/models/data/items/torch");
  // Both files of a repeated key are listed, in either order.
  EXPECT_EQ((std::set<std::string>{rows[4].Path, rows[5].Path}),
            (std::set<std::string>{"internal/models/data/features/dup_a.json",
                                   "internal/models/data/features/dup_b.json"}));
  // The listed model equals the cached one, so both paths decode the same file the same way.
  EXPECT_EQ(rows[1].Model, categoryOf(loadAll(embed::ModelsGoodStore()), "features").at("11"));
}

TEST(CatalogueList, LeavesOutFilesThatDoNotDecode) {
  std::vector<std::string> rows;
  for (const Entry& e : listStore(embed::ModelsBadStore())) rows.push_back(e.Category + "/" + e.Key);
  // The bad store's undecodable file is missing from the rows, while the other files of "b"
  // remain.
  EXPECT_EQ(rows, (std::vector<std::string>{"a/x", "b/b0", "b/b2", "c/y"}));
}

TEST(DoorHinge, TurnsOnlyTheHingePartsOfACopy) {
  const catalogueState c = loadAll(embed::ModelsGoodStore());
  const Model& door = categoryOf(c, "features").at("11");
  const Model before = door;
  // Turning by -1.5 radians about Y yields a new model.
  const Model open = turnHinges(door, -1.5);
  ASSERT_EQ(open.Parts.size(), door.Parts.size());
  // Part 0 is not a hinge and stays as stored; part 1 is the hinge.
  EXPECT_EQ(open.Parts[0], door.Parts[0]);
  EXPECT_EQ(open.Parts[1].Rot, (Vec3{0, -1.5, 0}));
  // The hinge's child is carried over unchanged; only its own Rot is set.
  EXPECT_EQ(open.Parts[1].Child, door.Parts[1].Child);
  EXPECT_EQ(open.Rot, door.Rot);
  // The cached door is unchanged after turnHinges.
  EXPECT_EQ(door, before);
}

// ----- names -----

TEST(Names, FeatureNamesByKey) {
  // The last four rows check that an unlisted key, the empty key, a leading zero and a display
  // name each give the empty name.
  const std::pair<const char*, const char*> table[] = {
      {"2", "stairs down"}, {"3", "stairs up"},         {"6", "fountain"},       {"7", "orb"},
      {"9", "altar"},       {"10", "dried fountain"},   {"11", "door (closed)"}, {"12", "rubble"},
      {"13", "moss"},       {"14", "door (open)"},      {"4", ""},               {"", ""},
      {"02", ""},           {"stairs down", ""},
  };
  for (const auto& [key, name] : table) EXPECT_EQ(FeatureName(key), name) << key;
}

TEST(Names, CurioClassesByExactName) {
  // Matching is exact: a different case, a trailing space, the empty name and an unlisted name all
  // fall back to "trinket".
  const std::pair<const char*, const char*> table[] = {
      {"Begging bowl", "bowl"},     {"Sack of flour", "sack"},        {"Sack of night soil", "sack"},
      {"Bag of soot", "bag"},       {"Bundle of kindling", "kindling"}, {"Lump of clay", "clay"},
      {"Iron tongs", "tongs"},      {"Barrel hoop", "hoop"},          {"Scrap of hide", "hide"},
      {"Tarnished locket", "locket"}, {"begging bowl", "trinket"},    {"Iron Tongs", "trinket"},
      {"Begging bowl ", "trinket"}, {"", "trinket"},                  {"Lucky coin", "trinket"},
  };
  for (const auto& [name, key] : table) EXPECT_EQ(CurioClass(name), key) << name;
}

// ----- the embedded catalogue -----

TEST(EmbeddedTexture, TheWallTextureFileHoldsTheTenParameters) {
  codec::Result<std::string_view> bytes = TextureJSON();
  ASSERT_TRUE(bytes.Ok()) << bytes.Message();
  codec::Result<codec::Json> v = codec::ParseJson(*bytes);
  ASSERT_TRUE(v.Ok()) << v.Message();
  // All ten members must be present, and each must be a number.
  for (const char* key : {"noiseFreq", "noiseFreq2", "grainContrast", "posterize", "wallDark", "wallLite",
                          "blockVary", "hueJitter", "mortar", "mortarDark"}) {
    const codec::Json* m = v->Find(key);
    ASSERT_NE(m, nullptr) << key;
    EXPECT_TRUE(m->IsNumber()) << key;
  }
  // The file ends with "}\n".
  EXPECT_TRUE(bytes->ends_with("}\n"));
}

// Uses the real embedded store, so broken embedded data would make this test exit instead of pass.
TEST(EmbeddedCatalogue, UnknownCategoryIsEmpty) { EXPECT_TRUE(category("dragons").empty()); }

}  // namespace
}  // namespace vorn::models
