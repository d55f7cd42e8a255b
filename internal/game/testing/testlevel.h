// Test fixture: a game state on a small level drawn as text rows.
//
//   #  wall        .  floor       ,  corridor     :  cavern floor   ~  lava
//   +  closed door '  open door   >  stairs down  <  stairs up      {  fountain
//   }  dried fountain  _  altar   *  orb          ;  rubble         "  moss
//   @  the player (on floor)
//   a monster letter stands on floor: r rat, b bat, s snake, g goblin, o orc, O ogre,
//   T troll, W wraith, S shopkeeper, t snapping turtle, G stone golem, f feral cat,
//   k kobold, j green slime. Monsters are listed in row order, left to right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/fov.h"
#include "game/monster.h"
#include "game/state.h"

namespace vorn::game::testing {

inline bool monsterKindForLetter(char c, MonsterKind& kind) {
  switch (c) {
    case 'r': kind = MonsterKindRat; return true;
    case 'b': kind = MonsterKindBat; return true;
    case 's': kind = MonsterKindSnake; return true;
    case 'g': kind = MonsterKindGoblin; return true;
    case 'o': kind = MonsterKindOrc; return true;
    case 'O': kind = MonsterKindOgre; return true;
    case 'T': kind = MonsterKindTroll; return true;
    case 'W': kind = MonsterKindWraith; return true;
    case 'S': kind = MonsterKindShopkeeper; return true;
    case 't': kind = MonsterKindTurtle; return true;
    case 'G': kind = MonsterKindGolem; return true;
    case 'f': kind = MonsterKindCat; return true;
    case 'k': kind = MonsterKindKobold; return true;
    case 'j': kind = MonsterKindSlime; return true;
    default: return false;
  }
}

inline uint8_t tileForChar(char c) {
  switch (c) {
    case '#': return Wall;
    case ',': return Corridor;
    case ':': return DungeonFloor;
    case '~': return Lava;
    case '+': return Door;
    case '\'': return DoorOpen;
    case '>': return StairDown;
    case '<': return StairUp;
    case '{': return Fountain;
    case '}': return DriedFountain;
    case '_': return Altar;
    case '*': return Orb;
    case ';': return Rubble;
    case '"': return Moss;
    default: return Floor;
  }
}

// The default play seed of the fixture: its first hundred draws of Intn(100) are all 2 or
// more, so no wandering monster appears during a short scene on a level without monsters.
inline constexpr uint64_t quietSeed = 5;

// A fresh player (10 hit points, armour class 6, "Fed") on the drawn level at depth 1,
// with the play generator seeded from seed and the view computed.
inline GameState makeState(const std::vector<std::string>& rows, uint64_t seed = quietSeed,
                           int64_t depth = 1) {
  GameState gs;
  gs.runSeed = seed;
  gs.rng = NewRand(seed);
  Level& level = gs.CurrentLevel;
  level.Depth = depth;
  level.Name = "Test";
  for (size_t y = 0; y < rows.size(); ++y) {
    std::vector<Tile> row;
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const Position p{static_cast<int64_t>(x), static_cast<int64_t>(y)};
      MonsterKind kind;
      if (c == '@') {
        gs.Player.Position = p;
      } else if (monsterKindForLetter(c, kind)) {
        Monster m = monsterTemplate(kind);
        m.Position = p;
        level.Monsters.push_back(m);
      }
      row.push_back(Tile{tileForChar(c)});
    }
    level.Tiles.push_back(row);
  }
  Player& p = gs.Player;
  p.HitPoints = 10;
  p.MaxHitPoints = 10;
  p.Level = 1;
  p.BaseAC = 6;
  p.Hunger = 650;
  gs.deepestDepth = depth;
  updateFOV(gs);
  return gs;
}

// The first play seed whose first draw of Intn(n) is value: a roll placed exactly on the
// threshold a rule names, or just beside it.
inline uint64_t seedRolling(int64_t n, int64_t value) {
  for (uint64_t seed = 1;; ++seed) {
    RandGen r = NewRand(seed);
    if (r.Intn(n) == value) return seed;
  }
}

// The log's texts, oldest first (repeats folded as the log keeps them).
inline std::vector<std::string> logTexts(const GameState& gs) {
  std::vector<std::string> out;
  for (const LogEntry& e : gs.messages) out.push_back(e.Text);
  return out;
}

// The level drawn back as text rows, monsters and the player over the tiles.
inline std::vector<std::string> drawLevel(const GameState& gs) {
  static const char tiles[] = ".#><,~{*:_}+;\"'";
  std::vector<std::string> out;
  for (const auto& row : gs.CurrentLevel.Tiles) {
    std::string s;
    for (const Tile& t : row) s += t.Type < 15 ? tiles[t.Type] : '?';
    out.push_back(s);
  }
  for (const Monster& m : gs.CurrentLevel.Monsters)
    if (gs.CurrentLevel.InBounds(m.Position))
      out[m.Position.Y][m.Position.X] = static_cast<char>(m.Glyph);
  if (gs.CurrentLevel.InBounds(gs.Player.Position))
    out[gs.Player.Position.Y][gs.Player.Position.X] = '@';
  return out;
}

}  // namespace vorn::game::testing
