#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "game/item.h"
#include "game/monster_kind.h"
#include "game/position.h"
#include "game/rand.h"

namespace vorn::game {

struct GameState;

inline constexpr int64_t normalSpeed = 12;  // also the energy one action costs
inline constexpr int64_t slowSpeed = 8;
inline constexpr int64_t fastSpeed = 16;
inline constexpr int64_t braveChance = 50;
inline constexpr double defaultMorale = 0.3;

struct Monster {
  game::Position Position;
  MonsterKind Kind = MonsterKindRat;
  std::string Name;
  int64_t HitPoints = 0;  // 0 or less: dead
  int64_t MaxHitPoints = 0;
  int64_t AC = 0;
  int64_t ToHitBonus = 0;
  int64_t DamageDice = 0;
  int64_t DamageSides = 0;
  int64_t DamageBonus = 0;
  char32_t Glyph = 0;
  std::string Color;
  int64_t XPValue = 0;
  bool Peaceful = false;
  game::Position Home;
  bool Guardian = false;
  int64_t Speed = 0;  // 0 or less counts as normalSpeed
  int64_t energy = 0;
  bool Fleeing = false;
  bool Brave = false;
  double MoraleFraction = 0;  // 0: the species value applies
  int64_t EnragedTurns = 0;
  bool Cowed = false;
  int64_t Blinded = 0;
  bool Tame = false;
  bool Engaged = false;
  std::optional<game::Item> Carrying;  // what it has stolen
  int64_t lastVoiceTurn = 0;

  bool operator==(const Monster&) const = default;
};

// A fresh copy of the kind's template; values outside 1..13 give the rat.
Monster monsterTemplate(MonsterKind kind);

// n dice of the given sides plus bonus; one draw per die with sides >= 1.
int64_t rollDice(int64_t n, int64_t sides, int64_t bonus, RandGen& rng);

void scaleMonsterForDepth(Monster& m, int64_t depth);
void assignBravery(Monster& m, RandGen& rng);

// Fraction of hit points at or below which a species breaks and flees; negative: never.
const std::map<MonsterKind, double>& speciesMorale();
// The creatures small enough for the first-person camera to look down at.
const std::set<MonsterKind>& lowCreatureKinds();

double moraleThreshold(const Monster& m);
bool canBreakMorale(const Monster& m);
int64_t monsterSightRadius(int64_t depth);

// The voice part of a kind's cue ("mon_" + voice), empty for kinds without one.
std::string MonsterVoice(MonsterKind kind);

int64_t abs(int64_t x);
int64_t sign(int64_t x);
int64_t chebyshev(Position a, Position b);
bool adjacent(Position a, Position b);

// Lookups on the current level.
int64_t monsterIndexAt(const GameState& gs, Position pos);
bool MonsterAhead(const GameState& gs, int64_t dx, int64_t dy);
bool LowCreatureInFront(const GameState& gs, int64_t dx, int64_t dy);

}  // namespace vorn::game
