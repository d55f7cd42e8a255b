// The 2D layers over the play views: the quest intro of a new run, the end screen, the
// controls help of each view, and the controller's open menu or prompt as a box whose rows
// can be clicked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/state.h"
#include "gfx/gfx.h"
#include "ui/controller.h"
#include "shell/views.h"

namespace vorn::native {

// One line of the help box: an action and its keys, a section title (keys empty) or a
// spacer (both empty).
struct helpRow {
  std::string sec;
  std::string keys;

  bool spacer() const { return sec.empty() && keys.empty(); }
  bool operator==(const helpRow&) const = default;
};

// A clickable menu row: its screen rectangle and the option's key.
struct overlayRow {
  Rectangle rect{};
  char32_t key = 0;
};

// The rows of the menu drawn in the current frame, rebuilt by every drawOverlay call; empty
// when no menu is open. The play input reads them for clicks in the next frame.
extern std::vector<overlayRow> overlayRows;

// Greedy word wrap by pixel width: words split at white space, a line closes when the next
// word would make it wider than maxW. An overlong word keeps a line of its own.
std::vector<std::string> wrapText(const std::string& s, int maxW, int size);
std::vector<std::string> wrapText(const std::string& s, int maxW,
                                  const std::function<int(const std::string&)>& width);

// The intro's body lines before wrapping.
std::vector<std::string> introBodyLines(const game::GameState& gs);
void drawIntro(const game::GameState& gs);

// The end screen's nine lines; myRank is the run's hall-of-fame place, 0 when off the board.
std::vector<std::string> endScreenLines(const game::GameState& gs, int64_t myRank);
void drawEndScreen(const game::GameState& gs, int64_t myRank);

// The help rows for a view mode.
std::vector<helpRow> helpRowsFor(viewMode view);

// The help box's sizes and place in a window of the given size.
struct helpLayout {
  int rowH = 22, spacerH = 11, fontSize = 17, titleSize = 24;
  int body = 0;
  int x = 0, y = 0, w = 0, h = 0;
  int keyX = 0;
};
helpLayout computeHelpLayout(const std::vector<helpRow>& rows, int screenW, int screenH);
void drawHelp(viewMode view);

// The menu box's place, and per option the y of its row and of the group header drawn
// above it (-1 when none).
struct menuBoxLayout {
  int x = 0, y = 0, w = 560, h = 0;
  std::vector<int> rowY;
  std::vector<int> headerY;
};
menuBoxLayout computeMenuBoxLayout(const ui::View& v, int screenW, int screenH);
void drawOverlay(const ui::View& v);

}  // namespace vorn::native
