// The catalogue's loading over any store, so that fixture stores can stand in for the
// embedded one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "embed/store.h"
#include "models/model.h"

namespace vorn::models {

// Where the editor finds a model file of the store: this prefix, then the store path.
inline constexpr std::string_view sourceDir = "internal/models/";

// What one load of a store produced.
struct catalogueState {
  std::map<std::string, ModelMap, std::less<>> loadedCats;
  // The first error of the load; the categories finished before it stay in loadedCats but
  // are never handed out.
  std::optional<std::string> loadErr;
};

// Reads every category directory under "data" of `fs`, stopping at the first listing, read
// or decode error.
catalogueState loadAll(const embed::Store& fs);

// A category of a finished load; stops the program when the load failed.
const ModelMap& categoryOf(const catalogueState& c, std::string_view name);

// Every readable model file of `fs` as catalogue rows, sorted by category and key; bad files
// and unlistable directories are left out.
std::vector<Entry> listStore(const embed::Store& fs);

// listStore of `fs` after its load `c`; stops the program when that load failed.
std::vector<Entry> listAfter(const catalogueState& c, const embed::Store& fs);

// The door model `door` with its hinge parts turned to (0, hingeYaw, 0).
Model turnHinges(const Model& door, double hingeYaw);

}  // namespace vorn::models
