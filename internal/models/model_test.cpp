/*
 * Checks three parts of the model code: parsing of colour text, the zero default for dimensions a
 * part does not list, and equality of parts that hold nested child models. In equality, a field
 * left absent differs from the same field set to zero.
 */
#include "models/model.h"

#include <gtest/gtest.h>

namespace vorn::models {
namespace {

TEST(ColorText, ReadsSixHexDigitsAfterAHash) {
  struct tc {
    const char* text;
    std::optional<Rgb> want;
  };
  // Only a hash followed by exactly six hex digits of either case is accepted. Text of the right
  // length with a missing hash, a sign, a prefix or a space must still give no colour.
  const tc cases[] = {
      {"#000000", Rgb{0, 0, 0}},
      {"#ffffff", Rgb{255, 255, 255}},
      {"#4FC04a", Rgb{0x4f, 0xc0, 0x4a}},
      {"#102030", Rgb{0x10, 0x20, 0x30}},
      {"", std::nullopt},
      {"#12345", std::nullopt},     // five digits
      {"#1234567", std::nullopt},   // seven digits
      {"123456", std::nullopt},     // no hash
      {"1234567", std::nullopt},    // seven bytes, no hash
      {"#12345g", std::nullopt},    // not a hex digit
      {"#+12345", std::nullopt},    // no signs
      {"#0x1234", std::nullopt},    // no prefixes
      {"# 12345", std::nullopt},
  };
  for (const tc& c : cases) EXPECT_EQ(ParseColorText(c.text), c.want) << "\"" << c.text << "\"";
  // This pins the constant used for colour text that cannot be read, so a change to it shows up
  // here.
  EXPECT_EQ(unreadableColor, (Rgb{160, 160, 160}));
}

TEST(Dims, MissingNumbersCountAsZero) {
  Part p;
  p.Dims = {0.5, 1.5};
  EXPECT_EQ(Dim(p, 0), 0.5);
  EXPECT_EQ(Dim(p, 1), 1.5);
  // Any index past the listed numbers reads as zero, up to and including maxDims, instead of
  // failing.
  EXPECT_EQ(Dim(p, 2), 0);
  EXPECT_EQ(Dim(p, maxDims), 0);
  EXPECT_EQ(Dim(Part{}, 0), 0);
}

TEST(ModelEquality, ComparesNestedChildrenAndAbsentVersusZero) {
  Part a;
  a.Shape = "group";
  a.Child = Model{{Part{}}, std::nullopt};
  // The comparison below only works if the copy does not share its child model with a. Otherwise
  // editing b's child would change a too, and the two would stay equal.
  Part b = a;
  EXPECT_EQ(a, b);
  b.Child->Parts[0].Metal = 0.0;
  EXPECT_NE(a, b);
  b = a;
  b.Child->Rot = Vec3{0, 0, 0};
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace vorn::models
