// Stand-ins for game actions the rules do not offer yet. Each writes nothing and takes no
// turn, so the key that calls one is accepted and simply has no effect in the game.
#pragma once

#include <cstdint>

#include "game/state.h"

namespace vorn::ui {

inline void unbuiltThrowItem(game::GameState&, int64_t, int64_t, int64_t) {}

}  // namespace vorn::ui
