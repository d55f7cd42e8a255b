// The hall of fame as the player sees it: entering a finished run on the board and the board
// drawn as a modal box. The file and its ranking belong to the game's scoreboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/scoreboard.h"
#include "game/state.h"
#include "gfx/gfx.h"

namespace vorn::native {

inline constexpr size_t hallOfFameShown = 10;  // rows drawn of the board

// "scores.json" in the data directory (which this creates).
std::string scoreboardFile();

// The board entry of a finished run played under `name`.
game::ScoreEntry runEntry(const game::GameState& gs, const std::string& name);

// Enters the finished run on the board: its place, 1 the best, or 0 when it did not make it.
int64_t recordRun(const game::GameState& gs, const std::string& name);

// One row of the board as drawn; rank is the row's place (1 the best), marked when it is the
// player's own run.
std::string hallOfFameRow(const game::ScoreEntry& e, int64_t rank, int64_t myRank);

// One line of the hall-of-fame box: its text, its offset below the box's inner corner, its
// size and colour.
struct hofLine {
  std::string text;
  int dy = 0;
  int size = 0;
  Color colour{};
};

// The box's lines for a board (best first; only the first ten are shown) and the player's
// rank.
std::vector<hofLine> hallOfFameLines(const std::vector<game::ScoreEntry>& board, int64_t myRank);

// The box over whatever screen is beneath it; the board is read from its file every call.
void drawHallOfFame(int64_t myRank);

}  // namespace vorn::native
