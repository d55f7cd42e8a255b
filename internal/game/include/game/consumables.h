// What a potion or a scroll does when the player uses it from the pack, and the effects
// scrolls call on: the teleport, the level reveal and the fire burst. Each effect logs its
// own messages; the caller takes the used item from the pack and ends the turn.
#pragma once

#include <cstdint>

#include "game/item.h"

namespace vorn::game {

struct GameState;

inline constexpr int64_t vitalityMaxBonus = 5;  // a vitality potion's fixed rise of the maximum
inline constexpr int64_t fireBurstRadius = 1;

void applyPotion(GameState& gs, const Item& item);
void applyScroll(GameState& gs, const Item& item);

// Marks every cell of the current level as seen, walls included.
void revealLevel(GameState& gs);

// Burns every monster next to the player (2d6 each), records the burst and singes the
// player (1d3, "your own flames").
void scrollFire(GameState& gs);

// Moves the player to a random walkable cell other than his own; the destination is
// drawn from a generator seeded by the depth, the player's cell and rngTick.
void teleportPlayer(GameState& gs);

}  // namespace vorn::game
