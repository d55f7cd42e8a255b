/*
 * Checks the settings overlay from plain arithmetic up to drawn pixels: the panel and slider
 * layout for a window size, the slider table's clamping setters, the mapping of a mouse x onto a
 * slider value, the per-frame update from keys and the mouse, and the drawing. The input tests
 * inject taps, moves and presses, poll once, then run one updateSettingsOverlay, which returns
 * true only when a setting changed. Their fixture keeps cfg, sel and audio across steps, so each
 * expectation starts from the state the one before it left.
 */
#include "settings_overlay.h"

#include <gtest/gtest.h>

#include "screens_gl_fixture.h"

namespace vorn::native {
namespace {

using testing::rgbNear;

TEST(SettingsOverlayTest, Layout) {
  // The 360 by 252 panel is centred, (1100 - 360) / 2 = 370 and (760 - 252) / 2 = 254, and the
  // sliders start 74 right of and 70 below its corner, 46 apart.
  settingsLayout l = computeSettingsLayout(1100, 760);
  EXPECT_EQ(l.panelW, 360);
  EXPECT_EQ(l.panelH, 252);
  EXPECT_EQ(l.panelX, 370);
  EXPECT_EQ(l.panelY, 254);
  ASSERT_EQ(l.sliders.size(), 3u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(l.sliders[i].x, 444);
    EXPECT_EQ(l.sliders[i].y, 324 + i * 46);
    EXPECT_EQ(l.sliders[i].w, 260);
    EXPECT_EQ(l.sliders[i].h, 8);
  }
  // Odd spare space rounds down: (641 - 360) / 2 = 140.5 gives 140, and (481 - 252) / 2 = 114.5
  // gives 114.
  l = computeSettingsLayout(641, 481);
  EXPECT_EQ(l.panelX, 140);
  EXPECT_EQ(l.panelY, 114);
}

TEST(SettingsOverlayTest, SliderTable) {
  const std::vector<sliderDef>& s = settingsSliders();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].label, "Music");
  EXPECT_EQ(s[1].label, "SFX");
  EXPECT_EQ(s[2].label, "FOV");
  EXPECT_EQ(s[2].min, 70);
  EXPECT_EQ(s[2].max, 130);
  EXPECT_EQ(s[2].suffix, "°");

  // set returns whether the stored value changed, and a volume reaches the player as a fraction of
  // 100, so 100 gives 1.0.
  settings cfg{45, 80, 100};
  audioPlayer audio;
  EXPECT_TRUE(s[0].set(cfg, 150, audio));  // clamped, applied to the music at once
  EXPECT_EQ(cfg.MusicVolume, 100);
  EXPECT_FLOAT_EQ(audio.musicVol, 1.0f);
  EXPECT_FALSE(s[0].set(cfg, 100, audio));
  EXPECT_TRUE(s[1].set(cfg, -5, audio));
  EXPECT_EQ(cfg.SFXVolume, 0);
  EXPECT_FLOAT_EQ(audio.sfxVol, 0.0f);
  // FOV clamps at its minimum of 70, so the next call with 65 finds 70 already stored and reports
  // no change.
  EXPECT_TRUE(s[2].set(cfg, 20, audio));
  EXPECT_EQ(cfg.FOV, 70);
  EXPECT_FALSE(s[2].set(cfg, 65, audio));
}

TEST(SettingsOverlayTest, DragValue) {
  const sliderDef& music = settingsSliders()[0];
  const sliderDef& fov = settingsSliders()[2];
  sliderRect t{444, 324, 260, 8};
  // The value is min plus the offset's share of the 260-pixel track times the range, rounded: 130
  // / 260 gives 50 for music and 70 + 0.5 x 60 = 100 for FOV, while 86 / 260 x 100 = 33.08 gives
  // 33.
  EXPECT_EQ(sliderValueAt(music, t, 444 + 130), 50);
  EXPECT_EQ(sliderValueAt(music, t, 444 + 86), 33);  // between the key steps
  // Positions before or past the track clamp to its ends.
  EXPECT_EQ(sliderValueAt(music, t, 444 - 8), 0);
  EXPECT_EQ(sliderValueAt(music, t, 444 + 268), 100);
  EXPECT_EQ(sliderValueAt(fov, t, 444 + 130), 100);
  EXPECT_EQ(sliderValueAt(fov, t, 444 + 2), 70);  // 0.46 rounds down
  EXPECT_EQ(sliderValueAt(fov, t, 444 + 3), 71);  // 0.69 rounds up
  // A track of zero width still gives 0 for music.
  EXPECT_EQ(sliderValueAt(music, sliderRect{444, 324, 0, 8}, 500), 0);
}

// Runs in a GL window so that injected input reaches updateSettingsOverlay; cfg starts at the
// defaults 45, 80, 100 with the first row selected.
class SettingsInputTest : public testing::ScreensGlTest {
 protected:
  settings cfg{45, 80, 100};
  int64_t sel = 0;
  audioPlayer audio;

  // Taps every given key before a single poll so that all of them land in one frame, then runs one
  // update and returns whether it changed a setting.
  bool keys(std::initializer_list<int> ks) {
    for (int k : ks) gfxtest::tapKey(k);
    gfxtest::poll();
    return updateSettingsOverlay(cfg, sel, audio);
  }
};

