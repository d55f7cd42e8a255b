#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::game {

struct GameState;

inline constexpr int64_t maxLogLines = 100;

enum LogKind : int64_t {
  LogNeutral = 0,
  LogGood = 1,
  LogBad = 2,
  LogWarn = 3,
};

// One line of the message log; Count is how many times in a row Text was logged.
struct LogEntry {
  std::string Text;
  LogKind Kind = LogNeutral;
  int64_t Count = 1;

  // Text, with " (xN)" appended when the line was repeated.
  std::string Display() const;

  bool operator==(const LogEntry&) const = default;
};

enum ActionHint : int64_t {
  HintDescend = 0,
  HintAscend = 1,
  HintDrinkFountain = 2,
  HintOfferAltar = 3,
  HintPickup = 4,
};

// Key-hint texts installed by the front end; an empty function means none installed.
using ActionHinter = std::function<std::string(ActionHint)>;

// The single entry of every message of the rules: remembers it as the latest message,
// queues its sound cue, folds an immediate repeat into a counter, keeps 100 lines.
void note(GameState& gs, std::string_view s);
// The same, for the front end.
void Log(GameState& gs, std::string_view s);

// The last n entries, oldest first. Returned as copies so they stay valid however the
// log changes afterwards.
std::vector<LogEntry> RecentEntries(const GameState& gs, int64_t n);
std::vector<std::string> RecentMessages(const GameState& gs, int64_t n);

LogKind classifyMessage(std::string_view s);

std::string defaultActionHint(ActionHint a);
std::string hint(const GameState& gs, ActionHint a);
void SetActionHinter(GameState& gs, ActionHinter provider);

}  // namespace vorn::game
