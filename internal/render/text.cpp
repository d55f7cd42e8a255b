/*
 * UTF-8 helpers that count, cut, encode and word-wrap text in code points. decodeAt is the base of
 * them all. An invalid byte comes back as U+FFFD with size 1, so every loop over it always moves
 * forward and counts such a byte as one.
 */
#include "render/text.h"

#include <cstddef>

namespace vorn::render {

namespace {

// White space as the Unicode tables have it: the ASCII controls and space, NEL, no-break
// space and the separators of category Z.
bool isSpace(char32_t c) {
  switch (c) {
    case U'\t': case U'\n': case U'\v': case U'\f': case U'\r': case U' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace

// One code point at s[i]. A malformed, overlong or truncated sequence yields the
// replacement character with size 1, so every byte of it is counted and kept on its own.
decoded decodeAt(std::string_view s, size_t i) {
  // Bytes are read as unsigned so that values of 0x80 and above compare as lead bytes and not as
  // negatives.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c0 = b(i);
  if (c0 < 0x80) return {c0, 1};
  size_t n = 0;
  char32_t cp = 0;
  char32_t minCp = 0;
  // Leads 0xC0, 0xC1 and 0xF5 to 0xFF, and stray continuation bytes, fall to the else branch and
  // decode as one replacement.
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    n = 2, cp = c0 & 0x1F, minCp = 0x80;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    n = 3, cp = c0 & 0x0F, minCp = 0x800;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    n = 4, cp = c0 & 0x07, minCp = 0x10000;
  } else {
    return {replacementChar, 1};
  }
  // A sequence cut short by the end of s yields size 1, so its remaining bytes are decoded on
  // their own.
  if (i + n > s.size()) return {replacementChar, 1};
  for (size_t k = 1; k < n; ++k) {
    const unsigned char ck = b(i + k);
    if ((ck & 0xC0) != 0x80) return {replacementChar, 1};
    cp = (cp << 6) | (ck & 0x3F);
  }
  // This rejects overlong forms (E0 80 80 decodes to 0, which is below 0x800), values past
  // U+10FFFF (F4 90 80 80) and surrogates.
  if (cp < minCp || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return {replacementChar, 1};
  return {cp, n};
}

int64_t codePoints(std::string_view s) {
  int64_t n = 0;
  // decodeAt always returns a size of at least 1, so the loop ends. "\xc3\xa9" counts 1, and a
  // lone "\xc3" also counts 1.
  for (size_t i = 0; i < s.size(); i += decodeAt(s, i).size) ++n;
  return n;
}

std::string_view firstCodePoints(std::string_view s, int64_t n) {
  size_t i = 0;
  // An n of zero or less gives an empty view, and an n past the end gives all of s. A valid
  // sequence is never split.
  for (int64_t k = 0; k < n && i < s.size(); ++k) i += decodeAt(s, i).size;
  return s.substr(0, i);
}

std::string utf8(char32_t c) {
  // Invalid values are replaced before encoding, so the output is always a valid sequence of 1 to
  // 4 bytes.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = replacementChar;
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::vector<std::string> wrapText(std::string_view s, int64_t width) {
  // With no usable width the text is returned as one line without being split into words.
  if (width <= 0) return {std::string(s)};

  std::vector<std::string_view> words;
  // start is the first byte of the current word, or npos while between words.
  size_t start = std::string_view::npos;
  for (size_t i = 0; i < s.size();) {
    const decoded d = decodeAt(s, i);
    if (isSpace(d.cp)) {
      if (start != std::string_view::npos) words.push_back(s.substr(start, i - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = i;
    }
    i += d.size;
  }
  if (start != std::string_view::npos) words.push_back(s.substr(start));
  // Empty or all-space text still gives one line, so callers always have a row.
  if (words.empty()) return {std::string()};

  std::vector<std::string> lines;
  std::string line(words[0]);
  int64_t lineLen = codePoints(words[0]);
  for (size_t k = 1; k < words.size(); ++k) {
    const int64_t wordLen = codePoints(words[k]);
    // The +1 is the joining space. The first word of a line is placed without this test, so an
    // overlong word stands alone. At width 10, "aa bbb cccc" gives "aa bbb" (6) and then "cccc",
    // because 6 + 4 + 1 = 11. Runs of space between words become a single space.
    if (lineLen + wordLen + 1 > width) {
      lines.push_back(std::move(line));
      line.assign(words[k]);
      lineLen = wordLen;
    } else {
      line += ' ';
      line += words[k];
      lineLen += wordLen + 1;
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace vorn::render
