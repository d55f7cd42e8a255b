/*
 * Loads the model store's category directories into a catalogueState once per process and answers
 * lookups per category from it. A load error is stored instead of raised, and the first lookup or
 * listing afterwards turns it into an exit with status 1. Listing is separate: listStore decodes
 * the store again on each call, skips what it cannot read and sorts the rows. List goes through
 * listAfter, so a broken store stops the editor's listing too, even though listStore alone would
 * skip the bad file. turnHinges works on a copy, so the cached models are never changed.
 */
#include "models/catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "catalogue_internal.h"
#include "embed/models_store.h"
#include "models/model_file.h"

namespace vorn::models {

namespace {

// Root of the category directories in the store; TextureJSON also builds its path from it.
const std::string dataDir = "data";

// A model file of the store decoded, or why it could not be.
codec::Result<modelFileEntry> readModelFile(const embed::Store& fs, const std::string& path) {
  codec::Result<std::string_view> bytes = fs.ReadFile(path);
  if (!bytes) return codec::Error{bytes.Message()};
  codec::Result<modelFileEntry> e = DecodeModelFile(*bytes);
  // The store's own read error is passed on unchanged, while a decode error gets the path in
  // front, e.g. "data/b/bad.json: model.parts[0].seg: ...", which the death tests match.
  if (!e) return codec::Error{path + ": " + e.Message()};
  return e;
}

// Writes one line to stderr and ends the process with status 1; the death tests match this exact
// text, so changing it means changing them.
[[noreturn]] void fatalLoad(const std::string& cause) {
  std::fprintf(stderr, "models: loading embedded data: %s\n", cause.c_str());
  std::fflush(stderr);
  std::exit(1);
}

// The one-time load of the embedded store.
const catalogueState& loadOnce() {
  // A function-local static is built on the first call only, and the language makes that
  // initialisation thread-safe; it lives until exit, so the references category hands out stay
  // valid.
  static const catalogueState loaded = loadAll(modelFS());
  return loaded;
}

}  // namespace

// Stops at the first error and keeps only the categories finished before it; the test of the bad
// store expects exactly "a" to remain.
catalogueState loadAll(const embed::Store& fs) {
  catalogueState c;
  codec::Result<std::vector<embed::DirEntry>> cats = fs.ReadDir(dataDir);
  if (!cats) {
    c.loadErr = cats.Message();
    return c;
  }
  for (const embed::DirEntry& cat : *cats) {
    if (!cat.IsDir) continue;  // texture.json and other loose files are not models
    const std::string catDir = dataDir + "/" + cat.Name;
    codec::Result<std::vector<embed::DirEntry>> files = fs.ReadDir(catDir);
    if (!files) {
      c.loadErr = files.Message();
      return c;
    }
    ModelMap models;
    for (const embed::DirEntry& file : *files) {
      // Directories inside a category are skipped, not entered.
      if (file.IsDir) continue;
      codec::Result<modelFileEntry> e = readModelFile(fs, catDir + "/" + file.Name);
      if (!e) {
        c.loadErr = e.Message();
        return c;
      }
      // A repeated key is replaced by the file that comes later in the directory listing.
      models.insert_or_assign(std::move(e->Key), std::move(e->Model));
    }
    // A category is inserted only after all its files have decoded, so a category that fails
    // part-way leaves nothing behind.
    c.loadedCats.insert_or_assign(cat.Name, std::move(models));
  }
  return c;
}

const ModelMap& categoryOf(const catalogueState& c, std::string_view name) {
  // The static empty map gives unknown names a reference that never dangles; names match exactly,
  // so "Features" finds nothing.
  static const ModelMap none;
  // This check comes before the lookup, so even a name that is no category stops the program after
  // a failed load.
  if (c.loadErr) fatalLoad(*c.loadErr);
  // The std::less<> comparator lets find take the string_view without building a std::string.
  auto it = c.loadedCats.find(name);
  return it == c.loadedCats.end() ? none : it->second;
}

// Does not use the cached load: every file is decoded afresh, so the returned models belong to the
// caller, and an unreadable root gives an empty list.
std::vector<Entry> listStore(const embed::Store& fs) {
  std::vector<Entry> out;
  codec::Result<std::vector<embed::DirEntry>> cats = fs.ReadDir(dataDir);
  if (!cats) return out;
  for (const embed::DirEntry& cat : *cats) {
    if (!cat.IsDir) continue;
    const std::string catDir = dataDir + "/" + cat.Name;
    codec::Result<std::vector<embed::DirEntry>> files = fs.ReadDir(catDir);
    if (!files) continue;
    for (const embed::DirEntry& file : *files) {
      if (file.IsDir) continue;
      const std::string path = catDir + "/" + file.Name;
      codec::Result<modelFileEntry> e = readModelFile(fs, path);
      if (!e) continue;
      // Path is sourceDir followed by the store path, e.g. "internal/models/" +
      // "data/features/10.json".
      out.push_back(Entry{cat.Name, std::move(e->Key), std::move(e->Model),
                          std::string(sourceDir) + path});
    }
  }
  // Keys compare as bytes, so "10" < "11" < "2" < "9". std::sort is not stable, so two rows with
  // the same category and key can come out in either order.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    if (a.Category != b.Category) return a.Category < b.Category;
    return a.Key < b.Key;
  });
  return out;
}

std::vector<Entry> listAfter(const catalogueState& c, const embed::Store& fs) {
  // Checking the cached load first makes the listing fail the same way a lookup does.
  if (c.loadErr) fatalLoad(*c.loadErr);
  return listStore(fs);
}

// Only top-level parts are visited, so hinge parts nested inside a Child are not turned; a hinge's
// Rot is replaced even when it was absent.
Model turnHinges(const Model& door, double hingeYaw) {
  Model m = door;
  for (Part& p : m.Parts) {
    if (p.Role == roleHinge) p.Rot = Vec3{0, hingeYaw, 0};
  }
  return m;
}

const embed::Store& modelFS() { return embed::ModelsStore(); }

const ModelMap& category(std::string_view name) { return categoryOf(loadOnce(), name); }

const ModelMap& Items() { return category("items"); }
const ModelMap& Weapons() { return category("weapons"); }
const ModelMap& Armor() { return category("armor"); }
const ModelMap& Food() { return category("food"); }
const ModelMap& Potions() { return category("potions"); }
const ModelMap& Monsters() { return category("monsters"); }
const ModelMap& Players() { return category("player"); }
const ModelMap& PlayerArmor() { return category("playerArmor"); }
const ModelMap& Features() { return category("features"); }
const ModelMap& Curios() { return category("curios"); }

std::vector<Entry> List() { return listAfter(loadOnce(), modelFS()); }

// Features key "11" is the closed door; without it the result is an empty Model rather than an
// exit.
Model DoorModelYaw(double hingeYaw) {
  const ModelMap& features = Features();
  auto it = features.find("11");
  if (it == features.end()) return Model{};
  return turnHinges(it->second, hingeYaw);
}

// Read straight from the store on each call, outside the cached load, so a failure here is
// returned and does not stop the program.
codec::Result<std::string_view> TextureJSON() { return modelFS().ReadFile(dataDir + "/texture.json"); }

}  // namespace vorn::models
