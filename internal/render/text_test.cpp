#include "render/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn::render {
namespace {

using Lines = std::vector<std::string>;

TEST(Text, WrapText) {
  struct Case {
    std::string text;
    int64_t width;
    Lines want;
  };
  const Case cases[] = {
      {"You hit the rat.", 80, {"You hit the rat."}},
      {"one two three", 7, {"one two", "three"}},     // 3 + 3 + 1 = 7 still fits
      {"one two three", 6, {"one", "two", "three"}},  // 3 + 3 + 1 = 7 does not
      {"  spaced \t out\n words  ", 80, {"spaced out words"}},
      {"a supercalifragilistic word", 10, {"a", "supercalifragilistic", "word"}},
      {"", 10, {""}},
      {" \t\n ", 10, {""}},
      {"kept   as   it   is", 0, {"kept   as   it   is"}},
      {"kept", -3, {"kept"}},
      // Letters of two bytes count once each: "été été" is 7 wide.
      {"\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 x", 7, {"\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9", "x"}},
      // A no-break space separates words like any other white space.
      {"left\xc2\xa0right", 80, {"left right"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, c.width), c.want) << '"' << c.text << "\" at " << c.width;
}

TEST(Text, CodePoints) {
  EXPECT_EQ(codePoints(""), 0);
  EXPECT_EQ(codePoints("abc"), 3);
  EXPECT_EQ(codePoints("\xc3\xa9t\xc3\xa9"), 3);
  EXPECT_EQ(codePoints("\xe2\x96\x88\xf0\x9f\x90\x89"), 2);
  // Each byte of a broken sequence counts on its own.
  EXPECT_EQ(codePoints("\xc3"), 1);
  EXPECT_EQ(codePoints("\xe2\x96x"), 3);
  EXPECT_EQ(codePoints("\xff\xfe"), 2);
  EXPECT_EQ(codePoints("\xc0\xaf"), 2);  // overlong "/"

  EXPECT_EQ(firstCodePoints("\xc3\xa9t\xc3\xa9", 2), "\xc3\xa9t");
  EXPECT_EQ(firstCodePoints("abc", 10), "abc");
  EXPECT_EQ(firstCodePoints("abc", 0), "");
}

TEST(Text, Utf8) {
  EXPECT_EQ(utf8(U'@'), "@");
  EXPECT_EQ(utf8(U'\u00e9'), "\xc3\xa9");
  EXPECT_EQ(utf8(U'\u2588'), "\xe2\x96\x88");
  EXPECT_EQ(utf8(U'\U0001F409'), "\xf0\x9f\x90\x89");
  EXPECT_EQ(utf8(0xD800), "\xef\xbf\xbd");
  EXPECT_EQ(utf8(0x110000), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace vorn::render
