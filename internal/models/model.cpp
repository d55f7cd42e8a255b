/*
 * Gives the model records their member-wise equality, safe access to one Dims number and the
 * parsing of "#rrggbb" colour text. Equality covers every field of Part and recurses through Child
 * by way of Model's operator==.
 */
#include "models/model.h"

namespace vorn::models {

namespace {

// Returns -1 for any character that is not a hexadecimal digit, which ParseColorText treats as
// failure.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool operator==(const Part& a, const Part& b) {
  return a.Shape == b.Shape && a.Dims == b.Dims && a.Color == b.Color && a.Rough == b.Rough &&
         a.Metal == b.Metal && a.Emissive == b.Emissive && a.EmissiveInt == b.EmissiveInt &&
         a.Unlit == b.Unlit && a.Wood == b.Wood && a.Opacity == b.Opacity &&
         a.Double == b.Double && a.Seg == b.Seg && a.SphereArc == b.SphereArc &&
         a.Pos == b.Pos && a.Rot == b.Rot && a.Scale == b.Scale && a.Role == b.Role &&
         a.Child == b.Child;
}

bool operator==(const Model& a, const Model& b) { return a.Parts == b.Parts && a.Rot == b.Rot; }

double Dim(const Part& p, std::size_t i) { return i < p.Dims.size() ? p.Dims[i] : 0; }

std::optional<Rgb> ParseColorText(std::string_view s) {
  // The text must be exactly 7 characters, '#' followed by six digits, e.g. "#4fc04a".
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  std::uint8_t channel[3];
  for (int i = 0; i < 3; i++) {
    const int hi = hexValue(s[1 + 2 * i]);
    const int lo = hexValue(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // High digit times 16 plus low digit: "4f" gives 4*16+15 = 79, and "ff" gives 255, which fits
    // in uint8_t.
    channel[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Rgb{channel[0], channel[1], channel[2]};
}

}  // namespace vorn::models
