// The part field table, colour texts and typed values.
#include "editor_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <system_error>

#include "parts/part_renderer.h"


namespace vorn::native {

namespace {

using models::Part;

// The four arc numbers a full sphere has.
constexpr std::array<double, 4> fullArc = {0, 2 * std::numbers::pi, 0, std::numbers::pi};
// Row labels for the sphere's arc, in the same index order as fullArc and SphereArc, so row k
// reads and writes SphereArc[k].
constexpr const char* arcLabels[4] = {"phiStart", "phiLen", "thetaStart", "thetaLen"};
constexpr const char* axisNames[3] = {"x", "y", "z"};
constexpr const char* channelNames[3] = {"r", "g", "b"};

// Only these four shapes get a "sides" row; box, torus, octa and any other shape get none.
bool hasSides(std::string_view shape) {
  return shape == "cone" || shape == "circle" || shape == "sphere" || shape == "cylinder";
}

// The optional numbers (opacity, metal, rough, emisInt): clamped, and absent again when the
// value is exactly the default, so the model file leaves the member out.
editField optionalNumber(std::string label, std::optional<double> Part::*member, double def,
                         double lo, double hi, double step) {
  editField f;
  f.label = std::move(label);
  f.get = [member, def](const Part& p) { return (p.*member).value_or(def); };
  f.set = [member, def, lo, hi](Part& p, double v) {
    v = clampFloat(v, lo, hi);
    // Compared after clamping: a typed opacity of 1.7 clamps to 1, equals the default and leaves
    // the member absent, while a typed -2 clamps to 0 and is kept.
    if (v == def) {
      p.*member = std::nullopt;
    } else {
      p.*member = v;
    }
  };
  f.step = step;
  return f;
}

// Shapes without a list here (dodeca, group, any unknown name) get nullptr, which dimLabel turns
// into indexed labels. The vectors are static, so the returned pointer stays valid after return.
const std::vector<std::string_view>* dimNamesOf(std::string_view shape) {
  static const std::vector<std::string_view> box = {"width", "height", "depth", "topW",
                                                    "topD",  "botW",   "botD"};
  static const std::vector<std::string_view> radius = {"radius"};
  static const std::vector<std::string_view> cylinder = {"rTop", "rBot", "height"};
  static const std::vector<std::string_view> cone = {"radius", "height"};
  static const std::vector<std::string_view> torus = {"radius", "tube"};
  if (shape == "box") return &box;
  if (shape == "sphere" || shape == "octa" || shape == "circle") return &radius;
  if (shape == "cylinder") return &cylinder;
  if (shape == "cone") return &cone;
  if (shape == "torus") return &torus;
  return nullptr;
}

// Reads one or two hexadecimal digits at s[i]; nothing when there is none.
std::optional<int64_t> scanHexPair(std::string_view s, size_t& i) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int64_t v = 0;
  int n = 0;
  // At most two digits per call, and i moves past only what was read, so the next call resumes
  // there: "#12345" gives 0x12, 0x34, then the lone 5.
  while (n < 2 && i < s.size() && digit(s[i]) >= 0) {
    v = v * 16 + digit(s[i]);
    i++;
    n++;
  }
  if (n == 0) return std::nullopt;
  return v;
}

// The channels of a colour text as far as they scan; the rest stay 0.
struct scannedColor {
  std::array<int64_t, 3> ch{};
  int read = 0;
};
scannedColor scanColor(std::string_view s) {
  scannedColor c;
  // Without a leading '#' nothing is read and all three channels stay 0.
  if (s.empty() || s[0] != '#') return c;
  size_t i = 1;
  for (int k = 0; k < 3; k++) {
    std::optional<int64_t> v = scanHexPair(s, i);
    // Scanning stops at the first channel with no digit, so "#zz1234" reads nothing even though
    // digits follow.
    if (!v) break;
    c.ch[size_t(k)] = *v;
    c.read++;
  }
  return c;
}

std::string colorText(const std::array<int64_t, 3>& ch) {
  // Eight bytes hold '#', six digits and the terminator. Each channel arriving here is 0..255:
  // scanned pairs are at most 0xff, and setColorChannel clamps the one it sets.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", unsigned(ch[0]), unsigned(ch[1]),
                unsigned(ch[2]));
  return buf;
}

}  // namespace

editField withStep(editField e, double s) {
  e.step = s;
  return e;
}

