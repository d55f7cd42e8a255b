// Reference pictures: a drawn frame compared with a PNG kept in a test's testdata/ folder,
// within a tolerance that lets the rasteriser's rounding through and catches a changed
// picture. Per colour channel the mean absolute difference stays within 1.0, at most 0.5 % of
// the pixels differ by more than 24 in any channel, and no 8x8 block of the picture is
// mostly that far off (a thing gone missing or moved).
//
// With VORN_WRITE_REFERENCE_IMAGES set, the check writes the picture into the source tree
// instead of comparing. A commit that changes how anything is drawn never also draws its
// references again: the new references come in a commit of their own, with the reason and the
// changed pictures shown to a reviewer.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "gfx_testing.h"

namespace vorn::native::testing {

// The picture is the same when, per colour channel, the mean absolute difference is at most
// maxMeanAbs and at most maxFarShare of the pixels are off by more than farChannel in any
// channel. Those two alone let a small thing go missing (every monster and the player gone
// from a top-down frame is 0.25 % of its pixels), so no blockSide-square block of the grid
// may have more than maxBlockFarShare of its pixels off that far either; noise that differs
// everywhere a little stays well under it.
inline constexpr double maxMeanAbs = 1.0;
inline constexpr int farChannel = 24;
inline constexpr double maxFarShare = 0.005;
inline constexpr int blockSide = 8;
inline constexpr double maxBlockFarShare = 0.5;

struct pictureDifference {
  std::array<double, 3> meanAbs{};  // r, g, b
  double farShare = 0;              // pixels with a channel off by more than farChannel
  double worstBlockFarShare = 0;    // the same share within the worst block
  gfxtest::Picture picture;         // |actual - reference| per channel, times four
  bool within() const;
};

// Both pictures of the same size.
pictureDifference comparePictures(const gfxtest::Picture& actual, const gfxtest::Picture& ref);

bool writePNG(const std::filesystem::path& path, const gfxtest::Picture& p);
// The picture in a PNG file; 0 by 0 when there is none or it does not decode.
gfxtest::Picture readPNG(const std::filesystem::path& path);

// Compares `actual` with dir/<name>.png (a failed expectation when it differs or is missing)
// and prints the figures, so that a change that passes shows how close it came. A failing
// picture leaves the frame drawn and an amplified difference picture in reference-images/
// under the test's working directory. With VORN_WRITE_REFERENCE_IMAGES set it writes the
// reference instead.
void expectMatchesReference(const gfxtest::Picture& actual, const std::filesystem::path& dir,
                            const std::string& name);

}  // namespace vorn::native::testing
