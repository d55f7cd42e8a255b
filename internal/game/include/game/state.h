#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/item.h"
#include "game/level.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/position.h"
#include "game/rand.h"
#include "game/sound.h"

namespace vorn::game {

inline constexpr int64_t startingHunger = 650;
inline constexpr int64_t maxHunger = 1000;
inline constexpr int64_t startingHitPoints = 10;
inline constexpr int64_t startingBaseAC = 6;

struct Player {
  game::Position Position;
  int64_t HitPoints = 0;  // 0 when dead
  int64_t MaxHitPoints = 0;
  game::Inventory Inventory;  // always present: the pack, gold and equipment
  int64_t Level = 1;          // experience level
  int64_t Experience = 0;
  int64_t BaseAC = 0;  // armour class without armour; higher is harder to hit
  int64_t BaseToHit = 0;
  bool Dead = false;
  bool HasOrb = false;
  int64_t Hunger = 0;
  int64_t regenCounter = 0;
  int64_t FacingDX = 0;
  int64_t FacingDY = 0;
  int64_t AcidHits = 0;  // melee hits left on an acid-coated weapon
};

struct Quest {
  std::string Title;
  std::string ItemName;  // with its article, as used inside sentences
  std::vector<std::string> Intro;
  std::string SenseFar;
  std::string SenseNear;
  std::string Pickup;
  std::string Victory;

  bool operator==(const Quest&) const = default;
};

struct Occupation {
  std::string Name;
  std::string FlavorWeapon;  // the starting weapon's name
  std::string WeaponTier;    // the weapon template whose statistics it takes
  int64_t StartingEnchant = 0;
  std::string GoodsName;
  ItemKind GoodsKind = ItemKindNone;
};

enum AutoPickupMode : int64_t {
  AutoPickupOff = 0,
  AutoPickupNoCorpses = 1,
  AutoPickupAll = 2,
};

// The flight of the latest throw, for the animation.
struct ThrowPath {
  std::vector<Position> Tiles;
  char32_t Glyph = 0;      // drawn in flight
  char32_t ItemGlyph = 0;  // the thrown item's own glyph
  std::string Name;
};

// One melee blow by or against the player.
struct AttackEvent {
  Position From;
  Position To;
  bool Hit = false;

  bool operator==(const AttackEvent&) const = default;
};

struct FireBurst {
  Position Center;
  int64_t Radius = 0;

  bool operator==(const FireBurst&) const = default;
};

// The whole mutable state of one run. Every player action is an operation on it; the
// per-turn records (lastThrow, lastAttacks, lastFire, pendingSounds) are written by the
// rules and read and cleared by the front end.
struct GameState {
  Level CurrentLevel;
  game::Player Player;
  game::Quest Quest;
  game::Occupation Occupation;
  std::string OccupationLine;
  std::string Message;                  // the latest message
  std::vector<LogEntry> messages;       // oldest first, at most maxLogLines
  std::map<int64_t, Level> levelCache;  // every visited level by depth
  uint64_t rngTick = 0;
  int64_t turns = 0;
  std::vector<std::vector<bool>> visible;  // [y][x]: cells the player sees now
  RandGen rng;                             // the play generator
  uint64_t runSeed = 0;
  bool won = false;
  bool sensedOrbNear = false;
  AutoPickupMode AutoPickup = AutoPickupOff;
  ActionHinter actionHinter;  // empty: the default hints
  std::string deathCause;
  int64_t kills = 0;
  int64_t deepestDepth = 0;
  ThrowPath lastThrow;
  std::vector<AttackEvent> lastAttacks;
  std::vector<FireBurst> lastFire;
  std::vector<std::string> pendingSounds;
  int64_t lastEggTurn = 0;
  bool eggEverFired = false;
  int64_t debugSpawnIdx = 0;
};

// The static tables.
const std::vector<Occupation>& occupations();  // 20 rows
const std::vector<Quest>& quests();            // 16 rows
ItemEffect curioEffect(const std::string& name);

// A fresh run with a seed from newRunSeed.
GameState NewGameState();

// The play generator of a run: seeded from the run seed alone, so a loaded run restarts the
// same sequence of play draws.
RandGen NewPlayRand(uint64_t runSeed);
// A fresh run from a given run seed: the same seed always gives the same run.
GameState NewGameStateFromSeed(uint64_t runSeed);

// The steps of a new run, each drawing from its own generator derived from the run seed.
Occupation pickOccupation(uint64_t runSeed);
Quest pickQuest(uint64_t runSeed);
std::string buildOccupationLine(const Occupation& o);
Item buildStartingWeapon(const Occupation& o);
Item buildGoodsItem(const Occupation& o);

// Hunger label of a food reserve: "Fainting", "Starving", "Hungry", "Fed", "Satiated".
std::string hungerLabel(int64_t hunger);

// Read accessors for the front end and the controller; none changes the state.
bool IsGameOver(const GameState& gs);
bool IsVictory(const GameState& gs);
std::string DeathCause(const GameState& gs);
int64_t Kills(const GameState& gs);
int64_t DeepestDepth(const GameState& gs);
int64_t Turns(const GameState& gs);
int64_t Gold(const GameState& gs);
int64_t EffectiveAC(const GameState& gs);
std::string HungerStatus(const GameState& gs);
bool InventoryEmpty(const GameState& gs);
std::optional<Item> SlotItem(const GameState& gs, int64_t slot);
std::vector<int64_t> CorpseSlots(const GameState& gs);
std::vector<int64_t> GroundItemIndices(const GameState& gs);
bool OnAltarHere(const GameState& gs);
bool IsClosedDoor(const GameState& gs, int64_t x, int64_t y);
uint8_t TileUnderPlayer(const GameState& gs);
std::string BrandLine();

// Per-turn records.
void recordAttack(GameState& gs, Position from, Position to, bool hit);
void recordFire(GameState& gs, Position center, int64_t radius);
const std::vector<AttackEvent>& LastAttacks(const GameState& gs);
void ClearLastAttacks(GameState& gs);
const std::vector<FireBurst>& LastFire(const GameState& gs);
void ClearLastFire(GameState& gs);
void ClearLastThrow(GameState& gs);

}  // namespace vorn::game
