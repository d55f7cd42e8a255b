/*
 * Builds and draws the modal overlays: the quest intro, the end screen, the controls help and the
 * command menu. For each there is a pure function that turns the state, view or window size into
 * lines or a layout, and a draw function that renders the result with the shared text helper.
 * drawOverlay also rebuilds overlayRows on every call. It records, for each menu option drawn, the
 * rectangle the option covers and its key.
 */
#include "overlays.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "game/scoreboard.h"
#include "hud.h"
#include "render/text.h"
#include "text_format.h"
#include "font/ui_text.h"

namespace vorn::native {

// Cleared by every drawOverlay call, so it is empty while no menu is showing.
std::vector<overlayRow> overlayRows;

namespace {

constexpr Color bodyCol{200, 200, 180, 255};
constexpr Color hintCol{150, 156, 168, 255};
constexpr Color goldCol{232, 192, 96, 255};
constexpr Color boxFill{16, 18, 26, 240};
constexpr Color boxOutline{120, 128, 145, 255};
constexpr Color menuFill{10, 12, 18, 240};
constexpr Color menuOutline{58, 67, 80, 255};
constexpr Color actionCol{205, 211, 218, 255};
constexpr Color groupCol{122, 130, 144, 255};
constexpr Color equippedCol{111, 207, 111, 255};
constexpr Color noteCol{106, 116, 128, 255};
constexpr Color promptCol{138, 148, 160, 255};

constexpr int introWrapW = 680;
constexpr int introSize = 20;
constexpr int lineH = 26;


}  // namespace

// Greedy word wrap. Words are split on whitespace, so repeated, leading and trailing spaces are
// lost. A single word wider than maxW gets a line of its own and is never split. Blank input
// yields one empty line. Example, where width is 10 per character and maxW is 50: "aa bb cc" gives
// "aa bb" (50 fits) and then "cc", because "aa bb cc" measures 80.
std::vector<std::string> wrapText(const std::string& s, int maxW,
                                  const std::function<int(const std::string&)>& width) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return {""};
  std::vector<std::string> lines;
  std::string line = words[0];
  for (size_t i = 1; i < words.size(); i++) {
    std::string longer = line + " " + words[i];
    if (width(longer) > maxW) {
      lines.push_back(line);
      line = words[i];
    } else {
      line = longer;
    }
  }
  lines.push_back(line);
  return lines;
}

// Measures candidate lines with the UI text width at the given font size.
std::vector<std::string> wrapText(const std::string& s, int maxW, int size) {
  return wrapText(s, maxW, [size](const std::string& t) { return textWidth(t, size); });
}

// Empty strings act as spacer lines. The claim line is left out when the quest names no item.
std::vector<std::string> introBodyLines(const game::GameState& gs) {
  std::vector<std::string> body;
  body.push_back(gs.OccupationLine);
  body.push_back("");
  for (const std::string& l : gs.Quest.Intro) body.push_back(l);
  body.push_back("");
  if (!gs.Quest.ItemName.empty())
    body.push_back("Descend to the bottom, claim " + gs.Quest.ItemName + ", and escape alive.");
  body.push_back("");
  body.push_back("(press any key to begin your descent)");
  return body;
}

void drawIntro(const game::GameState& gs) {
  std::vector<std::string> wrapped;
  // Blank lines are pushed as they are, keeping the spacers between paragraphs.
  for (const std::string& line : introBodyLines(gs)) {
    if (line.empty()) {
      wrapped.push_back("");
      continue;
    }
    for (std::string& w : wrapText(line, introWrapW, introSize)) wrapped.push_back(std::move(w));
  }
  // The panel gets two rows beyond the body: one for the title and one for the gap after it. The
  // body starts two line heights below the title.
  PanelBox p = panel(720, static_cast<int>(wrapped.size()) + 2);
  text(gs.Quest.Title, p.innerX, p.innerY, 28, RAYWHITE);
  for (size_t i = 0; i < wrapped.size(); i++)
    text(wrapped[i], p.innerX, p.innerY + (int(i) + 2) * lineH, introSize, bodyCol);
}

