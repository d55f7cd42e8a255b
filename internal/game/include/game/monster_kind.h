#pragma once

#include <cstdint>

namespace vorn::game {

// The fourteen species. Kept apart from monster.h because an item remembers the kind
// of monster its corpse came from.
enum MonsterKind : int64_t {
  MonsterKindRat = 0,
  MonsterKindBat = 1,
  MonsterKindSnake = 2,
  MonsterKindGoblin = 3,
  MonsterKindOrc = 4,
  MonsterKindOgre = 5,
  MonsterKindTroll = 6,
  MonsterKindWraith = 7,
  MonsterKindShopkeeper = 8,
  MonsterKindTurtle = 9,
  MonsterKindGolem = 10,
  MonsterKindCat = 11,
  MonsterKindKobold = 12,
  MonsterKindSlime = 13,
};

inline constexpr int64_t monsterKindCount = 14;

}  // namespace vorn::game
