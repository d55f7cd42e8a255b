// Monster specials: kobold theft, the slime glob's acid (coating, bursting, splashing),
// slimes splitting when struck, and the fight-back roll of a monster struck but alive.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/position.h"

namespace vorn::game {

struct GameState;

inline constexpr int64_t acidCoatHits = 5;
inline constexpr int64_t acidBurstDamage = 6;
inline constexpr int64_t acidSplashDamage = 3;
inline constexpr int64_t shatterChance = 15;
inline constexpr int64_t secondWindChance = 15;
inline constexpr int64_t enrageTurns = 3;

enum fightBackResult : int64_t {
  fightBackNone = 0,
  fightBackCowed = 1,
  fightBackShatter = 2,
  fightBackSecondWind = 3,
};

// The kobold at this index steals an item (or gold) from the player and runs; true when
// something was stolen.
bool koboldSteal(GameState& gs, int64_t index);

// Coats the wielded weapon; the message to log and whether the glob was used.
std::pair<std::string, bool> applyAcidCoat(GameState& gs);

// A thrown glob bursting on the monster at this index, then splashing around the cell.
void throwSlimeGlob(GameState& gs, int64_t index, Position cell);

// Acid on every monster adjacent to centre, except the one at exceptIndex (-1: none).
void splashAcid(GameState& gs, Position centre, int64_t exceptIndex);

// A struck slime left with `remaining` hit points splits into two halves.
void splitMonster(GameState& gs, int64_t index, int64_t remaining);

// The first neighbour of origin in neighbor8 order that lies on the map, is walkable (lava
// counts) and holds neither the player nor a monster.
std::pair<Position, bool> freeTileNear(const GameState& gs, Position origin);

fightBackResult rollFightBack(GameState& gs, int64_t index);
void applyFightBack(GameState& gs, int64_t index);

}  // namespace vorn::game
