// The editor's field table: every editable property of a part as one row with a label, a
// reading, a writing with the property's own clamping and defaults, and a nudge step; the two
// choice rows ("double" and "shape") cycle instead. The table is built afresh from the part
// whenever it is needed, so it always matches the part's shape and sizes.
//
// Also here: the colour-text helpers and the reading and writing of typed values; the edits
// that use the table on the editor's selection are in editor_field_edit.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/gfx.h"
#include "models/model.h"

namespace vorn::native {

// One row of a part's field list. A numeric row has get and set; a choice row has cycle and
// getText and a step of 0. The label also finds the same row on other parts.
struct editField {
  std::string label;
  std::function<double(const models::Part&)> get;
  std::function<void(models::Part&, double)> set;
  double step = 0;
  std::function<void(models::Part&, int64_t)> cycle;
  std::function<std::string(const models::Part&)> getText;
};

// e with its step replaced by s.
editField withStep(editField e, double s);

// The order the "shape" row cycles through ("dodeca" and "group" are not in it).
inline constexpr std::array<std::string_view, 7> shapeNames = {
    "box", "sphere", "cylinder", "cone", "torus", "circle", "octa"};

// The field list of p: position, rotation and scale (indices 0 to 8 for every shape), the
// sizes, the sphere's arc, the segment count of round shapes, colour and glow channels,
// opacity, metal, rough, glow strength, "double" and, last, "shape".
std::vector<editField> partFields(const models::Part& p);

// "dim " and the size's name for the shape ("dim width"), or "dim[%d]" past the names.
std::string dimLabel(std::string_view shape, int64_t d);

// The sizes a part gets when its shape row cycles to `shape`.
std::vector<double> defaultDimsFor(std::string_view shape);

double clampFloat(double v, double lo, double hi);
// lo when v < lo, else hi when v > hi, else v (lo wins an empty range for v < lo).
int64_t clampInt(int64_t v, int64_t lo, int64_t hi);

// Rounds toward zero into a 64-bit integer, saturating far outside it (a typed 1e300 must
// not overflow the conversion); NaN counts as 0.
int64_t truncInt(double v);

// Channel c (0 red, 1 green, anything else blue) of a colour text read as "#" and up to three
// two-digit hexadecimal numbers; a channel that cannot be read is 0.
int64_t colorChannel(std::string_view s, int64_t c);
// The colour text with channel c set to v (clamped to 0..255), written "#%02x%02x%02x".
std::string setColorChannel(std::string_view s, int64_t c, int64_t v);
// The swatch colour of a colour text: opaque when it is "#" and six readable digits, else
// grey (120, 120, 120).
Color hexColor(std::string_view s);

// A value as the text box first shows it: the shortest decimal that reads back as the same
// number, in exponent form ("1e-05", "1.5e+06") below 1e-4 and from 1e6 in magnitude.
std::string shortestText(double v);
// Reads a typed value: optional sign, digits with an optional point, an optional exponent;
// characters after a complete number are ignored. Nothing for anything else (an exponent
// without digits included) or a value a 64-bit float cannot hold.
std::optional<double> parseTypedNumber(std::string_view s);

}  // namespace vorn::native
