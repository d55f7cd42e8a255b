// Curios, the odd goods of some former occupations: each does one small thing when applied.
#pragma once

#include "game/item.h"

namespace vorn::game {

struct GameState;

// Logs its own messages; true when the curio was used up (the caller then takes one from
// the pack and ends the turn).
bool applyCurio(GameState& gs, const Item& curio);

}  // namespace vorn::game
