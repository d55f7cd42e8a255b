/*
 * Checks the overlay code in two ways: pure functions (wrapping, intro and end lines, help rows,
 * help and menu layouts) are compared against hand-worked numbers, and GL fixture tests draw into
 * a 1100 by 760 window and sample pixels. The GL tests call begin(), draw, check, then
 * EndDrawing(). The menu test also checks that the overlayRows left by drawOverlay match
 * computeMenuBoxLayout, because the next frame's clicks are tested against those rectangles.
 */
#include "overlays.h"

#include <gtest/gtest.h>

#include "game/scoreboard.h"
#include "hud.h"
#include "screens_gl_fixture.h"

namespace vorn::native {
namespace {

using testing::blended;
using testing::rgbNear;

// Ten pixels per byte: wrapping decisions become plain arithmetic.
int tenPerChar(const std::string& s) { return int(s.size()) * 10; }

// With ten pixels per byte, a line fits exactly when its byte count times ten is at most maxW.
// Empty or all-blank input gives one empty line. Runs of spaces and tabs collapse to a single
// space.
TEST(WrapTextTest, GreedyByWidth) {
  struct Case {
    const char* in;
    int maxW;
    std::vector<std::string> want;
  } cases[] = {
      {"", 100, {""}},
      {"   \t ", 100, {""}},
      {"one", 100, {"one"}},
      {"aaaa bbbb cccc", 90, {"aaaa bbbb", "cccc"}},     // "aaaa bbbb" is exactly 90
      {"aaaa bbbb cccc", 89, {"aaaa", "bbbb", "cccc"}},  //
      {"  lead   and\ttrail  ", 200, {"lead and trail"}},
      {"a incomprehensibilities b",
       50,
       {"a", "incomprehensibilities", "b"}},  // overlong word alone
  };
  for (const Case& c : cases) EXPECT_EQ(wrapText(c.in, c.maxW, tenPerChar), c.want) << c.in;
}

// The seed is fixed and every quest field is set by hand, so the intro and end lines built from
// this state are predictable.
game::GameState questState() {
  game::GameState gs = game::NewGameStateFromSeed(11);
  gs.OccupationLine = "You were a miller.";
  gs.Quest.Title = "The Lost Crown";
  gs.Quest.Intro = {"Long ago.", "Far below."};
  gs.Quest.ItemName = "the Crown";
  return gs;
}

// Order: the occupation line, a blank, the quest intro lines, a blank, the claim line built from
// ItemName, a blank, then the key prompt.
TEST(IntroTest, BodyLines) {
  game::GameState gs = questState();
  EXPECT_EQ(introBodyLines(gs),
            (std::vector<std::string>{"You were a miller.", "", "Long ago.", "Far below.", "",
                                      "Descend to the bottom, claim the Crown, and escape alive.",
                                      "", "(press any key to begin your descent)"}));
  // Without an item name the claim line goes but the empty lines around it stay.
  gs.Quest.ItemName = "";
  EXPECT_EQ(introBodyLines(gs),
            (std::vector<std::string>{"You were a miller.", "", "Long ago.", "Far below.", "", "",
                                      "(press any key to begin your descent)"}));
}

// The player is dead with an empty deathCause, so the headline falls back to "the dungeon". Depth
// reached is the larger of deepestDepth and the current level's depth: 3 against 2 gives 3.
TEST(EndScreenTest, Lines) {
  game::GameState gs = questState();
  gs.Player.Dead = true;
  gs.deathCause = "";
  gs.kills = 4;
  gs.deepestDepth = 3;
  gs.CurrentLevel.Depth = 2;
  gs.Player.Inventory.Gold = 57;
  std::vector<std::string> lines = endScreenLines(gs, 0);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "You die... the dungeon");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Depth reached ... 3");
  EXPECT_EQ(lines[3], "Monsters slain .. 4");
  EXPECT_EQ(lines[4], "Gold ............ 57");
  EXPECT_EQ(lines[5], "Score ........... " + std::to_string(game::ScoreFor(gs)));
  // A rank of 0 means the run is off the board, so this line replaces the rank line.
  EXPECT_EQ(lines[6], "(your run didn't make the board)");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "R - play again    F2 - Hall of Fame    Q - title");

