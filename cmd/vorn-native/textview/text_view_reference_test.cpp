// The text view drawn whole in a real window, compared with reference pictures kept in
// testdata/ within the tolerance of reference_pictures.h: two fixed 80x30 frames of text
// (frame_a.ans, a cavern remembered end to end with a goblin, an orc, gold and three
// messages; frame_b.ans, the same a step and a message later) at a fixed clock. Each case
// draws a run of frames, as the frame loop does (cleared to the window colour, then the
// monitor), and compares the last one shown: the first frame in a fresh window, a frame shown
// standing still, the first frame after the text changed and the frame standing still after
// it, and frames after the window changed its size.
//
// To draw the references again, run this test with VORN_WRITE_REFERENCE_IMAGES=1 under the
// same display and environment as scripts/test, from the build folder of this program:
//   VORN_WRITE_REFERENCE_IMAGES=1 SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
//   xvfb-run -a -s "-screen 0 1280x800x24 -noreset"
//   ./textview_tests --gtest_filter='Runs/TextViewReference.*'
// (one command line). Cases that share a reference write it in turn.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font/ui_text.h"
#include "gfx_testing.h"
#include "reference_pictures.h"
#include "textview/text_view.h"

namespace vorn::native {
namespace {

// The clock of every pictured frame.
constexpr double pictureTime = 7.25;
constexpr Color windowClear{6, 7, 11, 255};

std::filesystem::path testdataDir() {
  return std::filesystem::path(__FILE__).parent_path() / "testdata";
}

std::string frameText(char which) {
  std::ifstream in(testdataDir() / (std::string("frame_") + which + ".ans"), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A few frames of a run: which frame text, in a window of w by h, shown `count` times.
struct shownFrames {
  char text;
  int w, h;
  int count;
};

struct runCase {
  const char* name;
  const char* reference;  // the picture the last frame must match
  std::vector<shownFrames> frames;
};

void PrintTo(const runCase& c, std::ostream* os) { *os << c.name; }

// The bloom target is drawn over what it held, so a new picture settles over a few frames
// (eight for these frames); this many frames show one standing still.
constexpr int still = 24;

const runCase runCases[] = {
    {"a_first", "text_a_first_1100x760", {{'a', 1100, 760, 1}}},
    {"a_still", "text_a_1100x760", {{'a', 1100, 760, still}}},
    {"b_first_after_a", "text_b_first_after_a_1100x760",
     {{'a', 1100, 760, still}, {'b', 1100, 760, 1}}},
    {"b_after_a", "text_b_1100x760", {{'a', 1100, 760, still}, {'b', 1100, 760, still}}},
    {"a_resized", "text_a_800x600", {{'a', 1100, 760, 2}, {'a', 800, 600, still}}},
    {"a_resized_back", "text_a_1100x760",
     {{'a', 1100, 760, still}, {'a', 800, 600, 2}, {'a', 1100, 760, still}}},
};

class TextViewReference : public ::testing::TestWithParam<runCase> {
 protected:
  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::keepShownFrames();
    InitWindow(1100, 760, "text view reference");
    ASSERT_EQ(GetScreenWidth(), 1100) << "no window: these tests need a display";
    loadUIFont();
    gfxtest::advance(pictureTime);
  }
  void TearDown() override {
    releaseTextView();
    unloadUIFont();
    CloseWindow();
    gfxtest::restoreDefaults();
  }

  // Resizes the real window and waits (a bounded number of event rounds) until the layer
  // has seen the new size.
  static void resizeTo(int w, int h) {
    if (GetScreenWidth() == w && GetScreenHeight() == h) return;
    glfwSetWindowSize(glfwGetCurrentContext(), w, h);
    for (int i = 0; i < 100 && (GetScreenWidth() != w || GetScreenHeight() != h); i++) {
      glfwWaitEventsTimeout(0.05);
    }
    ASSERT_EQ(GetScreenWidth(), w);
    ASSERT_EQ(GetScreenHeight(), h);
  }
};

TEST_P(TextViewReference, LastFrameMatchesItsReference) {
  const runCase& c = GetParam();
  const std::string texts[2] = {frameText('a'), frameText('b')};
  ASSERT_FALSE(texts[0].empty());
  ASSERT_FALSE(texts[1].empty());
  for (const shownFrames& f : c.frames) {
    resizeTo(f.w, f.h);
    for (int i = 0; i < f.count; i++) {
      BeginDrawing();
      ClearBackground(windowClear);
      drawTextFrame(texts[f.text == 'a' ? 0 : 1]);
      EndDrawing();
    }
  }
  const gfxtest::Picture& shown = gfxtest::lastShownFrame();
  ASSERT_EQ(shown.width, c.frames.back().w);
  ASSERT_EQ(shown.height, c.frames.back().h);
  testing::expectMatchesReference(shown, testdataDir(), c.reference);
}

INSTANTIATE_TEST_SUITE_P(Runs, TextViewReference, ::testing::ValuesIn(runCases),
                         [](const ::testing::TestParamInfo<runCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace vorn::native
