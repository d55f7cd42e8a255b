// The scoreboard: any file loads as a board sorted best first, and recording a run keeps at
// most 15 entries, best first, with the new entry at the place returned.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "game/scoreboard.h"

using namespace vorn;

namespace {

bool bestFirst(const std::vector<game::ScoreEntry>& board) {
  return std::is_sorted(board.begin(), board.end(),
                        [](const auto& a, const auto& b) { return a.Score > b.Score; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::inputFile("scores.json", data, size);
  const std::vector<game::ScoreEntry> loaded = game::LoadScoreboard(path);
  FUZZ_CHECK(bestFirst(loaded));

  // The new run scores what the input's first bytes say, so it lands anywhere on the board.
  int64_t score = 0;
  for (size_t i = 0; i < std::min<size_t>(size, 3); i++) score = score * 256 + data[i];
  const game::ScoreEntry entry{"fuzz", score, 2, false, "a test"};
  const int64_t place = game::RecordScore(path, entry);
  const std::vector<game::ScoreEntry> board = game::LoadScoreboard(path);
  FUZZ_CHECK(bestFirst(board));
  FUZZ_CHECK(static_cast<int64_t>(board.size()) <= game::maxScoreboard);
  FUZZ_CHECK(board.size() == std::min<size_t>(loaded.size() + 1, game::maxScoreboard));
  FUZZ_CHECK(place >= 0 && place <= game::maxScoreboard);
  if (place > 0) FUZZ_CHECK(board[static_cast<size_t>(place - 1)] == entry);
  // What was written loads back as the same board.
  FUZZ_CHECK(game::LoadScoreboard(path) == board);
  return 0;
}
