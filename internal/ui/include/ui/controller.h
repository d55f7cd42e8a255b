// The command controller: every view sends its game commands through it as single
// characters. At the top level a character runs one game action at once or opens a
// lettered menu or a direction prompt; while one is open, the next character answers it.
// The controller keeps no game data of its own beyond its mode, the pack slot chosen for
// a throw and the facing-direction provider the front end installs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/state.h"

namespace vorn::ui {

enum Mode : int64_t {
  ModeNone = 0,                // no menu open; keys are top-level commands
  ModeInventorySelect = 1,     // a letter uses or equips an item
  ModeThrowItemSelect = 2,     // a letter chooses the item to throw
  ModeThrowDirection = 3,      // direction prompt for the chosen throw
  ModeDropSelect = 4,          // drop menu
  ModePickupSelect = 5,        // the items lying on the player's cell
  ModeOfferSelect = 6,         // the corpses in the pack, for an altar offering
  ModeCloseDoorDirection = 7,  // direction prompt for closing a door
};

// What one key did, for the front end.
struct Outcome {
  bool Acted = false;        // a game action was called, whether or not a turn passed
  bool Closed = false;       // the open menu or prompt closed with this key
  bool ViewChanged = false;  // a menu or prompt opened, or the open one has new content
  bool Handled = false;      // the key meant something here

  bool operator==(const Outcome&) const = default;
};

// One lettered menu line.
struct Option {
  char32_t Key = 0;  // the letter to press
  std::string Label;
  std::string Group;  // the item-kind heading; empty for ground and corpse lines
  bool Equipped = false;
  std::string Note;  // equip comparison, empty when none

  bool operator==(const Option&) const = default;
};

// The open menu or prompt, as every view draws it.
struct View {
  ui::Mode Mode = ModeNone;
  std::string Title;
  std::string Prompt;
  std::vector<Option> Options;
  bool AwaitDirection = false;  // the prompt wants a direction key rather than a letter

  bool operator==(const View&) const = default;
};

// A facing direction from the front end: dx and dy each -1, 0 or 1, ok false when the
// current view has no facing to offer.
struct FacingDir {
  int64_t dx = 0;
  int64_t dy = 0;
  bool ok = false;
};
using FacingProvider = std::function<FacingDir()>;

struct Controller {
  ui::Mode mode = ModeNone;
  int64_t slot = 0;         // the pack slot chosen in the throw menu
  FacingProvider throwDir;  // empty until the front end installs one

  // The provider the throw menu asks before prompting for a direction.
  void SetThrowDir(FacingProvider f);
  ui::Mode Mode() const { return mode; }
  bool Active() const { return mode != ModeNone; }
  // Closes any menu or prompt (the front end's Escape).
  void Cancel() { mode = ModeNone; }

  // One character from the front end, answered by the open menu or prompt, or else run
  // as a top-level command.
  Outcome Key(game::GameState& gs, char32_t r);
  // The open menu or prompt; an empty view when none is open.
  ui::View View(const game::GameState& gs) const;
};

// A controller with no menu open, slot 0 and no facing provider.
Controller New();

// The step of a direction letter h j k l y u b n; false for any other character.
bool moveDir(char32_t r, int64_t& dx, int64_t& dy);

// The letters of the pick-up menu, 'a', 'b', ... for the items on the player's cell in
// the level's list order, and of the offer menu for the corpse slots in slot order.
std::map<char32_t, int64_t> pickupLetters(const game::GameState& gs);
std::map<char32_t, int64_t> offerLetters(const game::GameState& gs);

// The lines of the item menus.
std::vector<Option> inventoryOptions(const game::GameState& gs);
std::vector<Option> groundOptions(const game::GameState& gs);
std::vector<Option> corpseOptions(const game::GameState& gs);

}  // namespace vorn::ui