// The death line falls back to "the dungeon" when the cause is empty. The depth is the larger of
// the deepest depth reached and the current level. A rank of zero or below shows the off-the-board
// note.
std::vector<std::string> endScreenLines(const game::GameState& gs, int64_t myRank) {
  std::vector<std::string> lines;
  if (game::IsVictory(gs)) {
    lines.push_back("YOU ESCAPE -- VICTORY!");
  } else {
    std::string cause = game::DeathCause(gs);
    lines.push_back("You die... " + (cause.empty() ? std::string("the dungeon") : cause));
  }
  lines.push_back("");
  int64_t depth = std::max(gs.deepestDepth, gs.CurrentLevel.Depth);
  lines.push_back(format("Depth reached ... %lld", (long long)depth));
  lines.push_back(format("Monsters slain .. %lld", (long long)game::Kills(gs)));
  lines.push_back(format("Gold ............ %lld", (long long)gs.Player.Inventory.Gold));
  lines.push_back(format("Score ........... %lld", (long long)game::ScoreFor(gs)));
  lines.push_back(myRank > 0 ? format("Hall of Fame rank ... #%lld", (long long)myRank)
                             : std::string("(your run didn't make the board)"));
  lines.push_back("");
  lines.push_back("R - play again    F2 - Hall of Fame    Q - title");
  return lines;
}

void drawEndScreen(const game::GameState& gs, int64_t myRank) {
  std::vector<std::string> lines = endScreenLines(gs, myRank);
  PanelBox p = panel(520, 9);
  // The heading is green for a victory and red for a death, and it is drawn larger than the rest.
  Color headCol = game::IsVictory(gs) ? Color{120, 230, 140, 255} : Color{255, 120, 110, 255};
  text(lines[0], p.innerX, p.innerY, 28, headCol);
  for (size_t i = 1; i < lines.size(); i++)
    text(lines[i], p.innerX, p.innerY + int(i) * lineH, 20, bodyCol);
}

// A row with both fields empty is a spacer; a row with empty keys is a section heading. The
// movement block depends on the view, and the item, world and game blocks follow it.
std::vector<helpRow> helpRowsFor(viewMode view) {
  const bool roam = view == viewRoam;
  const bool crawler = view == viewCrawler;
  std::vector<helpRow> rows;
  if (roam) {
    rows = {
        {"Movement (Roam)", ""},
        {"Move / strafe", "W A S D"},
        {"Look around", "move the mouse"},
        {"Turn (Lockstep feel)", "Q E   90-degree snap-turn"},
        {"Toggle feel", "F7   free-look <-> Lockstep"},
        {"Attack ahead", "left-click"},
        {"Use / descend here", "right-click  (stairs, altar, loot)"},
        {"Free the mouse", "Esc   (click to re-capture)"},
    };
  } else if (crawler) {
    rows = {
        {"Movement (Crawler)", ""},
        {"Turn left / right", "h l"},
        {"Step forward / back", "k j"},
        {"Strafe (toggle F6)", "y u b n"},
        {"Go down / up stairs", "> down   < up  (on a stair)"},
    };
  } else {
    rows = {
        {"Movement", ""},
        {"Move", "h j k l  or arrows"},
        {"Move diagonally", "y u b n"},
        {"Wait a turn", "."},
        {"Go down / up stairs", "> down   < up  (on a stair)"},
    };
  }

  // Roam and crawler are the facing views: throwing and closing a door use the facing instead of
  // asking for a direction. Roam also binds drop and eat to Shift letters and drinking to
  // right-click.
  const bool facing = roam || crawler;
  const std::string dropKeys = roam ? "Shift+D  then pick a letter" : "d  then pick a letter";
  const std::string throwKeys =
      facing ? "t  then a letter  (flies the way you face)" : "t  then a letter, then a direction";
  const std::string eatKeys = roam ? "Shift+E  (corpse / food here)" : "e  (corpse / food here)";
  const std::string closeKeys =
      facing ? "c  (closes the door you're facing)" : "c  then a direction";
  const std::string drinkKeys = roam ? "right-click  (on a fountain)" : "D  (on a fountain)";

  std::vector<helpRow> common = {
      {"", ""},
      {"Items", ""},
      {"Pick up", ",  (grab what's on your tile)"},
      {"Use / equip item", "i  then pick a letter"},
      {"Drop item", dropKeys},
      {"Throw item", throwKeys},
      {"Eat from the ground", eatKeys},
      {"Auto-pickup", "A  (off / skip corpses / all)"},
      {"", ""},
      {"The world", ""},
      {"Close a door", closeKeys},
      {"Drink from a fountain", drinkKeys},
      {"Offer at an altar", "O  (on an altar)"},
  };
  rows.insert(rows.end(), common.begin(), common.end());

  // The mouse block is listed only for the top-down view.
  if (view == viewTopDown) {
    std::vector<helpRow> mouse = {
        {"", ""},
        {"Mouse", ""},
        {"Walk / attack", "click a tile / a monster"},
        {"Descend / pick up", "double-click your own tile"},
    };
    rows.insert(rows.end(), mouse.begin(), mouse.end());
  }

  std::vector<helpRow> game = {
      {"", ""},
      {"Game", ""},
      {"Toggle map view", "Z  (follow <-> whole map)"},
      {"Cycle view", "F4  (top-down / text / crawler / roam)"},
      {"Save & quit", "S"},
      {"Show / hide this help", "?"},
      {"Cancel a command", "Esc"},
      {"Play again (when dead)", "R"},
      {"Abandon this run", "Q  (confirm first)"},
  };
  rows.insert(rows.end(), game.begin(), game.end());
  return rows;
}

