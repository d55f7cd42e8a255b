#include "title_screen.h"

#include <gtest/gtest.h>

#include "dialogs.h"
#include "screens_gl_fixture.h"

namespace vorn::native {
namespace {

using testing::blended;
using testing::rgbNear;

constexpr Color gold{232, 192, 96, 255};

TEST(TitleLayoutTest, LogoScaledDownNeverUp) {
  // The 600 by 400 logo in the game's window: 560 wide would be 373 tall, above 0.42 x 760,
  // so the height decides.
  titleLayout l = computeTitleLayout(1100, 760, 600, 400);
  EXPECT_FLOAT_EQ(l.logoTop, 76);
  EXPECT_FLOAT_EQ(l.logoScale, 0.42f * 760 / 400);
  EXPECT_FLOAT_EQ(l.logoBottom, 76 + 0.42f * 760);
  EXPECT_FLOAT_EQ(l.logoX, 550 - 600 * l.logoScale / 2);
  EXPECT_EQ(l.brandY, 403);  // 395.2 + 8, whole pixels
  EXPECT_FLOAT_EQ(l.nameY, l.logoBottom + 74);
  EXPECT_FLOAT_EQ(l.nameBox.x, 370);
  EXPECT_FLOAT_EQ(l.descend.x, 450);
  EXPECT_FLOAT_EQ(l.descend.y, l.nameY + 58);
  EXPECT_FLOAT_EQ(l.renderer.y, l.descend.y + 56);
  EXPECT_FLOAT_EQ(l.quit.y, l.descend.y + 112);
  EXPECT_FLOAT_EQ(l.quit.width, 200);
  EXPECT_FLOAT_EQ(l.quit.height, 44);
  EXPECT_FLOAT_EQ(l.hint1.x, 390);
  EXPECT_FLOAT_EQ(l.hint1.y, l.descend.y + 180);
  EXPECT_FLOAT_EQ(l.hint2.x, 335);
  EXPECT_FLOAT_EQ(l.hint2.y, l.descend.y + 204);

  // A tall window: the width cap of 560 decides.
  EXPECT_FLOAT_EQ(computeTitleLayout(1100, 2000, 600, 400).logoScale, 560.0f / 600);
  // A narrow window: the window less 80.
  EXPECT_FLOAT_EQ(computeTitleLayout(480, 2000, 600, 400).logoScale, 400.0f / 600);
  // A small logo stays at its own size.
  l = computeTitleLayout(1100, 760, 100, 50);
  EXPECT_FLOAT_EQ(l.logoScale, 1);
  EXPECT_FLOAT_EQ(l.logoBottom, 76 + 50);
  // No logo: the text title takes 60 pixels.
  l = computeTitleLayout(1101, 760, 0, 0);
  EXPECT_FLOAT_EQ(l.logoBottom, 136);
  EXPECT_FLOAT_EQ(l.nameY, 210);
  EXPECT_FLOAT_EQ(l.descend.x, 450);  // the centre is the window's half, rounded down
}

TEST(DialogsTest, ToastBox) {
  Rectangle r = toastBox(200, 1100, 760);
  EXPECT_FLOAT_EQ(r.x, 430);
  EXPECT_FLOAT_EQ(r.y, 670);
  EXPECT_FLOAT_EQ(r.width, 240);
  EXPECT_FLOAT_EQ(r.height, 40);
  EXPECT_FLOAT_EQ(toastBox(201, 1101, 760).x, 550 - 120);
}

class TitleGlTest : public testing::ScreensGlTest {
 protected:
  void SetUp() override {
    ScreensGlTest::SetUp();
    descendBtn = rendererBtn = quitBtn = Rectangle{};
  }
  static void click(float x, float y) {
    gfxtest::moveMouse(x, y);
    gfxtest::pressButton(MOUSE_BUTTON_LEFT);
    gfxtest::poll();
    tickClicks();
  }
  static void idleFrame() {
    gfxtest::poll();
    tickClicks();
  }
};

TEST_F(TitleGlTest, ClicksCountForOneFrameAndHitTheDrawnButtons) {
  titleLayout l = computeTitleLayout(width, height, logoTex.width, logoTex.height);
  const float dx = l.descend.x + 100, dy = l.descend.y + 22;

  // Before the first title frame the buttons are empty: a click hits none of them.
  click(dx, dy);
  EXPECT_TRUE(leftClicked());
  EXPECT_FALSE(descendClicked());
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  idleFrame();
  EXPECT_FALSE(leftClicked());

  begin();
  drawTitle("Ada");
  EndDrawing();
  tickClicks();
  EXPECT_FALSE(leftClicked());

  click(dx, dy);
  EXPECT_TRUE(descendClicked());
  EXPECT_FALSE(rendererClicked());
  EXPECT_FALSE(quitClicked());
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  idleFrame();
  EXPECT_FALSE(descendClicked());  // the press was last frame

  click(l.quit.x + 1, l.quit.y + 1);
  EXPECT_TRUE(quitClicked());
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  idleFrame();
  click(l.renderer.x + 199, l.renderer.y + 43);
  EXPECT_TRUE(rendererClicked());
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  idleFrame();
}

TEST_F(TitleGlTest, ATapCountsAsAClickInItsFrameOnly) {
  // With tap gestures on, a left press is also reported as a tap: its frame is remembered
  // and the click lasts for that frame only, even while the button stays down.
  const uint64_t before = frameCounter;
  click(5, 5);
  EXPECT_EQ(frameCounter, before + 1);
  EXPECT_EQ(lastTapFrame, frameCounter);
  EXPECT_TRUE(leftClicked());
  idleFrame();
  EXPECT_EQ(lastTapFrame, frameCounter - 1);
  EXPECT_FALSE(leftClicked());
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  idleFrame();
}

TEST_F(TitleGlTest, DrawsTheTitleNameBoxAndButtons) {
  titleView = viewCrawler;
  gfxtest::moveMouse(1, 1);
  gfxtest::poll();
  begin();
  drawTitle("");
  titleLayout l = computeTitleLayout(width, height, logoTex.width, logoTex.height);
  if (logoTex.id == 0) {
    // The text title in gold.
    EXPECT_GT(countNear(550 - 90, int(l.logoTop), 550 + 120, int(l.logoTop) + 50, gold, 30), 100);
  }
  // The name box: gold outline around a dark fill.
  const int nx = int(l.nameBox.x), ny = int(l.nameBox.y);
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(nx, ny + 20), gold));
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(nx + 340, ny + 20),
                      blended({16, 18, 26, 240}, testing::windowClear)));
  // The placeholder in grey.
  EXPECT_GT(countNear(nx + 12, ny + 9, nx + 300, ny + 31, {120, 128, 145, 255}, 20), 20);
  // A button not under the mouse: its plain fill inside a gold outline, white label.
  const int bx = int(l.quit.x), by = int(l.quit.y);
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(bx + 3, by + 3), {40, 52, 74, 255}));
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(bx, by + 20), gold));
  EXPECT_GT(countNear(bx + 60, by + 11, bx + 140, by + 33, RAYWHITE, 30), 20);
  EndDrawing();

  // The mouse over Descend lights it.
  gfxtest::moveMouse(l.descend.x + 3, l.descend.y + 3);
  gfxtest::poll();
  begin();
  drawTitle("Ada");
  EXPECT_TRUE(
      rgbNear(gfxtest::windowPixel(int(l.descend.x) + 3, int(l.descend.y) + 3), {56, 68, 90, 255}));
  EndDrawing();
}

