#pragma once

// Level generation: a pure function from size, depth and run seed to a complete level,
// and the two ways monsters join a level later (wandering spawns, the escape restock).
//
// Every stage draws from its own generator, seeded with (run seed XOR depth) XOR a fixed
// stage constant, so a change in one stage's number of draws never shifts another. The
// scans of the map go row by row from the top, left to right; a random cell is a uniform
// pick from such a list and ties in "best" searches go to the first cell found. Those
// orders and the number of draws are part of what a level is: changing them changes the
// levels of every existing run (the golden test in levelgen_test.cpp notices).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/level.h"
#include "game/rand.h"

namespace vorn::game {

struct GameState;

using TileGrid = std::vector<std::vector<Tile>>;  // [y][x]

// ---- Entry ---------------------------------------------------------------------------

// The complete level of one depth of one run; the same arguments give the same level.
// Room levels down to depth 6, caverns below.
Level GenerateLevel(int64_t w, int64_t h, int64_t depth, uint64_t runSeed);
Level genRoomLevel(int64_t w, int64_t h, int64_t depth, uint64_t runSeed);
Level genCaveLevel(int64_t w, int64_t h, int64_t depth, uint64_t runSeed);

// Stage constants, XORed into the depth's seed.
inline constexpr uint64_t layoutSeedMix = 0x94d049bb133111ebULL;
inline constexpr uint64_t roomStairsSeedMix = 0xd6e8feb86659fd93ULL;
inline constexpr uint64_t caveStairsSeedMix = 0x9e3779b97f4a7c15ULL;
inline constexpr uint64_t startSeedMix = 0xbf58476d1ce4e5b9ULL;  // mixed with the depth alone
inline constexpr uint64_t doorsSeedMix = 0xd004eedULL;
inline constexpr uint64_t decorSeedMix = 0x12b9b0a1ULL;
inline constexpr uint64_t torchesSeedMix = 0x7f4a7c15ULL;
inline constexpr uint64_t itemsSeedMix = 0xa0761d6478bd642fULL;
inline constexpr uint64_t MonsterSpawnSeed = 0xdeadbeef2ac2e1f7ULL;
inline constexpr uint64_t shopSeedMix = 0x5cee15a9ULL;
inline constexpr uint64_t orbSeedMix = 0x27d4eb2f165667c5ULL;
inline constexpr uint64_t restockSeedMix = 0x1a2b3c4d5e6f7081ULL;

// "Surface", "Dungeon Level N", "Cavern Level N" or "Depths of Earth".
std::string levelName(int64_t depth);

// ---- Room-and-corridor layout ----------------------------------------------------------

struct roomGenConfig {
  int64_t maxRooms = 0;
  int64_t minRoomSize = 0;
  int64_t maxRoomSize = 0;
  int64_t maxAttempts = 0;
  int64_t extraLinks = 0;
};

roomGenConfig roomConfigForDepth(int64_t depth, int64_t width, int64_t height);

// The room-and-corridor builder; rooms are kept in the order they were placed.
struct Dungeon {
  int64_t Width = 0;
  int64_t Height = 0;
  std::vector<Room> rooms;

