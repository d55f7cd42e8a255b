/*
 * Turns a live GameState into a JSON save record and back, and reads, writes, deletes and sets
 * aside the save file itself. Save first files the current level in the level cache; saveRecord
 * then builds a savedGame, EncodeSave writes it compact, and the file is written through
 * writeFileAtomic. LoadGame reads the file, DecodeSave parses it without judging values, and
 * restoreGame runs validateSave's range checks. restoreGame then rebuilds the player with
 * relinkEquipment, trims the log, and takes the current level from the cache or generates it. Only
 * after that does it run checkPlayableRun and the field of view, and every refusal is one message
 * that begins "damaged save: " and names a single member path.
 */
#include "game/save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "game/file_io.h"
#include "game/fov.h"
#include "game/levelgen.h"
#include "game/progression.h"

namespace vorn::game {

using codec::Json;
using codec::ReadError;

// ---- reading -----------------------------------------------------------------------------

codec::ReadStatus readPackSlots(const Json& v,
                                std::array<std::optional<Item>, inventorySlots>& slots) {
  // Only an array of the wrong length is refused here, with both counts in the message: an array
  // one entry short of the pack gives "expected N slots, found N-1". Any other kind of value goes
  // on to ReadJson, which judges it.
  if (v.Kind() == codec::JsonKindArray && v.Array().size() != slots.size()) {
    return ReadError{"", "expected " + std::to_string(slots.size()) + " slots, found " +
                             std::to_string(v.Array().size())};
  }
  return codec::ReadJson(v, slots);
}

// ---- validation -------------------------------------------------------------------------

namespace {

// Collects the first fault found, with the member path where it lies.
struct checker {
  // Empty while every check so far has passed; holds "path: why" once one fails.
  std::string fault;

