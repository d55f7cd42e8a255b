/*
 * Holds a table that gives some monsters another monster's model, and a check on environment
 * switch values.
 */
#include "scene/scene_values.h"

#include <string_view>

namespace vorn::native {

// Maps a monster name to the model key drawn in its place.
const std::map<std::string, std::string> monsterModelKey = {{"stone golem", "vault guardian"}};

// Only the exact text "1" turns a switch on; null, "true" or " 1" leave it off.
bool envSwitchOn(const char* value) { return value != nullptr && std::string_view(value) == "1"; }

}  // namespace vorn::native
