/*
 * Converts between tile grids and text rows, where a tile's type value is its character's index in
 * tileChars. levelText overlays items, monsters and the start on those rows under a header line
 * with the level's name and depth. levelFromRows builds a bare Level from rows and records where
 * its stairs are.
 */
#pragma once

// Test-only helpers for the generation tests: levels drawn as text rows and back.
// One character per tile kind, kind k being the k-th character of tileChars.

#include <string>
#include <vector>

#include "game/level.h"
#include "game/levelgen.h"

namespace vorn::game::testing {

// Fifteen characters, so type values 0 to 14 each have one.
inline const std::string tileChars = ".#><,~{*:_}+;\"'";

inline TileGrid gridFromRows(const std::vector<std::string>& rows) {
  TileGrid g;
  for (const std::string& row : rows) {
    std::vector<Tile> line;
    for (char c : row) {
      const size_t k = tileChars.find(c);
      // A character outside the table becomes a wall. find returns the first match, so each
      // character maps to one type.
      line.push_back(Tile{static_cast<uint8_t>(k == std::string::npos ? Wall : k)});
    }
    g.push_back(line);
  }
  return g;
}

inline std::vector<std::string> rowsFromGrid(const TileGrid& g) {
  std::vector<std::string> rows;
  for (const auto& line : g) {
    std::string row;
    // Types past the table print as '?', so such tiles do not survive a trip back through
    // gridFromRows.
    for (const Tile& t : line) row += t.Type < tileChars.size() ? tileChars[t.Type] : '?';
    rows.push_back(row);
  }
  return rows;
}

inline std::string gridText(const TileGrid& g) {
  std::string out;
  for (const std::string& row : rowsFromGrid(g)) out += row + "\n";
  return out;
}

// The level's rows with the start as '@' and monsters as 'M', items as '$'.
inline std::string levelText(const Level& level) {
  std::vector<std::string> rows = rowsFromGrid(level.Tiles);
  // Positions outside the grid are ignored. Each row is bounds-checked on its own, so ragged rows
  // are handled.
  auto mark = [&](Position p, char c) {
    if (p.Y >= 0 && p.Y < static_cast<int64_t>(rows.size()) && p.X >= 0 &&
        p.X < static_cast<int64_t>(rows[p.Y].size()))
      rows[p.Y][p.X] = c;
  };
  // Marks go in order items, monsters, start, so a later mark overwrites an earlier one: a monster
  // on an item shows M, and the start shows @ over anything.
  for (const PlacedItem& it : level.Items) mark(it.Position, '$');
  for (const Monster& m : level.Monsters) mark(m.Position, 'M');
  mark(level.Start, '@');
  std::string out = level.Name + " depth " + std::to_string(level.Depth) + "\n";
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

inline Level levelFromRows(const std::vector<std::string>& rows, int64_t depth = 1) {
  Level level;
  level.Depth = depth;
  level.Tiles = gridFromRows(rows);
  // Only the stairs are filled from the tiles. With several stairs of one kind, the last in
  // row-major order wins.
  level.Start = noPosition;
  for (int64_t y = 0; y < static_cast<int64_t>(level.Tiles.size()); ++y) {
    for (int64_t x = 0; x < static_cast<int64_t>(level.Tiles[y].size()); ++x) {
      if (level.Tiles[y][x].Type == StairDown) level.StairDown = {x, y};
      if (level.Tiles[y][x].Type == StairUp) level.StairUp = {x, y};
    }
  }
  return level;
}

}  // namespace vorn::game::testing
