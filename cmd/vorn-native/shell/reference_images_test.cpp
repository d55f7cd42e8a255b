// The play frame as the frame loop draws it (shadow pass, scene, HUD and minimap), compared
// with reference pictures kept in testdata/: the seeded scenes of play_scene.h, which the
// play-frame bench times, with the whole level explored, the loop's own cameras, a fixed clock
// and the mouse at a fixed point. A change to how the frame is drawn must keep the picture:
// per colour channel the mean absolute difference stays within 1.0, at most 0.5 % of the
// pixels differ by more than 24 in any channel, and no small block of the picture is mostly
// that far off (a thing gone missing or moved).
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
// It writes the pictures into the source tree instead of comparing. A commit that changes
// how anything is drawn never also draws its references again: the new references come in a
// commit of their own, with the reason and the changed pictures shown to a reviewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game_loop.h"
#include "gfx_testing.h"
#include "play_scene.h"
#include "play_scene_gl_fixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace vorn::native {
namespace {

// The clock of the pictured frame: far enough into the run that the torch flicker and the
// idle motions are under way.
constexpr double pictureTime = 7.25;
// The mouse rests over the floor just below and right of the player.
constexpr float mouseX = 640, mouseY = 440;

// The picture is the same when, per colour channel, the mean absolute difference is at most
// maxMeanAbs and at most maxFarShare of the pixels are off by more than farChannel in any
// channel. Those two alone let a small thing go missing (every monster and the player gone
// from a top-down frame is 0.25 % of its pixels), so no blockSide-square block of the grid
// may have more than maxBlockFarShare of its pixels off that far either; noise that differs
// everywhere a little stays well under it.
constexpr double maxMeanAbs = 1.0;
constexpr int farChannel = 24;
constexpr double maxFarShare = 0.005;
constexpr int blockSide = 8;
constexpr double maxBlockFarShare = 0.5;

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

bool writePNG(const std::filesystem::path& path, const gfxtest::Picture& p) {
  std::vector<unsigned char> rgb;
  rgb.reserve(p.pixels.size() * 3);
  for (const Color& c : p.pixels) {
    rgb.push_back(c.r);
    rgb.push_back(c.g);
    rgb.push_back(c.b);
  }
  std::filesystem::create_directories(path.parent_path());
  return stbi_write_png(path.c_str(), p.width, p.height, 3, rgb.data(), p.width * 3) != 0;
}

// The picture in a PNG file; 0 by 0 when there is none or it does not decode.
gfxtest::Picture readPNG(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  gfxtest::Picture p;
  if (bytes.empty()) return p;
  Image img = LoadImageFromMemory("png", bytes.data(), static_cast<int>(bytes.size()));
  if (img.data == nullptr) return p;
  p.width = img.width;
  p.height = img.height;
  const Color* px = static_cast<const Color*>(img.data);
  p.pixels.assign(px, px + size_t(img.width) * size_t(img.height));
  UnloadImage(img);
  return p;
}

struct difference {
  std::array<double, 3> meanAbs{};  // r, g, b
  double farShare = 0;              // pixels with a channel off by more than farChannel
  double worstBlockFarShare = 0;    // the same share within the worst block
  gfxtest::Picture picture;         // |actual - reference| per channel, times four
};

difference compare(const gfxtest::Picture& actual, const gfxtest::Picture& ref) {
  difference d;
  d.picture.width = actual.width;
  d.picture.height = actual.height;
  d.picture.pixels.reserve(actual.pixels.size());
  std::array<uint64_t, 3> sums{};
  uint64_t far = 0;
  const int bw = (actual.width + blockSide - 1) / blockSide;
  const int bh = (actual.height + blockSide - 1) / blockSide;
  std::vector<int> blockFar(size_t(bw) * size_t(bh), 0);
  for (size_t i = 0; i < actual.pixels.size(); ++i) {
    const Color a = actual.pixels[i], r = ref.pixels[i];
    const std::array<int, 3> ch{std::abs(a.r - r.r), std::abs(a.g - r.g), std::abs(a.b - r.b)};
    for (size_t c = 0; c < 3; ++c) sums[c] += uint64_t(ch[c]);
    if (*std::max_element(ch.begin(), ch.end()) > farChannel) {
      far++;
      const int x = int(i % size_t(actual.width)), y = int(i / size_t(actual.width));
      blockFar[size_t(y / blockSide) * size_t(bw) + size_t(x / blockSide)]++;
    }
    auto amp = [](int v) { return static_cast<unsigned char>(std::min(255, v * 4)); };
    d.picture.pixels.push_back({amp(ch[0]), amp(ch[1]), amp(ch[2]), 255});
  }
  const double n = static_cast<double>(std::max<size_t>(1, actual.pixels.size()));
  for (size_t c = 0; c < 3; ++c) d.meanAbs[c] = double(sums[c]) / n;
  d.farShare = double(far) / n;
  d.worstBlockFarShare =
      double(*std::max_element(blockFar.begin(), blockFar.end())) / double(blockSide * blockSide);
  return d;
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
  const std::filesystem::path refPath = referenceDir() / (std::string(c.name) + ".png");

  if (const char* w = std::getenv("VORN_WRITE_REFERENCE_IMAGES"); w != nullptr && *w != '\0') {
    ASSERT_TRUE(writePNG(refPath, actual)) << refPath;
    std::printf("wrote %s\n", refPath.c_str());
    return;
  }

  const std::filesystem::path outDir = std::filesystem::absolute("reference-images");
  const std::filesystem::path actualPath = outDir / (std::string(c.name) + "-actual.png");
  const gfxtest::Picture ref = readPNG(refPath);
  if (ref.width != actual.width || ref.height != actual.height) {
    writePNG(actualPath, actual);
    FAIL() << "no reference picture of " << actual.width << "x" << actual.height << " at "
           << refPath << "; the frame drawn is in " << actualPath;
  }
  const difference d = compare(actual, ref);
  const bool ok = d.meanAbs[0] <= maxMeanAbs && d.meanAbs[1] <= maxMeanAbs &&
                  d.meanAbs[2] <= maxMeanAbs && d.farShare <= maxFarShare &&
                  d.worstBlockFarShare <= maxBlockFarShare;
  // The figures of every scene, so that a change that passes shows how close it came.
  std::printf(
      "%s: mean |difference| r %.3f g %.3f b %.3f, %.3f %% of pixels off by more than %d, "
      "%.0f %% in the worst %dx%d block\n",
      c.name, d.meanAbs[0], d.meanAbs[1], d.meanAbs[2], 100 * d.farShare, farChannel,
      100 * d.worstBlockFarShare, blockSide, blockSide);
  const std::filesystem::path diffPath = outDir / (std::string(c.name) + "-diff.png");
  if (!ok) {
    writePNG(actualPath, actual);
    writePNG(diffPath, d.picture);
  }
  EXPECT_TRUE(ok) << c.name << " differs from its reference: mean absolute difference at most "
                  << maxMeanAbs << " per channel, at most " << 100 * maxFarShare
                  << " % of pixels off by more than " << farChannel << ", at most "
                  << 100 * maxBlockFarShare << " % of any " << blockSide << "x" << blockSide
                  << " block. Drawn: " << actualPath << "; difference (times four): " << diffPath;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceImages, ::testing::ValuesIn(sceneCases),
                         [](const ::testing::TestParamInfo<sceneCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace vorn::native
