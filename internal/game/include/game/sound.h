#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/monster.h"

namespace vorn::game {

struct GameState;

enum SoundEvent : int64_t {
  SoundNone = 0,
  SoundHit = 1,
  SoundKill = 2,
  SoundHurt = 3,
  SoundDeath = 4,
  SoundPickup = 5,
  SoundPotion = 6,
  SoundStairs = 7,
  SoundLevelUp = 8,
  SoundVictory = 9,
  SoundMiss = 10,
  SoundBlocked = 11,
  SoundDoorOpen = 12,
  SoundDoorClose = 13,
  SoundGold = 14,
  SoundEat = 15,
  SoundDrink = 16,
  SoundEquip = 17,
  SoundArmor = 18,
  SoundScroll = 19,
  SoundDrop = 20,
  SoundThrow = 21,
  SoundFootstep = 22,
  SoundPoison = 23,
  SoundFizzle = 24,
};

// A monster's attack voice sounds at most once in this many turns.
inline constexpr int64_t monsterVoiceCooldown = 3;

// The sound event a message's wording calls for.
SoundEvent classifySoundEvent(std::string_view s);
// The cue name of an event; empty for SoundNone and unknown values.
std::string SoundName(SoundEvent e);
// Queues the event's cue, if it has one.
void queueSound(GameState& gs, SoundEvent e);
// Queues a monster's attack voice, at most once per monsterVoiceCooldown turns per monster.
void queueMonsterSound(GameState& gs, Monster* m);
// The queued cue names in order; the queue is left empty.
std::vector<std::string> TakeSoundNames(GameState& gs);

}  // namespace vorn::game
