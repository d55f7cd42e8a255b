/*
 * Builds a scoreboard entry from a finished game, records it through the game's scoreboard, and
 * draws the saved board as a panel of text lines. recordRun returns the rank from
 * game::RecordScore. drawHallOfFame reloads the file on each call, sizes a panel, and draws the
 * lines from hallOfFameLines. That function highlights the row whose rank equals myRank and adds a
 * note when the rank falls beyond the shown rows.
 */
#include "hall_of_fame.h"

#include <algorithm>
#include <cstdio>

#include "data_dir.h"
#include "player_name.h"
#include "text_format.h"
#include "font/ui_text.h"

namespace vorn::native {

namespace {

constexpr Color goldCol{232, 192, 96, 255};
constexpr Color bodyCol{200, 200, 180, 255};
constexpr Color hintCol{150, 156, 168, 255};
constexpr Color ownRowCol{241, 244, 248, 255};
constexpr Color rowCol{184, 192, 200, 255};

}  // namespace

std::string scoreboardFile() { return dataDir() + "/scores.json"; }

game::ScoreEntry runEntry(const game::GameState& gs, const std::string& name) {
  game::ScoreEntry e;
  e.Name = trimName(name);
  // A name that trimName leaves empty is stored as "wanderer".
  if (e.Name.empty()) e.Name = "wanderer";
  e.Score = game::ScoreFor(gs);
  // For example, deepestDepth 7 with the current level at depth 5 records 7.
  e.Depth = std::max(gs.deepestDepth, gs.CurrentLevel.Depth);
  e.Won = game::IsVictory(gs);
  e.Cause = game::DeathCause(gs);
  return e;
}

int64_t recordRun(const game::GameState& gs, const std::string& name) {
  return game::RecordScore(scoreboardFile(), runEntry(gs, name));
}

std::string hallOfFameRow(const game::ScoreEntry& e, int64_t rank, int64_t myRank) {
  std::string fate = e.Won ? std::string("ESCAPED with the Orb")
                           : "died: " + (e.Cause.empty() ? std::string("the dungeon") : e.Cause);
  // The ">" prefix marks the player's own row, and the fixed widths keep the columns aligned.
  return format("%s%2lld. %-20s  %6lld   depth %-2lld   %s", myRank == rank ? ">" : " ",
                (long long)rank, e.Name.c_str(), (long long)e.Score, (long long)e.Depth,
                fate.c_str());
}

std::vector<hofLine> hallOfFameLines(const std::vector<game::ScoreEntry>& board, int64_t myRank) {
  std::vector<hofLine> lines;
  lines.push_back({"HALL OF FAME", 0, 26, goldCol});
  int dy = 38;
  // On an empty board the loop runs zero times, so dy stays 38 and the closing hint lands at 68.
  if (board.empty()) lines.push_back({"No runs recorded yet -- be the first.", dy, 18, bodyCol});
  const size_t shown = std::min(board.size(), hallOfFameShown);
  for (size_t i = 0; i < shown; i++) {
    const int64_t rank = int64_t(i) + 1;
    lines.push_back(
        {hallOfFameRow(board[i], rank, myRank), dy, 17, myRank == rank ? ownRowCol : rowCol});
    dy += 24;
  }
  // A myRank of 0 or one within the shown rows adds nothing; rank 14 adds "... your run ranked
  // #14" 4 px below the last row.
  if (myRank > int64_t(hallOfFameShown))
    lines.push_back({format("... your run ranked #%lld", (long long)myRank), dy + 4, 16, hintCol});
  lines.push_back({"Press any key to close", dy + 30, 15, hintCol});
  return lines;
}

void drawHallOfFame(int64_t myRank) {
  std::vector<game::ScoreEntry> board = game::LoadScoreboard(scoreboardFile());
  const int shown = static_cast<int>(std::min(board.size(), hallOfFameShown));
  // An empty board still counts as one row so its message fits, giving a panel height of at least
  // 5.
  PanelBox p = panel(620, std::max(shown, 1) + 4);
  for (const hofLine& l : hallOfFameLines(board, myRank))
    text(l.text, p.innerX, p.innerY + l.dy, l.size, l.colour);
}

}  // namespace vorn::native
