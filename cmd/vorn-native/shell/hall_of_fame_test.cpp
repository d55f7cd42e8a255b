/*
 * Tests recording finished runs on the scoreboard, the text of one hall-of-fame row and the lines
 * of the hall-of-fame box. Runs are recorded under a temporary home directory, so the scoreboard
 * file lives there. The board is then read back with LoadScoreboard to check its order, name
 * trimming, truncation and the default name. The row and box tests are pure and check exact
 * strings, vertical offsets and colours.
 */
#include "hall_of_fame.h"

#include <gtest/gtest.h>

#include "temp_home.h"

namespace vorn::native {
namespace {

using testing::TempHome;

// A dead player from a fixed seed, with the given deepest depth, kill count and cause. It is used
// both to record a run and to recompute the score the board should hold.
game::GameState finishedRun(int64_t depth, int64_t kills, std::string cause) {
  game::GameState gs = game::NewGameStateFromSeed(99);
  gs.Player.Dead = true;
  gs.deathCause = std::move(cause);
  gs.deepestDepth = depth;
  gs.kills = kills;
  return gs;
}

// Builds a scoreboard entry directly, for the row and box tests, which need no game state.
game::ScoreEntry entry(std::string name, int64_t score, int64_t depth, bool won,
                       std::string cause) {
  game::ScoreEntry e;
  e.Name = std::move(name);
  e.Score = score;
  e.Depth = depth;
  e.Won = won;
  e.Cause = std::move(cause);
  return e;
}

TEST(HallOfFameTest, RecordingARunRanksItOnTheBoard) {
  TempHome home;
  ASSERT_TRUE(home.ok());
  EXPECT_EQ(scoreboardFile(), home.path() + "/.config/Vorn/scores.json");

  // recordRun returns the rank the run took: the first run is 1, the shallow run with no kills
  // goes below it as 2, and the depth-8 run with five kills outranks both as 1.
  EXPECT_EQ(recordRun(finishedRun(3, 2, "a goblin"), "  Ada  "), 1);
  EXPECT_EQ(recordRun(finishedRun(1, 0, ""), ""), 2);
  EXPECT_EQ(recordRun(finishedRun(8, 5, "lava"), "abcdefghijklmnopqrstuvwxyz"), 1);

  std::vector<game::ScoreEntry> board = game::LoadScoreboard(scoreboardFile());
  ASSERT_EQ(board.size(), 3u);
  // The 26-letter name is kept to its first 20 characters, and the padded "  Ada  " comes back
  // trimmed.
  EXPECT_EQ(board[0].Name, "abcdefghijklmnopqrst");
  EXPECT_EQ(board[0].Depth, 8);
  EXPECT_EQ(board[0].Cause, "lava");
  EXPECT_EQ(board[1].Name, "Ada");
  EXPECT_EQ(board[1].Score, game::ScoreFor(finishedRun(3, 2, "a goblin")));
  EXPECT_EQ(board[2].Name, "wanderer");  // a blank name plays as the wanderer

  // A victory keeps no cause; the depth counts the current level when it is deeper.
  game::GameState won = finishedRun(2, 0, "");
  // A victory with deepestDepth 2 and the current level at depth 4 must record depth 4.
  won.Player.Dead = false;
  won.won = true;
  won.CurrentLevel.Depth = 4;
  game::ScoreEntry e = runEntry(won, "Bo");
  EXPECT_TRUE(e.Won);
  EXPECT_EQ(e.Cause, "");
  EXPECT_EQ(e.Depth, 4);
}

TEST(HallOfFameTest, Rows) {
  // The rank is right-aligned in three characters (" 1." and "10."), and the score is
  // right-aligned. A row whose rank equals the third argument starts with '>'. An empty cause
  // reads "died: the dungeon".
  EXPECT_EQ(hallOfFameRow(entry("Ada", 12345, 7, false, "a troll"), 1, 0),
            "  1. Ada                    12345   depth 7    died: a troll");
  EXPECT_EQ(hallOfFameRow(entry("Bo", 21000, 15, true, ""), 3, 3),
            "> 3. Bo                     21000   depth 15   ESCAPED with the Orb");
  EXPECT_EQ(hallOfFameRow(entry("Cy", 5, 1, false, ""), 10, 2),
            " 10. Cy                         5   depth 1    died: the dungeon");
}

TEST(HallOfFameTest, BoxLines) {
  // With an empty board there are only the title, the note and the footer. The footer sits 30
  // below the note's 38, as if no rows were drawn.
  std::vector<hofLine> empty = hallOfFameLines({}, 0);
  ASSERT_EQ(empty.size(), 3u);
  EXPECT_EQ(empty[0].text, "HALL OF FAME");
  EXPECT_EQ(empty[1].text, "No runs recorded yet -- be the first.");
  EXPECT_EQ(empty[1].dy, 38);
  EXPECT_EQ(empty[2].text, "Press any key to close");
  EXPECT_EQ(empty[2].dy, 38 + 30);  // the empty line does not advance the rows

  std::vector<game::ScoreEntry> board;
  for (int i = 0; i < 12; i++)
    board.push_back(entry("p" + std::to_string(i), 1000 - i, 1, false, "x"));
  // Twelve entries with the player at rank 11: only the ten best rows show, 24 pixels apart from
  // 38, then the rank note 4 below the next slot, then the footer 30 below it.
  std::vector<hofLine> lines = hallOfFameLines(board, 11);
  ASSERT_EQ(lines.size(), 1u + 10u + 2u);  // title, the ten best, the rank note, the footer
  EXPECT_EQ(lines[10].text.substr(0, 4), " 10.");
  EXPECT_EQ(lines[10].dy, 38 + 9 * 24);
  EXPECT_EQ(lines[11].text, "... your run ranked #11");
  EXPECT_EQ(lines[11].dy, 38 + 10 * 24 + 4);
  EXPECT_EQ(lines[12].dy, 38 + 10 * 24 + 30);

  // Rank 2 is within the ten, so there is no note and only 12 lines. The player's row gets the '>'
  // marker and a brighter red channel.
  lines = hallOfFameLines(board, 2);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[2].text[0], '>');
  EXPECT_EQ(lines[2].colour.r, 241);  // the player's own row is brighter
  EXPECT_EQ(lines[1].colour.r, 184);
}

}  // namespace
}  // namespace vorn::native
