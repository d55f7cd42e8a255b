// Json to text, in the layouts of our files.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "codec/json.h"

namespace vorn::codec {

namespace {

// Lays out a finite number from its shortest scientific form ("-1.25e+20", from to_chars):
// plain decimal digits unless `exponent` is set.
std::string layoutNumber(std::string_view sci, bool exponent) {
  std::string out;
  std::size_t i = 0;
  if (sci[i] == '-') {
    out += '-';
    i++;
  }
  std::size_t e = sci.find('e');
  std::string digits;
  for (std::size_t j = i; j < e; j++) {
    if (sci[j] != '.') digits += sci[j];
  }
  int exp = std::atoi(std::string(sci.substr(e + 1)).c_str());
  const int n = static_cast<int>(digits.size());
  if (exponent) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += exp < 0 ? '-' : '+';
    int mag = std::abs(exp);
    // Positive exponents have at least two digits ("1e+21"); negative ones none to spare
    // ("1e-7"), the same spelling JavaScript and Go's encoder use.
    if (exp >= 0 && mag < 10) out += '0';
    out += std::to_string(mag);
    return out;
  }
  if (exp >= n - 1) {  // whole: the digits, then zeros
    out += digits;
    out.append(static_cast<std::size_t>(exp - (n - 1)), '0');
  } else if (exp >= 0) {  // point inside the digits
    out.append(digits, 0, static_cast<std::size_t>(exp + 1));
    out += '.';
    out.append(digits, static_cast<std::size_t>(exp + 1));
  } else {  // below 1: leading zeros after the point
    out += "0.";
    out.append(static_cast<std::size_t>(-exp - 1), '0');
    out += digits;
  }
  return out;
}

template <class F>
std::string formatFloat(F v, F low, F high) {
  if (!std::isfinite(v)) return "";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  F mag = std::fabs(v);
  bool exponent = mag != 0 && (mag < low || mag >= high);
  return layoutNumber(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), exponent);
}

template <class I>
void appendInt(std::string& out, I n) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, res.ptr);
}

const char hexDigits[] = "0123456789abcdef";

void appendU4(std::string& out, unsigned code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hexDigits[(code >> shift) & 0xF];
}

// Length of the well-formed UTF-8 sequence at s[i] and its code point, or 0 when the bytes
// there are not one (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut off).
std::size_t utf8Sequence(std::string_view s, std::size_t i, unsigned& code) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned c0 = b(i);
  std::size_t len;
  unsigned min;
  if (c0 < 0x80) {
    code = c0;
    return 1;
  } else if ((c0 & 0xE0) == 0xC0) {
    len = 2, code = c0 & 0x1F, min = 0x80;
  } else if ((c0 & 0xF0) == 0xE0) {
    len = 3, code = c0 & 0x0F, min = 0x800;
  } else if ((c0 & 0xF8) == 0xF0) {
    len = 4, code = c0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; k++) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b(i + k) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}

void appendString(std::string& out, std::string_view s) {
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; i++; continue;
      case '\\': out += "\\\\"; i++; continue;
      case '\n': out += "\\n"; i++; continue;
      case '\r': out += "\\r"; i++; continue;
      case '\t': out += "\\t"; i++; continue;
      // Safe to embed in HTML, as every file we write has always been.
      case '&':
      case '<':
      case '>': appendU4(out, c); i++; continue;
      default: break;
    }
    if (c < 0x20) {
      appendU4(out, c);
      i++;
      continue;
    }
    unsigned code = 0;
    std::size_t len = utf8Sequence(s, i, code);
    if (len == 0) {
      out += "\\ufffd";  // a byte that is not UTF-8 would make the file unreadable
      i++;
    } else if (code == 0x2028 || code == 0x2029) {
      appendU4(out, code);
      i += len;
    } else {
      out.append(s, i, len);
      i += len;
    }
  }
  out += '"';
}

class writer {
 public:
  explicit writer(bool pretty) : pretty_(pretty) {}

  bool write(const Json& v, int depth) {
    switch (v.Kind()) {
      case JsonKindNull: out_ += "null"; return true;
      case JsonKindBool: out_ += v.Bool() ? "true" : "false"; return true;
      case JsonKindInt: appendInt(out_, v.Int()); return true;
      case JsonKindUint: appendInt(out_, v.Uint()); return true;
      case JsonKindFloat64:
      case JsonKindFloat32: {
        if (!std::isfinite(v.Number())) return false;
        out_ += v.Kind() == JsonKindFloat32 ? FormatJsonNumber(static_cast<float>(v.Number()))
                                            : FormatJsonNumber(v.Number());
        return true;
      }
      case JsonKindString: appendString(out_, v.String()); return true;
      case JsonKindArray: {
        const JsonArray& a = v.Array();
        if (a.empty()) {
          out_ += "[]";
          return true;
        }
        out_ += '[';
        for (std::size_t i = 0; i < a.size(); i++) {
          if (i > 0) out_ += ',';
          newline(depth + 1);
          if (!write(a[i], depth + 1)) return false;
        }
        newline(depth);
        out_ += ']';
        return true;
      }
      case JsonKindObject: {
        const JsonObject& o = v.Object();
        if (o.empty()) {
          out_ += "{}";
          return true;
        }
        out_ += '{';
        for (std::size_t i = 0; i < o.size(); i++) {
          if (i > 0) out_ += ',';
          newline(depth + 1);
          appendString(out_, o[i].Name);
          out_ += pretty_ ? ": " : ":";
          if (!write(o[i].Value, depth + 1)) return false;
        }
        newline(depth);
        out_ += '}';
        return true;
      }
    }
    return false;
  }

  std::string& text() { return out_; }

 private:
  void newline(int depth) {
    if (!pretty_) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth) * 2, ' ');
  }

  bool pretty_;
  std::string out_;
};

}  // namespace

std::string FormatJsonNumber(double d) { return formatFloat<double>(d, 1e-6, 1e21); }

std::string FormatJsonNumber(float f) { return formatFloat<float>(f, 1e-6f, 1e21f); }

Result<std::string> WriteJson(const Json& value, JsonLayout layout) {
  writer w(layout != JsonCompact);
  if (!w.write(value, 0)) return Error{"JSON has no form for NaN or an infinite number"};
  if (layout == JsonPrettyNewline) w.text() += '\n';
  return std::move(w.text());
}

}  // namespace vorn::codec
