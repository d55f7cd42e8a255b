/*
 * Tests that the frame composes a game state into the expected bytes. The whole-frame tests
 * compare full frames; the others check one part each: map layers and fog, tile looks, colour
 * rules, the HP bar, the status and equipment lines, the message pane and the header. Before
 * rendering, each test calls colour() or plain() on a ColorEnv, or sets NO_COLOR and TERM itself,
 * and the expected strings change to match. linesOf and visibleText cut frames into lines and drop
 * escapes, so widths can be checked in code points.
 */
#include "render/frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "color_env.h"
#include "game/item.h"
#include "game/levelgen.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/state.h"
#include "render/text.h"
#include "testlevel.h"

namespace vorn::render {
namespace {

using game::GameState;
using game::testing::makeState;
using testing::ColorEnv;

// R is the reset that closes each coloured run. E and B build the plain and bold 256-colour
// foreground escapes, so expected strings read as E(240) instead of raw bytes.
const std::string R = "\x1b[0m";
std::string E(int n) { return "\x1b[38;5;" + std::to_string(n) + "m"; }
std::string B(int n) { return "\x1b[1;38;5;" + std::to_string(n) + "m"; }
// n is cast to size_t, so it must not be negative.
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
  // A frame that ends in "\n" leaves start at size(), so no empty last line is added. "a\nb" gives
  // {"a", "b"} and "a\n" gives {"a"}.
  if (start < frame.size()) out.push_back(frame.substr(start));
  return out;
}

// What a terminal shows of a line: escapes (ESC up to and including the final letter)
// taken out.
std::string visibleText(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    // The inner loop stops on the escape's final letter, and the for loop's ++i then steps past
    // it, so "\x1b[38;5;94mr" yields "r". An escape with no letter after it swallows the rest of
    // the line.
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
  // Position is column then row, so goldAt(2, 1) lands just right of the '@' at column 1 in
  // smallScene.
  return {game::goldItem(5), game::Position{x, y}, 0, false};
}

// Every cell of the level seen and in view.
void lightAll(GameState& gs) {
  // Rows are refilled at their existing sizes, so both fog grids keep the tile grid's shape. A
  // misshapen grid would turn fog off instead, as MisshapenViewGridsTurnFogOff shows.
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
  // at(0) is the rat from the map's 'r'. Its glyph and colour are set here so the expected bytes
  // do not hang on the monster template.
  game::Monster& rat = gs.CurrentLevel.Monsters.at(0);
  rat.Glyph = U'r';
  rat.Color = E(94);
  // The pane lists the newest message first, so "You hit the rat." comes above this one in the
  // expected frames.
  game::Log(gs, "The rat misses you.");
  game::Log(gs, "You hit the rat.");
  return gs;
}

TEST(Frame, ComposesSmallSceneByteForByte) {
  ColorEnv env;
  env.colour();
  const GameState gs = smallScene();
  const std::string wall = "\x1b[38;5;248m#\x1b[0m";

  // Order: clear prefix, header, three map rows, divider, status line, equipment line, three
  // message rows (the last one empty), footer.
  std::string want = "\x1b[2J\x1b[H";
  // 1 + 27 + 15 (" V O R N alpha ") + 28 + 8 (" [Test] ") + 1 = 80. The fill of 55 is odd, so the
  // right run gets 28.
  want += "\x1b[38;5;240m+" + rep('=', 27) + "\x1b[1;38;5;201m V O R N alpha \x1b[38;5;240m" +
          rep('=', 28) + "\x1b[38;5;231m [Test] \x1b[38;5;240m+\x1b[0m\n";
  std::string wallRow;
  for (int i = 0; i < 20; ++i) wallRow += wall;
  want += wallRow + "\n";
  // The player is bold 226, the gold 220 and the rat 94. Then come 15 floor cells in the depth-1
  // floor colour 238 and the closing wall: 1 + 3 + 15 + 1 = 20 columns.
  want += wall + "\x1b[1;38;5;226m@\x1b[0m" + "\x1b[38;5;220m$\x1b[0m" + "\x1b[38;5;94mr\x1b[0m";
  for (int i = 0; i < 15; ++i) want += "\x1b[38;5;238m.\x1b[0m";
  want += wall + "\n" + wallRow + "\n";
  // The divider spans the full 80 columns even though the map is only 20 wide.
  want += "\x1b[38;5;240m+" + rep('-', 78) + "+\x1b[0m\n";
  // At 10/10 the bar has ten '#' and no '-'. The dim escape is still written before the closing
  // ")".
  want += "\x1b[38;5;77m(##########\x1b[38;5;240m\x1b[38;5;77m)\x1b[0m \x1b[38;5;77mHP: 10/10\x1b[0m"
          "  Lv: 1  XP: 0  AC: 6  \x1b[38;5;240mFed\x1b[0m\n";
  want += "\x1b[38;5;220mGold: 0\x1b[0m  Wp: -  Ar: -\n";
  want += "\x1b[38;5;77mYou hit the rat.\x1b[0m\n";
  want += "\x1b[38;5;240mThe rat misses you.\x1b[0m\n";
  want += "\n";
  want += "\x1b[38;5;240m+" + rep('=', 78) + "+\x1b[0m\n";

  EXPECT_EQ(Render(gs), want);
}

// Without colour the HP bar is left out altogether, and the status line starts at "HP:".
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
  // Any NO_COLOR turns colour off, the empty string included. TERM turns it off only when it
  // equals "dumb", so "dumbterm" and an empty TERM keep colour.
  const Case cases[] = {
      {nullptr, nullptr, true},       {nullptr, "xterm", true},  {"", "xterm", false},
      {"1", "xterm", false},          {nullptr, "dumb", false},  {nullptr, "dumbterm", true},
      {nullptr, "", true},            {"", "dumb", false},
  };
  ColorEnv env;
  for (const Case& c : cases) {
    // colorEnabled reads the environment on each call, so each case takes effect without
    // rebuilding anything.
    if (c.noColor) setenv("NO_COLOR", c.noColor, 1); else unsetenv("NO_COLOR");
    if (c.term) setenv("TERM", c.term, 1); else unsetenv("TERM");
    SCOPED_TRACE(std::string("NO_COLOR=") + (c.noColor ? c.noColor : "<unset>") +
                 " TERM=" + (c.term ? c.term : "<unset>"));
    EXPECT_EQ(colorEnabled(), c.colour);
    const std::string frame = Render(smallScene());
    // The clear prefix is 7 bytes. ASSERT stops the test here because the next check searches from
    // offset 7.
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
      // Six messages are more than the three pane rows, so the pane is always full.
      for (int i = 0; i < 6; ++i) game::Log(gs, "A message to fill the pane, number " + std::to_string(i) + ".");
      for (const int64_t depth : {int64_t{1}, int64_t{12}}) {
        if (depth != 1) {
          // The same seed at depth 12 reaches the deepest theme band. The player is moved to the
          // new start and FOV is recomputed so the view grids match the new tile grid.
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
  // With no tiles there are no map rows: header 0, divider 1, status 2, equipment 3, messages 4 to
  // 6, footer 7.
  ASSERT_EQ(lines.size(), 8u);
  // Without a tile grid the pane wraps at 40 columns.
  EXPECT_EQ(lines[4], "one two three four five six seven eight");
  // "one ... eight" is 39 code points; adding " nine" would make 44, which passes 40.
  EXPECT_EQ(lines[5], "nine ten eleven twelve");
}

// Items, monsters and the player over the tiles, under fog: in view the topmost thing shows
// in its own colour; remembered cells show tiles and items only, all in 240; unseen cells
// are blank without escapes.
TEST(Frame, MapLayersUnderFog) {
  ColorEnv env;
  GameState gs = makeState({
      "#########",
      "#@.r.gk.#",
      "#########",
  });
  lightAll(gs);
  auto& mons = gs.CurrentLevel.Monsters;
  ASSERT_EQ(mons.size(), 3u);
  mons[0].Glyph = U'r', mons[0].Color = E(94);
  mons[1].Glyph = U'g', mons[1].Color = E(70);
  mons[2].Glyph = U'k', mons[2].Color = E(100);
  game::Item potion = game::potionTemplates().at(0).Item;
  potion.Glyph = U'!';
  potion.Color = E(203);
  auto& items = gs.CurrentLevel.Items;
  items.push_back(goldAt(1, 1));                                 // under the player
  items.push_back(goldAt(3, 1));                                 // under the rat
  items.push_back({potion, game::Position{3, 1}, 0, false});     // the last on a cell wins
  items.push_back({potion, game::Position{4, 1}, 0, false});     // alone in view
  items.push_back({potion, game::Position{5, 1}, 0, false});     // remembered, goblin on it
  // Columns 5 and 6 stay in Seen from lightAll, so they are remembered rather than unseen.
  gs.visible[1][5] = gs.visible[1][6] = gs.visible[1][7] = false;  // 5, 6 remembered
  gs.CurrentLevel.Seen[1][7] = false;                              // 7 never seen

  env.plain();
  // Column 3 shows the rat over both items, column 5 shows the potion while its goblin is hidden,
  // column 6 shows bare floor while its kobold is hidden, and column 7 is a space.
  EXPECT_EQ(linesOf(mapRows(gs))[1], "#@.r!!. #");

  env.colour();
  const std::string wall = E(248) + "#" + R;
  // In-view cells use their own colours. The remembered potion and floor both use 240. The unseen
  // cell is a bare space with no escape, and the in-view wall at column 8 keeps its colour.
  EXPECT_EQ(linesOf(mapRows(gs))[1], wall + B(226) + "@" + R + E(238) + "." + R + E(94) + "r" + R +
                                         E(203) + "!" + R + E(240) + "!" + R + E(240) + "." + R +
                                         " " + wall);
}

// Fog needs both grids shaped like the tile grid; otherwise everything is drawn in view.
TEST(Frame, MisshapenViewGridsTurnFogOff) {
  ColorEnv env;
  env.plain();
  const std::vector<std::string> rows = {
      "#######",
      "#@.#.r#",
      "#######",
  };
  GameState fogged = makeState(rows);
  // makeState's own view leaves cells 4 to 6 beyond the inner wall unseen and blank.
  EXPECT_EQ(linesOf(mapRows(fogged))[1], "#@.#   ") << "the far side of the wall is unseen";

  GameState shortRows = makeState(rows);
  // A visible row one cell shorter than its tile row is enough to turn fog off, and then the rat
  // behind the wall is drawn.
  shortRows.visible[1].pop_back();
  EXPECT_EQ(linesOf(mapRows(shortRows))[1], "#@.#.r#");

  GameState fewerRows = makeState(rows);
  fewerRows.visible.pop_back();
  EXPECT_EQ(linesOf(mapRows(fewerRows))[1], "#@.#.r#");

  GameState noMemory = makeState(rows);
  noMemory.CurrentLevel.Seen.clear();
  EXPECT_EQ(linesOf(mapRows(noMemory))[1], "#@.#.r#");
}

// A tile row longer than the first runs past the fog grids: its extra cells are drawn as
// never seen instead of being read beyond the grids. Things off the grid are skipped.
TEST(Frame, RaggedRowsAndStrayThingsStayInBounds) {
  // Row 1 is 7 wide against the first row's 5. The items at (-1, 1) and (6, 0) and the monster at
  // (100, 100) are all off the grid.
  ColorEnv env;
  env.plain();
  GameState gs = makeState({
      "#####",
      "#@..#..",
      "#####",
  });
  lightAll(gs);
  gs.CurrentLevel.Items.push_back(goldAt(-1, 1));
  gs.CurrentLevel.Items.push_back(goldAt(6, 0));
  game::Monster stray = game::monsterTemplate(game::MonsterKindRat);
  stray.Position = {100, 100};
  gs.CurrentLevel.Monsters.push_back(stray);
  const std::vector<std::string> lines = linesOf(mapRows(gs));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "#####");
  // lightAll fills the fog grids only to the first row's 5 cells, so cells 5 and 6 of this row
  // come out blank.
  EXPECT_EQ(lines[1], "#@..#  ");
  EXPECT_EQ(lines[2], "#####");
}

TEST(Frame, TileGlyphsAndDepthThemes) {
  struct Case {
    uint8_t kind;
    int64_t depth;
    char32_t glyph;
    std::string color;
  };
  // Floor and wall colours change at depths 4, 7 and 11. Rubble and the dungeon floor follow the
  // floor band. Kinds 15 and 255 have no name here and fall back to the floor look of their depth.
  const Case cases[] = {
      {game::Floor, 1, U'.', E(238)},          {game::Floor, 3, U'.', E(238)},
      {game::Floor, 4, U'.', E(101)},          {game::Floor, 6, U'.', E(101)},
      {game::Floor, 7, U'.', E(95)},           {game::Floor, 10, U'.', E(95)},
      {game::Floor, 11, U'.', E(52)},          {game::Floor, 15, U'.', E(52)},
      {game::Wall, 3, U'#', E(248)},           {game::Wall, 4, U'#', E(180)},
      {game::Wall, 7, U'#', E(137)},           {game::Wall, 11, U'#', E(131)},
      {game::StairDown, 1, U'>', E(231)},      {game::StairUp, 1, U'<', E(231)},
      {game::Corridor, 12, U'.', E(243)},      {game::Lava, 12, U'~', E(196)},
      {game::Fountain, 1, U'=', E(39)},        {game::Orb, 15, U'*', B(201)},
      {game::DungeonFloor, 8, U',', E(95)},    {game::Altar, 1, U'_', E(255)},
      {game::DriedFountain, 1, U'=', E(240)},  {game::Door, 1, U'+', E(130)},
      {game::Rubble, 5, U'\'', E(101)},        {game::Moss, 9, U'"', E(65)},
      {game::DoorOpen, 1, U'/', E(130)},       {15, 11, U'.', E(52)},
      {255, 4, U'.', E(101)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " depth " + std::to_string(c.depth));
    const cellLook look = glyphFor(c.kind, c.depth);
    EXPECT_EQ(look.glyph, c.glyph);
    EXPECT_EQ(look.color, c.color);
  }
}

TEST(Frame, ColourRules) {
  struct HpCase {
    int64_t hp, max, color;
  };
  // The cases give 203 at a quarter of max or less (3/12, 1/4, negative hp), 221 at half or less
  // (6/12, 2/4) and 77 above half. A max of 0 or less gives 77.
  for (const HpCase& c : std::vector<HpCase>{{3, 12, 203},
                                             {6, 12, 221},
                                             {7, 12, 77},
                                             {12, 12, 77},
                                             {-4, 12, 203},
                                             {5, 0, 77},
                                             {5, -3, 77},
                                             {1, 4, 203},
                                             {2, 4, 221}})
    EXPECT_EQ(hpColor(c.hp, c.max), c.color) << c.hp << "/" << c.max;

  EXPECT_EQ(hungerColor("Fed"), 240);
  EXPECT_EQ(hungerColor("Hungry"), 221);
  EXPECT_EQ(hungerColor("Satiated"), 77);
  EXPECT_EQ(hungerColor("Starving"), 203);
  EXPECT_EQ(hungerColor("Fainting"), 203);

  EXPECT_EQ(logKindColor(game::LogGood), 77);
  EXPECT_EQ(logKindColor(game::LogBad), 203);
  EXPECT_EQ(logKindColor(game::LogWarn), 221);
  EXPECT_EQ(logKindColor(game::LogNeutral), 250);
  // A LogKind outside the named values gets the neutral colour 250.
  EXPECT_EQ(logKindColor(static_cast<game::LogKind>(9)), 250);
}

TEST(Frame, HpBar) {
  struct Case {
    int64_t hp, max;
    std::string want;
  };
  const int64_t big = INT64_MAX;
  // Width 10, with hp clamped to between 0 and max. 10/30 fills 3 cells. A max of 0 counts as 1.
  // INT64_MAX/INT64_MAX must fill all 10. big/2 is just under half of an odd big, so it fills 4
  // and takes colour 221.
  const Case cases[] = {
      {10, 30, E(221) + "(###" + E(240) + "-------" + E(221) + ")" + R},
      {10, 10, E(77) + "(##########" + E(240) + E(77) + ")" + R},
      {0, 10, E(203) + "(" + E(240) + "----------" + E(203) + ")" + R},
      {-5, 10, E(203) + "(" + E(240) + "----------" + E(203) + ")" + R},
      {25, 10, E(77) + "(##########" + E(240) + E(77) + ")" + R},
      {1, 0, E(77) + "(##########" + E(240) + E(77) + ")" + R},  // a maximum of 0 counts as 1
      {big, big, E(77) + "(##########" + E(240) + E(77) + ")" + R},
      {big / 2, big, E(221) + "(####" + E(240) + "------" + E(221) + ")" + R},
  };
  for (const Case& c : cases) EXPECT_EQ(hpBar(c.hp, c.max, 10), c.want) << c.hp << "/" << c.max;
}

TEST(Frame, StatusLine) {
  ColorEnv env;
  GameState gs = makeState({"#@#"});
  game::Player& p = gs.Player;
  p.HitPoints = 3;
  p.MaxHitPoints = 12;
  p.Level = 4;
  p.Experience = 87;
  p.Hunger = 50;
  game::Item armor = game::armorTemplates().at(0).Item;
  armor.DefenseBonus = 2;
  armor.Enchant = 1;
  // Hunger 50 shows "Starving" and 900 shows "Satiated" in the expectations below.
  p.Inventory.setArmor(p.Inventory.Add(armor));  // AC 6 + 2 + 1

  env.colour();
  EXPECT_EQ(statusLine(gs), E(203) + "(##" + E(240) + "--------" + E(203) + ")" + R + " " + E(203) +
                                "HP: 3/12" + R + "  Lv: 4  XP: 87  AC: 9  " + E(203) + "Starving" +
                                R + "\n");
  p.Hunger = 900;
  p.HitPoints = 12;
  EXPECT_EQ(statusLine(gs), E(77) + "(##########" + E(240) + E(77) + ")" + R + " " + E(77) +
                                "HP: 12/12" + R + "  Lv: 4  XP: 87  AC: 9  " + E(77) + "Satiated" +
                                R + "\n");
  // In plain mode the status line has no bar at all.
  env.plain();
  EXPECT_EQ(statusLine(gs), "HP: 12/12  Lv: 4  XP: 87  AC: 9  Satiated\n");
}

TEST(Frame, EquipmentNamesAreCutAtEighteen) {
  EXPECT_EQ(statusEquipName("Sword of the North"), "Sword of the North");     // 18
  // Past 18 code points a name keeps 17 and gets "...", 20 in all: "Sword of the Nort" is 17.
  EXPECT_EQ(statusEquipName("Sword of the Northe"), "Sword of the Nort...");  // 19
  EXPECT_EQ(statusEquipName(""), "");
  // Counted in code points: 18 accented letters stay, 19 are cut on a letter boundary.
  std::string e18, e17;
  for (int i = 0; i < 18; ++i) e18 += "\xc3\xa9";
  for (int i = 0; i < 17; ++i) e17 += "\xc3\xa9";
  EXPECT_EQ(statusEquipName(e18), e18);
  EXPECT_EQ(statusEquipName(e18 + "x"), e17 + "...");
}

TEST(Frame, EquipmentLine) {
  ColorEnv env;
  GameState gs = makeState({"#@#"});
  game::Inventory& inv = gs.Player.Inventory;

  env.plain();
  EXPECT_EQ(statusEquipLine(gs), "Gold: 0  Wp: -  Ar: -\n");

  game::Item sword = game::weaponTemplates().at(1).Item;
  sword.Name = "Short Sword";
  sword.Enchant = 2;
  inv.setWeapon(inv.Add(sword));
  game::Item mail = game::armorTemplates().at(0).Item;
  mail.Name = "Leather Armor of Kings";
  inv.setArmor(inv.Add(mail));
  inv.Gold = 37;
  gs.Player.AcidHits = 3;
  // Enchant shows as "+2" and acid as "[acid 3]" after the weapon. "Leather Armor of Kings" (22)
  // keeps "Leather Armor of " (17, trailing space included) plus "...".
  EXPECT_EQ(statusEquipLine(gs), "Gold: 37  Wp: Short Sword +2 [acid 3]  Ar: Leather Armor of ...\n");

  env.colour();
  // Only the gold field is coloured, in colorGold.
  EXPECT_EQ(statusEquipLine(gs), E(220) + "Gold: 37" + R +
                                     "  Wp: Short Sword +2 [acid 3]  Ar: Leather Armor of ...\n");

  // Acid on the hands with nothing wielded still shows its count.
  inv.setWeapon(-1);
  env.plain();
  EXPECT_EQ(statusEquipLine(gs), "Gold: 37  Wp: - [acid 3]  Ar: Leather Armor of ...\n");
}

TEST(Frame, MessagePane) {
  ColorEnv env;
  env.plain();
  GameState gs = makeState({"#@" + rep('.', 17) + "#"});  // 20 columns: the pane's width

  // The pane always has three rows, empty ones included.
  EXPECT_EQ(messagePane(gs), "\n\n\n");

  game::Log(gs, "You wait.");
  EXPECT_EQ(messagePane(gs), "You wait.\n\n\n");

  game::Log(gs, "You wait.");
  game::Log(gs, "You wait.");
  game::Log(gs, "The door is locked.");
  // Three "You wait." in a row collapse into one row marked (x3).
  EXPECT_EQ(messagePane(gs), "The door is locked.\nYou wait. (x3)\n\n");

  // A long newest message fills the pane by itself.
  game::Log(gs, "A cold wind howls through the empty halls far below you.");
  // Wrapped at 20: "A cold wind howls" is 17 and adding " through" gives 25. "halls far below
  // you." is exactly 20 and fits. The three wrapped rows push out every older message.
  EXPECT_EQ(messagePane(gs), "A cold wind howls\nthrough the empty\nhalls far below you.\n");

  // Only the first row takes its message's colour; the rest, even the newest's own
  // continuation, are grey.
  env.colour();
  GameState coloured = makeState({"#@" + rep('.', 17) + "#"});
  game::Log(coloured, "Blocked.");
  game::Log(coloured, "The goblin hits you with a rusty blade.");
  // The goblin message is bad news (203) on its first row only. Its continuation and the older
  // "Blocked." are both 240.
  EXPECT_EQ(messagePane(coloured), E(203) + "The goblin hits you" + R + "\n" + E(240) +
                                       "with a rusty blade." + R + "\n" + E(240) + "Blocked." + R +
                                       "\n");
}

TEST(Frame, HeaderCountsCodePointsAndOverflowsForLongNames) {
  ColorEnv env;
  env.plain();
  // Odd fill: the extra "=" goes to the right run.
  EXPECT_EQ(header("Test"), "+" + rep('=', 27) + " V O R N alpha " + rep('=', 28) + " [Test] +\n");
  // Even fill.
  EXPECT_EQ(header("Tests"), "+" + rep('=', 27) + " V O R N alpha " + rep('=', 27) + " [Tests] +\n");
  // A name of accented letters is as wide as its letters.
  const std::string accented = "Cr\xc3\xa9puscule";
  // "Cr\xc3\xa9puscule" is 11 bytes but 10 code points. The substr drops the trailing "\n" before
  // counting.
  EXPECT_EQ(codePoints(visibleText(header(accented).substr(0, header(accented).size() - 1))), 80);
  // A name too long to fit keeps two "=" and runs past 80 columns.
  const std::string name(70, 'n');
  // 1 + 1 + 15 + 1 + 74 + 1 = 93 columns: when the name does not fit, one "=" stays on each side.
  EXPECT_EQ(header(name), "+= V O R N alpha = [" + name + "] +\n");
  env.colour();
  // The left "=" stays inside the opening dim run with the corner, while the right one needs its
  // own dim escape after the title.
  EXPECT_EQ(header(name), E(240) + "+=" + B(201) + " V O R N alpha " + E(240) + "=" + E(231) + " [" +
                              name + "] " + E(240) + "+" + R + "\n");
}

}  // namespace
}  // namespace vorn::render
