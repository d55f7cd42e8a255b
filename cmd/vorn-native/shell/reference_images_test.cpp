// The play frame as the frame loop draws it (shadow pass, scene, HUD and minimap), compared
// with reference pictures kept in testdata/: the seeded scenes of play_scene.h, which the
// play-frame bench times, with the whole level explored, the loop's own cameras, a fixed clock
// and the mouse at a fixed point. A change to how the frame is drawn must keep the picture,
// within the tolerance of reference_pictures.h.
//
// A failing scene leaves the frame it drew and an amplified difference picture in
// reference-images/ under the test's working directory (the build folder of this program).
//
// To draw the references again, run this test with VORN_WRITE_REFERENCE_IMAGES=1 under the
// same display and environment as scripts/test, from the build folder of this program:
//   VORN_WRITE_REFERENCE_IMAGES=1 SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
//   xvfb-run -a -s "-screen 0 1280x800x24 -noreset"
//   ./shell_tests --gtest_filter='Scenes/ReferenceImages.*'
// (one command line).
// It writes the pictures into the source tree instead of comparing (reference_pictures.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "game_loop.h"
#include "gfx_testing.h"
#include "play_scene.h"
#include "play_scene_gl_fixture.h"
#include "reference_pictures.h"

namespace vorn::native {
namespace {

// The clock of the pictured frame: far enough into the run that the torch flicker and the
// idle motions are under way.
constexpr double pictureTime = 7.25;
// The mouse rests over the floor just below and right of the player.
constexpr float mouseX = 640, mouseY = 440;

struct sceneCase {
  const char* name;
  int64_t depth;
  viewMode view;
  bool toon;
  bool retro;
  // Every explored cell in view; otherwise only what the player sees is, and the rest of the
  // explored level shows as remembered.
  bool allInView;
};

void PrintTo(const sceneCase& c, std::ostream* os) { *os << c.name; }

// Caverns start at depth 7; depth 12 is a deeper one, in the deepest colour band.
const sceneCase sceneCases[] = {
    {"topdown_d1_cel", 1, viewTopDown, true, false, false},
    {"topdown_d1_flat", 1, viewTopDown, false, false, false},
    {"topdown_d8_cel", 8, viewTopDown, true, false, true},
    {"topdown_d8_flat", 8, viewTopDown, false, false, true},
    {"topdown_d12_cel", 12, viewTopDown, true, false, true},
    {"topdown_d12_flat", 12, viewTopDown, false, false, true},
    {"crawler_d1_cel", 1, viewCrawler, true, false, true},
    {"crawler_d1_flat", 1, viewCrawler, false, false, true},
    {"roam_d8_cel", 8, viewRoam, true, false, true},
    {"roam_d8_flat", 8, viewRoam, false, false, true},
    {"retro_topdown_d1_cel", 1, viewTopDown, true, true, false},
    {"retro_roam_d8_cel", 8, viewRoam, true, true, true},
};

std::filesystem::path referenceDir() {
  return std::filesystem::path(__FILE__).parent_path() / "testdata";
}

// The references show the turn-based Roam view, whatever VORN_ROAM says.
class ReferenceImages : public testing::PlaySceneGlTest,
                        public ::testing::WithParamInterface<sceneCase> {
 protected:

  // The scene's run on the play screen in its view and look, standing still; the third
  // frame the loop draws of it.
  gfxtest::Picture draw(const sceneCase& c) {
    stagePlayScene(*lp, c.depth, c.view, c.allInView);
    lp->toon = c.toon;
    lp->retro = c.retro;

    gfxtest::advance(pictureTime);
    gfxtest::moveMouse(mouseX, mouseY);
    for (int i = 0; i < 3; ++i) {
      gfxtest::poll();
      if (!gameFrame(*lp)) return {};
    }
    return gfxtest::lastShownFrame();
  }
};

TEST_P(ReferenceImages, PlayFrameMatchesItsReference) {
  const sceneCase& c = GetParam();
  const gfxtest::Picture actual = draw(c);
  ASSERT_EQ(actual.width, gameWindowW);
  ASSERT_EQ(actual.height, gameWindowH);
  testing::expectMatchesReference(actual, referenceDir(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceImages, ::testing::ValuesIn(sceneCases),
                         [](const ::testing::TestParamInfo<sceneCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace vorn::native
