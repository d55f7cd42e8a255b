// The status panel, the latest messages and the frame rate drawn over the 3D views. The HUD
// only reads the game state; the text view carries the same facts in its own frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/state.h"
#include "gfx/gfx.h"

namespace vorn::native {

inline constexpr Color hudPanelBG{8, 10, 16, 184};
inline constexpr Color hudBorder{42, 47, 58, 255};
inline constexpr Color hudTitleCol{232, 192, 96, 255};
inline constexpr Color hudStatsCol{184, 192, 200, 255};
inline constexpr Color hudBarBG{26, 31, 40, 255};
inline constexpr Color hpGreen{76, 175, 80, 255};
inline constexpr Color hpAmber{216, 160, 32, 255};
inline constexpr Color hpRed{216, 48, 32, 255};
inline constexpr Color logBG{8, 10, 16, 168};
inline constexpr Color logOld{121, 130, 140, 255};
inline constexpr Color logLatest{241, 244, 248, 255};

inline constexpr int hudBarW = 276;  // HP bar width in pixels
inline constexpr int hudMessages = 3;

// The colour of a hunger label: grey when fed, yellow when hungry, green when satiated and
// red for anything worse.
Color hungerColor(const std::string& label);

// The filled part of the HP bar: its width in pixels and its colour.
struct hpBarFill {
  int w = 0;
  Color colour{};
};
hpBarFill hudHPBar(int64_t hitPoints, int64_t maxHitPoints);

// The four stat lines of the status panel, top to bottom.
std::vector<std::string> hudStatLines(const game::GameState& gs);

// Where the message box goes for n messages (1 to 3) whose widest is `widest` pixels wide at
// size 18; line i (0 the oldest) is drawn at (22, lineY[i]).
struct hudMessageBox {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<int> lineY;
};
hudMessageBox hudMessageLayout(int n, int widest, int screenW, int screenH);

// Draws the whole HUD for the current window.
void drawHUD(const game::GameState& gs);

}  // namespace vorn::native
