// The generation entry: the two level styles run their stages in a fixed order, each stage
// with its own generator seeded from the run seed XOR the depth XOR the stage's constant.
#include "game/levelgen.h"

#include <algorithm>
#include <cstdio>

namespace vorn::game {

namespace {

void countTiles(Level& level) {
  level.WallCount = 0;
  level.FloorCount = 0;
  for (const auto& row : level.Tiles)
    for (const Tile& t : row) (t.Type == Wall ? level.WallCount : level.FloorCount)++;
}

std::string numbered(const char* prefix, int64_t n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %lld", prefix, static_cast<long long>(n));
  return buf;
}

// The stages both styles end with: the finished grid and its marked cells go into the level,
// then its items and its monsters, each from its own generator.
void fillLevel(Level& level, TileGrid tiles, int64_t depth, Position start, Position down,
               Position up, uint64_t seedD) {
  level.Tiles = std::move(tiles);
  level.Depth = depth;
  level.Start = start;
  level.StairDown = down;
  level.StairUp = up;
  countTiles(level);

  RandGen itemRng = NewRand(seedD ^ itemsSeedMix);
  placeItems(level, depth, itemRng);
  RandGen monsterRng = NewRand(seedD ^ MonsterSpawnSeed);
  placeMonsters(level, depth, monsterRng);
}

}  // namespace

std::string levelName(int64_t depth) {
  if (GetLStyle(depth) == LRooms)
    return depth <= 1 ? "Surface" : numbered("Dungeon Level", depth - 1);
  if (depth > 10) return "Depths of Earth";
  return numbered("Cavern Level", depth - 1);
}

Level GenerateLevel(int64_t w, int64_t h, int64_t depth, uint64_t runSeed) {
  if (GetLStyle(depth) == LRooms) return genRoomLevel(w, h, depth, runSeed);
  return genCaveLevel(w, h, depth, runSeed);
}

Level genRoomLevel(int64_t w, int64_t h, int64_t depth, uint64_t runSeed) {
  const uint64_t seedD = SeedForDepth(runSeed, depth);
  RandGen layout = NewRand(seedD ^ layoutSeedMix);

  Dungeon dungeon = NewDungeon(w, h);
  auto [tiles, preferred] = dungeon.GenerateWithRand(layout, depth);
  const auto [down, up] = placeStairs(tiles, seedD ^ roomStairsSeedMix, depth);
  const std::vector<Position> floors = floorPosList(tiles);
  // The start stage is seeded from the depth alone, not from the run.
  RandGen startRng = NewRand(static_cast<uint64_t>(depth) ^ startSeedMix);
  const Position start = chooseStartPosition(preferred, floors, down, up, startRng);
  placeSpecialRoom(dungeon, tiles, depth, {start, down, up}, layout);

  Level level;
  level.Name = levelName(depth);
  level.Rooms = dungeon.GetRooms();

  RandGen doorRng = NewRand(seedD ^ doorsSeedMix);
  placeDoors(tiles, level.Rooms, &doorRng);
  RandGen decorRng = NewRand(seedD ^ decorSeedMix);
  scatterDecor(tiles, decorRng, Rubble, 36);
  RandGen torchRng = NewRand(seedD ^ torchesSeedMix);
  level.Torches = placeTorches(tiles, level.Rooms, torchRng);

  fillLevel(level, std::move(tiles), depth, start, down, up, seedD);
  RandGen shopRng = NewRand(seedD ^ shopSeedMix);
  decorateShop(level, depth, shopRng);
  return level;
}

Level genCaveLevel(int64_t w, int64_t h, int64_t depth, uint64_t runSeed) {
  Level level;
  level.Name = levelName(depth);
  const uint64_t seedD = SeedForDepth(runSeed, depth);
  // One generator shapes the whole cavern: seeds, passes, chambers, decor, lava, start.
  RandGen cave = NewRand(seedD);

  const int64_t rows = std::max<int64_t>(h, 0);
  const int64_t cols = std::max<int64_t>(w, 0);
  OpenGrid cells(static_cast<size_t>(rows), std::vector<uint8_t>(static_cast<size_t>(cols), 0));
  seedCaves(cells, cave, caveSeedCount(w, h, depth), depth);
  for (int64_t i = 0; i < smoothingPasses(depth); ++i) cells = smoothCaves(cells);
  for (int64_t i = 0; i < erosionPasses(depth); ++i) cells = erodeCaves(cells);
  carveCaveChambers(cells, cave, depth);

  TileGrid tiles(static_cast<size_t>(rows), std::vector<Tile>(static_cast<size_t>(cols)));
  for (int64_t y = 0; y < rows; ++y)
    for (int64_t x = 0; x < cols; ++x) tiles[y][x].Type = cells[y][x] ? DungeonFloor : Wall;

  if (depth > 10) pruneDeepOpenSpace(tiles, cave, depth);
  scatterDecor(tiles, cave, Moss, 24);
  ensureConnectivity(tiles);
  if (depth > 10) addDeepLavaPools(tiles, cave, depth);

  // Taken before the stairs, so it still holds the two cells they take.
  const std::vector<Position> floors = floorPosList(tiles);
  const auto [down, up] = placeStairs(tiles, seedD ^ caveStairsSeedMix, depth);
  Position preferred = noPosition;
  if (!floors.empty()) preferred = floors[cave.Intn(static_cast<int64_t>(floors.size()))];
  const Position start = chooseStartPosition(preferred, floors, down, up, cave);

  fillLevel(level, std::move(tiles), depth, start, down, up, seedD);
  if (depth >= bottomDepth) {
    RandGen orbRng = NewRand(seedD ^ orbSeedMix);
    placeOrb(level, orbRng);
  }
  return level;
}

}  // namespace vorn::game
