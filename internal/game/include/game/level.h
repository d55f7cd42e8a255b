#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/item.h"
#include "game/monster.h"
#include "game/position.h"

namespace vorn::game {

inline constexpr int64_t MapWidth = 80;
inline constexpr int64_t MapHeight = 22;
inline constexpr int64_t bottomDepth = 15;  // the orb's level

// Tile kinds, one byte each.
inline constexpr uint8_t Floor = 0;
inline constexpr uint8_t Wall = 1;
inline constexpr uint8_t StairDown = 2;
inline constexpr uint8_t StairUp = 3;
inline constexpr uint8_t Corridor = 4;
inline constexpr uint8_t Lava = 5;
inline constexpr uint8_t Fountain = 6;
inline constexpr uint8_t Orb = 7;
inline constexpr uint8_t DungeonFloor = 8;
inline constexpr uint8_t Altar = 9;
inline constexpr uint8_t DriedFountain = 10;
inline constexpr uint8_t Door = 11;  // closed
inline constexpr uint8_t Rubble = 12;
inline constexpr uint8_t Moss = 13;
inline constexpr uint8_t DoorOpen = 14;

struct Tile {
  uint8_t Type = Floor;

  // Everything but Wall and closed Door (lava included); unknown kinds are not.
  bool IsWalkable() const { return Type <= DoorOpen && Type != Wall && Type != Door; }
  // Open ground for regions: a closed door connects, lava separates.
  bool IsPassable() const { return Type != Lava && (IsWalkable() || Type == Door); }
  bool BlocksSight() const { return Type == Wall || Type == Door; }

  bool operator==(const Tile&) const = default;
};

enum RoomKind : int64_t {
  RoomKindNone = 0,
  RoomKindWater = 1,
  RoomKindVault = 2,
  RoomKindShop = 3,
  RoomKindTemple = 4,
};

inline constexpr RoomKind specialKinds[] = {RoomKindWater, RoomKindVault, RoomKindShop,
                                            RoomKindTemple};
inline constexpr int64_t vaultMinDepth = 5;
inline constexpr int64_t vaultMaxDepth = 6;
inline constexpr int64_t shopMinDepth = 3;
inline constexpr int64_t shopMaxDepth = 6;

// A rectangle with inclusive corners.
struct Room {
  int64_t X1 = 0;
  int64_t Y1 = 0;
  int64_t X2 = 0;
  int64_t Y2 = 0;
  RoomKind Kind = RoomKindNone;

  Position Center() const { return {X1 + (X2 - X1) / 2, Y1 + (Y2 - Y1) / 2}; }
  bool Contains(Position p) const { return X1 <= p.X && p.X <= X2 && Y1 <= p.Y && p.Y <= Y2; }
  // Overlap after both rectangles grow by the margin m.
  bool intersects(const Room& o, int64_t m) const {
    return X1 - m <= o.X2 + m && X2 + m >= o.X1 - m && Y1 - m <= o.Y2 + m && Y2 + m >= o.Y1 - m;
  }

  bool operator==(const Room&) const = default;
};

enum LStyle : int64_t {
  LSurface = 0,
  LRooms = 1,
  LDepths = 2,
};

// Room levels down to depth 6, caverns below.
inline LStyle GetLStyle(int64_t depth) { return depth <= 6 ? LRooms : LDepths; }

// Offerings an altar still accepts; an altar without an entry has all of them.
struct AltarUse {
  Position Pos;
  int64_t Left = 0;

  bool operator==(const AltarUse&) const = default;
};

struct Level {
  std::vector<std::vector<Tile>> Tiles;  // [y][x]
  int64_t Depth = 0;
  Position Start;
  Position StairDown = noPosition;
  Position StairUp = noPosition;
  int64_t WallCount = 0;
  int64_t FloorCount = 0;
  bool HasOrb = false;
  std::string Name;
  std::vector<Room> Rooms;
  std::vector<Position> Torches;
  std::vector<PlacedItem> Items;
  std::vector<std::vector<bool>> Seen;  // [y][x]; empty until the player first looks
  std::vector<Monster> Monsters;
  bool Restocked = false;
  std::vector<AltarUse> AltarUses;

  // Whether (x, y) lies on the tile grid.
  bool InBounds(int64_t x, int64_t y) const {
    return y >= 0 && y < static_cast<int64_t>(Tiles.size()) && x >= 0 &&
           x < static_cast<int64_t>(Tiles[y].size());
  }
  bool InBounds(Position p) const { return InBounds(p.X, p.Y); }

  bool operator==(const Level&) const = default;
};

}  // namespace vorn::game
