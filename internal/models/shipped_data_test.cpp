// Checks of the model data built into the program: the keys the game looks models up by, the
// roles the renderer needs, and that every file reads back as it is written.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "models/catalogue.h"
#include "models/model_file.h"

namespace vorn::models {
namespace {

// The keys per category that lookups must find. The feature keys match FeatureName's table, and
// the curio keys are CurioClass's results plus its "trinket" fallback.
const std::map<std::string, std::vector<std::string>> shippedKeys = {
    {"features", {"2", "3", "6", "7", "9", "10", "11", "12", "13", "14"}},
    {"monsters", {"bat", "feral cat", "feral cat:tame", "goblin", "green slime", "kobold", "ogre", "orc",
                  "rat", "shopkeeper", "snake", "snapping turtle", "troll", "vault guardian", "wraith"}},
    {"player", {"base", "base:armed", "base:armored", "base:armored:armed"}},
    {"playerArmor", {"chain", "leather", "plate", "ring"}},
    {"armor", {"chain", "leather", "plate", "ring"}},
    {"weapons", {"axe", "bottle", "crowbar", "crutch", "dagger", "hammer", "knife", "ladle", "mace",
                 "pitchfork", "pole", "shovel", "spear", "staff", "sword"}},
    {"items", {"$", "?", "*", "&", "torch"}},
    {"food", {"apple", "corpse", "ration"}},
    {"potions", {"flask", "round", "tall"}},
    {"curios", {"bag", "bowl", "clay", "hide", "hoop", "kindling", "locket", "sack", "tongs", "trinket"}},
};

// The bool comparison adds 1 for each part whose role matches exactly.
int countRole(const Model& m, std::string_view role) {
  int n = 0;
  for (const Part& p : m.Parts) n += p.Role == role;
  return n;
}

TEST(ShippedModels, EveryKeyTheGameLooksUpIsInItsCategory) {
  std::size_t total = 0;
  for (const auto& [cat, keys] : shippedKeys) {
    const ModelMap& models = category(cat);
    for (const std::string& key : keys) {
      EXPECT_TRUE(models.contains(key)) << cat << "/" << key;
      total++;
    }
  }
  // The sum 10+15+4+4+4+15+5+3+3+10 gives 73. A key dropped from the table above therefore fails
  // here even though every remaining lookup passes.
  EXPECT_EQ(total, 73u);
  // The accessors name the same categories.
  const std::pair<const ModelMap& (*)(), const char*> accessors[] = {
      {Items, "items"},     {Weapons, "weapons"}, {Armor, "armor"},   {Food, "food"},
      {Potions, "potions"}, {Monsters, "monsters"}, {Players, "player"}, {PlayerArmor, "playerArmor"},
      {Features, "features"}, {Curios, "curios"},
  };
  // This compares addresses, not contents, so each accessor must return the very map category()
  // returns rather than an equal copy.
  for (const auto& [get, cat] : accessors) EXPECT_EQ(&get(), &category(cat)) << cat;
}

TEST(ShippedModels, EveryFileDecodesAndWritesBackToTheSameModel) {
  const std::vector<Entry> rows = List();
  std::size_t files = 0;
  // The files are counted directly from the embedded tree: directories under "data" are walked one
  // level deep. Plain files at the top level and nested directories inside a category are not
  // counted.
  const codec::Result<std::vector<embed::DirEntry>> cats = modelFS().ReadDir("data");
  ASSERT_TRUE(cats.Ok()) << cats.Message();
  for (const embed::DirEntry& cat : *cats) {
    if (!cat.IsDir) continue;
    const codec::Result<std::vector<embed::DirEntry>> inside = modelFS().ReadDir("data/" + cat.Name);
    ASSERT_TRUE(inside.Ok()) << inside.Message();
    for (const embed::DirEntry& f : *inside) files += !f.IsDir;
  }
  // List() skips any file it cannot decode, so a count below the file total points to a broken
  // file.
  EXPECT_EQ(rows.size(), files) << "a model file that does not decode is left out of the list";
  for (const Entry& e : rows) {
    SCOPED_TRACE(e.Path);
    // Calling rfind at position 0 is a starts-with test: the path must lie in the directory named
    // after the entry's category.
    EXPECT_EQ(e.Path.rfind("internal/models/data/" + e.Category + "/", 0), 0u);
    EXPECT_EQ(e.Model, category(e.Category).at(e.Key));
    // Writing the model out and decoding it again must give back the same key and an equal model,
    // absent-versus-zero fields included.
    codec::Result<std::string> text = EncodeModelFile(e.Key, e.Model);
    ASSERT_TRUE(text.Ok()) << text.Message();
    codec::Result<modelFileEntry> back = DecodeModelFile(*text);
    ASSERT_TRUE(back.Ok()) << back.Message();
    EXPECT_EQ(back->Key, e.Key);
    EXPECT_EQ(back->Model, e.Model);
  }
}

TEST(ShippedModels, FeaturesListInByteOrderOfTheirKeys) {
  std::vector<std::string> keys;
  for (const Entry& e : List()) {
    if (e.Category == "features") keys.push_back(e.Key);
  }
  // The order is by bytes, not by number, so "10" through "14" come before "2" because '1' sorts
  // below '2'.
  EXPECT_EQ(keys, (std::vector<std::string>{"10", "11", "12", "13", "14", "2", "3", "6", "7", "9"}));
}

// Each potion needs exactly one liquid part. Doors "11" (closed) and "14" (open) each need exactly
// one hinge part, and that hinge must be a group with at least one child part.
TEST(ShippedModels, PotionsHaveALiquidAndDoorsAHingedLeaf) {
  for (const auto& [key, m] : Potions()) EXPECT_EQ(countRole(m, roleLiquid), 1) << key;
  for (const char* key : {"11", "14"}) {
    ASSERT_TRUE(Features().contains(key)) << key;
    const Model& door = Features().at(key);
    // This check is an ASSERT so that a door with no hinge, or with two, stops the test before the
    // per-part checks.
    ASSERT_EQ(countRole(door, roleHinge), 1) << key;
    for (const Part& p : door.Parts) {
      if (p.Role != roleHinge) continue;
      EXPECT_EQ(p.Shape, shapeGroup) << key;
      EXPECT_TRUE(p.Child && !p.Child->Parts.empty()) << key;
    }
  }
}

TEST(ShippedModels, DoorModelYawTurnsACopyOfTheClosedDoor) {
  ASSERT_TRUE(Features().contains("11"));
  // The door is copied before DoorModelYaw is called, so any change that call made to the
  // catalogue's door would show in the final check.
  const Model stored = Features().at("11");
  const Model swung = DoorModelYaw(0.5);
  ASSERT_EQ(swung.Parts.size(), stored.Parts.size());
  for (std::size_t i = 0; i < stored.Parts.size(); i++) {
    Part want = stored.Parts[i];
    // Only the hinge's Rot is replaced, by {0, yaw, 0}, and any stored hinge rotation is
    // overwritten rather than added to. Every other part must match the stored one exactly.
    if (want.Role == roleHinge) want.Rot = Vec3{0, 0.5, 0};
    EXPECT_EQ(swung.Parts[i], want) << "part " << i;
  }
  EXPECT_EQ(swung.Rot, stored.Rot);
  // The catalogue's own door keeps its stored hinge.
  EXPECT_EQ(Features().at("11"), stored);
}

}  // namespace
}  // namespace vorn::models
