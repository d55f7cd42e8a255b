// The score of a finished run and the local hall of fame: the best runs, best first, in one
// JSON file ("scores.json" in the per-user data directory).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec/json.h"
#include "codec/json_read.h"

namespace vorn::game {

struct GameState;

inline constexpr int64_t maxScoreboard = 15;  // entries kept on the board
inline constexpr int64_t victoryBonus = 10000;
inline constexpr unsigned scoreboardFileMode = 0644;

struct ScoreParams {
  int64_t Depth = 0;
  int64_t Kills = 0;
  int64_t XP = 0;
  int64_t Gold = 0;
  bool Won = false;
};

// One run on the board.
struct ScoreEntry {
  std::string Name;
  int64_t Score = 0;
  int64_t Depth = 0;
  bool Won = false;
  std::string Cause;

  bool operator==(const ScoreEntry&) const = default;
};

// depth x 1000 + kills x 50 + experience x 10 + gold, plus victoryBonus for an escape.
int64_t Score(const ScoreParams& p);
// The score of a run from its deepest depth, kills, experience, gold and victory.
int64_t ScoreFor(const GameState& gs);

// The board, best first (equal scores in file order); empty when the file is missing,
// unreadable or malformed.
std::vector<ScoreEntry> LoadScoreboard(const std::string& path);

// Adds a run to the board and writes it back (its directory created as needed): the run's
// place, 1 to maxScoreboard, or 0 when it did not make the board. A run ties behind every
// earlier one of the same score. Failures to write are not reported.
int64_t RecordScore(const std::string& path, const ScoreEntry& entry);

// One entry of the file, each member with its key, in file order.
template <class A, codec::RecordOf<ScoreEntry> P>
void Describe(A& a, P& e) {
  a("name", e.Name);
  a("score", e.Score);
  a("depth", e.Depth);
  a("won", e.Won);
  a("cause", e.Cause);
}

}  // namespace vorn::game
