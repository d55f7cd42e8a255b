// The title screen: the logo, the player-name box and three buttons (Descend, the view to
// play in, Quit), and the click detection that the buttons and the other screens share.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/gfx.h"
#include "shell/views.h"

namespace vorn::native {

// The title logo, empty (id 0) when it did not load.
extern Texture2D logoTex;
void loadLogo();
void unloadLogo();

// The view mode named on the view button; the frame loop copies its current view here in
// every frame in which the title screen has the input.
extern viewMode titleView;

// Frames counted by tickClicks, and the frame of the last tap on a touch pad.
extern uint64_t frameCounter;
extern uint64_t lastTapFrame;

// The buttons as drawn by the latest title frame; empty until the first one.
extern Rectangle descendBtn;
extern Rectangle rendererBtn;
extern Rectangle quitBtn;

// Once per frame, first thing: counts the frame and notes a tap.
void tickClicks();
// A left mouse press or a tap in this frame.
bool leftClicked();
bool descendClicked();
bool rendererClicked();
bool quitClicked();

// Where everything on the title screen goes for a window of the given size and a logo of the
// given size (0 by 0 without a logo).
struct titleLayout {
  float logoX = 0, logoTop = 0, logoScale = 0, logoBottom = 0;
  int brandY = 0;
  float nameY = 0;
  Rectangle nameBox{};
  Rectangle descend{}, renderer{}, quit{};
  Vector2 hint1{}, hint2{};
};
titleLayout computeTitleLayout(int screenW, int screenH, int logoW, int logoH);

void drawTitle(const std::string& name);
void drawButton(Rectangle rect, const std::string& label);

}  // namespace vorn::native