// The natural height is 22 per row and 11 per spacer. If it exceeds the window height minus 134,
// rows shrink in proportion, with floors on each size. For example, a natural 660 in a 480-high
// window gives a budget of 346; 346 × 22 / 660 = 11 is raised to a row height of 14, giving spacer
// 7, font 12 and title 18. The natural > 0 check keeps the division from ever dividing by zero.
helpLayout computeHelpLayout(const std::vector<helpRow>& rows, int screenW, int screenH) {
  helpLayout l;
  int natural = 0;
  for (const helpRow& r : rows) natural += r.spacer() ? 11 : 22;
  const int budget = screenH - 134;
  if (natural > budget && natural > 0) {
    l.rowH = std::max(budget * 22 / natural, 14);
    l.spacerH = l.rowH / 2;
    l.fontSize = std::max(l.rowH - 4, 12);
    l.titleSize = std::max(l.rowH + 2, 18);
  }
  l.body = 0;
  for (const helpRow& r : rows) l.body += r.spacer() ? l.spacerH : l.rowH;
  // The width is at most 600, and narrow windows keep 20 pixels on each side. The top never goes
  // above 20, even for a box taller than the window. The key column starts 44 % of the way across.
  l.w = std::min(screenW - 40, 600);
  l.h = l.body + 94;
  l.x = screenW / 2 - l.w / 2;
  l.y = std::max(screenH / 2 - l.h / 2, 20);
  l.keyX = l.x + 18 + l.w * 44 / 100;
  return l;
}

void drawHelp(viewMode view) {
  std::vector<helpRow> rows = helpRowsFor(view);
  helpLayout l = computeHelpLayout(rows, GetScreenWidth(), GetScreenHeight());
  DrawRectangle(l.x, l.y, l.w, l.h, boxFill);
  DrawRectangleLines(l.x, l.y, l.w, l.h, boxOutline);
  text("CONTROLS", l.x + 18, l.y + 18, l.titleSize, hudTitleCol);
  // Rows start 52 below the box's top, and the footer sits 72 below its top plus the body height.
  int y = l.y + 52;
  for (const helpRow& r : rows) {
    if (r.spacer()) {
      y += l.spacerH;
      continue;
    }
    if (r.keys.empty()) {
      text(r.sec, l.x + 18, y, l.fontSize, hintCol);
    } else {
      text(r.sec, l.x + 18, y, l.fontSize, actionCol);
      text(r.keys, l.keyX, y, l.fontSize, goldCol);
    }
    y += l.rowH;
  }
  text("Press ? or Esc to close", l.x + 18, l.y + l.body + 72, std::max(l.fontSize - 2, 13),
       hintCol);
}

