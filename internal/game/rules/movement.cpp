/*
 * Turns a step command into its result on the current level: a silent refusal off the map, a swap
 * with a tame monster, an attack on any other monster, opening a closed door, "Blocked." on
 * unwalkable tiles, or a real step. After a real step it runs, in order, the footstep cue, the
 * view update and orb sensing, then one of three follow-ups: a newly entered special room's lore,
 * handling of an item on the cell, or the tile's own interaction. MovePlayer wraps movePlayer and
 * ends the turn only when movePlayer reports an action. Wait and CloseDoor end their own turns. A
 * debug command, gated on an environment variable, places monsters from a fixed cycle without
 * using a turn.
 */
#include "game/movement.h"

#include <cstdlib>
#include <cstring>

#include "game/egg.h"
#include "game/fov.h"
#include "game/log.h"
#include "game/melee.h"
#include "game/monster.h"
#include "game/sound.h"
#include "game/state.h"
#include "game/theft_slime.h"
#include "game/tile_interaction.h"
#include "game/turn.h"

namespace vorn::game {

namespace {

// Feeds the egg check with the pickup trigger, the item's name and the current depth; it is called
// only after an item has actually been taken.
void offerPickupEgg(GameState& gs, const std::string& name) {
  EggContext ctx;
  ctx.Trigger = EggPickup;
  ctx.ItemName = name;
  ctx.Depth = gs.CurrentLevel.Depth;
  maybeEgg(gs, ctx);
}

}  // namespace

// Returns the index of the first item at the player's cell, or -1 if there is none, so only the
// front item of a stack is handled.
int64_t itemIndexAtPlayer(const GameState& gs) {
  const auto& items = gs.CurrentLevel.Items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Position == gs.Player.Position) return static_cast<int64_t>(i);
  return -1;
}

void pickupArrivedItem(GameState& gs, int64_t index) {
  // The range check makes the -1 "no item" index a no-op.
  if (index < 0 || index >= static_cast<int64_t>(gs.CurrentLevel.Items.size())) return;
  auto& items = gs.CurrentLevel.Items;
  // The item is copied so that the references below stay valid after erase shifts the vector.
  const PlacedItem placed = items[static_cast<size_t>(index)];
  const Item& item = placed.Item;
  // Gold that is not shop goods is taken in every AutoPickup mode, and it goes to the gold count
  // rather than to a pack slot.
  if (item.Kind == ItemKindGold && !placed.Shop) {
    gs.Player.Inventory.Gold += item.Amount;
    items.erase(items.begin() + index);
    note(gs, "You pick up " + std::to_string(item.Amount) + " gold.");
    offerPickupEgg(gs, "gold");
    return;
  }
  // Stepping on shop goods never takes them; it only shows the price, for example "Apple -- 9
  // gold. Press , to buy."
  if (placed.Shop) {
    note(gs, DisplayName(item) + " -- " + std::to_string(placed.Price) +
                 " gold. Press , to buy.");
    return;
  }
  // AutoPickupOff takes nothing, AutoPickupNoCorpses takes everything but corpses, and
  // AutoPickupAll takes everything.
  const bool autoTake = gs.AutoPickup == AutoPickupAll ||
                        (gs.AutoPickup == AutoPickupNoCorpses && !item.IsCorpse);
  if (autoTake) {
    // A negative slot means the pack would not take the item; the item stays, and movePlayer still
    // reports the step as taken.
    if (gs.Player.Inventory.Add(item) < 0) {
      note(gs, "Your pack is full -- can't pick up " + item.Name + ".");
      return;
    }
    items.erase(items.begin() + index);
    note(gs, "You pick up " + item.Name + ".");
    offerPickupEgg(gs, item.Name);
    return;
  }
  // An empty delta drops the parentheses, so only comparable equipment gets a note such as "Mace
  // (+3)".
  const std::string delta = EquipDelta(gs, &item);
  note(gs, "You see " + item.Name + (delta.empty() ? "" : " (" + delta + ")") + " here. " +
               hint(gs, HintPickup));
}

std::string roomLore(RoomKind kind) {
  // Kinds not listed here yield an empty string.
  switch (kind) {
    case RoomKindWater:
      return "You enter the Sacred Pool; still water mirrors the ceiling.";
    case RoomKindVault:
      return "You enter the Sealed Vault; treasure gleams here, but it is not unguarded.";
    case RoomKindShop:
      return "You enter a shop; the keeper eyes you over stocked shelves.";
    case RoomKindTemple:
      return "You enter a Forgotten Temple; an altar waits in silence.";
    default:
      return "";
  }
}

RoomKind specialRoomKindAt(const GameState& gs, int64_t x, int64_t y) {
  // The first room in the list with a special kind that contains the cell wins when rooms overlap.
  for (const Room& r : gs.CurrentLevel.Rooms)
    if (r.Kind != RoomKindNone && r.Contains(Position{x, y})) return r.Kind;
  return RoomKindNone;
}

bool MovePlayer(GameState& gs, int64_t dx, int64_t dy) {
  if (gs.Player.Dead) return false;
  // Facing is recorded even when the move is refused; a zero vector keeps the old facing.
  if (dx != 0 || dy != 0) {
    gs.Player.FacingDX = dx;
    gs.Player.FacingDY = dy;
  }
  // A refused move does not end the turn, so bumping a wall or the map edge costs nothing.
  if (!movePlayer(gs, dx, dy)) return false;
  endTurn(gs);
  return true;
}