std::vector<editField> partFields(const Part& p) {
  std::vector<editField> fs;
  // Position rows come first at indices 0 to 2 for every shape, then rotation at 3 to 5 and scale
  // at 6 to 8.
  for (int k = 0; k < 3; k++) {
    editField f;
    f.label = std::string("pos.") + axisNames[k];
    f.get = [k](const Part& q) { return q.Pos[size_t(k)]; };
    f.set = [k](Part& q, double v) { q.Pos[size_t(k)] = v; };
    fs.push_back(withStep(std::move(f), 0.01));
  }
  for (int k = 0; k < 3; k++) {
    editField f;
    f.label = std::string("rot.") + axisNames[k];
    // An absent rotation reads as 0, and the first write creates a zero vector so the other two
    // axes stay 0.
    f.get = [k](const Part& q) { return q.Rot ? (*q.Rot)[size_t(k)] : 0.0; };
    f.set = [k](Part& q, double v) {
      if (!q.Rot) q.Rot = models::Vec3{0, 0, 0};
      (*q.Rot)[size_t(k)] = v;
    };
    fs.push_back(withStep(std::move(f), 0.05));
  }
  for (int k = 0; k < 3; k++) {
    editField f;
    f.label = std::string("scl.") + axisNames[k];
    // An absent scale reads as 1, and the first write creates {1, 1, 1} so the untouched axes keep
    // unit scale.
    f.get = [k](const Part& q) { return q.Scale ? (*q.Scale)[size_t(k)] : 1.0; };
    f.set = [k](Part& q, double v) {
      if (!q.Scale) q.Scale = models::Vec3{1, 1, 1};
      (*q.Scale)[size_t(k)] = v;
    };
    fs.push_back(withStep(std::move(f), 0.01));
  }

  // A box always gets its seven named rows, however many numbers it stores; other shapes get one
  // row per stored number, so a part with no Dims has no size rows.
  const size_t dimRows = p.Shape == "box" ? 7 : p.Dims.size();
  for (size_t d = 0; d < dimRows; d++) {
    editField f;
    f.label = dimLabel(p.Shape, static_cast<int64_t>(d));
    f.get = [d](const Part& q) { return d < q.Dims.size() ? q.Dims[d] : 0.0; };
    f.set = [d](Part& q, double v) {
      // Writing past the end pads with zeros: setting "dim botD" on an empty box gives {0, 0, 0,
      // 0, 0, 0, 0.2}.
      if (q.Dims.size() <= d) q.Dims.resize(d + 1, 0.0);
      q.Dims[d] = v;
    };
    fs.push_back(withStep(std::move(f), 0.005));
  }

  if (p.Shape == "sphere") {
    for (size_t k = 0; k < 4; k++) {
      editField f;
      f.label = arcLabels[k];
      // An arc that is not exactly four numbers reads as the full sphere. The first write copies
      // fullArc in, so the other three angles keep their full-sphere values.
      f.get = [k](const Part& q) { return q.SphereArc.size() == 4 ? q.SphereArc[k] : fullArc[k]; };
      f.set = [k](Part& q, double v) {
        if (q.SphereArc.size() != 4) q.SphereArc.assign(fullArc.begin(), fullArc.end());
        if (v < 0) v = 0;
        q.SphereArc[k] = v;
      };
      fs.push_back(withStep(std::move(f), 0.1));
    }
  }

  if (hasSides(p.Shape)) {
    editField f;
    f.label = "sides";
    f.get = [](const Part& q) { return static_cast<double>(q.Seg); };
    // Adding 0.5 before truncating toward zero rounds: 2.5 becomes 3, and -7 becomes -6.5, then
    // -6, then clamps to 0. A huge value saturates in truncInt before the clamp.
    f.set = [](Part& q, double v) { q.Seg = clampInt(truncInt(v + 0.5), 0, maxSeg); };
    fs.push_back(withStep(std::move(f), 1));
  }

  for (int k = 0; k < 3; k++) {
    editField f;
    f.label = std::string("col.") + channelNames[k];
    f.get = [k](const Part& q) { return static_cast<double>(colorChannel(q.Color, k)); };
    // The value is rounded to the nearest integer. setColorChannel clamps it to 0..255 and
    // rewrites the whole text in lowercase six-digit form, so an empty colour becomes a full text.
    f.set = [k](Part& q, double v) { q.Color = setColorChannel(q.Color, k, truncInt(v + 0.5)); };
    fs.push_back(withStep(std::move(f), 4));
  }
  for (int k = 0; k < 3; k++) {
    editField f;
    f.label = std::string("emis.") + channelNames[k];
    f.get = [k](const Part& q) { return static_cast<double>(colorChannel(q.Emissive, k)); };
    f.set = [k](Part& q, double v) {
      std::string t = setColorChannel(q.Emissive, k, truncInt(v + 0.5));
      // Black glow is no glow: the part falls back to its faint default.
      q.Emissive = t == "#000000" ? std::string() : t;
    };
    fs.push_back(withStep(std::move(f), 4));
  }

  // The default passed here is what an absent member means both when reading and when writing.
  fs.push_back(optionalNumber("opacity", &Part::Opacity, 1, 0, 1, 0.05));
  fs.push_back(optionalNumber("metal", &Part::Metal, 0.1, 0, 1, 0.05));
  fs.push_back(optionalNumber("rough", &Part::Rough, 0.65, 0, 1, 0.05));
  fs.push_back(optionalNumber("emisInt", &Part::EmissiveInt, 1, 0, 4, 0.1));

  {
    editField f;
    f.label = "double";
    // Choice rows have no get or set and keep step 0. The direction is ignored, so "double" flips
    // either way.
    f.cycle = [](Part& q, int64_t) { q.Double = !q.Double; };
    f.getText = [](const Part& q) { return std::string(q.Double ? "on" : "off"); };
    fs.push_back(std::move(f));
  }
  {
    editField f;
    f.label = "shape";
    f.cycle = [](Part& q, int64_t dir) {
      int64_t k = 0;
      // A shape that is not in the list ("group", "dodeca") leaves k at 0, as if it were "box": +1
      // gives "sphere" and -1 wraps to "octa".
      for (size_t i = 0; i < shapeNames.size(); i++) {
        if (shapeNames[i] == q.Shape) k = static_cast<int64_t>(i);
      }
      const int64_t n = static_cast<int64_t>(shapeNames.size());
      // Directions are -1 or +1; the modulo keeps any other step inside the list too.
      const int64_t next = ((k + dir) % n + n) % n;
      q.Shape = std::string(shapeNames[size_t(next)]);
      // Cycling replaces all sizes with the new shape's defaults, which changes how many size rows
      // the table has.
      q.Dims = defaultDimsFor(q.Shape);
    };
    f.getText = [](const Part& q) { return q.Shape; };
    fs.push_back(std::move(f));
  }
  return fs;
}

