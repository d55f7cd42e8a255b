// What killed monsters leave behind: corpses (food with rules of their own) and, from a
// green slime, a slime glob.
#pragma once

#include <cstdint>

#include "game/item.h"
#include "game/monster_kind.h"
#include "game/position.h"

namespace vorn::game {

struct GameState;

enum CorpseClass : int64_t {
  CorpseWholesome = 0,
  CorpseDiseased = 1,
  CorpseToxic = 2,
  CorpseInedible = 3,
};

inline constexpr int64_t corpseDropPercent = 55;
inline constexpr int64_t corpseRotTurns = 60;

CorpseClass corpseClass(MonsterKind kind);
// The kind's template hit points x 28 + 80, at most 500.
int64_t corpseNutrition(MonsterKind kind);
Item makeCorpse(MonsterKind kind, int64_t turn);
Item makeSlimeGlob();

// A kill's leavings on its cell: nothing when an item already lies there; a slime always
// leaves a glob, any other kind a corpse 55% of the time.
void dropCorpse(GameState& gs, MonsterKind kind, Position cell);

}  // namespace vorn::game
