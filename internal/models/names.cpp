/*
 * Maps game keys to display names: a feature's numeric key to its name, and a curio's full name to
 * the key its model is filed under. Each lookup is a linear scan of a fixed ten-entry table,
 * matching bytes exactly.
 */
#include "models/names.h"

#include <array>
#include <utility>

namespace vorn::models {

namespace {

using namePair = std::pair<std::string_view, std::string_view>;

constexpr std::array<namePair, 10> featureNames{{
    {"2", "stairs down"},
    {"3", "stairs up"},
    {"6", "fountain"},
    {"7", "orb"},
    {"9", "altar"},
    {"10", "dried fountain"},
    {"11", "door (closed)"},
    {"12", "rubble"},
    {"13", "moss"},
    {"14", "door (open)"},
}};

constexpr std::array<namePair, 10> curioClasses{{
    {"Begging bowl", "bowl"},
    {"Sack of flour", "sack"},
    {"Sack of night soil", "sack"},
    {"Bag of soot", "bag"},
    {"Bundle of kindling", "kindling"},
    {"Lump of clay", "clay"},
    {"Iron tongs", "tongs"},
    {"Barrel hoop", "hoop"},
    {"Scrap of hide", "hide"},
    {"Tarnished locket", "locket"},
}};

}  // namespace

// A key not in the table gives an empty string, so callers cannot tell an unknown feature from one
// with an empty name.
std::string FeatureName(std::string_view key) {
  for (const auto& [k, name] : featureNames) {
    if (k == key) return std::string(name);
  }
  return "";
}

// Any name not listed, including an empty one, maps to "trinket". That is the curio model used for
// everything else.
std::string CurioClass(std::string_view name) {
  for (const auto& [n, key] : curioClasses) {
    if (n == name) return std::string(key);
  }
  return "trinket";
}

}  // namespace vorn::models
