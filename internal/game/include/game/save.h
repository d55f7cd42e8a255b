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

  bool operator==(const savedInventory&) const = default;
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

  bool operator==(const savedPlayer&) const = default;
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

  bool operator==(const savedGame&) const = default;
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

// ---- the records the file carries, each member with its key, in file order ----------------
//
// Each description drives both the writer and the reader (codec::RecordWriter, RecordReader).
// Members the file lacks keep the record's values; a value of the wrong type is an error
// naming its member.

template <class A, codec::RecordOf<Position> P>
void Describe(A& a, P& p) {
  a("X", p.X);
  a("Y", p.Y);
}

template <class A, codec::RecordOf<Tile> P>
void Describe(A& a, P& t) {
  a("Type", t.Type);
}

template <class A, codec::RecordOf<Room> P>
void Describe(A& a, P& r) {
  a("X1", r.X1);
  a("Y1", r.Y1);
  a("X2", r.X2);
  a("Y2", r.Y2);
  a("Kind", r.Kind);
}

template <class A, codec::RecordOf<AltarUse> P>
void Describe(A& a, P& u) {
  a("Pos", u.Pos);
  a("Left", u.Left);
}

template <class A, codec::RecordOf<Item> P>
void Describe(A& a, P& it) {
  a("Kind", it.Kind);
  a("Effect", it.Effect);
  a("Name", it.Name);
  a("Glyph", it.Glyph);  // the character's code
  a("Color", it.Color);
  a("HealAmount", it.HealAmount);
  a("AttackBonus", it.AttackBonus);
  a("DefenseBonus", it.DefenseBonus);
  a("Enchant", it.Enchant);
  a("Nutrition", it.Nutrition);
  a("Amount", it.Amount);
  a("IsEquipped", it.IsEquipped);
  a("IsCorpse", it.IsCorpse);
  a("CorpseKind", it.CorpseKind);
  a("SpawnTurn", it.SpawnTurn);
  a("Count", it.Count);
  a("Thrown", it.Thrown);
  a("Dropped", it.Dropped);
  a("Stacks", it.Stacks);
}

template <class A, codec::RecordOf<PlacedItem> P>
void Describe(A& a, P& p) {
  a("Item", p.Item);
  a("Position", p.Position);
  a("Price", p.Price);
  a("Shop", p.Shop);
}

// Not kept: energy and lastVoiceTurn.
template <class A, codec::RecordOf<Monster> P>
void Describe(A& a, P& m) {
  a("Position", m.Position);
  a("Kind", m.Kind);
  a("Name", m.Name);
  a("HitPoints", m.HitPoints);
  a("MaxHitPoints", m.MaxHitPoints);
  a("AC", m.AC);
  a("ToHitBonus", m.ToHitBonus);
  a("DamageDice", m.DamageDice);
  a("DamageSides", m.DamageSides);
  a("DamageBonus", m.DamageBonus);
  a("Glyph", m.Glyph);
  a("Color", m.Color);
  a("XPValue", m.XPValue);
  a("Peaceful", m.Peaceful);
  a("Home", m.Home);
  a("Guardian", m.Guardian);
  a("Speed", m.Speed);
  a("Fleeing", m.Fleeing);
  a("Brave", m.Brave);
  a("MoraleFraction", m.MoraleFraction);
  a("EnragedTurns", m.EnragedTurns);
  a("Cowed", m.Cowed);
  a("Blinded", m.Blinded);
  a("Tame", m.Tame);
  a("Engaged", m.Engaged);
  a("Carrying", m.Carrying);  // null when empty-handed
}

template <class A, codec::RecordOf<LogEntry> P>
void Describe(A& a, P& e) {
  a("Text", e.Text);
  a("Kind", e.Kind);
  a("Count", e.Count);
}

template <class A, codec::RecordOf<Quest> P>
void Describe(A& a, P& q) {
  a("Title", q.Title);
  a("ItemName", q.ItemName);
  a("Intro", q.Intro);
  a("SenseFar", q.SenseFar);
  a("SenseNear", q.SenseNear);
  a("Pickup", q.Pickup);
  a("Victory", q.Victory);
}

// A Seen grid of another shape than the map is replaced when the run is restored
// (restoreGame), not here: reading keeps what the file holds.
template <class A, codec::RecordOf<Level> P>
void Describe(A& a, P& l) {
  a("Tiles", l.Tiles);
  a("Depth", l.Depth);
  a("Start", l.Start);
  a("StairDown", l.StairDown);
  a("StairUp", l.StairUp);
  a("WallCount", l.WallCount);
  a("FloorCount", l.FloorCount);
  a("HasOrb", l.HasOrb);
  a("Name", l.Name);
  a("Rooms", l.Rooms);
  a("Torches", l.Torches);
  a("Items", l.Items);
  a("Seen", l.Seen);
  a("Monsters", l.Monsters);
  a("Restocked", l.Restocked);
  a("AltarUses", l.AltarUses);
}

// The pack's slots as read: an array of any other length than inventorySlots is a damaged
// file ("expected 26 slots, found 25").
codec::ReadStatus readPackSlots(const codec::Json& v,
                                std::array<std::optional<Item>, inventorySlots>& slots);

template <class A, codec::RecordOf<savedInventory> P>
void Describe(A& a, P& inv) {
  a("Slots", inv.Slots, readPackSlots);
  a("Gold", inv.Gold);
  a("Weapon", inv.Weapon);
  a("Armor", inv.Armor);
}

template <class A, codec::RecordOf<savedPlayer> P>
void Describe(A& a, P& p) {
  a("Position", p.Position);
  a("HitPoints", p.HitPoints);
  a("MaxHitPoints", p.MaxHitPoints);
  a("Inventory", p.Inventory);
  a("Level", p.Level);
  a("Experience", p.Experience);
  a("BaseAC", p.BaseAC);
  a("BaseToHit", p.BaseToHit);
  a("Dead", p.Dead);
  a("HasOrb", p.HasOrb);
  a("Hunger", p.Hunger);
  a("FacingDX", p.FacingDX);
  a("FacingDY", p.FacingDY);
  a("AcidHits", p.AcidHits);
}

// RunSeed and RngTick are unsigned 64-bit numbers, written and read exactly.
template <class A, codec::RecordOf<savedGame> P>
void Describe(A& a, P& g) {
  a("Version", g.Version);
  a("RunSeed", g.RunSeed);
  a("CurrentDepth", g.CurrentDepth);
  a("Player", g.Player);
  a("Quest", g.Quest);
  a("Messages", g.Messages);
  a("LevelCache", g.LevelCache);  // null when none
  a("RngTick", g.RngTick);
  a("Turns", g.Turns);
  a("Kills", g.Kills);
  a("DeepestDepth", g.DeepestDepth);
  a("Won", g.Won);
  a("SensedOrb", g.SensedOrb);
}

}  // namespace vorn::game
