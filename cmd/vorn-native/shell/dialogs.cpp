/*
 * Draws the two boxes that sit over any screen: a toast centred near the bottom and sized to its
 * message, and the abandon-run question laid out inside a standard panel.
 */
#include "dialogs.h"

#include "font/ui_text.h"

namespace vorn::native {

Rectangle toastBox(int msgW, int screenW, int screenH) {
  // The 40 extra pixels give 20 on each side. For example, msgW 200 on a 1280x720 screen gives w
  // 240, x 640-120=520, y 630 and height 40.
  const int w = msgW + 40;
  return Rectangle{float(screenW / 2 - w / 2), float(screenH - 90), float(w), 40};
}

void drawToast(const std::string& msg) {
  const int sh = GetScreenHeight();
  Rectangle box = toastBox(textWidth(msg, 20), GetScreenWidth(), sh);
  const int x = int(box.x), y = int(box.y), w = int(box.width), h = int(box.height);
  DrawRectangle(x, y, w, h, Color{16, 18, 26, 235});
  DrawRectangleLines(x, y, w, h, Color{120, 128, 145, 255});
  // The text starts 20 in from the box's left edge and 10 below its top (sh-90), so size-20 text
  // sits centred in the 40-high box.
  text(msg, x + 20, sh - 80, 20, Color{232, 232, 216, 255});
}

void drawConfirmAbandon() {
  PanelBox p = panel(460, 4);
  text("Abandon this run?", p.innerX, p.innerY, 24, Color{255, 120, 110, 255});
  text("Your progress will be lost.", p.innerX, p.innerY + 34, 18, Color{200, 200, 180, 255});
  text("Y - abandon      N / Esc - keep playing", p.innerX, p.innerY + 66, 18,
       Color{150, 156, 168, 255});
}

}  // namespace vorn::native
