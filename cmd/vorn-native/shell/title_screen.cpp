/*
 * Loads the embedded logo into a texture, lays out and draws the title screen, and reports clicks
 * on its buttons. Clicks rest on frameCounter and lastTapFrame, so tickClicks must run once per
 * frame before any click query, which makes a tap count only in the frame it was detected.
 * drawTitle recomputes the layout every frame from the window and logo size and stores the button
 * rectangles in the globals that descendClicked, rendererClicked and quitClicked test. A click
 * therefore hits what the last drawn frame showed, and nothing before the first one.
 */
#include "title_screen.h"

#include <algorithm>
#include <cmath>

#include "embed/native_store.h"
#include "game/state.h"
#include "font/ui_text.h"

namespace vorn::native {

Texture2D logoTex{};
viewMode titleView = viewTopDown;
uint64_t frameCounter = 0;
uint64_t lastTapFrame = 0;
Rectangle descendBtn{};
Rectangle rendererBtn{};
Rectangle quitBtn{};

namespace {

constexpr Color goldCol{232, 192, 96, 255};
constexpr Color hintCol{150, 156, 168, 255};

bool clickedIn(Rectangle r) {
  return leftClicked() && CheckCollisionPointRec(GetMousePosition(), r);
}

}  // namespace

// A missing file, an image that does not decode or a texture that fails to upload each leave
// logoTex with id 0, which drawTitle takes as no logo; the CPU-side image is freed once it has
// been uploaded.
void loadLogo() {
  auto png = embed::NativeStore().ReadFile("logo.png");
  if (!png) return;
  Image img = LoadImageFromMemory(".png", reinterpret_cast<const unsigned char*>(png->data()),
                                  static_cast<int>(png->size()));
  if (img.data == nullptr) return;
  logoTex = LoadTextureFromImage(img);
  UnloadImage(img);
  // Bilinear filtering smooths the logo, which computeTitleLayout may scale down.
  if (logoTex.id != 0) SetTextureFilter(logoTex, TEXTURE_FILTER_BILINEAR);
}

void unloadLogo() {
  if (logoTex.id != 0) UnloadTexture(logoTex);
  logoTex = Texture2D{};
}

void tickClicks() {
  frameCounter++;
  if (GetGestureDetected() == GESTURE_TAP) lastTapFrame = frameCounter;
}

// A tap counts only while frameCounter still equals the frame in which tickClicks noted it; the
// next tickClicks moves the counter on, so a held touch clicks once.
bool leftClicked() {
  return IsMouseButtonPressed(MOUSE_BUTTON_LEFT) || lastTapFrame == frameCounter;
}
bool descendClicked() { return clickedIn(descendBtn); }
bool rendererClicked() { return clickedIn(rendererBtn); }
bool quitClicked() { return clickedIn(quitBtn); }

// The scale fits the logo first to the width cap min(screenW - 80, 560), then to 0.42 of the
// height, and never exceeds 1. For 1100 by 760 and a 600 by 400 logo, 560 / 600 = 0.933 would make
// it 373 tall, which is over 319.2, so the scale is 319.2 / 400 = 0.798 and logoBottom is 76 +
// 319.2 = 395.2.
titleLayout computeTitleLayout(int screenW, int screenH, int logoW, int logoH) {
  titleLayout l;
  // The halving uses integers, so a 1101-wide window centres on 550.
  const float cx = float(screenW / 2);
  l.logoTop = 0.1f * float(screenH);
  if (logoW > 0 && logoH > 0) {
    const float maxW = float(std::min(screenW - 80, 560));
    const float maxH = 0.42f * float(screenH);
    float scale = maxW / float(logoW);
    if (float(logoH) * scale > maxH) scale = maxH / float(logoH);
    if (scale > 1) scale = 1;
    l.logoScale = scale;
    l.logoX = cx - float(logoW) * scale / 2;
    l.logoBottom = l.logoTop + float(logoH) * scale;
  } else {
    // Without a logo the text title gets a box 60 tall, starting 90 left of centre.
    l.logoX = cx - 90;
    l.logoBottom = l.logoTop + 60;
  }
  // Truncated to whole pixels, so 395.2 + 8 gives 403.
  l.brandY = static_cast<int>(l.logoBottom + 8);
  l.nameY = l.logoBottom + 74;
  l.nameBox = Rectangle{cx - 180, l.nameY, 360, 40};
  const float descendY = l.nameY + 58;
  l.descend = Rectangle{cx - 100, descendY, 200, 44};
  l.renderer = Rectangle{cx - 100, descendY + 56, 200, 44};
  l.quit = Rectangle{cx - 100, descendY + 112, 200, 44};
  l.hint1 = Vector2{cx - 160, descendY + 180};
  l.hint2 = Vector2{cx - 215, descendY + 204};
  return l;
}

void drawButton(Rectangle rect, const std::string& label) {
  const bool over = CheckCollisionPointRec(GetMousePosition(), rect);
  DrawRectangleRec(rect, over ? Color{56, 68, 90, 255} : Color{40, 52, 74, 255});
  DrawRectangleLinesEx(rect, 1, goldCol);
  // The label is centred by its measured width at size 22, and 11 pixels down puts it mid-way in
  // the 44-high button.
  const int x = static_cast<int>(rect.x + (rect.width - float(textWidth(label, 22))) / 2);
  text(label, x, static_cast<int>(rect.y + 11), 22, RAYWHITE);
}

void drawTitle(const std::string& name) {
  const int sw = GetScreenWidth(), sh = GetScreenHeight();
  const bool hasLogo = logoTex.id != 0;
  titleLayout l =
      computeTitleLayout(sw, sh, hasLogo ? logoTex.width : 0, hasLogo ? logoTex.height : 0);
  const int cx = sw / 2;

  if (hasLogo) {
    DrawTextureEx(logoTex, Vector2{l.logoX, l.logoTop}, 0, l.logoScale, WHITE);
  } else {
    text("V O R N", cx - 90, int(l.logoTop), 48, goldCol);
  }
  const std::string brand = game::BrandLine();
  text(brand, cx - textWidth(brand, 18) / 2, l.brandY, 18, hintCol);

  const int boxX = int(l.nameBox.x), boxY = int(l.nameBox.y);
  DrawRectangle(boxX, boxY, 360, 40, Color{16, 18, 26, 240});
  DrawRectangleLines(boxX, boxY, 360, 40, goldCol);
  if (name.empty()) {
    text("enter your name", cx - 168, boxY + 9, 22, Color{120, 128, 145, 255});
  } else {
    // The cursor blinks once a second: shown while the whole half-seconds count is even.
    const bool cursor = static_cast<int64_t>(std::floor(2 * GetTime())) % 2 == 0;
    text(cursor ? name + "_" : name, cx - 168, boxY + 9, 22, Color{232, 232, 216, 255});
  }

  // The click queries test the rectangles drawn here, so a click in the next frame hits what the
  // player saw.
  descendBtn = l.descend;
  rendererBtn = l.renderer;
  quitBtn = l.quit;
  drawButton(descendBtn, "Descend");
  drawButton(rendererBtn, "View: " + titleView.label());
  drawButton(quitBtn, "Quit");

  text("Enter / click Descend    Esc - Quit", int(l.hint1.x), int(l.hint1.y), 16, hintCol);
  text("F2 - Hall of Fame    F3 - retro pixels    F4 - cycle view", int(l.hint2.x), int(l.hint2.y),
       16, hintCol);
}

}  // namespace vorn::native
