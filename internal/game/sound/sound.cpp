/*
 * Maps game message text to sound cues and collects them on the game state until the audio side
 * takes them. classifySoundEvent lowercases through lowerASCII and runs ordered substring rules,
 * where the first match wins. Queued cues stay in pendingSounds until TakeSoundNames swaps them
 * out. Monster voices are limited per monster through lastVoiceTurn and the current turn count.
 */
#include "game/sound.h"

#include <cctype>
#include <initializer_list>

#include "game/state.h"
#include "text_match.h"

namespace vorn::game {

// Example: "You kill the rat" matches Kill before the later "you hit" rule. "The bat hits you"
// matches Hurt before any rule about the player's own attacks.
SoundEvent classifySoundEvent(std::string_view text) {
  const std::string s = lowerASCII(text);
  if (containsAny(s, {"you die", "kills you"})) return SoundDeath;
  if (contains(s, "hits you")) return SoundHurt;
  if (containsAny(s, {"you escape", "you win"})) return SoundVictory;
  if (contains(s, "welcome to level")) return SoundLevelUp;
  if (containsAny(s, {"you kill", "is slain", "succumbs", "destroyed"})) return SoundKill;
  if (contains(s, "you hit")) return SoundHit;
  if (contains(s, "you miss")) return SoundMiss;
  // Fizzle needs both fragments and must come before Blocked, whose "nothing" fragment would also
  // match.
  if (contains(s, "you read") && contains(s, "nothing happens")) return SoundFizzle;
  if (contains(s, "was poison")) return SoundPoison;
  if (containsAny(s, {"blocked", "can't", "nothing", "not on", "never mind", "invalid",
                 "but nothing happens"}))
    return SoundBlocked;
  if (contains(s, "open the door")) return SoundDoorOpen;
  if (contains(s, "close the door")) return SoundDoorClose;
  // The gold rule needs both "pick up" and "gold", or "scrape together" alone. It comes before the
  // general pickup rule.
  if ((contains(s, "pick up") && contains(s, "gold")) || contains(s, "scrape together")) return SoundGold;
  if (containsAny(s, {"you pick up", "you cup"})) return SoundPickup;
  // Drinking from a fountain must be caught before the potion rule, which also matches "you
  // drink".
  if (contains(s, "drink from")) return SoundDrink;
  if (containsAny(s, {"you drink", "you quaff", "restores you", "feel better"})) return SoundPotion;
  if (contains(s, "you eat")) return SoundEat;
  if (contains(s, "you wield")) return SoundEquip;
  if (containsAny(s, {"you wear", "you don"})) return SoundArmor;
  // Only a read that did not fizzle reaches this rule.
  if (contains(s, "you read")) return SoundScroll;
  if (contains(s, "you drop")) return SoundDrop;
  if (containsAny(s, {"you throw", "you hurl"})) return SoundThrow;
  return SoundNone;
}

std::string SoundName(SoundEvent e) {
  switch (e) {
    case SoundHit:
      return "hit";
    case SoundKill:
      return "kill";
    case SoundHurt:
      return "hurt";
    case SoundDeath:
      return "death";
    case SoundPickup:
      return "pickup";
    case SoundPotion:
      return "potion";
    case SoundStairs:
      return "stairs";
    case SoundLevelUp:
      return "levelup";
    case SoundVictory:
      return "victory";
    case SoundMiss:
      return "miss";
    case SoundBlocked:
      return "blocked";
    case SoundDoorOpen:
      return "dooropen";
    case SoundDoorClose:
      return "doorclose";
    case SoundGold:
      return "gold";
    case SoundEat:
      return "eat";
    case SoundDrink:
      return "drink";
    case SoundEquip:
      return "equip";
    case SoundArmor:
      return "armor";
    case SoundScroll:
      return "scroll";
    case SoundDrop:
      return "drop";
    case SoundThrow:
      return "throw";
    case SoundFootstep:
      return "footstep";
    case SoundPoison:
      return "poison";
    case SoundFizzle:
      return "fizzle";
    // Events without a name, SoundNone among them, give "".
    default:
      return "";
  }
}

void queueSound(GameState& gs, SoundEvent e) {
  std::string cue = SoundName(e);
  // An event with no cue name adds nothing to the queue.
  if (!cue.empty()) gs.pendingSounds.push_back(std::move(cue));
}

void queueMonsterSound(GameState& gs, Monster* m) {
  // A null monster and a kind with no voice are both ignored.
  if (!m) return;
  const std::string voice = MonsterVoice(m->Kind);
  if (voice.empty()) return;
  // lastVoiceTurn moves only when a voice is queued, so suppressed attempts do not extend the
  // cooldown.
  if (gs.turns - m->lastVoiceTurn < monsterVoiceCooldown) return;
  m->lastVoiceTurn = gs.turns;
  gs.pendingSounds.push_back("mon_" + voice);
}

std::vector<std::string> TakeSoundNames(GameState& gs) {
  std::vector<std::string> out;
  // The caller receives every queued name in order, and the state's queue is left empty.
  out.swap(gs.pendingSounds);
  return out;
}

}  // namespace vorn::game