  bool failed() const { return !fault.empty(); }
  void fail(const std::string& path, const std::string& why) {
    // Later faults are dropped, so the message names the first failing member in the order
    // validateSave calls the checks, even though every check still runs.
    if (fault.empty()) fault = path + ": " + why;
  }
  // Both bounds are inclusive: a value of 9 against 0..9 passes, and 10 fails with "10 is outside
  // 0..9".
  void range(const std::string& path, int64_t v, int64_t lo, int64_t hi) {
    if (v < lo || v > hi) {
      fail(path,
           std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
  }
  void amount(const std::string& path, int64_t v) {
    // A symmetric bound for counters and bonuses, so negative values such as an Enchant of -2 are
    // kept.
    range(path, v, -maxSavedMagnitude, maxSavedMagnitude);
  }
  void glyph(const std::string& path, char32_t g) {
    // Refuses code points past the top of Unicode and those in the surrogate block: 0xD800 and
    // 0x110000 fail, and 0x10FFFF passes.
    if (g > 0x10FFFF || (g >= 0xD800 && g <= 0xDFFF)) {
      fail(path, std::to_string(static_cast<uint32_t>(g)) + " is not a character");
    }
  }
  void cell(const std::string& path, Position p) {
    // A map cell needs 0 <= X < MapWidth and 0 <= Y < MapHeight, so X equal to MapWidth already
    // fails.
    if (p.X < 0 || p.X >= MapWidth || p.Y < 0 || p.Y >= MapHeight) {
      fail(path, "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ") lies outside the map");
    }
  }
  void cellOrNone(const std::string& path, Position p) {
    // noPosition marks a position that is absent, such as a monster without a home or a level
    // without stairs, and it is not checked.
    if (p != noPosition) cell(path, p);
  }

  void item(const std::string& path, const Item& it) {
    // Kind and Effect are checked as inclusive ranges between the enumerators named, so every
    // value lying between them passes.
    range(path + ".Kind", it.Kind, ItemKindPotion, ItemKindNone);
    range(path + ".Effect", it.Effect, EffectNone, EffectKeepsake);
    glyph(path + ".Glyph", it.Glyph);
    amount(path + ".HealAmount", it.HealAmount);
    amount(path + ".AttackBonus", it.AttackBonus);
    amount(path + ".DefenseBonus", it.DefenseBonus);
    amount(path + ".Enchant", it.Enchant);
    amount(path + ".Nutrition", it.Nutrition);
    amount(path + ".Amount", it.Amount);
    range(path + ".CorpseKind", it.CorpseKind, 0, monsterKindCount - 1);
    amount(path + ".SpawnTurn", it.SpawnTurn);
    // Count, unlike the other amounts, may not be negative.
    range(path + ".Count", it.Count, 0, maxSavedMagnitude);
  }

  void monster(const std::string& path, const Monster& m) {
    cell(path + ".Position", m.Position);
    range(path + ".Kind", m.Kind, 0, monsterKindCount - 1);
    amount(path + ".HitPoints", m.HitPoints);
    amount(path + ".MaxHitPoints", m.MaxHitPoints);
    amount(path + ".AC", m.AC);
    amount(path + ".ToHitBonus", m.ToHitBonus);
    range(path + ".DamageDice", m.DamageDice, 0, maxSavedDice);
    range(path + ".DamageSides", m.DamageSides, 0, maxSavedDiceSides);
    amount(path + ".DamageBonus", m.DamageBonus);
    glyph(path + ".Glyph", m.Glyph);
    amount(path + ".XPValue", m.XPValue);
    cellOrNone(path + ".Home", m.Home);
    range(path + ".Speed", m.Speed, 0, maxSavedSpeed);
    amount(path + ".EnragedTurns", m.EnragedTurns);
    amount(path + ".Blinded", m.Blinded);
    // A monster carrying nothing has no item to check.
    if (m.Carrying) item(path + ".Carrying", *m.Carrying);
  }

  void level(const std::string& path, const Level& l) {
    // A level of the wrong shape stops its own checks at once: once a row count or a row width is
    // wrong, nothing else in that level is examined.
    if (static_cast<int64_t>(l.Tiles.size()) != MapHeight) {
      fail(path + ".Tiles",
           std::to_string(l.Tiles.size()) + " rows instead of " + std::to_string(MapHeight));
      return;
    }
    for (size_t y = 0; y < l.Tiles.size(); y++) {
      const std::string row = path + ".Tiles[" + std::to_string(y) + "]";
      if (static_cast<int64_t>(l.Tiles[y].size()) != MapWidth) {
        fail(row,
             std::to_string(l.Tiles[y].size()) + " cells instead of " + std::to_string(MapWidth));
        return;
      }
      for (size_t x = 0; x < l.Tiles[y].size(); x++) {
        // Only the upper bound is tested for each cell. range then writes the message for the
        // first bad cell, such as Tiles[4][7].Type, and the level's remaining checks are skipped.
        if (l.Tiles[y][x].Type > DoorOpen) {
          range(row + "[" + std::to_string(x) + "].Type", l.Tiles[y][x].Type, Floor, DoorOpen);
          return;
        }
      }
    }
    range(path + ".Depth", l.Depth, 1, bottomDepth);
    cellOrNone(path + ".Start", l.Start);
    cellOrNone(path + ".StairDown", l.StairDown);
    cellOrNone(path + ".StairUp", l.StairUp);
    // Neither count may exceed the number of cells on the map.
    range(path + ".WallCount", l.WallCount, 0, MapWidth * MapHeight);
    range(path + ".FloorCount", l.FloorCount, 0, MapWidth * MapHeight);
    for (size_t i = 0; i < l.Rooms.size(); i++) {
      const Room& r = l.Rooms[i];
      const std::string at = path + ".Rooms[" + std::to_string(i) + "]";
      // Both corners must lie on the map; the message names the room without naming which corner
      // failed.
      cell(at, {r.X1, r.Y1});
      cell(at, {r.X2, r.Y2});
      // Corners must come in order, X1 <= X2 and Y1 <= Y2, so a room with X1 and X2 swapped is
      // refused.
      if (r.X1 > r.X2 || r.Y1 > r.Y2) fail(at, "corners out of order");
      range(at + ".Kind", r.Kind, RoomKindNone, RoomKindTemple);
    }
    for (size_t i = 0; i < l.Torches.size(); i++) {
      cell(path + ".Torches[" + std::to_string(i) + "]", l.Torches[i]);
    }
    for (size_t i = 0; i < l.Items.size(); i++) {
      const std::string at = path + ".Items[" + std::to_string(i) + "]";
      item(at + ".Item", l.Items[i].Item);
      cell(at + ".Position", l.Items[i].Position);
      amount(at + ".Price", l.Items[i].Price);
    }
    for (size_t i = 0; i < l.Monsters.size(); i++) {
      monster(path + ".Monsters[" + std::to_string(i) + "]", l.Monsters[i]);
    }
    for (size_t i = 0; i < l.AltarUses.size(); i++) {
      const std::string at = path + ".AltarUses[" + std::to_string(i) + "]";
      cell(at + ".Pos", l.AltarUses[i].Pos);
      amount(at + ".Left", l.AltarUses[i].Left);
    }
  }
};

}  // namespace

// Checks value ranges only, not whether the run can be played, because that needs the level the
// player stands on (see checkPlayableRun). The remembered-cells grid Seen is not checked here;
// restoreGame replaces one of the wrong shape.
codec::Status validateSave(const savedGame& rec) {
  checker c;
  c.range("CurrentDepth", rec.CurrentDepth, 1, bottomDepth);

  const savedPlayer& p = rec.Player;
  c.cell("Player.Position", p.Position);
  c.amount("Player.HitPoints", p.HitPoints);
  c.amount("Player.MaxHitPoints", p.MaxHitPoints);
  for (size_t i = 0; i < p.Inventory.Slots.size(); i++) {
    if (p.Inventory.Slots[i]) {
      c.item("Player.Inventory.Slots[" + std::to_string(i) + "]", *p.Inventory.Slots[i]);
    }
  }
  c.amount("Player.Inventory.Gold", p.Inventory.Gold);
  if (p.Inventory.Weapon) c.item("Player.Inventory.Weapon", *p.Inventory.Weapon);
  if (p.Inventory.Armor) c.item("Player.Inventory.Armor", *p.Inventory.Armor);
  c.range("Player.Level", p.Level, 1, maxLevel);
  c.amount("Player.Experience", p.Experience);
  c.amount("Player.BaseAC", p.BaseAC);
  c.amount("Player.BaseToHit", p.BaseToHit);
  c.amount("Player.Hunger", p.Hunger);
  c.range("Player.FacingDX", p.FacingDX, -1, 1);
  c.range("Player.FacingDY", p.FacingDY, -1, 1);
  c.amount("Player.AcidHits", p.AcidHits);

  for (size_t i = 0; i < rec.Messages.size(); i++) {
    const std::string at = "Messages[" + std::to_string(i) + "]";
    c.range(at + ".Kind", rec.Messages[i].Kind, LogNeutral, LogWarn);
    c.range(at + ".Count", rec.Messages[i].Count, 0, maxSavedMagnitude);
  }

  if (rec.LevelCache) {
    for (const auto& [depth, level] : *rec.LevelCache) {
      // Cache paths use the depth as a member name, as in LevelCache.3.Monsters[0].Position.
      const std::string at = "LevelCache." + std::to_string(depth);
      c.range(at, depth, 1, bottomDepth);
      c.level(at, level);
      // A level filed under one depth must carry that depth, so a level taken from the cache by
      // key has the depth it claims.
      if (level.Depth != depth) c.fail(at + ".Depth", "differs from its key");
    }
  }

  c.range("Turns", rec.Turns, 0, maxSavedMagnitude);
  c.range("Kills", rec.Kills, 0, maxSavedMagnitude);
  // DeepestDepth may be 0, while CurrentDepth must be at least 1.
  c.range("DeepestDepth", rec.DeepestDepth, 0, bottomDepth);
  if (c.failed()) return codec::Error{"damaged save: " + c.fault};
  return codec::Status();
}

// ---- a run that can be played ------------------------------------------------------------

// Members a file lacks keep their zero values, so a file can pass every check above and still
// hold no run: the player in a wall at (0, 0), no hit points. The next key would kill him and
// delete the file; such a save is refused as unreadable instead. `level` is the level he stands
// on: the cached one, or the one generated afresh when the cache lacks it.
codec::Status checkPlayableRun(const savedGame& rec, const Level& level) {
  auto refuse = [](const std::string& what) { return codec::Error{"damaged save: " + what}; };
  const savedPlayer& p = rec.Player;
  const std::string cell = "(" + std::to_string(p.Position.X) + ", " +
                           std::to_string(p.Position.Y) + ")";
  // Bounds come first, so the Tiles lookup below indexes a valid row and column.
  if (!level.InBounds(p.Position)) return refuse("Player.Position: " + cell + " lies outside the map");
  // A wall or a closed door, for example, is refused here.
  if (!level.Tiles[p.Position.Y][p.Position.X].IsWalkable()) {
    return refuse("Player.Position: " + cell + " is a cell the player cannot enter");
  }
  if (p.MaxHitPoints <= 0) {
    return refuse("Player.MaxHitPoints: " + std::to_string(p.MaxHitPoints) + " is not above 0");
  }
  // Zero or fewer hit points are accepted only when the run has ended, by death or by the win.
  if (p.HitPoints <= 0 && !p.Dead && !rec.Won) {
    return refuse("Player.HitPoints: " + std::to_string(p.HitPoints) +
                  " is not above 0 while the run goes on");
  }
  return codec::Status();
}

// ---- the record and the game state --------------------------------------------------------

savedGame saveRecord(const GameState& gs) {
  // The version written is always saveVersion. Player fields not copied below, such as
  // regenCounter, are not saved and start at their defaults on load.
  savedGame rec;
  rec.Version = saveVersion;
  rec.RunSeed = gs.runSeed;
  rec.CurrentDepth = gs.CurrentLevel.Depth;

  const Player& p = gs.Player;
  savedPlayer& sp = rec.Player;
  sp.Position = p.Position;
  sp.HitPoints = p.HitPoints;
  sp.MaxHitPoints = p.MaxHitPoints;
  sp.Inventory.Slots = p.Inventory.Slots;
  sp.Inventory.Gold = p.Inventory.Gold;
  // The equipment is written as separate copies, whether it sits in a pack slot or is held outside
  // the pack. relinkEquipment falls back on these copies only when no slot is marked.
  if (const Item* w = p.Inventory.WeaponItem()) sp.Inventory.Weapon = *w;
  if (const Item* a = p.Inventory.ArmorItem()) sp.Inventory.Armor = *a;
  sp.Level = p.Level;
  sp.Experience = p.Experience;
  sp.BaseAC = p.BaseAC;
  sp.BaseToHit = p.BaseToHit;
  sp.Dead = p.Dead;
  sp.HasOrb = p.HasOrb;
  sp.Hunger = p.Hunger;
  sp.FacingDX = p.FacingDX;
  sp.FacingDY = p.FacingDY;
  sp.AcidHits = p.AcidHits;

  rec.Quest = gs.Quest;
  rec.Messages = gs.messages;
  // The cache is copied as it stands. The current level is in it only if the caller filed it
  // there, which Save does and a bare saveRecord call does not.
  rec.LevelCache = gs.levelCache;
  rec.RngTick = gs.rngTick;
  rec.Turns = gs.turns;
  rec.Kills = gs.kills;
  rec.DeepestDepth = gs.deepestDepth;
  rec.Won = gs.won;
  rec.SensedOrb = gs.sensedOrbNear;
  return rec;
}

codec::Result<std::string> EncodeSave(const savedGame& rec) {
  // Compact layout: the whole document on one line, with no trailing newline.
  return codec::EncodeJson(rec, codec::JsonCompact);
}

codec::Result<savedGame> DecodeSave(std::string_view text) {
  savedGame rec;
  // Members the file lacks keep the record's defaults, whatever the version says.
  rec.Version = 0;
  // Decoding checks types and shapes only. Value ranges and whether the run is playable are judged
  // later by restoreGame.
  codec::Status st = codec::DecodeJson(text, rec);
  if (!st) return codec::Error{"damaged save: " + st.Message()};
  return rec;
}

Inventory relinkEquipment(const savedInventory& saved) {
  Inventory inv = NewInventory();
  inv.Slots = saved.Slots;
  inv.Gold = saved.Gold;

  int64_t weapon = -1;
  int64_t armor = -1;
  // Of several marked slots of one kind, the last wins: weapons marked in slots 1 and 7 give
  // weapon 7. A marked item of any other kind, such as a potion, becomes neither weapon nor
  // armour.
  for (int64_t slot = 0; slot < inventorySlots; slot++) {
    const Item* it = inv.at(slot);
    if (it == nullptr || !it->IsEquipped) continue;
    if (it->Kind == ItemKindWeapon) weapon = slot;
    if (it->Kind == ItemKindArmor) armor = slot;
  }
  // Only the equipped slots keep the mark, so the pack agrees with its equipment.
  for (int64_t slot = 0; slot < inventorySlots; slot++) {
    if (Item* it = inv.at(slot); it != nullptr && slot != weapon && slot != armor) {
      it->IsEquipped = false;
    }
  }

  // Both indices are still -1 when no slot of that kind was marked.
  inv.setWeapon(weapon);
  inv.setArmor(armor);
  // No marked slot item: the file's copy of the equipment stays in use where it is, outside
  // the pack, so a full pack cannot lose it. A copy of the wrong kind is dropped.
  if (weapon < 0 && saved.Weapon && saved.Weapon->Kind == ItemKindWeapon) {
    inv.HeldWeapon = saved.Weapon;
  }
  if (armor < 0 && saved.Armor && saved.Armor->Kind == ItemKindArmor) inv.HeldArmor = saved.Armor;
  return inv;
}

namespace {

// True only for exactly MapHeight rows that are each MapWidth long. An empty grid is therefore
// false, which is why the caller tests for emptiness first.
bool isMapGrid(const std::vector<std::vector<bool>>& grid) {
  if (static_cast<int64_t>(grid.size()) != MapHeight) return false;
  for (const auto& row : grid) {
    if (static_cast<int64_t>(row.size()) != MapWidth) return false;
  }
  return true;
}

}  // namespace

codec::Result<GameState> restoreGame(savedGame rec) {
  // Validation runs before any value is copied, so everything below works on in-range numbers. A
  // refusal passes on validateSave's message.
  if (codec::Status st = validateSave(rec); !st) return codec::Error{st.Message()};

  GameState gs;
  Player& p = gs.Player;
  const savedPlayer& sp = rec.Player;
  p.Position = sp.Position;
  p.HitPoints = sp.HitPoints;
  p.MaxHitPoints = sp.MaxHitPoints;
  // Slots, gold and the equipment indices come from relinkEquipment, not straight from the file's
  // copies.
  p.Inventory = relinkEquipment(sp.Inventory);
  p.Level = sp.Level;
  p.Experience = sp.Experience;
  p.BaseAC = sp.BaseAC;
  p.BaseToHit = sp.BaseToHit;
  p.Dead = sp.Dead;
  p.HasOrb = sp.HasOrb;
  p.Hunger = sp.Hunger;
  p.FacingDX = sp.FacingDX;
  p.FacingDY = sp.FacingDY;
  p.AcidHits = sp.AcidHits;

  gs.Quest = std::move(rec.Quest);
  gs.messages = std::move(rec.Messages);
  // The log never holds more than its limit; a longer one keeps its newest lines.
  if (static_cast<int64_t>(gs.messages.size()) > maxLogLines) {
    gs.messages.erase(gs.messages.begin(),
                      gs.messages.end() - static_cast<std::ptrdiff_t>(maxLogLines));
  }
  if (rec.LevelCache) gs.levelCache = std::move(*rec.LevelCache);
  // A remembered-cells grid of another shape than the map is replaced by a fresh one (its
  // cells are forgotten) rather than refusing the whole run.
  for (auto& [depth, level] : gs.levelCache) {
    // An empty grid is left as it is; only a non-empty grid of the wrong shape is replaced.
    if (!level.Seen.empty() && !isMapGrid(level.Seen)) level.Seen = newBoolGrid(MapWidth, MapHeight);
  }
  gs.rngTick = rec.RngTick;
  gs.turns = rec.Turns;
  gs.kills = rec.Kills;
  gs.deepestDepth = rec.DeepestDepth;
  gs.runSeed = rec.RunSeed;
  gs.won = rec.Won;
  gs.sensedOrbNear = rec.SensedOrb;
  // The play generator is seeded from RunSeed alone, so after a load its draws start as a new
  // run's would. RngTick is restored as a separate value.
  gs.rng = NewPlayRand(rec.RunSeed);

  // The current level is the cached copy when there is one. Otherwise it is generated again from
  // the depth and the seed and filed in the cache, so an absent or null cache still gives a run.
  auto cached = gs.levelCache.find(rec.CurrentDepth);
  if (cached != gs.levelCache.end()) {
    gs.CurrentLevel = cached->second;
  } else {
    gs.CurrentLevel = GenerateLevel(MapWidth, MapHeight, rec.CurrentDepth, rec.RunSeed);
    gs.levelCache[rec.CurrentDepth] = gs.CurrentLevel;
  }
  // The playable-run check needs the chosen level's tiles, so it must follow the choice of level.
  if (codec::Status st = checkPlayableRun(rec, gs.CurrentLevel); !st) {
    return codec::Error{st.Message()};
  }

  if (!gs.messages.empty()) gs.Message = gs.messages.back().Text;
  // Field of view runs last, once the player and the current level are both in place.
  updateFOV(gs);
  return gs;
}

// ---- the file ----------------------------------------------------------------------------

codec::Status Save(GameState& gs, const std::string& path) {
  // Save changes the game state: the current level is filed in the cache under its depth before
  // the record is built, so the file holds the level being played.
  gs.levelCache[gs.CurrentLevel.Depth] = gs.CurrentLevel;
  codec::Result<std::string> text = EncodeSave(saveRecord(gs));
  if (!text) return text.AsStatus();
  return writeFileAtomic(path, *text, saveFileMode);
}

codec::Result<GameState> LoadGame(const std::string& path) {
  codec::Result<std::string> text = readWholeFile(path, maxSaveBytes);
  if (!text) return codec::Error{text.Message()};
  codec::Result<savedGame> rec = DecodeSave(*text);
  if (!rec) return codec::Error{rec.Message()};
  return restoreGame(std::move(*rec));
}

codec::Status DeleteSave(const std::string& path) {
  // A missing file counts as deleted. Any other failure of unlink, such as the path being a
  // directory, is reported with the system's reason.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return codec::Error{"remove " + path + ": " + std::strerror(errno)};
  }
  return codec::Status();
}

std::string UnreadableSavePath(const std::string& path) { return unreadablePath(path); }

codec::Status SetAsideSave(const std::string& path) { return setAsideUnreadable(path); }

bool SaveExists(const std::string& path) {
  struct stat st {};
  // Any object at the path counts, a directory included.
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace vorn::game
