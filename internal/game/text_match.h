#pragma once
// Plain-text matching shared by the rules: messages, cue names and table headers are
// compared in lower case (ASCII only: every text the rules classify is ASCII).

#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vorn::game {

inline std::string lowerASCII(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

inline bool contains(std::string_view s, std::string_view fragment) {
  return s.find(fragment) != std::string_view::npos;
}

inline bool containsAny(std::string_view s, std::initializer_list<std::string_view> fragments) {
  for (std::string_view f : fragments)
    if (contains(s, f)) return true;
  return false;
}

}  // namespace vorn::game
