/*
 * Draws the status panel, the HP bar, the hunger label, the recent messages and the frame rate
 * over the scene. Four pure helpers turn the state and the window size into colours, widths, text
 * and positions. drawHUD calls them each frame, drawing the panel first and the message box after,
 * and only reads the game state. The file-local constants fix the panel's pixel geometry.
 */
#include "hud.h"

#include <algorithm>
#include <cstdio>

#include "game/item.h"
#include "game/log.h"
#include "text_format.h"
#include "font/ui_text.h"

namespace vorn::native {

namespace {

// The panel covers x 10 to 309, so its one-pixel outline lands on those two columns.
constexpr int panelX = 10, panelY = 10, panelW = 300, panelH = 172;
constexpr int statX = 22;
constexpr int statSize = 18;
// One y position per stat line. drawHUD indexes this with each line's index, so hudStatLines must
// return no more than four lines.
constexpr int statY[] = {42, 66, 90, 114};
constexpr int barY = 138, barH = 8;
constexpr int hungerY = 152;
constexpr int msgSize = 18, msgLineH = 24;

}  // namespace

// Labels are matched exactly; any other label, an empty one included, is red.
Color hungerColor(const std::string& label) {
  if (label == "Fed") return Color{138, 138, 138, 255};
  if (label == "Hungry") return Color{255, 215, 95, 255};
  if (label == "Satiated") return Color{95, 215, 95, 255};
  return Color{255, 95, 95, 255};
}

hpBarFill hudHPBar(int64_t hitPoints, int64_t maxHitPoints) {
  double fraction = 0;
  // A maximum of zero or below leaves the fraction at 0, so no division happens and the bar is
  // empty and red. The clamp makes HP above the maximum fill the bar and negative HP empty it.
  if (maxHitPoints > 0) fraction = std::clamp(double(hitPoints) / double(maxHitPoints), 0.0, 1.0);
  hpBarFill fill;
  // The width is truncated: 6/10 gives 276 × 0.6 = 165.6, drawn as 165.
  fill.w = static_cast<int>(hudBarW * fraction);
  // The comparisons are strict: 5/10 is amber, not green, and 1/4 is red, not amber.
  fill.colour = fraction > 0.5 ? hpGreen : fraction > 0.25 ? hpAmber : hpRed;
  return fill;
}

std::vector<std::string> hudStatLines(const game::GameState& gs) {
  const game::Player& p = gs.Player;
  const game::Inventory& inv = p.Inventory;
  // A blank occupation name is shown as "wanderer".
  std::string occupation = gs.Occupation.Name.empty() ? "wanderer" : gs.Occupation.Name;

  std::vector<std::string> lines;
  lines.push_back(format("%s   Lv %lld  XP %lld", occupation.c_str(), (long long)p.Level,
                         (long long)p.Experience));
  lines.push_back(format("HP %lld/%lld   AC %lld   gold %lld", (long long)p.HitPoints,
                         (long long)p.MaxHitPoints, (long long)game::EffectiveAC(gs),
                         (long long)inv.Gold));
  const game::Item* weapon = inv.WeaponItem();
  std::string wp = "wp: " + (weapon ? game::DisplayName(*weapon) : std::string("-"));
  // The acid count is appended whenever it is positive, even when the weapon slot shows "-".
  if (p.AcidHits > 0) wp += format("  [acid %lld]", (long long)p.AcidHits);
  lines.push_back(wp);
  const game::Item* armor = inv.ArmorItem();
  lines.push_back("ar: " + (armor ? game::DisplayName(*armor) : std::string("-")));
  return lines;
}

// For n = 3, widest 200 in a 1100 × 760 window: w = min(224, 660) = 224, h = 3 × 24 + 16 = 88, y =
// 760 − 72 − 26 = 662, and the lines sit at 670, 694 and 718. The box's bottom is always 10 pixels
// above the window's edge. The width cap of three fifths uses integer division, so it rounds down.
hudMessageBox hudMessageLayout(int n, int widest, int screenW, int screenH) {
  hudMessageBox box;
  box.x = 10;
  box.w = std::min(widest + 24, 3 * screenW / 5);
  box.h = n * msgLineH + 16;
  box.y = screenH - n * msgLineH - 26;
  for (int i = 0; i < n; i++) box.lineY.push_back(screenH - n * msgLineH - 18 + i * msgLineH);
  return box;
}

void drawHUD(const game::GameState& gs) {
  // The window size is read once, so the message box and the frame counter use the same size
  // within a frame.
  const int sw = GetScreenWidth(), sh = GetScreenHeight();

  DrawRectangle(panelX, panelY, panelW, panelH, hudPanelBG);
  DrawRectangleLines(panelX, panelY, panelW, panelH, hudBorder);
  text(gs.CurrentLevel.Name, 22, 18, 22, hudTitleCol);
  std::vector<std::string> stats = hudStatLines(gs);
  for (size_t i = 0; i < stats.size(); i++) text(stats[i], statX, statY[i], statSize, hudStatsCol);

  hpBarFill fill = hudHPBar(gs.Player.HitPoints, gs.Player.MaxHitPoints);
  DrawRectangle(statX, barY, hudBarW, barH, hudBarBG);
  // A zero-width fill is skipped, leaving only the bar's background.
  if (fill.w > 0) DrawRectangle(statX, barY, fill.w, barH, fill.colour);

  std::string hunger = game::HungerStatus(gs);
  text(hunger, statX, hungerY, statSize, hungerColor(hunger));

  // Up to hudMessages lines are asked for. With none, no box is drawn at all.
  std::vector<std::string> messages = game::RecentMessages(gs, hudMessages);
  if (!messages.empty()) {
    int widest = 0;
    for (const std::string& m : messages) widest = std::max(widest, textWidth(m, msgSize));
    const int n = static_cast<int>(messages.size());
    hudMessageBox box = hudMessageLayout(n, widest, sw, sh);
    DrawRectangle(box.x, box.y, box.w, box.h, logBG);
    // The last message is the newest and is drawn bright; the older ones are grey.
    for (int i = 0; i < n; i++)
      text(messages[i], 22, box.lineY[i], msgSize, i == n - 1 ? logLatest : logOld);
  }

  // The frame counter sits 90 pixels in from the right edge, clear of the panel.
  DrawFPS(sw - 90, 12);
}

}  // namespace vorn::native
