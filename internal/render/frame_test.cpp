#include "render/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color_env.h"
#include "game/item.h"
#include "game/levelgen.h"
#include "game/log.h"
#include "game/state.h"
#include "render/text.h"
#include "testlevel.h"

namespace vorn::render {
namespace {

using game::GameState;
using game::testing::makeState;
using testing::ColorEnv;

const std::string R = "\x1b[0m";
std::string E(int n) { return "\x1b[38;5;" + std::to_string(n) + "m"; }
std::string B(int n) { return "\x1b[1;38;5;" + std::to_string(n) + "m"; }
std::string rep(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// The frame cut into its lines, each without its "\n"; the clear prefix is left on line 0.
std::vector<std::string> linesOf(const std::string& frame) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i] == '\n') {
      out.push_back(frame.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < frame.size()) out.push_back(frame.substr(start));
  return out;
}

// What a terminal shows of a line: escapes (ESC up to and including the final letter)
// taken out.
std::string visibleText(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b') {
      while (i < line.size() && !((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= 'a' && line[i] <= 'z'))) ++i;
      continue;
    }
    out += line[i];
  }
  return out;
}

// A gold piece lying on a cell.
game::PlacedItem goldAt(int64_t x, int64_t y) {
  return {game::goldItem(5), game::Position{x, y}, 0, false};
}

// Every cell of the level seen and in view.
void lightAll(GameState& gs) {
  for (auto& row : gs.visible) row.assign(row.size(), true);
  for (auto& row : gs.CurrentLevel.Seen) row.assign(row.size(), true);
}

// A lit walled strip: the player, a gold piece and a rat, all visible. The message pane
// wraps at the grid's width, 20 here.
GameState smallScene() {
  GameState gs = makeState({
      "####################",
      "#@.r...............#",
      "####################",
  });
  lightAll(gs);
  gs.CurrentLevel.Items.push_back(goldAt(2, 1));
  game::Monster& rat = gs.CurrentLevel.Monsters.at(0);
  rat.Glyph = U'r';
  rat.Color = E(94);
  game::Log(gs, "The rat misses you.");
  game::Log(gs, "You hit the rat.");
  return gs;
}

TEST(Frame, ComposesSmallSceneByteForByte) {
  ColorEnv env;
  env.colour();
  const GameState gs = smallScene();
  const std::string wall = "\x1b[38;5;248m#\x1b[0m";

  std::string want = "\x1b[2J\x1b[H";
  want += "\x1b[38;5;240m+" + rep('=', 27) + "\x1b[1;38;5;201m V O R N alpha \x1b[38;5;240m" +
          rep('=', 28) + "\x1b[38;5;231m [Test] \x1b[38;5;240m+\x1b[0m\n";
  std::string wallRow;
  for (int i = 0; i < 20; ++i) wallRow += wall;
  want += wallRow + "\n";
  want += wall + "\x1b[1;38;5;226m@\x1b[0m" + "\x1b[38;5;220m$\x1b[0m" + "\x1b[38;5;94mr\x1b[0m";
  for (int i = 0; i < 15; ++i) want += "\x1b[38;5;238m.\x1b[0m";
  want += wall + "\n" + wallRow + "\n";
  want += "\x1b[38;5;240m+" + rep('-', 78) + "+\x1b[0m\n";
  want += "\x1b[38;5;77m(##########\x1b[38;5;240m\x1b[38;5;77m)\x1b[0m \x1b[38;5;77mHP: 10/10\x1b[0m"
          "  Lv: 1  XP: 0  AC: 6  \x1b[38;5;240mFed\x1b[0m\n";
  want += "\x1b[38;5;220mGold: 0\x1b[0m  Wp: -  Ar: -\n";
  want += "\x1b[38;5;77mYou hit the rat.\x1b[0m\n";
  want += "\x1b[38;5;240mThe rat misses you.\x1b[0m\n";
  want += "\n";
  want += "\x1b[38;5;240m+" + rep('=', 78) + "+\x1b[0m\n";

  EXPECT_EQ(Render(gs), want);
}