  gs.deathCause = "a goblin";
  gs.CurrentLevel.Depth = 5;  // deeper than the record: the level's depth counts
  lines = endScreenLines(gs, 2);
  EXPECT_EQ(lines[0], "You die... a goblin");
  EXPECT_EQ(lines[2], "Depth reached ... 5");
  EXPECT_EQ(lines[6], "Hall of Fame rank ... #2");

  gs.Player.Dead = false;
  gs.won = true;
  // A won run that is not dead gets the victory headline, here with rank 1.
  EXPECT_EQ(endScreenLines(gs, 1)[0], "YOU ESCAPE -- VICTORY!");
}

// The unscaled height of the help body, using helpLayout's default 22 for a row and 11 for a
// spacer.
int natural(const std::vector<helpRow>& rows) {
  int n = 0;
  for (const helpRow& r : rows) n += r.spacer() ? 11 : 22;
  return n;
}

TEST(HelpTest, RowsPerView) {
  std::vector<helpRow> top = helpRowsFor(viewTopDown);
  int spacers = 0;
  for (const helpRow& r : top) spacers += r.spacer();
  EXPECT_EQ(top.size() - spacers, 27u);
  EXPECT_EQ(spacers, 4);
  // 27 rows × 22 + 4 spacers × 11 = 594 + 44 = 638.
  EXPECT_EQ(natural(top), 638);
  EXPECT_EQ(top.front(), (helpRow{"Movement", ""}));
  EXPECT_EQ(top.back(), (helpRow{"Abandon this run", "Q  (confirm first)"}));

  // Only the top-down view has the mouse block; Roam has its own movement block.
  auto has = [](const std::vector<helpRow>& rows, const std::string& sec) {
    for (const helpRow& r : rows)
      if (r.sec == sec) return true;
    return false;
  };
  EXPECT_TRUE(has(top, "Mouse"));
  EXPECT_FALSE(has(helpRowsFor(viewText), "Mouse"));
  EXPECT_TRUE(has(helpRowsFor(viewText), "Wait a turn"));
  EXPECT_TRUE(has(helpRowsFor(viewCrawler), "Strafe (toggle F6)"));
  EXPECT_TRUE(has(helpRowsFor(viewRoam), "Free the mouse"));

  auto keysOf = [](const std::vector<helpRow>& rows, const std::string& sec) {
    for (const helpRow& r : rows)
      if (r.sec == sec) return r.keys;
    return std::string("?");
  };
  struct Case {
    const char* sec;
    const char* roam;
    const char* crawler;
    const char* other;
  } cases[] = {
      {"Drop item", "Shift+D  then pick a letter", "d  then pick a letter",
       "d  then pick a letter"},
      {"Throw item", "t  then a letter  (flies the way you face)",
       "t  then a letter  (flies the way you face)", "t  then a letter, then a direction"},
      {"Eat from the ground", "Shift+E  (corpse / food here)", "e  (corpse / food here)",
       "e  (corpse / food here)"},
      {"Close a door", "c  (closes the door you're facing)", "c  (closes the door you're facing)",
       "c  then a direction"},
      {"Drink from a fountain", "right-click  (on a fountain)", "D  (on a fountain)",
       "D  (on a fountain)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keysOf(helpRowsFor(viewRoam), c.sec), c.roam);
    EXPECT_EQ(keysOf(helpRowsFor(viewCrawler), c.sec), c.crawler);
    EXPECT_EQ(keysOf(helpRowsFor(viewTopDown), c.sec), c.other);
    EXPECT_EQ(keysOf(helpRowsFor(viewText), c.sec), c.other);
  }
}

// Heights are scaled down and truncated when the body does not fit. At 700 high the budget is 566
// (134 less than the window), so the scale is 566/638: 22 → 19.5 → 19, 11 → 9, 17 → 15, 24 → 21.
TEST(HelpTest, LayoutShrinksToTheWindow) {
  std::vector<helpRow> rows = helpRowsFor(viewTopDown);
  helpLayout small = computeHelpLayout(rows, 1100, 700);  // budget 566 < 638
  EXPECT_EQ(small.rowH, 19);
  EXPECT_EQ(small.spacerH, 9);
  EXPECT_EQ(small.fontSize, 15);
  EXPECT_EQ(small.titleSize, 21);
  // The scaled body is summed from the scaled heights: 27 × 19 + 4 × 9 = 549.
  EXPECT_EQ(small.body, 27 * 19 + 4 * 9);
  EXPECT_EQ(small.h, small.body + 94);
  EXPECT_EQ(small.w, 600);
  // The box is 600 wide and centred: (1100 − 600) / 2 = 250. Its top is centred too, but never
  // above 20.
  EXPECT_EQ(small.x, 250);
  EXPECT_EQ(small.y, std::max(350 - small.h / 2, 20));
  EXPECT_EQ(small.keyX, 250 + 18 + 264);

  for (int sh : {772, 900}) {
    helpLayout l = computeHelpLayout(rows, 1100, sh);
    EXPECT_EQ(l.rowH, 22);
    EXPECT_EQ(l.spacerH, 11);
    EXPECT_EQ(l.fontSize, 17);
    EXPECT_EQ(l.titleSize, 24);
    EXPECT_EQ(l.body, 638);
  }
  // 772 is the first height whose budget (772 − 134) holds the full 638. At 771, 22 × 637/638
  // truncates to 21.
  EXPECT_EQ(computeHelpLayout(rows, 1100, 771).rowH, 21);

  // A tiny window keeps readable minimums, a narrow one a narrower box, top kept at 20.
  helpLayout tiny = computeHelpLayout(rows, 500, 200);
  // At 200 high the scaled sizes fall below the floors, so the floors hold: 14, 7, 12 and 18. A
  // 500 wide window gives a box 40 narrower, 460.
  EXPECT_EQ(tiny.rowH, 14);
  EXPECT_EQ(tiny.spacerH, 7);
  EXPECT_EQ(tiny.fontSize, 12);
  EXPECT_EQ(tiny.titleSize, 18);
  EXPECT_EQ(tiny.w, 460);
  EXPECT_EQ(tiny.y, 20);
}

ui::Option opt(char32_t key, std::string group) {
  ui::Option o;
  o.Key = key;
  o.Label = "thing";
  o.Group = std::move(group);
  return o;
}

// The box height is rows × 26 + groups × 22 + 102. It is 560 wide and centred: x = (1100 − 560) /
// 2 = 270, y = 380 − h/2.
TEST(MenuBoxTest, Layout) {
  ui::View v;
  v.Mode = ui::ModeInventorySelect;
  v.Title = "Inventory";
  v.Options = {opt('a', "Potions"), opt('b', "Potions"), opt('c', "Weapons")};
  menuBoxLayout l = computeMenuBoxLayout(v, 1100, 760);
  // Two groups, Potions and Weapons: 78 + 44 + 102.
  EXPECT_EQ(l.h, 3 * 26 + 2 * 22 + 102);
  EXPECT_EQ(l.x, 270);
  EXPECT_EQ(l.y, 380 - l.h / 2);
  const int top = l.y + 54;
  // With a title, content starts 54 below the box top. Each group starts with a header 4 below its
  // start and a first row 22 below it. Rows follow every 26. The second group begins after 22 + 2
  // × 26 = 74.
  EXPECT_EQ(l.headerY, (std::vector<int>{top + 4, -1, top + 22 + 52 + 4}));
  EXPECT_EQ(l.rowY, (std::vector<int>{top + 22, top + 48, top + 22 + 52 + 22}));

  // No group anywhere: one group is counted, so the box is 22 taller than its rows, with no
  // header; without a title the rows start 20 below the top.
  v.Title = "";
  v.Options = {opt('a', ""), opt('b', "")};
  l = computeMenuBoxLayout(v, 1100, 760);
  // The no-group case is still counted as one group, adding 22 with no header. Without a title,
  // content starts at y + 20.
  EXPECT_EQ(l.h, 2 * 26 + 22 + 102);
  EXPECT_EQ(l.headerY, (std::vector<int>{-1, -1}));
  EXPECT_EQ(l.rowY, (std::vector<int>{l.y + 20, l.y + 46}));

  // A group that comes back after an ungrouped line is a new group but not a new header.
  v.Options = {opt('a', "Food"), opt('b', ""), opt('c', "Food")};
  l = computeMenuBoxLayout(v, 1100, 760);
  // Food, ungrouped, then Food again counts as three groups (3 × 22). Only the first draws a
  // header, at y + 20 + 4.
  EXPECT_EQ(l.h, 3 * 26 + 3 * 22 + 102);
  EXPECT_EQ(l.headerY[0], l.y + 24);
  EXPECT_EQ(l.headerY[1], -1);
  EXPECT_EQ(l.headerY[2], -1);

  // A direction prompt is 102 tall whatever it holds.
  v.AwaitDirection = true;
  // A direction prompt keeps the fixed 102 whatever options it holds.
  EXPECT_EQ(computeMenuBoxLayout(v, 1100, 760).h, 102);
}

class OverlaysGlTest : public testing::ScreensGlTest {};

// Draws a real menu, then recomputes the layout it should have used, so the click rectangles can
// be checked against the drawn rows.
TEST_F(OverlaysGlTest, MenuRowsFollowTheDrawnMenu) {
  ui::View v;
  v.Mode = ui::ModeDropSelect;
  v.Title = "Drop what?";
  v.Prompt = "Esc to cancel";
  v.Options = {opt('a', "Potions"), opt('b', "Weapons")};
  v.Options[1].Equipped = true;
  v.Options[1].Note = "+2 hit";
  begin();
  drawOverlay(v);
  menuBoxLayout l = computeMenuBoxLayout(v, width, height);
  ASSERT_EQ(overlayRows.size(), 2u);
  EXPECT_EQ(overlayRows[1].key, U'b');
  // Each click rectangle is inset 10 from the box side and starts 2 above the row's text y.
  EXPECT_EQ(overlayRows[1].rect.x, float(l.x + 10));
  EXPECT_EQ(overlayRows[1].rect.y, float(l.rowY[1] - 2));
  // 540 is the box width less twice the 10 inset, and 26 is the row pitch, so neighbouring rows'
  // rectangles touch without overlapping.
  EXPECT_EQ(overlayRows[1].rect.width, 540);
  EXPECT_EQ(overlayRows[1].rect.height, 26);
  // Box fill and outline.
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(l.x + 550, l.y + 5),
                      blended({10, 12, 18, 240}, testing::windowClear)));
  // The left edge at x = l.x carries the outline colour, while the point near the right edge shows
  // the fill blended at alpha 240 over the clear colour.
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(l.x, l.y + 40), {58, 67, 80, 255}));
  // The title in gold, "(equipped)" in green.
  EXPECT_GT(countNear(l.x + 20, l.y + 20, l.x + 300, l.y + 44, {232, 192, 96, 255}, 30), 20);
  EXPECT_GT(countNear(l.x + 20, l.rowY[1], l.x + 540, l.rowY[1] + 20, {111, 207, 111, 255}, 30),
            20);
  EndDrawing();

  // No menu: nothing drawn and no rows left for the next frame's clicks.
  begin();
  // An empty View has no menu, so drawOverlay must clear overlayRows. Otherwise a click in the
  // next frame could hit a stale row.
  drawOverlay(ui::View{});
  EXPECT_TRUE(overlayRows.empty());
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(l.x + 550, l.y + 5), testing::windowClear));
  EndDrawing();
}

