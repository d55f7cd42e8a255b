// Text helpers of the frame. Lengths are counted in code points, so a name or message with
// accented letters lines up like a plain one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::render {

// One decoded code point and how many bytes it took.
struct decoded {
  char32_t cp = 0;
  size_t size = 1;
};

inline constexpr char32_t replacementChar = 0xFFFD;

// One code point at s[i]. A malformed, overlong or truncated sequence yields the
// replacement character with size 1, so every byte of it is counted and kept on its own.
decoded decodeAt(std::string_view s, size_t i);

// Code points in UTF-8 text; each byte of a malformed sequence counts as one.
int64_t codePoints(std::string_view s);

// The first n code points of s, bytes kept as they are.
std::string_view firstCodePoints(std::string_view s, int64_t n);

// The UTF-8 bytes of a code point; surrogates and values past U+10FFFF give U+FFFD.
std::string utf8(char32_t c);

// Greedy word wrap to width code points. Words are split at runs of white space; a word
// longer than width stands alone on its line, unbroken. A width of 0 or less gives the text
// unchanged as one line; text without words gives one empty line.
std::vector<std::string> wrapText(std::string_view s, int64_t width);

}  // namespace vorn::render
