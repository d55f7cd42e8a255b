// The save file: one compact JSON document holding a whole run (the run seed and counters,
// the player with the whole pack, the quest, the message log and every visited level with
// its monsters and items). Written only on save-and-quit, read at start-up, deleted when
// the run ends.
//
// The file is untrusted input: everything read is checked (sizes of grids and the pack,
// ranges of kinds, depths and counters, positions on the map) before a game state is built
// from it, so a damaged or hand-edited file gives an error, never a broken run.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/json.h"
#include "codec/json_read.h"
#include "codec/result.h"
#include "game/item.h"
#include "game/level.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/position.h"
#include "game/state.h"

namespace vorn::game {

inline constexpr int64_t saveVersion = 1;
inline constexpr unsigned saveFileMode = 0600;

// Limits of what a loaded file may hold. Far beyond anything a run reaches; they keep a
// hand-edited number from overflowing arithmetic or from making a loop run for ever (a
// monster's speed is its actions per turn, its dice the length of a roll).
inline constexpr int64_t maxSavedMagnitude = 1'000'000'000;
inline constexpr int64_t maxSavedSpeed = 10 * normalSpeed;
inline constexpr int64_t maxSavedDice = 100;
inline constexpr int64_t maxSavedDiceSides = 1000;

// The pack as the file holds it: the equipment as copies of the equipped slot items. Loading
// links them back to the slots (relinkEquipment).
struct savedInventory {
  std::array<std::optional<Item>, inventorySlots> Slots;
  int64_t Gold = 0;
  std::optional<Item> Weapon;
  std::optional<Item> Armor;
};

// The player as the file holds it (everything but regenCounter).
struct savedPlayer {
  game::Position Position;
  int64_t HitPoints = 0;
  int64_t MaxHitPoints = 0;
  savedInventory Inventory;
  int64_t Level = 1;
  int64_t Experience = 0;
  int64_t BaseAC = 0;
  int64_t BaseToHit = 0;
  bool Dead = false;
  bool HasOrb = false;
  int64_t Hunger = 0;
  int64_t FacingDX = 0;
  int64_t FacingDY = 0;
  int64_t AcidHits = 0;
};

// The whole document, members in file order.
struct savedGame {
  int64_t Version = saveVersion;
  uint64_t RunSeed = 0;
  int64_t CurrentDepth = 0;
  savedPlayer Player;
  game::Quest Quest;
  std::vector<LogEntry> Messages;
  std::optional<std::map<int64_t, game::Level>> LevelCache;  // null: none written
  uint64_t RngTick = 0;
  int64_t Turns = 0;
  int64_t Kills = 0;
  int64_t DeepestDepth = 0;
  bool Won = false;
  bool SensedOrb = false;
};

// Writes the run to path: the current level is first stored in the state's level cache under
// its depth (the cache entry stays refreshed), then the compact document goes to a temporary
// file of its own beside path (mode 0600 for a new save), which replaces path by a rename
// (writeFileAtomic). On any error the old save at path is untouched.
codec::Status Save(GameState& gs, const std::string& path);

// Reads a run back. The play generator restarts from the run seed; the occupation, the
// auto-pickup mode, the per-turn records and the flavour cooldown start empty.
codec::Result<GameState> LoadGame(const std::string& path);

// Removes the file; one that is not there is no error.
codec::Status DeleteSave(const std::string& path);

// Whether the file system reports the path (it is not opened).
bool SaveExists(const std::string& path);

// Where a save that failed to load is kept: path + ".unreadable".
std::string UnreadableSavePath(const std::string& path);
// Moves a save that failed to load to UnreadableSavePath (replacing one kept there before),
// so that a new run saved or ended over it leaves the old run to be recovered by hand.
codec::Status SetAsideSave(const std::string& path);

// The steps of Save and LoadGame, apart from the file.
savedGame saveRecord(const GameState& gs);
codec::Result<std::string> EncodeSave(const savedGame& rec);
codec::Result<savedGame> DecodeSave(std::string_view text);
// Checks everything a game state relies on; the first fault found, with its member path.
codec::Status validateSave(const savedGame& rec);
// Whether the file holds a run that can be played on `level`, its current level, which the
// members' ranges alone do not say: the player stands on a cell of it that he could enter,
// his maximum hit points are above 0, and so are his hit points unless the run is over.
codec::Status checkPlayableRun(const savedGame& rec, const Level& level);
// Validates and builds the game state of a decoded file.
codec::Result<GameState> restoreGame(savedGame rec);
// The pack of a decoded file: a slot item marked equipped becomes the weapon (or armour),
// the last such slot winning; without one, the file's copy of the equipment stays in use
// outside the pack (Inventory::HeldWeapon, HeldArmor).
Inventory relinkEquipment(const savedInventory& inv);

// JSON mapping of the records the file carries.
codec::Json ToJson(const Position& p);
codec::Json ToJson(const Tile& t);
codec::Json ToJson(const Room& r);
codec::Json ToJson(const AltarUse& a);
codec::Json ToJson(const Item& it);
codec::Json ToJson(const PlacedItem& p);
codec::Json ToJson(const Monster& m);
codec::Json ToJson(const LogEntry& e);
codec::Json ToJson(const Quest& q);
codec::Json ToJson(const Level& l);
codec::Json ToJson(const savedInventory& inv);
codec::Json ToJson(const savedPlayer& p);
codec::Json ToJson(const savedGame& g);

codec::ReadStatus ReadJson(const codec::Json& v, Position& p);
codec::ReadStatus ReadJson(const codec::Json& v, Tile& t);
codec::ReadStatus ReadJson(const codec::Json& v, Room& r);
codec::ReadStatus ReadJson(const codec::Json& v, AltarUse& a);
codec::ReadStatus ReadJson(const codec::Json& v, Item& it);
codec::ReadStatus ReadJson(const codec::Json& v, PlacedItem& p);
codec::ReadStatus ReadJson(const codec::Json& v, Monster& m);
codec::ReadStatus ReadJson(const codec::Json& v, LogEntry& e);
codec::ReadStatus ReadJson(const codec::Json& v, Quest& q);
codec::ReadStatus ReadJson(const codec::Json& v, Level& l);
codec::ReadStatus ReadJson(const codec::Json& v, savedInventory& inv);
codec::ReadStatus ReadJson(const codec::Json& v, savedPlayer& p);
codec::ReadStatus ReadJson(const codec::Json& v, savedGame& g);

}  // namespace vorn::game
