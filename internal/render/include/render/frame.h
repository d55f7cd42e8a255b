// The text frame: the game state composed into 80 columns by 30 lines of characters
// coloured with xterm-256 escapes. Pure: it reads the state and returns a string, and
// draws, plays and writes nothing. The text view parses the frame back into cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/log.h"
#include "game/state.h"

namespace vorn::render {

inline constexpr int64_t FrameWidth = 80;   // columns
inline constexpr int64_t FrameHeight = 30;  // lines: header, 22 map rows, divider, 6 more
inline constexpr int64_t logLines = 3;      // message lines in the frame

// Colour numbers of the fixed parts of the frame.
inline constexpr int64_t colorDim = 240;  // rules, remembered cells, older message rows
inline constexpr int64_t colorTitle = 201;
inline constexpr int64_t colorLevelName = 231;
inline constexpr int64_t colorGold = 220;
inline constexpr int64_t colorPlayer = 226;

// The screen-clear prefix every frame starts with, with or without colour: erase the
// display, then cursor home.
inline constexpr std::string_view clearPrefix = "\x1b[2J\x1b[H";
inline constexpr std::string_view resetEscape = "\x1b[0m";

// The whole frame. Only the text view calls it, once per drawn frame.
std::string Render(const game::GameState& gs);

// False when NO_COLOR is set (to anything, the empty string included) or TERM is "dumb".
// Read from the environment on every call.
bool colorEnabled();

// ESC "[38;5;N m" and the bold form ESC "[1;38;5;N m".
std::string fgEscape(int64_t color);
std::string boldEscape(int64_t color);

// Depth bands: up to 3, 4 to 6, 7 to 10, 11 and deeper.
int64_t themeFloor(int64_t depth);
int64_t themeWall(int64_t depth);

// A map cell's look: the glyph (one code point) and its colour escape.
struct cellLook {
  char32_t glyph = U'.';
  std::string color;
};
cellLook glyphFor(uint8_t kind, int64_t depth);

int64_t hpColor(int64_t hp, int64_t max);
int64_t hungerColor(std::string_view label);
int64_t logKindColor(game::LogKind kind);

// One message-pane row.
struct row {
  std::string text;
  game::LogKind kind = game::LogNeutral;
};

// The parts of the frame, each ending in "\n" (hpBar excepted).
std::string header(std::string_view levelName);
std::string divider();
std::string footer();
std::string mapRows(const game::GameState& gs);
// The map rows written onto the end of out.
void appendMapRows(std::string& out, const game::GameState& gs);
std::string hpBar(int64_t hp, int64_t max, int64_t width);
std::string statusLine(const game::GameState& gs);
std::string statusEquipName(std::string_view name);
std::string statusEquipLine(const game::GameState& gs);
std::vector<row> messageRows(const game::GameState& gs);
std::string messagePane(const game::GameState& gs);

}  // namespace vorn::render
