// Test helper of the drawing tests: a bare level (no state around it) drawn as text rows.
#pragma once

#include <string>
#include <vector>

#include "game/level.h"

namespace vorn::native::testing {

// A level drawn as text rows, every cell explored: '#' wall, '.' floor, ',' corridor,
// '+' closed door, '/' open door, '>' stairs down, '<' stairs up, '~' lava, '%' rubble,
// '"' moss, ':' dungeon floor. A '?' is an unexplored floor cell.
inline game::Level levelOf(const std::vector<std::string>& rows) {
  game::Level lvl;
  lvl.Depth = 1;
  for (const std::string& row : rows) {
    std::vector<game::Tile> tiles;
    std::vector<bool> seen;
    for (char ch : row) {
      uint8_t t = game::Floor;
      switch (ch) {
        case '#':
          t = game::Wall;
          break;
        case ',':
          t = game::Corridor;
          break;
        case '+':
          t = game::Door;
          break;
        case '/':
          t = game::DoorOpen;
          break;
        case '>':
          t = game::StairDown;
          break;
        case '<':
          t = game::StairUp;
          break;
        case '~':
          t = game::Lava;
          break;
        case '%':
          t = game::Rubble;
          break;
        case '"':
          t = game::Moss;
          break;
        case ':':
          t = game::DungeonFloor;
          break;
        default:
          break;
      }
      tiles.push_back({t});
      seen.push_back(ch != '?');
    }
    lvl.Tiles.push_back(tiles);
    lvl.Seen.push_back(seen);
  }
  return lvl;
}

}  // namespace vorn::native::testing
