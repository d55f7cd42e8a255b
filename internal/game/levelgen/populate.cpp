// Level population: random items, vault treasure, monsters scaled to the depth, one buffed
// guardian per vault, the shopkeeper with priced stock, and the orb on the bottom level.
#include <algorithm>

#include "game/levelgen.h"
#include "game/monster.h"

namespace vorn::game {

namespace {

// A linear search; the occupied lists grow only as long as one level's placements.
bool holds(const std::vector<Position>& set, Position p) {
  return std::find(set.begin(), set.end(), p) != set.end();
}

// Item floor not yet taken, in scan order.
std::vector<Position> freeItemFloor(const Level& level, const std::vector<Position>& occupied) {
  // Row-major order matters because random index draws pick from this list by position. A stable
  // order keeps levels reproducible from the seed.
  std::vector<Position> out;
  for (int64_t y = 0; y < static_cast<int64_t>(level.Tiles.size()); ++y)
    for (int64_t x = 0; x < static_cast<int64_t>(level.Tiles[y].size()); ++x)
      if (isItemFloor(level.Tiles[y][x].Type) && !holds(occupied, {x, y})) out.push_back({x, y});
  return out;
}

// Scans the room's inclusive rectangle; InBounds skips any part that lies outside the grid.
std::vector<Position> freeRoomFloor(const Level& level, const Room& room,
                                    const std::vector<Position>& occupied) {
  std::vector<Position> out;
  for (int64_t y = room.Y1; y <= room.Y2; ++y)
    for (int64_t x = room.X1; x <= room.X2; ++x)
      if (level.InBounds(x, y) && isItemFloor(level.Tiles[y][x].Type) && !holds(occupied, {x, y}))
        out.push_back({x, y});
  return out;
}

}  // namespace

// Only plain floor, corridor and cavern floor take items and monsters. Stairs, doors and decor
// kinds never do.
bool isItemFloor(uint8_t kind) { return kind == Floor || kind == Corridor || kind == DungeonFloor; }

// The start and both stairs are reserved before any draw.
void placeItems(Level& level, int64_t depth, RandGen& rng) {
  std::vector<Position> occupied{level.Start, level.StairDown, level.StairUp};
  // Candidates are built once, so cells taken later stay in the list and a repeated pick is
  // retried.
  const std::vector<Position> candidates = freeItemFloor(level, occupied);
  if (candidates.empty()) return;
  const int64_t n = static_cast<int64_t>(candidates.size());
  // Makes depth + 2 attempts, e.g. 5 at depth 3. After five colliding picks an item is dropped,
  // but its kind was already rolled and those draws still advance the generator.
  for (int64_t i = 0; i < depth + 2; ++i) {
    const ItemKind kind = rollItemKind(depth, rng);
    for (int tries = 0; tries < 5; ++tries) {
      const Position cell = candidates[rng.Intn(n)];
      if (holds(occupied, cell)) continue;
      occupied.push_back(cell);
      Item item = makeItem(kind, depth, rng);
      level.Items.push_back(PlacedItem{std::move(item), cell, 0, false});
      break;
    }
  }
  // Each vault gets three treasure draws, each of the three kinds equally likely. They are placed
  // through placeInRoom with the same occupied list, so they never overlap loose items.
  static constexpr ItemKind treasure[3] = {ItemKindWeapon, ItemKindArmor, ItemKindGold};
  for (const Room& room : level.Rooms) {
    if (room.Kind != RoomKindVault) continue;
    for (int i = 0; i < 3; ++i) {
      const ItemKind kind = treasure[rng.Intn(3)];
      placeInRoom(level, room, kind, depth, occupied, rng);
    }
  }
}

// Lists only the room's still-free cells, so one draw always lands on a free cell. A full room
// consumes no draw and places nothing.
void placeInRoom(Level& level, const Room& room, ItemKind kind, int64_t depth,
                 std::vector<Position>& occupied, RandGen& rng) {
  const std::vector<Position> cells = freeRoomFloor(level, room, occupied);
  if (cells.empty()) return;
  const Position cell = cells[rng.Intn(static_cast<int64_t>(cells.size()))];
  occupied.push_back(cell);
  Item item = makeItem(kind, depth, rng);
  level.Items.push_back(PlacedItem{std::move(item), cell, 0, false});
}

// Depths 1 to 3 give 1 to 3 monsters and deeper levels 3 to 5, before area scaling.
int64_t monsterCountForDepth(int64_t depth, RandGen& rng) {
  if (depth <= 3) return rng.Intn(3) + 1;
  return rng.Intn(3) + 3;
}

// Bands are cumulative upper bounds on a roll below 100: in the shallow table, a roll of 50 passes
// 42 and falls under 60, giving a bat.
MonsterKind rollMonsterKind(int64_t depth, RandGen& rng) {
  struct Band {
    int64_t bound;
    MonsterKind kind;
  };
  static const std::vector<Band> shallow = {{42, MonsterKindRat},    {60, MonsterKindBat},
                                            {74, MonsterKindSnake},  {84, MonsterKindCat},
                                            {92, MonsterKindKobold}, {100, MonsterKindGoblin}};
  static const std::vector<Band> upper = {{20, MonsterKindRat},    {44, MonsterKindBat},
                                          {62, MonsterKindSnake},  {70, MonsterKindCat},
                                          {80, MonsterKindKobold}, {90, MonsterKindSlime},
                                          {100, MonsterKindGoblin}};
  static const std::vector<Band> middle = {{18, MonsterKindBat},
                                           {44, MonsterKindGoblin},
                                           {56, MonsterKindSlime},
                                           {84, MonsterKindOrc},
                                           {100, MonsterKindOgre}};
  static const std::vector<Band> lower = {{25, MonsterKindGoblin},
                                          {55, MonsterKindOrc},
                                          {85, MonsterKindOgre},
                                          {100, MonsterKindTroll}};
  static const std::vector<Band> deepest = {{20, MonsterKindOrc},
                                            {45, MonsterKindOgre},
                                            {75, MonsterKindTroll},
                                            {100, MonsterKindWraith}};
  const int64_t roll = rng.Intn(100);
  // Tables by depth: 1 to 3, 4 to 6, 7 to 8, 9 to 11, then 12 and deeper.
  const std::vector<Band>& bands = depth <= 3    ? shallow
                                   : depth <= 6  ? upper
                                   : depth <= 8  ? middle
                                   : depth <= 11 ? lower
                                                 : deepest;
  for (const Band& b : bands)
    if (roll < b.bound) return b.kind;
  // Reached only if the roll is not below the last bound of 100.
  return bands.back().kind;
}

// Scales by walkable area using integer division and a floor of one: with an area half of
// referenceFloorArea, a count of 4 becomes 2. An empty map leaves the count unchanged.
int64_t scaleToArea(int64_t count, const Level& level) {
  int64_t area = 0;
  for (const auto& row : level.Tiles)
    for (const Tile& t : row)
      if (t.IsWalkable()) ++area;
  if (area > 0) count = std::max<int64_t>(1, count * area / referenceFloorArea);
  return count;
}

// Uses the same five-try rule as items, but the kind is rolled only after a free cell is found, so
// a dropped monster costs only cell draws.
void scatterMonsters(Level& level, const std::vector<Position>& candidates,
                     std::vector<Position>& occupied, int64_t count, int64_t depth, RandGen& rng) {
  if (candidates.empty()) return;
  const int64_t n = static_cast<int64_t>(candidates.size());
  for (int64_t i = 0; i < count; ++i) {
    for (int tries = 0; tries < 5; ++tries) {
      const Position cell = candidates[rng.Intn(n)];
      if (holds(occupied, cell)) continue;
      occupied.push_back(cell);
      // The draw order for each monster is cell, then kind, then bravery; changing it changes
      // every seeded level.
      const MonsterKind kind = rollMonsterKind(depth, rng);
      Monster m = monsterTemplate(kind);
      scaleMonsterForDepth(m, depth);
      assignBravery(m, rng);
      m.Position = cell;
      level.Monsters.push_back(std::move(m));
      break;
    }
  }
}

// Item cells are reserved here, so this must run after placeItems. The count is drawn before any
// cell.
void placeMonsters(Level& level, int64_t depth, RandGen& rng) {
  std::vector<Position> occupied{level.Start, level.StairDown, level.StairUp};
  for (const PlacedItem& it : level.Items) occupied.push_back(it.Position);
  const std::vector<Position> candidates = freeItemFloor(level, occupied);
  if (candidates.empty()) return;
  const int64_t count = scaleToArea(monsterCountForDepth(depth, rng), level);
  scatterMonsters(level, candidates, occupied, count, depth, rng);
  // Guardians come after wild monsters and share occupied, so a guardian never lands on a wild
  // monster. When there are no candidates at all, the early return skips guardians too.
  placeVaultGuardians(level, depth, occupied, rng);
}

void buffGuardian(Monster& m) {
  m.Name = "vault guardian";
  // Max HP becomes one and a half times the old value plus 8: 20 gives 20 + 10 + 8 = 38. Current
  // HP is set equal, so the guardian starts at full health.
  const int64_t hp = m.MaxHitPoints + m.MaxHitPoints / 2 + 8;
  m.MaxHitPoints = hp;
  m.HitPoints = hp;
  m.ToHitBonus += 2;
  m.DamageBonus += 2;
  m.AC += 1;
  // XP rises by half, rounded down: 7 becomes 10.
  m.XPValue += m.XPValue / 2;
  m.Color = "\x1b[7m" + m.Color;  // reverse video over its own colour
}

void placeVaultGuardians(Level& level, int64_t depth, std::vector<Position>& occupied,
                         RandGen& rng) {
  for (const Room& room : level.Rooms) {
    if (room.Kind != RoomKindVault) continue;
    Position chosen = noPosition;
    // Rows are tried in random order, with a fresh column permutation for each row; the first free
    // item-floor cell wins. Each extra row tried costs another Perm draw.
    const std::vector<int64_t> rows = rng.Perm(room.Y2 - room.Y1 + 1);
    for (int64_t r : rows) {
      // A fresh column order for every row tried.
      const std::vector<int64_t> cols = rng.Perm(room.X2 - room.X1 + 1);
      for (int64_t c : cols) {
        const Position p{room.X1 + c, room.Y1 + r};
        if (level.InBounds(p) && !holds(occupied, p) && isItemFloor(level.Tiles[p.Y][p.X].Type)) {
          chosen = p;
          break;
        }
      }
      if (chosen != noPosition) break;
    }
    // A vault with no free cell gets no guardian.
    if (chosen == noPosition) continue;
    occupied.push_back(chosen);
    Monster g = monsterTemplate(MonsterKindGolem);
    scaleMonsterForDepth(g, depth);
    g.Guardian = true;
    buffGuardian(g);
    g.Position = chosen;
    level.Monsters.push_back(std::move(g));
  }
}

// Uses the first shop room only. Every item and monster already placed is reserved, so this must
// run after items and monsters are placed.
void decorateShop(Level& level, int64_t depth, RandGen& rng) {
  const Room* shop = nullptr;
  for (const Room& r : level.Rooms) {
    if (r.Kind == RoomKindShop) {
      shop = &r;
      break;
    }
  }
  if (shop == nullptr) return;
  std::vector<Position> occupied{level.Start, level.StairDown, level.StairUp};
  for (const PlacedItem& it : level.Items) occupied.push_back(it.Position);
  for (const Monster& m : level.Monsters) occupied.push_back(m.Position);
  const std::vector<Position> floors = freeRoomFloor(level, *shop, occupied);
  // Needs one cell for the keeper and at least one for goods.
  if (floors.size() < 2) return;

  Monster keeper = monsterTemplate(MonsterKindShopkeeper);
  // The keeper takes the first free cell in row order and keeps it as its home.
  keeper.Position = floors[0];
  keeper.Home = floors[0];
  level.Monsters.push_back(std::move(keeper));

  // Aims for 3 to 5 goods, limited by the free cells left after the keeper.
  int64_t n = rng.Intn(3) + 3;
  // A permutation of the remaining indices; adding 1 below skips index 0, the keeper's cell.
  const std::vector<int64_t> p = rng.Perm(static_cast<int64_t>(floors.size()) - 1);
  for (size_t i = 0; i < p.size() && n > 0; ++i) {
    const Position cell = floors[p[i] + 1];
    ItemKind kind = rollItemKind(depth, rng);
    while (kind == ItemKindGold) kind = rollItemKind(depth, rng);
    Item item = makeItem(kind, depth, rng);
    const int64_t price = priceOf(item, depth);
    level.Items.push_back(PlacedItem{std::move(item), cell, price, true});
    --n;
  }
}

// The down stair becomes plain floor and StairDown is cleared, so the bottom level has no way
// down. The old stair cell then becomes a candidate for the orb.
void placeOrb(Level& level, RandGen& rng) {
  if (level.InBounds(level.StairDown) &&
      level.Tiles[level.StairDown.Y][level.StairDown.X].Type == StairDown)
    level.Tiles[level.StairDown.Y][level.StairDown.X].Type = Floor;
  level.StairDown = noPosition;

  std::vector<Position> occupied{level.Start, level.StairUp};
  for (const PlacedItem& it : level.Items) occupied.push_back(it.Position);
  for (const Monster& m : level.Monsters) occupied.push_back(m.Position);
  const std::vector<Position> candidates = freeItemFloor(level, occupied);
  // When no free cell remains, no orb is placed and HasOrb is not set.
  if (candidates.empty()) return;
  const Position cell = candidates[rng.Intn(static_cast<int64_t>(candidates.size()))];
  level.Tiles[cell.Y][cell.X].Type = Orb;
  level.HasOrb = true;
}

}  // namespace vorn::game