// Returns true when the attempt took an action; MovePlayer relies on this to decide whether the
// turn ends.
bool movePlayer(GameState& gs, int64_t dx, int64_t dy) {
  Level& level = gs.CurrentLevel;
  const Position old = gs.Player.Position;
  const Position next{old.X + dx, old.Y + dy};
  // Leaving the tile grid returns false without a message. The width is taken from row 0, and
  // InBounds must also accept the cell.
  if (level.Tiles.empty() || next.Y < 0 || next.Y >= static_cast<int64_t>(level.Tiles.size()) ||
      next.X < 0 || next.X >= static_cast<int64_t>(level.Tiles[0].size()) || !level.InBounds(next))
    return false;

  const int64_t mi = monsterIndexAt(gs, next);
  if (mi >= 0) {
    // The companion moves to the player's old cell. This path skips the footstep cue, orb sensing,
    // item pickup and tile interaction.
    if (level.Monsters[static_cast<size_t>(mi)].Tame) {
      level.Monsters[static_cast<size_t>(mi)].Position = old;
      gs.Player.Position = next;
      updateFOV(gs);
      return true;
    }
    // An attack counts as an action even when it misses, and the player stays put.
    attackMonster(gs, mi);
    return true;
  }

  Tile& tile = level.Tiles[next.Y][next.X];
  if (tile.Type == Door) {
    // Opening a door uses the step, but the player stays outside it; the view is recomputed so the
    // space beyond can be seen at once.
    tile.Type = DoorOpen;
    note(gs, "You open the door.");
    updateFOV(gs);
    return true;
  }
  if (!tile.IsWalkable()) {
    note(gs, "Blocked.");
    return false;
  }

  // The room kind is read before the move, so walking within the same special room announces
  // nothing.
  const RoomKind before = specialRoomKindAt(gs, old.X, old.Y);
  gs.Player.Position = next;
  queueSound(gs, SoundFootstep);
  updateFOV(gs);
  // The orb is sensed only after the view has been updated for the new cell.
  senseOrb(gs);

  const RoomKind after = specialRoomKindAt(gs, next.X, next.Y);
  // Entering a different special room shows only its lore, and an item or tile on that cell is
  // left unmentioned for this step.
  if (after != RoomKindNone && after != before) {
    note(gs, roomLore(after));
    return true;
  }
  // The tile's interaction runs only when no item lies on the cell.
  const int64_t item = itemIndexAtPlayer(gs);
  if (item < 0) {
    checkTileInteraction(gs, next.X, next.Y);
    return true;
  }
  pickupArrivedItem(gs, item);
  return true;
}

void Wait(GameState& gs) {
  if (gs.Player.Dead) return;
  note(gs, "You wait.");
  endTurn(gs);
}

void CloseDoor(GameState& gs, int64_t dx, int64_t dy) {
  if (gs.Player.Dead) return;
  // Only the sign of each component counts, so (5, -3) targets the same cell as (1, -1).
  dx = sign(dx);
  dy = sign(dy);
  if (dx == 0 && dy == 0) {
    note(gs, "Close a door in which direction?");
    return;
  }
  const Position target{gs.Player.Position.X + dx, gs.Player.Position.Y + dy};
  Level& level = gs.CurrentLevel;
  // The bounds check comes before the tile lookup, so a target off the map is never indexed.
  if (!level.InBounds(target)) {
    note(gs, "There is no door there.");
    return;
  }
  if (level.Tiles[target.Y][target.X].Type != DoorOpen) {
    note(gs, "There is no door to close there.");
    return;
  }
  // An occupied doorway blocks closing and costs no turn.
  if (monsterIndexAt(gs, target) != -1) {
    note(gs, "Something is in the way of the door.");
    return;
  }
  // The view is not recomputed here; the next step of the player updates it.
  level.Tiles[target.Y][target.X].Type = Door;
  note(gs, "You close the door.");
  endTurn(gs);
}

bool DebugEnabled() {
  // Only the exact value "1" enables debug mode; "", "true" and "01" do not.
  const char* v = std::getenv("VORN_DEBUG");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

bool SpawnDebugMonster(GameState& gs) {
  if (!DebugEnabled()) return false;
  // A cell near the player that freeTileNear finds free; found is false when none is available.
  const auto [cell, found] = freeTileNear(gs, gs.Player.Position);
  if (!found) {
    note(gs, "(debug) no free tile to spawn on");
    return false;
  }
  // A count read back from elsewhere could be negative; the cycle position never is.
  const MonsterKind kind = debugSpawnKinds[((gs.debugSpawnIdx % 7) + 7) % 7];
  // The index advances only when a monster is actually placed.
  gs.debugSpawnIdx += 1;
  Monster m = monsterTemplate(kind);
  scaleMonsterForDepth(m, gs.CurrentLevel.Depth);
  m.Position = cell;
  // The name is copied before m is moved into the list.
  const std::string name = m.Name;
  gs.CurrentLevel.Monsters.push_back(std::move(m));
  note(gs, "(debug) spawned a " + name);
  // Spawning does not call endTurn, so it uses no game turn.
  return true;
}

}  // namespace vorn::game
