// printf-style formatting into a std::string, for the screens' numbers and labels.
#pragma once

#include <cstdio>
#include <string>

namespace vorn::native {

std::string format(const char* fmt, auto... args) {
  int n = std::snprintf(nullptr, 0, fmt, args...);
  std::string s(static_cast<size_t>(n), '\0');
  std::snprintf(s.data(), s.size() + 1, fmt, args...);
  return s;
}

}  // namespace vorn::native
