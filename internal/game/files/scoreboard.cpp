#include "game/scoreboard.h"

#include <algorithm>
#include <cstdio>

#include "game/file_io.h"
#include "game/state.h"

namespace vorn::game {

namespace {

void sortBest(std::vector<ScoreEntry>& board) {
  std::stable_sort(board.begin(), board.end(),
                   [](const ScoreEntry& a, const ScoreEntry& b) { return a.Score > b.Score; });
}

}  // namespace

int64_t Score(const ScoreParams& p) {
  int64_t s = p.Depth * 1000 + p.Kills * 50 + p.XP * 10 + p.Gold;
  if (p.Won) s += victoryBonus;
  return s;
}

int64_t ScoreFor(const GameState& gs) {
  return Score(
      ScoreParams{DeepestDepth(gs), Kills(gs), gs.Player.Experience, Gold(gs), IsVictory(gs)});
}

namespace {

// The board in the file, best first, or why it could not be read.
codec::Result<std::vector<ScoreEntry>> readBoard(const std::string& path) {
  codec::Result<std::string> text = readWholeFile(path, maxScoreboardBytes);
  if (!text) return codec::Error{text.Message()};
  std::vector<ScoreEntry> board;
  if (codec::Status st = codec::DecodeJson(*text, board); !st) return codec::Error{st.Message()};
  sortBest(board);
  return board;
}

}  // namespace

std::vector<ScoreEntry> LoadScoreboard(const std::string& path) {
  codec::Result<std::vector<ScoreEntry>> board = readBoard(path);
  return board ? std::move(*board) : std::vector<ScoreEntry>{};
}

int64_t RecordScore(const std::string& path, const ScoreEntry& entry) {
  codec::Result<std::vector<ScoreEntry>> read = readBoard(path);
  std::vector<ScoreEntry> board = read ? std::move(*read) : std::vector<ScoreEntry>{};
  board.push_back(entry);
  sortBest(board);
  if (static_cast<int64_t>(board.size()) > maxScoreboard) board.resize(maxScoreboard);

  int64_t place = 0;
  for (size_t i = 0; i < board.size(); i++) {
    if (board[i] == entry) {
      place = static_cast<int64_t>(i) + 1;
      break;
    }
  }

  codec::Result<std::string> text = codec::EncodeJson(board, codec::JsonPretty);
  if (!text) return place;
  (void)createDirs(dirOf(path), 0755);
  // A board that is there but could not be read is moved aside before the new board takes
  // its place, so the runs on it can still be recovered by hand.
  if (!read && isRegularFile(path)) {
    if (setAsideUnreadable(path).Ok()) {
      std::fprintf(stderr, "The hall of fame that could not be read (%s) is kept as %s.\n",
                   read.Message().c_str(), unreadablePath(path).c_str());
    }
  }
  // The board is written whole to a temporary file and renamed, so a crash never leaves
  // half a board; a failure keeps the old one.
  (void)writeFileAtomic(path, *text, scoreboardFileMode);
  return place;
}

}  // namespace vorn::game
