// The player's moves: a step onto open ground (with what is found there), a bump that
// attacks a monster, changes places with a companion or opens a door; waiting; closing a
// door; and the debug monster spawn.
#pragma once

#include <cstdint>
#include <string>

#include "game/level.h"
#include "game/monster_kind.h"

namespace vorn::game {

struct GameState;

// The kinds the debug spawn cycles through.
inline constexpr MonsterKind debugSpawnKinds[7] = {
    MonsterKindKobold, MonsterKindSlime, MonsterKindRat,  MonsterKindGoblin,
    MonsterKindOrc,    MonsterKindOgre,  MonsterKindTroll};

// The text logged on entering a special room; empty for RoomKindNone.
std::string roomLore(RoomKind kind);
// The kind of the first special room containing (x, y), bounds included.
RoomKind specialRoomKindAt(const GameState& gs, int64_t x, int64_t y);

// The first level item lying on the player's cell, or -1.
int64_t itemIndexAtPlayer(const GameState& gs);
// What the player finds on arriving where level item `index` lies: gold taken, shop goods
// priced, an item picked up under the auto-pickup rules or described.
void pickupArrivedItem(GameState& gs, int64_t index);

// A move command in direction (dx, dy), each -1, 0 or 1; true when a turn was taken.
bool MovePlayer(GameState& gs, int64_t dx, int64_t dy);
// The step itself, without the end of the turn; true when something happened.
bool movePlayer(GameState& gs, int64_t dx, int64_t dy);
// "You wait." and a turn.
void Wait(GameState& gs);
// Closes the open door in direction (dx, dy), reduced to signs.
void CloseDoor(GameState& gs, int64_t dx, int64_t dy);

// The environment variable VORN_DEBUG is exactly "1".
bool DebugEnabled();
// Places the next monster of the debug cycle beside the player; takes no turn.
bool SpawnDebugMonster(GameState& gs);

}  // namespace vorn::game
