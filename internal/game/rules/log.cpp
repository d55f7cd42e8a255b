/*
 * Keeps the player's message log and the current message, tagging each line with a colour kind and
 * queuing a sound cue from its wording. note is the single entry point. It sets gs.Message, queues
 * the cue, folds a repeat of the last line into its Count and trims the log to maxLogLines.
 * Readers take copies through RecentEntries or RecentMessages. Action hints come from a
 * replaceable provider, with fixed key texts as fallback.
 */
#include "game/log.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "game/sound.h"
#include "game/state.h"
#include "text_match.h"

namespace vorn::game {

std::string LogEntry::Display() const {
  if (Count > 1) return Text + " (x" + std::to_string(Count) + ")";
  return Text;
}

LogKind classifyMessage(std::string_view s) {
  // Matching is done on a lowercased copy, so case does not matter.
  const std::string t = lowerASCII(s);
  // The order settles overlaps: bad is checked before warn, and warn before good. So "Your pack is
  // full -- can't pick up Apple." is a warning even though it contains "pick up".
  if (containsAny(t, {"hits you", "kills you", "you die"})) return LogBad;
  if (containsAny(t, {"blocked", "can't", "nothing", "not on", "never mind", "invalid", "full"}))
    return LogWarn;
  if (containsAny(
          t, {"you kill", "is slain", "succumbs", "destroyed", "feel better", "feel stronger",
              "feel hardier", "welcome to level", "pick up", "you hit", "restores you", "blessed"}))
    return LogGood;
  return LogNeutral;
}

void note(GameState& gs, std::string_view text) {
  if (text.empty()) return;
  // Own the text first: it may point into the state itself (the latest message or a log
  // line), which the steps below replace.
  const std::string s(text);
  gs.Message = s;
  const LogKind kind = classifyMessage(s);
  const SoundEvent event = classifySoundEvent(s);
  // The cue is queued before folding, so every repeat still sounds.
  if (event != SoundNone) {
    std::string cue = SoundName(event);
    if (!cue.empty()) gs.pendingSounds.push_back(std::move(cue));
  }
  // Only a repeat of the very last line folds; any line in between starts a new entry.
  if (!gs.messages.empty() && gs.messages.back().Text == s) {
    ++gs.messages.back().Count;
    return;
  }
  gs.messages.push_back(LogEntry{s, kind, 1});
  // Drops the oldest lines so that at most maxLogLines remain.
  if (static_cast<int64_t>(gs.messages.size()) > maxLogLines)
    gs.messages.erase(gs.messages.begin(), gs.messages.end() - maxLogLines);
}

void Log(GameState& gs, std::string_view s) { note(gs, s); }

std::vector<LogEntry> RecentEntries(const GameState& gs, int64_t n) {
  if (n <= 0 || gs.messages.empty()) return {};
  const int64_t size = static_cast<int64_t>(gs.messages.size());
  const int64_t take = std::min(n, size);
  // Returns copies, so later logging cannot change what a caller holds.
  return std::vector<LogEntry>(gs.messages.end() - take, gs.messages.end());
}

std::vector<std::string> RecentMessages(const GameState& gs, int64_t n) {
  std::vector<std::string> out;
  for (const LogEntry& e : RecentEntries(gs, n)) out.push_back(e.Display());
  return out;
}

std::string defaultActionHint(ActionHint a) {
  switch (a) {
    case HintDescend:
      return "Press > to descend.";
    case HintAscend:
      return "Press < to ascend.";
    case HintDrinkFountain:
      return "Press D to drink.";
    case HintOfferAltar:
      return "Press O to offer a corpse.";
    case HintPickup:
      return "Press , to pick up.";
    default:
      return "";
  }
}

std::string hint(const GameState& gs, ActionHint a) {
  // A provider, once set, answers every hint, including values outside the named ones.
  if (gs.actionHinter) return gs.actionHinter(a);
  return defaultActionHint(a);
}

void SetActionHinter(GameState& gs, ActionHinter provider) {
  gs.actionHinter = std::move(provider);
}

}  // namespace vorn::game
