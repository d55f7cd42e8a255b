/*
 * Tests of the score formula and of the scoreboard file. Each scoreboard test works in a fresh
 * TempDir: it writes a board with writeBoard or writeWholeFile, calls RecordScore, then reads the
 * result back with LoadScoreboard or readWholeFile. The checks cover the place returned, the order
 * and size of the board, and the exact bytes and modes on disk. Captured standard error and an
 * armed write fault check the unreadable-board and failed-write paths.
 */
#include "game/scoreboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "file_faults.h"
#include "game/file_io.h"
#include "game/state.h"
#include "tempdir.h"

namespace vorn::game {
namespace {

using testing::TempDir;

TEST(Score, Formula) {
  struct Case {
    ScoreParams p;
    int64_t want;
  };
  // Worked example: 3 x 1000 + 2 x 50 + 20 x 10 + 20 = 3320, and a win adds victoryBonus, which
  // these cases fix at 10000 (13320).
  const Case cases[] = {
      {{3, 2, 20, 20, false}, 3320},
      {{3, 2, 20, 20, true}, 13320},
      {{0, 0, 0, 0, false}, 0},
      {{15, 40, 900, 1234, true}, 15000 + 2000 + 9000 + 1234 + 10000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Score(c.p), c.want) << c.p.Depth << " " << c.p.Kills << " " << c.p.XP;
  }
}

TEST(Score, ForARunUsesItsDeepestDepthKillsExperienceAndGold) {
  GameState gs = NewGameStateFromSeed(42);
  gs.deepestDepth = 4;
  gs.CurrentLevel.Depth = 2;
  gs.kills = 3;
  gs.Player.Experience = 25;
  gs.Player.Inventory.Gold = 11;
  // Depth counts the stored deepest depth 4, not the current level's 2; kills give 3 x 50 and
  // experience 25 x 10.
  EXPECT_EQ(ScoreFor(gs), 4000 + 150 + 250 + 11);
  gs.CurrentLevel.Depth = 6;  // deeper than the stored deepest depth
  // Once the current level is deeper than the stored deepest depth, the score uses the current
  // depth, here 6.
  EXPECT_EQ(ScoreFor(gs), 6000 + 150 + 250 + 11);
  gs.won = true;
  EXPECT_EQ(ScoreFor(gs), 6000 + 150 + 250 + 11 + victoryBonus);
}

ScoreEntry entry(const std::string& name, int64_t score) {
  // Every entry made here has depth 1, no win and the same cause, so two of them are equal exactly
  // when name and score match.
  return ScoreEntry{name, score, 1, false, "a rat"};
}

std::vector<ScoreEntry> boardOf(int n, int64_t top) {
  std::vector<ScoreEntry> b;
  // Scores fall by 100 from `top`, with p0 first; for example, boardOf(3, 1000) gives 1000, 900,
  // 800.
  for (int i = 0; i < n; i++) b.push_back(entry("p" + std::to_string(i), top - i * 100));
  return b;
}

void writeBoard(const std::string& path, const std::vector<ScoreEntry>& b) {
  // An ASSERT failure inside this void helper ends only the helper, as gtest fatal assertions do,
  // and the calling test goes on.
  ASSERT_TRUE(writeWholeFile(path, *codec::EncodeJson(b, codec::JsonPretty), 0644).Ok());
}

TEST(Scoreboard, FirstRunMakesANewBoardInItsOwnDirectory) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("data/Vorn/scores.json");
  ::umask(022);
  EXPECT_EQ(RecordScore(path, ScoreEntry{"Player", 3120, 3, false, "a goblin"}), 1);
  EXPECT_EQ(*readWholeFile(path, maxSaveBytes),
            "[\n"
            "  {\n"
            "    \"name\": \"Player\",\n"
            "    \"score\": 3120,\n"
            "    \"depth\": 3,\n"
            "    \"won\": false,\n"
            "    \"cause\": \"a goblin\"\n"
            "  }\n"
            "]");
  // These modes assume the umask 022 set above; a stricter umask would clear more bits.
  EXPECT_EQ(testing::fileMode(path), 0644);
  EXPECT_EQ(testing::fileMode(dir.file("data")), 0755);
  EXPECT_EQ(testing::fileMode(dir.file("data/Vorn")), 0755);
  // A single entry means the temporary file of the atomic write was renamed away, not left beside
  // the board.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("data/Vorn")), {}), 1)
      << "nothing but the board";
}

TEST(Scoreboard, PlacesOnTheBoard) {
  struct Case {
    const char* name;
    int boardSize;
    ScoreEntry added;
    int64_t wantPlace;
    size_t wantSize;
  };
  // A board of 10000, 9900, ... (p0 first).
  const Case cases[] = {
      {"best of all", 15, entry("new", 20000), 1, 15},
      {"in the middle", 15, entry("new", 9650), 5, 15},
      {"lower than a full board", 15, entry("new", 10), 0, 15},
      {"equal to the 15th is cut", 15, entry("new", 10000 - 14 * 100), 0, 15},
      {"equal to the 15th on a short board", 14, entry("new", 10000 - 13 * 100), 15, 15},
      {"ties go behind", 5, entry("new", 9800), 4, 6},
      {"twenty on file are cut to fifteen", 20, entry("new", 5), 0, 15},
  };
  // Ties are placed after equal scores by the stable sort. "equal to the 15th is cut": 8600 lands
  // after p14 at index 15 and is dropped, so the place is 0. On the short board, 8700 follows p13
  // and takes place 15. "ties go behind": 9800 follows p2, so it gets place 4 on a board of 6.
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.file("scores.json");
    const std::vector<ScoreEntry> before = boardOf(c.boardSize, 10000);
    writeBoard(path, before);
    EXPECT_EQ(RecordScore(path, c.added), c.wantPlace) << c.name;
    const std::vector<ScoreEntry> after = LoadScoreboard(path);
    EXPECT_EQ(after.size(), c.wantSize) << c.name;
    for (size_t i = 1; i < after.size(); i++) {
      EXPECT_GE(after[i - 1].Score, after[i].Score) << c.name;
    }
    if (c.wantPlace > 0) {
      EXPECT_EQ(after[static_cast<size_t>(c.wantPlace - 1)], c.added) << c.name;
    }
    if (c.wantPlace == 0) {
      // A run that did not place leaves the first 15 old entries unchanged; a board of 20 on file
      // loses its last five.
      const std::vector<ScoreEntry> kept(before.begin(), before.begin() + 15);
      EXPECT_EQ(after, kept) << c.name;
    }
  }
}