// A direction prompt gets a fixed height of 102 with no option rows. Otherwise the height is 26
// per option, 22 per group change (the first option counts as one) and 102 for the title, the
// margins and the prompt. The box's left edge is 280 left of the window's centre.
menuBoxLayout computeMenuBoxLayout(const ui::View& v, int screenW, int screenH) {
  menuBoxLayout l;
  const int options = static_cast<int>(v.Options.size());
  int groups = 0;
  for (int i = 0; i < options; i++)
    if (i == 0 || v.Options[i].Group != v.Options[i - 1].Group) groups++;
  l.h = v.AwaitDirection ? 102 : options * 26 + groups * 22 + 102;
  l.x = screenW / 2 - 280;
  l.y = screenH / 2 - l.h / 2;
  // Rows start 20 below the top without a title and 54 below it with one.
  int rowY = v.Title.empty() ? l.y + 20 : l.y + 54;
  std::string lastGroup;
  for (const ui::Option& o : v.Options) {
    int header = -1;
    // A header goes only where a non-empty group differs from the last one headed; other rows get
    // −1. lastGroup is not reset by an empty group, so the sequence A, none, A heads A only once.
    if (!o.Group.empty() && o.Group != lastGroup) {
      header = rowY + 4;
      lastGroup = o.Group;
      rowY += 22;
    }
    l.headerY.push_back(header);
    l.rowY.push_back(rowY);
    rowY += 26;
  }
  return l;
}

void drawOverlay(const ui::View& v) {
  overlayRows.clear();
  // With no menu open, nothing is drawn, but the rows were already cleared above.
  if (v.Mode == ui::ModeNone) return;
  menuBoxLayout l = computeMenuBoxLayout(v, GetScreenWidth(), GetScreenHeight());
  DrawRectangle(l.x, l.y, l.w, l.h, menuFill);
  DrawRectangleLines(l.x, l.y, l.w, l.h, menuOutline);
  if (!v.Title.empty()) text(v.Title, l.x + 20, l.y + 20, 24, goldCol);
  for (size_t i = 0; i < v.Options.size(); i++) {
    const ui::Option& o = v.Options[i];
    const int y = l.rowY[i];
    if (l.headerY[i] >= 0) text("-- " + o.Group + " --", l.x + 20, l.headerY[i], 16, groupCol);
    // Each option's clickable band is 540 × 26, starting 10 pixels inside the box and 2 pixels
    // above the text.
    overlayRows.push_back(overlayRow{Rectangle{float(l.x + 10), float(y - 2), 540, 26}, o.Key});
    const std::string key = render::utf8(o.Key);
    text(key + ")", l.x + 20, y, 20, goldCol);
    // The label, the optional "(equipped)" marker and the note follow one another, each placed
    // after the measured width of the previous piece plus a space.
    int at = l.x + 20 + textWidth(key + ") ", 20);
    text(o.Label, at, y, 20, actionCol);
    if (o.Equipped) {
      at += textWidth(o.Label + " ", 20);
      text("(equipped)", at, y, 20, equippedCol);
      at += textWidth("(equipped) ", 20);
    } else {
      at += textWidth(o.Label + " ", 20);
    }
    if (!o.Note.empty()) text("(" + o.Note + ")", at, y + 2, 16, noteCol);
  }
  // The prompt sits 36 pixels above the box's bottom edge, below the last option row.
  if (!v.Prompt.empty()) text(v.Prompt, l.x + 20, l.y + l.h - 36, 16, promptCol);
}

}  // namespace vorn::native