TEST_F(TitleGlTest, LogoLoadsAndTakesTheTextTitlesPlace) {
  loadLogo();
  ASSERT_NE(logoTex.id, 0u);
  EXPECT_EQ(logoTex.width, 600);
  EXPECT_EQ(logoTex.height, 400);
  titleLayout l = computeTitleLayout(width, height, logoTex.width, logoTex.height);
  begin();
  drawTitle("Ada");
  // Something of the logo is drawn inside its scaled box, nothing left of it.
  const int x0 = int(l.logoX), y0 = int(l.logoTop);
  const int x1 = int(l.logoX + 600 * l.logoScale), y1 = int(l.logoBottom);
  int lit = 0;
  for (int y = y0; y < y1; y += 4)
    for (int x = x0; x < x1; x += 4)
      if (!rgbNear(gfxtest::windowPixel(x, y), testing::windowClear, 8)) lit++;
  EXPECT_GT(lit, 500);
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(x0 - 4, (y0 + y1) / 2), testing::windowClear));
  EndDrawing();
  unloadLogo();
  EXPECT_EQ(logoTex.id, 0u);
}

TEST_F(TitleGlTest, ToastAndAbandonDialog) {
  begin();
  drawToast("Game saved.");
  Rectangle r = toastBox(textWidth("Game saved.", 20), width, height);
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(int(r.x), int(r.y) + 20), {120, 128, 145, 255}));
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(int(r.x) + 5, int(r.y) + 5),
                      blended({16, 18, 26, 235}, testing::windowClear)));
  EXPECT_GT(countNear(int(r.x) + 20, height - 80, int(r.x + r.width) - 20, height - 60,
                      {232, 232, 216, 255}, 20),
            20);
  EndDrawing();

  begin();
  drawConfirmAbandon();
  PanelLayout p = panelLayout(460, 4, width, height);
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(p.x, p.y + 10), {120, 128, 145, 255}));
  EXPECT_GT(countNear(p.innerX, p.innerY, p.innerX + 300, p.innerY + 26, {255, 120, 110, 255}, 30),
            20);
  EndDrawing();
}

}  // namespace
}  // namespace vorn::native
