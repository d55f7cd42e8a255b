// Flavour events: at fixed moments of the rules an extra line of colour may be logged
// (once, a few coins). After one fires none fires for eggCooldownTurns turns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/monster_kind.h"

namespace vorn::game {

struct GameState;

enum EggTrigger : int64_t {
  EggThrowCorpse = 0,
  EggThrowAtWall = 1,
  EggKill = 2,
  EggEat = 3,
  EggDrinkFountain = 4,
  EggDescend = 5,
  EggPickup = 6,
  EggAltarOffer = 7,
};

struct EggContext {
  EggTrigger Trigger = EggThrowCorpse;
  game::MonsterKind MonsterKind = MonsterKindRat;  // 0 when the trigger has none
  std::string ItemName;
  int64_t Depth = 0;
  bool HitWall = false;
  bool AlreadyFull = false;
};

struct Egg {
  std::string Name;
  EggTrigger On = EggThrowCorpse;
  int64_t Chance = 0;  // percent
  std::function<bool(const EggContext&)> When;  // empty: always
  std::function<void(GameState&, const EggContext&)> Do;
};

inline constexpr int64_t eggCooldownTurns = 25;

// The ten events in the order they are tried.
const std::vector<Egg>& eggRegistry();

// May fire one event for the context; takes no turn.
void maybeEgg(GameState& gs, const EggContext& ctx);

}  // namespace vorn::game
