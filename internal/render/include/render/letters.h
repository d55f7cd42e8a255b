#pragma once

#include <cstdint>
#include <map>

#include "game/state.h"

namespace vorn::render {

// Menu letters 'a', 'b', ... to inventory slots, for the occupied slots in display order,
// so that a letter names the same item in the inventory, throw and drop menus alike.
// At most 'a' to 'z'.
std::map<char, int64_t> GlobalInventoryLetters(const game::GameState& gs);

}  // namespace vorn::render