TEST_F(SettingsInputTest, KeysPickAndAdjust) {
  EXPECT_FALSE(keys({KEY_UP}));  // up from the first row selects the last
  EXPECT_EQ(sel, 2);
  EXPECT_FALSE(keys({KEY_DOWN}));
  EXPECT_EQ(sel, 0);
  keys({KEY_J});
  keys({KEY_J});
  EXPECT_EQ(sel, 2);
  keys({KEY_K});
  EXPECT_EQ(sel, 1);
  keys({KEY_UP, KEY_DOWN});  // both in one frame
  EXPECT_EQ(sel, 1);

  // Left and right move the selected value by 5: SFX goes from 80 to 85, and the player's level
  // becomes 0.85 in the same call.
  EXPECT_TRUE(keys({KEY_RIGHT}));
  EXPECT_EQ(cfg.SFXVolume, 85);
  EXPECT_FLOAT_EQ(audio.sfxVol, 0.85f);
  EXPECT_TRUE(keys({KEY_H}));
  EXPECT_EQ(cfg.SFXVolume, 80);
  EXPECT_TRUE(keys({KEY_LEFT, KEY_RIGHT}));  // Right wins
  EXPECT_EQ(cfg.SFXVolume, 85);

  // The selection moves before the adjustment of the same frame.
  EXPECT_TRUE(keys({KEY_UP, KEY_L}));
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(cfg.MusicVolume, 50);

  cfg.MusicVolume = 100;
  EXPECT_FALSE(keys({KEY_RIGHT}));  // already full: nothing changes, nothing to save
  EXPECT_EQ(cfg.MusicVolume, 100);

  sel = 2;
  cfg.FOV = 70;
  // FOV also steps by 5 and stops at 70, where Left changes nothing and returns false.
  EXPECT_FALSE(keys({KEY_LEFT}));
  EXPECT_EQ(cfg.FOV, 70);
  EXPECT_TRUE(keys({KEY_RIGHT}));
  EXPECT_EQ(cfg.FOV, 75);
  EXPECT_FALSE(keys({}));
}

TEST_F(SettingsInputTest, DraggingSelectsAndSetsUnsnapped) {
  settingsLayout l = computeSettingsLayout();
  const sliderRect& music = l.sliders[0];
  const sliderRect& fov = l.sliders[2];
  sel = 1;

  // 86 pixels into the music track gives 33, as in DragValue, and the press selects the music row
  // even though row 1 was selected.
  gfxtest::moveMouse(float(music.x + 86), float(music.y + 4));
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  gfxtest::poll();
  EXPECT_TRUE(updateSettingsOverlay(cfg, sel, audio));
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(cfg.MusicVolume, 33);                        // no key press can reach it
  EXPECT_FALSE(updateSettingsOverlay(cfg, sel, audio));  // held still: no change

  // Held and moved to the FOV track's grown edge, 14 below it, past its right end.
  gfxtest::moveMouse(float(fov.x + fov.w + 8), float(fov.y + fov.h + 14));
  gfxtest::poll();
  // While the button is held the drag keeps setting values and moves the selection to the track
  // under the mouse; past the right end the value clamps to 130.
  EXPECT_TRUE(updateSettingsOverlay(cfg, sel, audio));
  EXPECT_EQ(sel, 2);
  EXPECT_EQ(cfg.FOV, 130);

  // Just outside the grown track nothing is hit.
  gfxtest::moveMouse(float(fov.x - 9), float(fov.y + 4));
  gfxtest::poll();
  // FOV is set back to 100 so that a wrong hit would show as a change; x - 9 lies beyond the 8
  // pixels the hit area reaches past the track.
  cfg.FOV = 100;
  EXPECT_FALSE(updateSettingsOverlay(cfg, sel, audio));
  EXPECT_EQ(cfg.FOV, 100);

  // Released: the mouse no longer drags.
  gfxtest::moveMouse(float(music.x + 130), float(music.y + 4));
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  gfxtest::poll();
  EXPECT_FALSE(updateSettingsOverlay(cfg, sel, audio));
  EXPECT_EQ(cfg.MusicVolume, 33);
}

// The values 50, 0 and 130 put the music knob mid-track, the SFX knob at its left end and FOV
// full, with SFX selected.
TEST_F(SettingsInputTest, DrawsPanelTracksAndSelection) {
  cfg = settings{50, 0, 130};
  BeginDrawing();
  ClearBackground(WHITE);
  drawSettingsOverlay(cfg, 1);
  settingsLayout l = computeSettingsLayout();
  // Dimmed window outside the panel.
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(5, 5), testing::blended({0, 0, 0, 150}, WHITE)));
  // The panel's own colour shows at its left edge, 40 below its top.
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(l.panelX, l.panelY + 40), {90, 102, 120, 255}, 6));
  // Music half filled; SFX empty; FOV full.
  const sliderRect& m = l.sliders[0];
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(m.x + 60, m.y + 4), {90, 150, 90, 255}));
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(m.x + 200, m.y + 4), {40, 46, 58, 255}));
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(m.x + 130, m.y + 4), {200, 205, 212, 255}));  // the knob
  const sliderRect& s = l.sliders[1];
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(s.x + 60, s.y + 4), {40, 46, 58, 255}));
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(s.x, s.y + 4), {232, 192, 96, 255}));  // selected knob
  // The selected row's label is drawn in the knob's gold: more than 10 gold pixels lie left of the
  // SFX track.
  EXPECT_GT(countNear(l.panelX + 18, s.y - 8, l.panelX + 70, s.y + 12, {232, 192, 96, 255}, 30),
            10);
  const sliderRect& f = l.sliders[2];
  EXPECT_TRUE(rgbNear(gfxtest::windowPixel(f.x + 200, f.y + 4), {90, 150, 90, 255}));
  EndDrawing();
}

}  // namespace
}  // namespace vorn::native