TEST_F(OverlaysGlTest, EndScreenAndHelpBoxes) {
  game::GameState gs = questState();
  gs.Player.Dead = true;
  begin();
  drawEndScreen(gs, 0);
  // panel(520, 9) in 1100 x 760: (290, 243), 520 by 274.
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(290, 300), {120, 128, 145, 255}));
  EXPECT_TRUE(
      rgbNear(gfxtest::windowPixel(800, 500), blended({16, 18, 26, 240}, testing::windowClear)));
  EXPECT_GT(countNear(310, 263, 700, 291, {255, 120, 110, 255}, 30), 20);  // the red headline
  EndDrawing();

  begin();
  drawHelp(viewTopDown);
  helpLayout l = computeHelpLayout(helpRowsFor(viewTopDown), width, height);
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(l.x, l.y + 100), {120, 128, 145, 255}));
  EXPECT_GT(countNear(l.x + 18, l.y + 18, l.x + 200, l.y + 44, hudTitleCol, 30), 20);  // "CONTROLS"
  // The gold count starts at keyX and covers the first five row heights below the title area, so
  // it measures the keys column only.
  EXPECT_GT(countNear(l.keyX, l.y + 52, l.x + l.w, l.y + 52 + 5 * 22, {232, 192, 96, 255}, 30), 50);
  EndDrawing();
}

}  // namespace
}  // namespace vorn::native