TEST(Frame, ComposesSmallSceneWithoutColour) {
  ColorEnv env;
  env.plain();
  const GameState gs = smallScene();

  std::string want = "\x1b[2J\x1b[H";
  want += "+" + rep('=', 27) + " V O R N alpha " + rep('=', 28) + " [Test] +\n";
  want += rep('#', 20) + "\n#@$r" + rep('.', 15) + "#\n" + rep('#', 20) + "\n";
  want += "+" + rep('-', 78) + "+\n";
  want += "HP: 10/10  Lv: 1  XP: 0  AC: 6  Fed\n";
  want += "Gold: 0  Wp: -  Ar: -\n";
  want += "You hit the rat.\nThe rat misses you.\n\n";
  want += "+" + rep('=', 78) + "+\n";

  EXPECT_EQ(Render(gs), want);
}

TEST(Frame, ColourFollowsNoColorAndTerm) {
  struct Case {
    const char* noColor;  // nullptr: unset
    const char* term;     // nullptr: unset
    bool colour;
  };
  const Case cases[] = {
      {nullptr, nullptr, true},       {nullptr, "xterm", true},  {"", "xterm", false},
      {"1", "xterm", false},          {nullptr, "dumb", false},  {nullptr, "dumbterm", true},
      {nullptr, "", true},            {"", "dumb", false},
  };
  ColorEnv env;
  for (const Case& c : cases) {
    if (c.noColor) setenv("NO_COLOR", c.noColor, 1); else unsetenv("NO_COLOR");
    if (c.term) setenv("TERM", c.term, 1); else unsetenv("TERM");
    SCOPED_TRACE(std::string("NO_COLOR=") + (c.noColor ? c.noColor : "<unset>") +
                 " TERM=" + (c.term ? c.term : "<unset>"));
    EXPECT_EQ(colorEnabled(), c.colour);
    const std::string frame = Render(smallScene());
    ASSERT_EQ(frame.substr(0, 7), "\x1b[2J\x1b[H");
    // Without colour the clear prefix is the only escape in the frame.
    EXPECT_EQ(frame.find('\x1b', 7) != std::string::npos, c.colour);
  }
}

// Every line of real frames is 80 columns or less, the frame is 30 lines, and the header,
// the map rows and the two rules are exactly 80 wide.
TEST(Frame, GeneratedLevelsFillEightyByThirty) {
  ColorEnv env;
  for (const bool colour : {true, false}) {
    if (colour) env.colour(); else env.plain();
    for (const uint64_t seed : {1ULL, 42ULL, 9001ULL}) {
      GameState gs = game::NewGameStateFromSeed(seed);
      for (int i = 0; i < 6; ++i) game::Log(gs, "A message to fill the pane, number " + std::to_string(i) + ".");
      for (const int64_t depth : {int64_t{1}, int64_t{12}}) {
        if (depth != 1) {
          gs.CurrentLevel = game::GenerateLevel(game::MapWidth, game::MapHeight, depth, seed);
          gs.Player.Position = gs.CurrentLevel.Start;
          game::updateFOV(gs);
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + " depth " + std::to_string(depth) +
                     (colour ? " colour" : " plain"));
        std::string frame = Render(gs);
        ASSERT_EQ(frame.back(), '\n');
        frame.erase(0, 7);
        const std::vector<std::string> lines = linesOf(frame);
        ASSERT_EQ(static_cast<int64_t>(lines.size()), FrameHeight);
        for (size_t i = 0; i < lines.size(); ++i) {
          const int64_t w = codePoints(visibleText(lines[i]));
          const bool fixed = i <= 23 || i == lines.size() - 1;
          if (fixed)
            EXPECT_EQ(w, FrameWidth) << "line " << i;
          else
            EXPECT_LE(w, FrameWidth) << "line " << i;
        }
      }
    }
  }
}

TEST(Frame, EmptyLevelStillGivesHeaderRulesAndPane) {
  ColorEnv env;
  env.plain();
  GameState gs;
  gs.CurrentLevel.Name = "Nowhere";
  game::Log(gs, "one two three four five six seven eight nine ten eleven twelve");
  const std::vector<std::string> lines = linesOf(Render(gs).substr(7));
  ASSERT_EQ(lines.size(), 8u);
  // Without a tile grid the pane wraps at 40 columns.
  EXPECT_EQ(lines[4], "one two three four five six seven eight");
  EXPECT_EQ(lines[5], "nine ten eleven twelve");
}

}  // namespace
}  // namespace vorn::render
