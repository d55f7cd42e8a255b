#pragma once

#include <cstdint>

namespace vorn::game {

// One map cell: X grows to the right, Y grows downward. (-1, -1) stands for "none"
// wherever a position may be absent.
struct Position {
  int64_t X = 0;
  int64_t Y = 0;

  bool operator==(const Position&) const = default;
};

inline constexpr Position noPosition{-1, -1};

}  // namespace vorn::game
