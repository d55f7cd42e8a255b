/*
 * Turns game message text into sound cue names and queues them on the game state.
 * classifySoundEvent lowercases the text and applies substring rules in a fixed order, where the
 * first match wins. SoundName maps an event to its cue name, and queueSound appends only non-empty
 * names. queueMonsterSound adds a monster voice with a per-monster cooldown, and TakeSoundNames
 * hands over the queue and leaves it empty.
 */
#include "game/sound.h"

#include <cctype>
#include <initializer_list>

#include "game/state.h"

namespace vorn::game {

namespace {

std::string lowered(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool has(const std::string& s, std::string_view f) { return s.find(f) != std::string::npos; }

bool hasAny(const std::string& s, std::initializer_list<std::string_view> fragments) {
  for (std::string_view f : fragments)
    if (has(s, f)) return true;
  return false;
}

}  // namespace

// Order decides ties. "The rat hits you" gives Hurt before any other rule is tried, and "You read
// the scroll but nothing happens" gives Fizzle before the Blocked rule, which also matches
// "nothing".
SoundEvent classifySoundEvent(std::string_view text) {
  const std::string s = lowered(text);
  if (hasAny(s, {"you die", "kills you"})) return SoundDeath;
  if (has(s, "hits you")) return SoundHurt;
  if (hasAny(s, {"you escape", "you win"})) return SoundVictory;
  if (has(s, "welcome to level")) return SoundLevelUp;
  if (hasAny(s, {"you kill", "is slain", "succumbs", "destroyed"})) return SoundKill;
  if (has(s, "you hit")) return SoundHit;
  if (has(s, "you miss")) return SoundMiss;
  if (has(s, "you read") && has(s, "nothing happens")) return SoundFizzle;
  if (has(s, "was poison")) return SoundPoison;
  if (hasAny(s, {"blocked", "can't", "nothing", "not on", "never mind", "invalid",
                 "but nothing happens"}))
    return SoundBlocked;
  if (has(s, "open the door")) return SoundDoorOpen;
  if (has(s, "close the door")) return SoundDoorClose;
  // Gold pickups are checked before the general pickup rule, so "You pick up 12 gold" gives Gold
  // and not Pickup.
  if ((has(s, "pick up") && has(s, "gold")) || has(s, "scrape together")) return SoundGold;
  if (hasAny(s, {"you pick up", "you cup"})) return SoundPickup;
  // "You drink from the fountain" also contains "you drink", so this rule must come before the
  // potion rule.
  if (has(s, "drink from")) return SoundDrink;
  if (hasAny(s, {"you drink", "you quaff", "restores you", "feel better"})) return SoundPotion;
  if (has(s, "you eat")) return SoundEat;
  if (has(s, "you wield")) return SoundEquip;
  if (hasAny(s, {"you wear", "you don"})) return SoundArmor;
  // Reading that is not a fizzle falls through to here and gives Scroll.
  if (has(s, "you read")) return SoundScroll;
  if (has(s, "you drop")) return SoundDrop;
  if (hasAny(s, {"you throw", "you hurl"})) return SoundThrow;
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
    // SoundNone and any event not listed map to "", which queueSound ignores.
    default:
      return "";
  }
}

void queueSound(GameState& gs, SoundEvent e) {
  std::string cue = SoundName(e);
  if (!cue.empty()) gs.pendingSounds.push_back(std::move(cue));
}

void queueMonsterSound(GameState& gs, Monster* m) {
  if (!m) return;
  const std::string voice = MonsterVoice(m->Kind);
  if (voice.empty()) return;
  // The monster stays silent until monsterVoiceCooldown turns have passed since its last voice.
  // For example, with a cooldown of 5 and a voice at turn 10, the next voice comes at turn 15 at
  // the earliest.
  if (gs.turns - m->lastVoiceTurn < monsterVoiceCooldown) return;
  m->lastVoiceTurn = gs.turns;
  // The "mon_" prefix keeps monster voices apart from event cue names.
  gs.pendingSounds.push_back("mon_" + voice);
}

std::vector<std::string> TakeSoundNames(GameState& gs) {
  std::vector<std::string> out;
  // Swapping moves the queued names out and leaves pendingSounds empty for the next batch.
  out.swap(gs.pendingSounds);
  return out;
}

}  // namespace vorn::game