TEST(Scoreboard, EqualScoresKeepTheOrderOfArrival) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("scores.json");
  EXPECT_EQ(RecordScore(path, entry("Ada", 500)), 1);
  EXPECT_EQ(RecordScore(path, entry("Bo", 500)), 2);
  EXPECT_EQ(RecordScore(path, entry("Cy", 700)), 1);
  // An older entry equal in all five fields counts as the place.
  EXPECT_EQ(RecordScore(path, entry("Ada", 500)), 2);
  const std::vector<ScoreEntry> b = LoadScoreboard(path);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].Name, "Cy");
  EXPECT_EQ(b[1].Name, "Ada");
  EXPECT_EQ(b[2].Name, "Bo");
  EXPECT_EQ(b[3].Name, "Ada");
}

TEST(Scoreboard, LoadingSortsAndToleratesBadFiles) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("scores.json");
  EXPECT_TRUE(LoadScoreboard(path).empty());

  // Any member order and letter case; sorted best first, ties in file order.
  ASSERT_TRUE(writeWholeFile(path,
                             R"([{"name":"a","score":5},{"SCORE":9,"Name":"b","won":true},)"
                             R"({"name":"c","score":5,"extra":1}])",
                             0644)
                  .Ok());
  const std::vector<ScoreEntry> b = LoadScoreboard(path);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].Name, "b");
  EXPECT_TRUE(b[0].Won);
  EXPECT_EQ(b[1].Name, "a");
  EXPECT_EQ(b[2].Name, "c");

  // Each of these fails to decode: an empty text, an unclosed array, an object instead of an
  // array, a string score, and numbers instead of records.
  for (const char* bad : {"", "[{\"name\":\"a\",\"score\":5}", "{\"name\":\"a\"}",
                          "[{\"name\":\"a\",\"score\":\"high\"}]", "[1,2]"}) {
    ASSERT_TRUE(writeWholeFile(path, bad, 0644).Ok());
    EXPECT_TRUE(LoadScoreboard(path).empty()) << bad;
    // Recording over a bad board starts a new one holding the run.
    EXPECT_EQ(RecordScore(path, entry("z", 1)), 1) << bad;
    EXPECT_EQ(LoadScoreboard(path), std::vector<ScoreEntry>{entry("z", 1)}) << bad;
  }
}

