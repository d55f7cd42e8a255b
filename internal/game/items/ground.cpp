/*
 * Handles the player's actions on items: picking up or buying from the floor, eating from the
 * floor, dropping or selling, using a pack slot, and cycling the auto-pickup mode. Each successful
 * action reports through note and then calls endTurn once, while most refusals only note a reason
 * and return false without spending a turn. Level items are addressed by index into
 * gs.CurrentLevel.Items and pack items by slot. The entry is copied out before removal, so it
 * stays usable after the erase.
 */
#include "game/ground.h"

#include <optional>
#include <string>

#include "game/consumables.h"
#include "game/curio.h"
#include "game/eating.h"
#include "game/item.h"
#include "game/log.h"
#include "game/movement.h"
#include "game/prefs.h"
#include "game/state.h"
#include "game/theft_slime.h"
#include "game/turn.h"

namespace vorn::game {

namespace {

bool validItemIndex(const GameState& gs, int64_t index) {
  return index >= 0 && index < static_cast<int64_t>(gs.CurrentLevel.Items.size());
}

void removeLevelItem(GameState& gs, int64_t index) {
  auto& items = gs.CurrentLevel.Items;
  // An index outside the list is ignored rather than erased.
  if (index >= 0 && index < static_cast<int64_t>(items.size())) items.erase(items.begin() + index);
}

// One item out of a slot, as a single item. A weapon stack wielded whole (the pack had no
// room to split it) is not stackable, so taking it out through Consume would hand out the
// whole stack; one is split off instead and the rest stays wielded.
std::optional<Item> takeOne(Inventory& inv, int64_t slot) {
  Item* item = inv.at(slot);
  if (item != nullptr && !stackable(*item) && item->quantity() > 1) {
    Item one = *item;
    one.Count = 1;
    one.IsEquipped = false;
    item->Count = item->quantity() - 1;
    return one;
  }
  return inv.Consume(slot);
}

}  // namespace

// True when the player's cell lies inside any room of shop kind.
bool inShop(const GameState& gs) {
  for (const Room& r : gs.CurrentLevel.Rooms)
    if (r.Kind == RoomKindShop && r.Contains(gs.Player.Position)) return true;
  return false;
}

std::string GroundItemLabel(const GameState& gs, int64_t index) {
  if (!validItemIndex(gs, index)) return "";
  const PlacedItem& placed = gs.CurrentLevel.Items[static_cast<size_t>(index)];
  if (placed.Item.Kind == ItemKindGold) return std::to_string(placed.Item.Amount) + " gold";
  if (placed.Shop) return DisplayName(placed.Item) + " (" + std::to_string(placed.Price) + " gold)";
  return DisplayName(placed.Item);
}

std::string SlotItemName(const GameState& gs, int64_t slot) {
  const Item* item = gs.Player.Inventory.at(slot);
  return item == nullptr ? "" : DisplayName(*item);
}

bool PickupItem(GameState& gs) {
  // itemIndexAtPlayer gives a negative index when nothing lies on the player's cell.
  const int64_t index = itemIndexAtPlayer(gs);
  if (index < 0) {
    note(gs, "There is nothing here to pick up.");
    return false;
  }
  return PickupItemAt(gs, index);
}

bool PickupItemAt(GameState& gs, int64_t index) {
  if (!validItemIndex(gs, index)) return false;
  // Copied by value because removeLevelItem erases the entry, and a reference into Items would
  // dangle after the erase.
  const PlacedItem placed = gs.CurrentLevel.Items[static_cast<size_t>(index)];
  const Item& item = placed.Item;
  Inventory& inv = gs.Player.Inventory;

  // Gold is never for sale: a pile in a shop is taken like any other.
  if (item.Kind == ItemKindGold) {
    inv.Gold += item.Amount;
    removeLevelItem(gs, index);
    note(gs, "You pick up " + std::to_string(item.Amount) + " gold.");
    endTurn(gs);
    return true;
  }
  if (placed.Shop) {
    // The price is checked before Add, so an unaffordable item never enters the pack. Gold is
    // taken only after Add succeeds; a negative slot from Add means the pack is full.
    if (placed.Price > inv.Gold) {
      note(gs, "The " + DisplayName(item) + " costs " + std::to_string(placed.Price) +
                   " gold -- you can't afford it.");
      return false;
    }
    if (inv.Add(item) < 0) {
      note(gs, "Your pack is full -- no room to buy that.");
      return false;
    }
    inv.Gold -= placed.Price;
    removeLevelItem(gs, index);
    note(gs,
         "You buy the " + DisplayName(item) + " for " + std::to_string(placed.Price) + " gold.");
    endTurn(gs);
    return true;
  }
  if (inv.Add(item) < 0) {
    note(gs, "Your inventory is full. (" + item.Name + " lies here.)");
    return false;
  }
  removeLevelItem(gs, index);
  note(gs, "You pick up the " + item.Name + ".");
  endTurn(gs);
  return true;
}

bool EatFromGround(GameState& gs) {
  // Only the first item on the cell counts: food under something else is not reached.
  const int64_t index = itemIndexAtPlayer(gs);
  if (index < 0) {
    note(gs, "There is nothing here to eat.");
    return false;
  }
  const PlacedItem placed = gs.CurrentLevel.Items[static_cast<size_t>(index)];
  if (placed.Item.Kind != ItemKindFood || placed.Shop) {
    note(gs, "There is nothing here to eat.");
    return false;
  }
  // An inedible corpse is refused with its message logged, stays on the floor and spends no turn.
  const auto [text, eaten] = eatItem(gs, placed.Item);
  note(gs, text);
  if (!eaten) return false;
  removeLevelItem(gs, index);
  endTurn(gs);
  return true;
}

bool DropItem(GameState& gs, int64_t slot) {
  Inventory& inv = gs.Player.Inventory;
  std::optional<Item> taken = takeOne(inv, slot);
  if (!taken) {
    note(gs, "You have nothing in that slot.");
    return false;
  }
  Item item = std::move(*taken);
  item.Count = 0;
  if (inShop(gs)) {
    // A sale pays half the depth price with a floor of 1, so an item priced 1 still sells for 1.
    // The sold item is not placed on the floor.
    int64_t price = priceOf(item, gs.CurrentLevel.Depth) / 2;
    if (price < 1) price = 1;
    inv.Gold += price;
    note(gs, "You sell the " + DisplayName(item) + " for " + std::to_string(price) + " gold.");
    endTurn(gs);
    return true;
  }
  item.Dropped = true;
  // The name is taken before the item is moved into the placed entry.
  const std::string name = DisplayName(item);
  gs.CurrentLevel.Items.push_back(PlacedItem{std::move(item), gs.Player.Position, 0, false});
  note(gs, "You drop the " + name + ".");
  endTurn(gs);
  return true;
}

bool ApplyItem(GameState& gs, int64_t slot) {
  Inventory& inv = gs.Player.Inventory;
  if (slot < 0 || slot >= inventorySlots) {
    note(gs, "Invalid item.");
    return false;
  }
  if (inv.at(slot) == nullptr) {
    note(gs, "You have nothing in that slot.");
    return false;
  }
  // The effects below work on a copy; the pack's own item is taken afterwards.
  const Item item = *inv.at(slot);
  switch (item.Kind) {
    case ItemKindPotion:
      applyPotion(gs, item);
      inv.Consume(slot);
      endTurn(gs);
      return true;
    case ItemKindScroll:
      applyScroll(gs, item);
      inv.Consume(slot);
      endTurn(gs);
      return true;
    case ItemKindWeapon: {
      // wieldFrom may return a different slot from the one chosen, so the wield and the message
      // use the returned slot.
      const int64_t wield = inv.wieldFrom(slot);
      inv.setWeapon(wield);
      note(gs, "You wield the " + DisplayName(*inv.at(wield)) + ".");
      endTurn(gs);
      return true;
    }
    case ItemKindArmor:
      inv.setArmor(slot);
      note(gs, "You don the " + DisplayName(*inv.at(slot)) + ".");
      endTurn(gs);
      return true;
    case ItemKindFood: {
      const auto [text, eaten] = eatItem(gs, item);
      note(gs, text);
      // A refused meal keeps the item and spends no turn.
      if (!eaten) return false;
      inv.Consume(slot);
      endTurn(gs);
      return true;
    }
    case ItemKindNone: {
      bool used = false;
      // A slime glob carries EffectAcidCoat and goes to applyAcidCoat; any other effectless item
      // is treated as a curio. Either way the item is consumed and the turn ends only if it was
      // used.
      if (item.Effect == EffectAcidCoat) {
        const auto [text, ok] = applyAcidCoat(gs);
        note(gs, text);
        used = ok;
      } else {
        used = applyCurio(gs, item);
      }
      if (!used) return false;
      inv.Consume(slot);
      endTurn(gs);
      return true;
    }
    case ItemKindGold:
      note(gs, "You can't use gold like that.");
      endTurn(gs);
      return true;
    default:
      note(gs, "You can't use that.");
      endTurn(gs);
      return true;
  }
}

// The mode cycles from off, to on skipping corpses, to on with corpses, and back to off.
void CycleAutoPickup(GameState& gs) {
  // A stored mode outside the three behaves as off, so it cycles on as off does.
  switch (gs.AutoPickup) {
    case AutoPickupNoCorpses:
      gs.AutoPickup = AutoPickupAll;
      note(gs, "Auto-pickup: ON (with corpses).");
      break;
    case AutoPickupAll:
      gs.AutoPickup = AutoPickupOff;
      note(gs, "Auto-pickup: OFF.");
      break;
    default:
      gs.AutoPickup = AutoPickupNoCorpses;
      note(gs, "Auto-pickup: ON (skip corpses).");
      break;
  }
  // The mode outlives the run; a preferences file that cannot be written is no concern of play.
  (void)Prefs{gs.AutoPickup}.Save(DefaultPrefsPath());
}

}  // namespace vorn::game