  // The grid and the preferred start (the centre of the first room).
  std::pair<TileGrid, Position> GenerateWithRand(RandGen& rng, int64_t depth);
  std::vector<Room> GetRooms() const { return rooms; }
};

Dungeon NewDungeon(int64_t width, int64_t height);

void connectRooms(TileGrid& tiles, const std::vector<Room>& rooms, RandGen& rng);
void addExtraConnection(TileGrid& tiles, const std::vector<Room>& rooms, RandGen& rng);
void connectCorridors(TileGrid& tiles, Position from, Position to, RandGen& rng);
void chamferCorner(TileGrid& tiles, Position corner, Position toward);

int64_t specialRoomChance(int64_t depth);
bool kindEligibleAtDepth(RoomKind kind, int64_t depth);
// Turns one room that holds none of the avoided cells into a special room, maybe.
RoomKind placeSpecialRoom(Dungeon& dungeon, TileGrid& tiles, int64_t depth,
                          const std::vector<Position>& avoid, RandGen& rng);
void decorateSpecialRoom(const Room& room, TileGrid& tiles, RandGen& rng);

// ---- Stairs, start, doors, decor and torches ---------------------------------------------

inline constexpr int64_t minStairDist = 24;

// Every Floor or DungeonFloor cell in scan order.
std::vector<Position> floorPosList(const TileGrid& tiles);
// (down, up); both (-1, -1) and the grid untouched when fewer than two floor cells exist.
std::pair<Position, Position> placeStairs(TileGrid& tiles, uint64_t seed, int64_t depth);
Position pickFarFrom(const std::vector<Position>& floors, Position ref, int64_t minDist,
                     RandGen& rng);
Position chooseStartPosition(Position preferred, const std::vector<Position>& floors, Position down,
                             Position up, RandGen& rng);
void scatterDecor(TileGrid& tiles, RandGen& rng, uint8_t decor, int64_t oneIn);
// rng may be null: every door is then closed.
void placeDoors(TileGrid& tiles, const std::vector<Room>& rooms, RandGen* rng);
std::vector<Position> placeTorches(const TileGrid& tiles, const std::vector<Room>& rooms,
                                   RandGen& rng);

// ---- Cavern layout -------------------------------------------------------------------------

using OpenGrid = std::vector<std::vector<uint8_t>>;  // [y][x], 1 = open

int64_t caveSeedCount(int64_t w, int64_t h, int64_t depth);
void seedCaves(OpenGrid& cells, RandGen& rng, int64_t numSeeds, int64_t depth);
// One cellular pass each; both write a fresh grid whose outer ring is closed.
OpenGrid smoothCaves(const OpenGrid& cells);
OpenGrid erodeCaves(const OpenGrid& cells);
int64_t smoothingPasses(int64_t depth);
int64_t erosionPasses(int64_t depth);
void carveCaveChambers(OpenGrid& cells, RandGen& rng, int64_t depth);
void pruneDeepOpenSpace(TileGrid& tiles, RandGen& rng, int64_t depth);
void ensureConnectivity(TileGrid& tiles);
bool isConnected(const TileGrid& tiles);
std::vector<Position> bfsComponent(const TileGrid& tiles, Position pos, OpenGrid& visited);
Position closestTo(Position target, const std::vector<Position>& candidates);
void carveCorridor(TileGrid& tiles, Position p1, Position p2);
void addDeepLavaPools(TileGrid& tiles, RandGen& rng, int64_t depth);
std::pair<Position, int64_t> bestLavaCenter(const TileGrid& tiles, RandGen& rng, int64_t depth);
int64_t countWalkableNeighbors(const TileGrid& tiles, Position p);
int64_t countWalkableNeighbors2(const TileGrid& tiles, Position p);

// ---- Population ----------------------------------------------------------------------------

inline constexpr int64_t referenceFloorArea = 180;

// Floor, Corridor and DungeonFloor: the only cells that receive items and monsters.
bool isItemFloor(uint8_t kind);

void placeItems(Level& level, int64_t depth, RandGen& rng);
void placeInRoom(Level& level, const Room& room, ItemKind kind, int64_t depth,
                 std::vector<Position>& occupied, RandGen& rng);
int64_t monsterCountForDepth(int64_t depth, RandGen& rng);
MonsterKind rollMonsterKind(int64_t depth, RandGen& rng);
// count x walkable area / referenceFloorArea, at least 1; unchanged for an area of 0.
int64_t scaleToArea(int64_t count, const Level& level);
// Up to `count` monsters of `depth` on cells drawn from `candidates`, five tries each to miss
// the cells in `occupied`; every cell taken joins `occupied`.
void scatterMonsters(Level& level, const std::vector<Position>& candidates,
                     std::vector<Position>& occupied, int64_t count, int64_t depth, RandGen& rng);
void placeMonsters(Level& level, int64_t depth, RandGen& rng);
void placeVaultGuardians(Level& level, int64_t depth, std::vector<Position>& occupied,
                         RandGen& rng);
void buffGuardian(Monster& m);
void decorateShop(Level& level, int64_t depth, RandGen& rng);
void placeOrb(Level& level, RandGen& rng);

// ---- Wandering spawns and the escape restock -----------------------------------------------

inline constexpr int64_t wanderCap = 8;
inline constexpr int64_t wanderSpawnPercent = 2;

// Maybe adds one unscaled monster to the current level, out of sight where possible.
void tickWanderingSpawn(GameState& gs);
// A free walkable cell for a wandering monster, preferring cells the player cannot see.
std::pair<Position, bool> freeWanderTile(GameState& gs);
// Once per level: a population as for three levels deeper, entering upward with the orb.
void restockForEscape(GameState& gs, Level& level);

}  // namespace vorn::game
