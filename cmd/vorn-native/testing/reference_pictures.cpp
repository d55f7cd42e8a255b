/*
 * Compares a drawn frame with a stored PNG reference and writes PNG files for failures or new
 * references. expectMatchesReference drives the flow. In write mode it stores the frame with
 * writePNG and returns. Otherwise it reads the reference with readPNG, rejects a size mismatch,
 * measures the difference with comparePictures and judges it with pictureDifference::within. It
 * writes the frame and the amplified difference only when that check fails.
 */
#include "reference_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace vorn::native::testing {

// All five limits must hold, so one channel's mean over maxMeanAbs fails the picture even when the
// other two are zero.
bool pictureDifference::within() const {
  return meanAbs[0] <= maxMeanAbs && meanAbs[1] <= maxMeanAbs && meanAbs[2] <= maxMeanAbs &&
         farShare <= maxFarShare && worstBlockFarShare <= maxBlockFarShare;
}

bool writePNG(const std::filesystem::path& path, const gfxtest::Picture& p) {
  // Alpha is dropped: stb gets three components a pixel and a row stride of width times three.
  std::vector<unsigned char> rgb;
  rgb.reserve(p.pixels.size() * 3);
  for (const Color& c : p.pixels) {
    rgb.push_back(c.r);
    rgb.push_back(c.g);
    rgb.push_back(c.b);
  }
  // Creating the parent folders lets a new test's testdata folder or the reference-images folder
  // come into being on the first write.
  std::filesystem::create_directories(path.parent_path());
  return stbi_write_png(path.c_str(), p.width, p.height, 3, rgb.data(), p.width * 3) != 0;
}

gfxtest::Picture readPNG(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  gfxtest::Picture p;
  // A missing or undecodable file yields a 0 by 0 picture, which the caller then reports as a size
  // mismatch.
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

pictureDifference comparePictures(const gfxtest::Picture& actual, const gfxtest::Picture& ref) {
  pictureDifference d;
  d.picture.width = actual.width;
  d.picture.height = actual.height;
  d.picture.pixels.reserve(actual.pixels.size());
  std::array<uint64_t, 3> sums{};
  uint64_t far = 0;
  // Block counts round up so a partial block at the right or bottom edge gets its own counter; a
  // width of 1100 gives (1100 + 7) / 8 = 138 blocks across.
  const int bw = (actual.width + blockSide - 1) / blockSide;
  const int bh = (actual.height + blockSide - 1) / blockSide;
  std::vector<int> blockFar(size_t(bw) * size_t(bh), 0);
  // The actual picture sets the index range; the reference must be the same size, which
  // expectMatchesReference checks first.
  for (size_t i = 0; i < actual.pixels.size(); ++i) {
    const Color a = actual.pixels[i], r = ref.pixels[i];
    const std::array<int, 3> ch{std::abs(a.r - r.r), std::abs(a.g - r.g), std::abs(a.b - r.b)};
    for (size_t c = 0; c < 3; ++c) sums[c] += uint64_t(ch[c]);
    // A pixel counts as far off by its worst channel: differences (3, 30, 0) exceed farChannel 24
    // and count.
    if (*std::max_element(ch.begin(), ch.end()) > farChannel) {
      far++;
      const int x = int(i % size_t(actual.width)), y = int(i / size_t(actual.width));
      blockFar[size_t(y / blockSide) * size_t(bw) + size_t(x / blockSide)]++;
    }
    // A difference of 10 shows as 40; anything from 64 up clips to 255.
    auto amp = [](int v) { return static_cast<unsigned char>(std::min(255, v * 4)); };
    d.picture.pixels.push_back({amp(ch[0]), amp(ch[1]), amp(ch[2]), 255});
  }
  // The floor of 1 keeps an empty picture from dividing by zero.
  const double n = static_cast<double>(std::max<size_t>(1, actual.pixels.size()));
  for (size_t c = 0; c < 3; ++c) d.meanAbs[c] = double(sums[c]) / n;
  d.farShare = double(far) / n;
  // Every block is divided by a full 64 pixels, so a partial edge block reaches a smaller share
  // than a full one.
  d.worstBlockFarShare =
      double(*std::max_element(blockFar.begin(), blockFar.end())) / double(blockSide * blockSide);
  return d;
}

void expectMatchesReference(const gfxtest::Picture& actual, const std::filesystem::path& dir,
                            const std::string& name) {
  const std::filesystem::path refPath = dir / (name + ".png");
  // Any non-empty value selects writing, and the early return skips the comparison, so such a run
  // fails only if a write fails.
  if (const char* w = std::getenv("VORN_WRITE_REFERENCE_IMAGES"); w != nullptr && *w != '\0') {
    ASSERT_TRUE(writePNG(refPath, actual)) << refPath;
    std::printf("wrote %s\n", refPath.c_str());
    return;
  }

  const std::filesystem::path outDir = std::filesystem::absolute("reference-images");
  const std::filesystem::path actualPath = outDir / (name + "-actual.png");
  const gfxtest::Picture ref = readPNG(refPath);
  // FAIL returns from this function, so comparePictures never receives pictures of different
  // sizes.
  if (ref.width != actual.width || ref.height != actual.height) {
    writePNG(actualPath, actual);
    FAIL() << "no reference picture of " << actual.width << "x" << actual.height << " at "
           << refPath << "; the frame drawn is in " << actualPath;
  }
  const pictureDifference d = comparePictures(actual, ref);
  std::printf(
      "%s: mean |difference| r %.3f g %.3f b %.3f, %.3f %% of pixels off by more than %d, "
      "%.0f %% in the worst %dx%d block\n",
      name.c_str(), d.meanAbs[0], d.meanAbs[1], d.meanAbs[2], 100 * d.farShare, farChannel,
      100 * d.worstBlockFarShare, blockSide, blockSide);
  const std::filesystem::path diffPath = outDir / (name + "-diff.png");
  if (!d.within()) {
    writePNG(actualPath, actual);
    writePNG(diffPath, d.picture);
  }
  EXPECT_TRUE(d.within()) << name << " differs from its reference: mean absolute difference at most "
                          << maxMeanAbs << " per channel, at most " << 100 * maxFarShare
                          << " % of pixels off by more than " << farChannel << ", at most "
                          << 100 * maxBlockFarShare << " % of any " << blockSide << "x"
                          << blockSide << " block. Drawn: " << actualPath
                          << "; difference (times four): " << diffPath;
}

}  // namespace vorn::native::testing
