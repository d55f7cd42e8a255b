// Melee for both sides: the player's blow, a monster's blow at the player or at a fighting
// companion, a companion's blow at a monster, and the single way a monster takes damage
// from the player's side (`damageMonster`), which handles a kill completely.
//
// Monsters are named by their index in the current level's list: a kill removes the monster
// at once and a split appends one, so no reference into the list survives these calls.
#pragma once

#include <cstdint>
#include <string>

namespace vorn::game {

struct GameState;

inline constexpr int64_t enrageToHitBonus = 2;
inline constexpr int64_t enrageDamageBonus = 2;
inline constexpr int64_t acidCoatDamage = 3;

// A hit when d20 + toHit >= defenderAC + 10; d20 is 1 to 20.
bool rollToHit(int64_t d20, int64_t toHit, int64_t defenderAC);
// The player's own to-hit plus the wielded weapon's effective attack.
int64_t playerToHit(const GameState& gs);
// The player's armour class: BaseAC plus the worn armour's effective defence.
int64_t playerAC(const GameState& gs);

// The player strikes the monster at this index; an index outside the list does nothing.
// It does not end the turn.
void attackMonster(GameState& gs, int64_t index);
// One melee damage roll of the player.
int64_t playerDamage(GameState& gs);
void monsterAttackPlayer(GameState& gs, int64_t index);
void monsterAttackAlly(GameState& gs, int64_t index, int64_t allyIndex);
void tamedAttack(GameState& gs, int64_t companionIndex, int64_t targetIndex);

// Lowers the monster's hit points; logs hitMessage when it lives, killMessage when it dies
// (empty texts log nothing). A killed monster leaves the list at once. Returns killed.
bool damageMonster(GameState& gs, int64_t index, int64_t damage, const std::string& hitMessage,
                   const std::string& killMessage);

// "an orc", "a rat"; empty for an empty name.
std::string withArticle(const std::string& name);

}  // namespace vorn::game