// A board that is there but cannot be read is not lost to the next run recorded: it is moved
// to scores.json.unreadable (replacing an older one), standard error says so, and the new
// board holds the one run. A board that is simply missing moves nothing.
TEST(Scoreboard, AnUnreadableBoardIsKeptAside) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("scores.json");
  const std::string aside = dir.file("scores.json.unreadable");
  writeBoard(path, boardOf(3, 1000));
  std::string cut = *readWholeFile(path, maxScoreboardBytes);
  // Dropping the last three bytes leaves the JSON unfinished.
  cut.resize(cut.size() - 3);
  // This text is two bytes over maxScoreboardBytes, so readWholeFile refuses it unread; the copy
  // set aside is read back with twice the cap for that reason.
  const std::string huge = "[" + std::string(maxScoreboardBytes, ' ') + "]";
  for (const std::string& bad : {cut, huge, std::string("")}) {
    SCOPED_TRACE(bad.substr(0, 20));
    ASSERT_TRUE(writeWholeFile(path, bad, 0644).Ok());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RecordScore(path, entry("z", 1)), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(*readWholeFile(aside, 2 * maxScoreboardBytes), bad);
    EXPECT_EQ(LoadScoreboard(path), std::vector<ScoreEntry>{entry("z", 1)});
    EXPECT_NE(said.find("is kept as " + aside), std::string::npos) << said;
    // The new board reads: the next run is added to it, and nothing more is moved.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RecordScore(path, entry("y", 2)), 1);
    // The board written by the previous call now reads, so nothing is set aside and nothing is
    // printed.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(LoadScoreboard(path).size(), 2u);
    EXPECT_EQ(*readWholeFile(aside, 2 * maxScoreboardBytes), bad);
  }

  TempDir fresh;
  ASSERT_TRUE(fresh.ok());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RecordScore(fresh.file("scores.json"), entry("z", 1)), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The only entry is the new board: a missing board creates no .unreadable file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fresh.path()), {}), 1);
}

// A board of several runs as the game writes it, byte for byte (escapes, a victory, a name
// beyond ASCII), and read back to the same entries; a hand-edited copy with its members in
// another order and case reads to the same board.
TEST(Scoreboard, FixtureBoardIsWrittenAndReadExactly) {
  const std::vector<ScoreEntry> board = {
      {"Zo\u00eb <&>", 13120, 9, true, "escaped with the orb"},
      {"Player", 3120, 3, false, "a goblin"},
      {"", -5, 0, false, "starved\ttwice \"again\""},
  };
  const std::string fixture =
      "[\n"
      "  {\n"
      "    \"name\": \"Zo\u00eb \\u003c\\u0026\\u003e\",\n"
      "    \"score\": 13120,\n"
      "    \"depth\": 9,\n"
      "    \"won\": true,\n"
      "    \"cause\": \"escaped with the orb\"\n"
      "  },\n"
      "  {\n"
      "    \"name\": \"Player\",\n"
      "    \"score\": 3120,\n"
      "    \"depth\": 3,\n"
      "    \"won\": false,\n"
      "    \"cause\": \"a goblin\"\n"
      "  },\n"
      "  {\n"
      "    \"name\": \"\",\n"
      "    \"score\": -5,\n"
      "    \"depth\": 0,\n"
      "    \"won\": false,\n"
      "    \"cause\": \"starved\\ttwice \\\"again\\\"\"\n"
      "  }\n"
      "]";
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("scores.json");
  for (const ScoreEntry& e : board) RecordScore(path, e);
  EXPECT_EQ(*readWholeFile(path, maxSaveBytes), fixture);
  EXPECT_EQ(LoadScoreboard(path), board);

  ASSERT_TRUE(writeWholeFile(path,
                             R"([{"CAUSE":"a goblin","won":false,"Depth":3,"score":3120,)"
                             R"("name":"Player"}])",
                             0644)
                  .Ok());
  // Member names match regardless of case and order.
  EXPECT_EQ(LoadScoreboard(path), std::vector<ScoreEntry>{board[1]});
}

TEST(Scoreboard, UnwritableBoardStillReportsThePlace) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.file("scores.json");
  writeBoard(path, boardOf(3, 1000));
  // The write fails (a full disk): the old board stays.
  {
    // The place is computed before the write, so it is still returned; the failed atomic write
    // leaves the old board intact, as the check after this block shows.
    codec::testing::ArmedFault full(codec::testing::FaultWrite);
    EXPECT_EQ(RecordScore(path, entry("new", 5000)), 1);
  }
  EXPECT_EQ(LoadScoreboard(path), boardOf(3, 1000));
}

}  // namespace
}  // namespace vorn::game
