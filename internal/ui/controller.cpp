/*
 * Turns single key presses into game actions through a small mode machine: Key either calls into
 * the game directly or switches Controller::mode to a menu or direction prompt, and the next key
 * is read against that mode. View reports the current mode as a title, prompt and option list
 * built fresh from the game state. The option builders use the same letter maps Key looks up, so a
 * letter shown is the letter accepted. Each Key result is an Outcome flag set saying whether a
 * game call was made, whether a menu closed or opened, and whether the key was used at all. The
 * throw path keeps the chosen pack slot in Controller::slot between the item menu and the
 * direction prompt.
 */
#include "ui/controller.h"

#include <map>
#include <optional>
#include <utility>

#include "game/fountain_altar.h"
#include "game/ground.h"
#include "game/item.h"
#include "game/movement.h"
#include "game/stairs.h"
#include "game/throwing.h"
#include "render/letters.h"

namespace vorn::ui {

namespace {

// Shared by both direction prompts; the keys it lists are exactly the ones moveDir accepts.
const char* const directionPrompt = "h/j/k/l, diagonals y/u/b/n; any other key cancels.";

// none means the key was not used; every other result carries Handled, with acted, closed and
// opened adding a game call, a closed menu or an opened menu, singly or combined.
constexpr Outcome none{};
constexpr Outcome handled{false, false, false, true};
constexpr Outcome acted{true, false, false, true};
constexpr Outcome opened{false, false, true, true};
constexpr Outcome closed{false, true, false, true};
constexpr Outcome actedClosed{true, true, false, true};
constexpr Outcome actedStaysOpen{true, false, true, true};

// The pack slot a menu letter names, through the letters every item menu shares.
std::optional<int64_t> inventoryLetterSlot(const game::GameState& gs, char32_t r) {
  // Only lower-case ASCII letters can name a slot, which also makes the narrowing to char below
  // lossless; a code point such as 'a' + 0x10000 is rejected here rather than truncated.
  if (r < U'a' || r > U'z') return std::nullopt;
  // The map is rebuilt on each key, so letters follow the pack as it is at that moment; after a
  // drop, the remaining items are lettered afresh.
  const std::map<char, int64_t> letters = render::GlobalInventoryLetters(gs);
  const auto it = letters.find(static_cast<char>(r));
  if (it == letters.end()) return std::nullopt;
  return it->second;
}

// Letters 'a', 'b', ... for the entries of a list in order; past 'z' they run on through
// the characters that follow it.
std::map<char32_t, int64_t> letterList(const std::vector<int64_t>& list) {
  std::map<char32_t, int64_t> letters;
  // Entry 26 gets '{', the character after 'z', so a 27th entry can still be picked.
  for (size_t i = 0; i < list.size(); ++i) letters[U'a' + static_cast<char32_t>(i)] = list[i];
  return letters;
}

// Any key without an entry, including one past the end of the list, gives nullopt, which the menus
// treat as a close.
std::optional<int64_t> letterEntry(const std::map<char32_t, int64_t>& letters, char32_t r) {
  const auto it = letters.find(r);
  if (it == letters.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// Maps the h/j/k/l and y/u/b/n keys to a unit step with y growing downward; on any other key it
// returns false and leaves dx and dy untouched.
bool moveDir(char32_t r, int64_t& dx, int64_t& dy) {
  switch (r) {
    case U'h':
      dx = -1;
      dy = 0;
      return true;
    case U'j':
      dx = 0;
      dy = 1;
      return true;
    case U'k':
      dx = 0;
      dy = -1;
      return true;
    case U'l':
      dx = 1;
      dy = 0;
      return true;
    case U'y':
      dx = -1;
      dy = -1;
      return true;
    case U'u':
      dx = 1;
      dy = -1;
      return true;
    case U'b':
      dx = -1;
      dy = 1;
      return true;
    case U'n':
      dx = 1;
      dy = 1;
      return true;
    default:
      return false;
  }
}

// Letters for the items on the player's cell in level-list order, rebuilt from the current ground
// on each call so Key and groundOptions agree after every pickup.
std::map<char32_t, int64_t> pickupLetters(const game::GameState& gs) {
  return letterList(game::GroundItemIndices(gs));
}

// Letters for the pack slots holding corpses, in slot order.
std::map<char32_t, int64_t> offerLetters(const game::GameState& gs) {
  return letterList(game::CorpseSlots(gs));
}

// A default Controller starts in ModeNone with slot 0 and no facing provider.
Controller New() { return Controller{}; }

// The provider is consulted only after a throw item is chosen; if it reports ok, the throw skips
// the direction prompt.
void Controller::SetThrowDir(FacingProvider f) { throwDir = std::move(f); }

Outcome Controller::Key(game::GameState& gs, char32_t r) {
  int64_t dx = 0;
  int64_t dy = 0;
  switch (mode) {
    case ModeNone:
      // Movement counts as acted whether or not the game let the player move.
      if (moveDir(r, dx, dy)) {
        game::MovePlayer(gs, dx, dy);
        return acted;
      }
      switch (r) {
        case U'.':
          game::Wait(gs);
          return acted;
        case U',':
          // With two or more items underfoot a menu opens; otherwise PickupItem handles the single
          // item or reports that nothing is there.
          if (game::GroundItemIndices(gs).size() >= 2) {
            mode = ModePickupSelect;
            return opened;
          }
          game::PickupItem(gs);
          return acted;
        case U'<':
          game::Ascend(gs);
          return acted;
        case U'>':
          game::Descend(gs);
          return acted;
        case U'A':
          game::CycleAutoPickup(gs);
          return handled;
        case U'D':
          game::QuaffFountain(gs);
          return acted;
        case U'O':
          // The menu opens only on an altar with two or more corpses in the pack; every other case
          // goes straight to OfferAtAltar.
          if (game::OnAltarHere(gs) && game::CorpseSlots(gs).size() >= 2) {
            mode = ModeOfferSelect;
            return opened;
          }
          game::OfferAtAltar(gs);
          return acted;
        case U'c':
          mode = ModeCloseDoorDirection;
          return opened;
        case U'd':
          // An empty pack gives handled rather than opening a menu with nothing to choose.
          if (game::InventoryEmpty(gs)) return handled;
          mode = ModeDropSelect;
          return opened;
        case U'e':
          game::EatFromGround(gs);
          return acted;
        case U'i':
          mode = ModeInventorySelect;
          return opened;
        case U't':
          if (game::InventoryEmpty(gs)) return handled;
          mode = ModeThrowItemSelect;
          return opened;
        case U'~':
          // acted only when a monster was actually spawned, so a disabled debug key does not count
          // as a game call.
          return game::SpawnDebugMonster(gs) ? acted : handled;
        default:
          return none;
      }

    case ModeInventorySelect: {
      // Resetting the mode first makes every key close the inventory, whether or not it names a
      // slot.
      mode = ModeNone;
      const std::optional<int64_t> s = inventoryLetterSlot(gs, r);
      if (!s) return closed;
      game::ApplyItem(gs, *s);
      return actedClosed;
    }

    case ModeThrowItemSelect: {
      const std::optional<int64_t> s = inventoryLetterSlot(gs, r);
      if (!s) {
        mode = ModeNone;
        return closed;
      }
      // Stored before asking for a facing so ModeThrowDirection can throw it later; it stays set
      // after a cancel until the next choice.
      slot = *s;
      // Without a provider, or when the provider reports no facing, the direction prompt opens
      // instead.
      if (throwDir) {
        const FacingDir f = throwDir();
        if (f.ok) {
          mode = ModeNone;
          game::ThrowItem(gs, slot, f.dx, f.dy);
          return actedClosed;
        }
      }
      mode = ModeThrowDirection;
      return opened;
    }

    case ModeThrowDirection:
      mode = ModeNone;
      // Any non-direction key cancels; the stored slot is left as it was.
      if (!moveDir(r, dx, dy)) return closed;
      game::ThrowItem(gs, slot, dx, dy);
      return actedClosed;

    case ModeDropSelect: {
      const std::optional<int64_t> s = inventoryLetterSlot(gs, r);
      if (!s) {
        mode = ModeNone;
        return closed;
      }
      game::DropItem(gs, *s);
      // The menu stays open for further drops until the pack is empty or a key that names no slot
      // closes it.
      if (game::InventoryEmpty(gs)) {
        mode = ModeNone;
        return actedClosed;
      }
      return actedStaysOpen;
    }

    case ModePickupSelect: {
      // Letters are recomputed from the ground as it is now, so after a pickup the remaining items
      // are lettered again from 'a'.
      const std::optional<int64_t> idx = letterEntry(pickupLetters(gs), r);
      if (!idx) {
        mode = ModeNone;
        return closed;
      }
      game::PickupItemAt(gs, *idx);
      if (game::GroundItemIndices(gs).empty()) {
        mode = ModeNone;
        return actedClosed;
      }
      return actedStaysOpen;
    }

    case ModeOfferSelect: {
      // Unlike pickup and drop, a single offering closes the menu.
      mode = ModeNone;
      const std::optional<int64_t> s = letterEntry(offerLetters(gs), r);
      if (!s) return closed;
      game::OfferCorpseAt(gs, *s);
      return actedClosed;
    }

    case ModeCloseDoorDirection:
      mode = ModeNone;
      if (!moveDir(r, dx, dy)) return closed;
      game::CloseDoor(gs, dx, dy);
      return actedClosed;
  }
  // Reached only for a mode value outside the enum, which ignores the key.
  return none;
}

ui::View Controller::View(const game::GameState& gs) const {
  ui::View v;
  // Mode is copied for every value, even ModeNone or an unknown one, where nothing else is filled.
  v.Mode = mode;
  switch (mode) {
    case ModeNone:
      break;
    case ModeInventorySelect:
      v.Title = "INVENTORY";
      v.Prompt = "Press an item's letter to use/equip it; any other key to close.";
      v.Options = inventoryOptions(gs);
      break;
    case ModeThrowItemSelect:
      v.Title = "THROW WHICH ITEM?";
      v.Prompt = "Press an item's letter to throw it; any other key to cancel.";
      v.Options = inventoryOptions(gs);
      break;
    case ModeThrowDirection:
      v.Title = "THROW WHICH WAY?";
      v.Prompt = directionPrompt;
      // Direction prompts carry no options; AwaitDirection tells the caller that a direction key
      // is expected.
      v.AwaitDirection = true;
      break;
    case ModeDropSelect:
      v.Title = "DROP WHICH ITEM?";
      v.Prompt = "Press an item's letter to drop it; any other key when done.";
      v.Options = inventoryOptions(gs);
      break;
    case ModePickupSelect:
      v.Title = "PICK UP WHICH ITEM?";
      v.Prompt = "Press an item's letter to take it; any other key when done.";
      v.Options = groundOptions(gs);
      break;
    case ModeOfferSelect:
      v.Title = "OFFER WHICH CORPSE?";
      v.Prompt = "Press a corpse's letter to sacrifice it; any other key to cancel.";
      v.Options = corpseOptions(gs);
      break;
    case ModeCloseDoorDirection:
      v.Title = "CLOSE DOOR WHICH WAY?";
      v.Prompt = directionPrompt;
      v.AwaitDirection = true;
      break;
  }
  return v;
}

std::vector<Option> inventoryOptions(const game::GameState& gs) {
  std::vector<Option> out;
  // The map runs 'a' to 'z' in order, so the lines come out in letter order.
  for (const auto& [letter, s] : render::GlobalInventoryLetters(gs)) {
    Option o;
    o.Key = static_cast<char32_t>(letter);
    o.Label = game::SlotItemName(gs, s);
    // When SlotItem gives no item, the line keeps just its key and name.
    if (const std::optional<game::Item> item = game::SlotItem(gs, s)) {
      o.Group = game::Label(item->Kind);
      o.Equipped = item->IsEquipped;
      // Only unequipped items get a note, and only when EquipDelta reports a change, so "+2"
      // becomes "+2 if equipped".
      if (!item->IsEquipped) {
        const std::string delta = game::EquipDelta(gs, &*item);
        if (!delta.empty()) o.Note = delta + " if equipped";
      }
    }
    out.push_back(std::move(o));
  }
  return out;
}

std::vector<Option> groundOptions(const game::GameState& gs) {
  std::vector<Option> out;
  // Keys come from pickupLetters, the same map Key reads in ModePickupSelect.
  for (const auto& [letter, idx] : pickupLetters(gs)) {
    Option o;
    o.Key = letter;
    o.Label = game::GroundItemLabel(gs, idx);
    out.push_back(std::move(o));
  }
  return out;
}

std::vector<Option> corpseOptions(const game::GameState& gs) {
  std::vector<Option> out;
  // Keys come from offerLetters, matching the lookup in ModeOfferSelect.
  for (const auto& [letter, s] : offerLetters(gs)) {
    Option o;
    o.Key = letter;
    o.Label = game::SlotItemName(gs, s);
    out.push_back(std::move(o));
  }
  return out;
}

}  // namespace vorn::ui