std::string dimLabel(std::string_view shape, int64_t d) {
  const std::vector<std::string_view>* names = dimNamesOf(shape);
  // A negative index, or one past the names, falls through to the indexed form "dim[7]".
  if (names != nullptr && d >= 0 && d < static_cast<int64_t>(names->size())) {
    return "dim " + std::string((*names)[size_t(d)]);
  }
  return "dim[" + std::to_string(d) + "]";
}

std::vector<double> defaultDimsFor(std::string_view shape) {
  if (shape == "box") return {0.1, 0.1, 0.1};
  if (shape == "cone") return {0.06, 0.14};
  if (shape == "torus") return {0.1, 0.03};
  if (shape == "cylinder") return {0.05, 0.05, 0.2};
  // Any shape not listed above (sphere, circle, octa, others) gets a single size.
  return {0.1};
}

int64_t truncInt(double v) {
  // NaN must be caught first, since it fails both range comparisons. The ±9.2e18 bounds lie just
  // inside the int64 range, so the cast below stays defined.
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(v);
}

int64_t clampInt(int64_t v, int64_t lo, int64_t hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

double clampFloat(double v, double lo, double hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

int64_t colorChannel(std::string_view s, int64_t c) {
  const scannedColor sc = scanColor(s);
  if (c == 0) return sc.ch[0];
  if (c == 1) return sc.ch[1];
  return sc.ch[2];
}

std::string setColorChannel(std::string_view s, int64_t c, int64_t v) {
  std::array<int64_t, 3> ch = scanColor(s).ch;
  // Any c other than 0 or 1 writes blue, matching colorChannel.
  const size_t k = c == 0 ? 0 : (c == 1 ? 1 : 2);
  ch[k] = clampInt(v, 0, 255);
  return colorText(ch);
}

Color hexColor(std::string_view s) {
  const scannedColor sc = scanColor(s);
  // Three scanned channels are not enough on their own: "#12345" reads three but is six characters
  // long, and "#1234567" is eight, so both give grey.
  if (s.size() != 7 || s[0] != '#' || sc.read != 3) return Color{120, 120, 120, 255};
  return Color{static_cast<unsigned char>(sc.ch[0]), static_cast<unsigned char>(sc.ch[1]),
               static_cast<unsigned char>(sc.ch[2]), 255};
}

std::string shortestText(double v) {
  char buf[64];
  // Without a precision, to_chars writes the shortest digits that read back to the same double.
  // The scientific form is made first only to learn the decimal exponent.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  if (ec != std::errc()) return "0";
  std::string sci(buf, end);
  // Infinity and NaN contain no 'e', so they are returned before the exponent is searched for.
  if (!std::isfinite(v)) return sci;
  const size_t epos = sci.find('e');
  const int exp = std::atoi(sci.c_str() + epos + 1);
  // Exponents -4 to 5 switch to fixed form, also shortest: 0.0001 (exponent -4) prints as
  // "0.0001", while 1e-05 and 1.5e6 (exponent 6) keep the exponent form.
  if (exp < -4 || exp >= 6) return sci;
  auto [fend, fec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (fec != std::errc()) return sci;
  return std::string(buf, fend);
}

std::optional<double> parseTypedNumber(std::string_view s) {
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') i++;
    return i - start;
  };
  // The scan finds the longest prefix that forms a number. Digits on either side of the point
  // count together, so "7." and ".5" pass but "." and "-" do not.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) i++;
  size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    i++;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    i++;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) i++;
    // An exponent mark must be followed by its digits, or the whole text is no number.
    if (digits() == 0) return std::nullopt;
  }
  std::string_view token = s.substr(0, i);
  // from_chars takes no leading plus sign.
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  double v = 0;
  auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  // An out-of-range value such as "1e999" makes from_chars report an error, so it gives nothing
  // rather than an infinity.
  if (ec != std::errc() || ptr != token.data() + token.size() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

}  // namespace vorn::native
