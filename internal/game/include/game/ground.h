// The actions on the player's cell and on the pack: picking up (buying shop goods),
// eating from the floor, dropping (selling inside a shop), using an item, and the
// auto-pickup switch; also the labels the controller's item menus show.
//
// Each action that takes effect ends the turn itself and returns true; a refusal logs its
// message, changes nothing and returns false.
#pragma once

#include <cstdint>
#include <string>

namespace vorn::game {

struct GameState;

// The player's cell lies inside a shop room, bounds included.
bool inShop(const GameState& gs);

// Menu label of level item `index`: "N gold", "Name (N gold)" for shop goods, else the
// display name; empty outside the level's items.
std::string GroundItemLabel(const GameState& gs, int64_t index);
// Display name of the pack item in a slot; empty for an empty or invalid slot.
std::string SlotItemName(const GameState& gs, int64_t slot);

// Picks up the first item on the player's cell.
bool PickupItem(GameState& gs);
// Picks up, or buys, level item `index`.
bool PickupItemAt(GameState& gs, int64_t index);
// Eats the first item on the player's cell when it is food that is not for sale.
bool EatFromGround(GameState& gs);
// Drops one item from a pack slot, or sells it inside a shop.
bool DropItem(GameState& gs, int64_t slot);
// Uses one item from a pack slot: drinks, reads, wields, dons, eats or applies it.
bool ApplyItem(GameState& gs, int64_t slot);
// Off -> skip corpses -> with corpses -> off; remembered in the preferences file. No turn.
void CycleAutoPickup(GameState& gs);

}  // namespace vorn::game
