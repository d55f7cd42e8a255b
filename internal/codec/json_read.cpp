// Reading Json scalars into record fields, and the paths of reading errors.
#include "codec/json_read.h"

#include <cmath>

namespace vorn::codec {

namespace {

// The path is left empty; InMember and InElement prefix it as the error returns through each
// enclosing level.
ReadError wrongKind(std::string_view wanted, const Json& v) {
  return ReadError{"", "expected " + std::string(wanted) + ", found " + std::string(v.KindName())};
}

// Largest magnitude up to which every whole double is an exact integer.
constexpr double exactLimit = 9007199254740992.0;  // 2^53

// Integer kinds print through to_string to stay exact; a float-kind value goes through
// FormatJsonNumber, so 1e17 shows as 100000000000000000.
std::string describe(const Json& v) {
  if (v.Kind() == JsonKindInt) return std::to_string(v.Int());
  if (v.Kind() == JsonKindUint) return std::to_string(v.Uint());
  return FormatJsonNumber(v.Number());
}

// The whole number a float-kind value stands for, or an error.
ReadStatus wholeNumber(const Json& v, double& out) {
  // 2.5 fails the truncation test; 1e17 is whole but beyond 2^53, where a double need not be the
  // integer written, so it is refused while 2^53 itself passes.
  double d = v.Number();
  if (d != std::trunc(d)) return ReadError{"", "expected an integer, found " + describe(v)};
  if (std::fabs(d) > exactLimit) {
    return ReadError{"", "integer " + describe(v) + " is not exact; write it without exponent"};
  }
  out = d;
  return std::nullopt;
}

ReadError outOfRange(const Json& v, std::string_view min, std::string_view max) {
  return ReadError{"", "integer " + describe(v) + " is outside " + std::string(min) + ".." +
                           std::string(max)};
}

// The bytes left to the innermost budget in force, or none.
thread_local std::size_t* budgetLeft = nullptr;

}  // namespace

// Installs this budget as the thread's innermost and remembers the one it hides; budgets must end
// in reverse order of creation for the destructor to restore the right one.
RecordBudget::RecordBudget(std::size_t bytes) : outer_(budgetLeft), left_(bytes) {
  budgetLeft = &left_;
}

RecordBudget::~RecordBudget() { budgetLeft = outer_; }

// Without a budget nothing is counted. Comparing n with the quotient avoids overflowing n * bytes:
// with 100 bytes left at 40 each, n = 3 is refused since 3 > 2, and the budget drops to zero.
// bytes must be non-zero.
ReadStatus RecordBudget::Take(std::size_t n, std::size_t bytes) {
  if (budgetLeft == nullptr || n == 0) return std::nullopt;
  if (n > *budgetLeft / bytes) {
    *budgetLeft = 0;
    return ReadError{"", std::to_string(n) + " elements take more memory than a file of this size may"};
  }
  *budgetLeft -= n * bytes;
  return std::nullopt;
}


// Paths grow outward: "Y" under element 1 becomes "[1].Y", then under "Path" becomes "Path[1].Y";
// a leading index joins without a dot.
ReadError InMember(std::string_view name, ReadError e) {
  if (e.Path.empty()) {
    e.Path = std::string(name);
  } else if (e.Path[0] == '[') {
    e.Path = std::string(name) + e.Path;
  } else {
    e.Path = std::string(name) + "." + e.Path;
  }
  return e;
}

// An index before another index joins directly, giving "[1][1]", and before a name takes a dot,
// giving "[1].X".
ReadError InElement(std::size_t index, ReadError e) {
  std::string at = "[" + std::to_string(index) + "]";
  if (e.Path.empty()) {
    e.Path = at;
  } else if (e.Path[0] == '[') {
    e.Path = at + e.Path;
  } else {
    e.Path = at + "." + e.Path;
  }
  return e;
}

// Null leaves out unchanged, as for each scalar here: null means absent.
ReadStatus ReadJson(const Json& v, bool& out) {
  if (v.IsNull()) return std::nullopt;
  if (v.Kind() != JsonKindBool) return wrongKind("a boolean", v);
  out = v.Bool();
  return std::nullopt;
}

ReadStatus ReadJson(const Json& v, double& out) {
  if (v.IsNull()) return std::nullopt;
  if (!v.IsNumber()) return wrongKind("a number", v);
  out = v.Number();
  return std::nullopt;
}

ReadStatus ReadJson(const Json& v, float& out) {
  if (v.IsNull()) return std::nullopt;
  if (!v.IsNumber()) return wrongKind("a number", v);
  out = static_cast<float>(v.Number());
  return std::nullopt;
}

ReadStatus ReadJson(const Json& v, std::string& out) {
  if (v.IsNull()) return std::nullopt;
  if (v.Kind() != JsonKindString) return wrongKind("a string", v);
  out = v.String();
  return std::nullopt;
}

ReadStatus ReadJson(const Json& v, Json& out) {
  out = v;
  return std::nullopt;
}

// Unlike the scalars, null clears the vector. The budget is charged a byte per eight bits, so 9
// elements take 2; every element is read, a bad one stays false, and only the first error returns.
ReadStatus ReadJson(const Json& v, std::vector<bool>& out) {
  if (v.IsNull()) {
    out.clear();
    return std::nullopt;
  }
  if (v.Kind() != JsonKindArray) return wrongKind("an array", v);
  const JsonArray& a = v.Array();
  if (ReadStatus st = RecordBudget::Take((a.size() + 7) / 8, 1)) return st;
  out.assign(a.size(), false);
  ReadStatus first;
  for (std::size_t i = 0; i < a.size(); i++) {
    bool b = false;
    ReadStatus st = ReadJson(a[i], b);
    if (st && !first) first = InElement(i, std::move(*st));
    out[i] = b;
  }
  return first;
}

ReadStatus ReadJsonInteger(const Json& v, std::int64_t min, std::int64_t max, std::int64_t& out) {
  if (v.IsNull()) return std::nullopt;
  if (!v.IsNumber()) return wrongKind("an integer", v);
  std::int64_t n = 0;
  switch (v.Kind()) {
    case JsonKindInt: n = v.Int(); break;
    case JsonKindUint:
      // A Uint is checked against max before the cast, which would otherwise wrap
      // 9223372036854775808 to a negative.
      if (v.Uint() > static_cast<std::uint64_t>(max)) {
        return outOfRange(v, std::to_string(min), std::to_string(max));
      }
      n = static_cast<std::int64_t>(v.Uint());
      break;
    default: {
      double d = 0;
      if (ReadStatus st = wholeNumber(v, d)) return st;
      n = static_cast<std::int64_t>(d);  // |d| <= 2^53: fits
      break;
    }
  }
  if (n < min || n > max) return outOfRange(v, std::to_string(min), std::to_string(max));
  out = n;
  return std::nullopt;
}

ReadStatus ReadJsonUnsigned(const Json& v, std::uint64_t max, std::uint64_t& out) {
  if (v.IsNull()) return std::nullopt;
  if (!v.IsNumber()) return wrongKind("an integer", v);
  std::uint64_t n = 0;
  switch (v.Kind()) {
    case JsonKindUint: n = v.Uint(); break;
    case JsonKindInt:
      // A negative Int is refused before the cast, which would turn -1 into 18446744073709551615.
      if (v.Int() < 0) return outOfRange(v, "0", std::to_string(max));
      n = static_cast<std::uint64_t>(v.Int());
      break;
    default: {
      double d = 0;
      if (ReadStatus st = wholeNumber(v, d)) return st;
      // -0.0 is not below zero, so it reads as 0.
      if (d < 0) return outOfRange(v, "0", std::to_string(max));
      n = static_cast<std::uint64_t>(d);
      break;
    }
  }
  if (n > max) return outOfRange(v, "0", std::to_string(max));
  out = n;
  return std::nullopt;
}

// A non-object records its kind error in first_ for later reporting, while null records no error.
ObjectReader::ObjectReader(const Json& v) {
  if (v.Kind() == JsonKindObject) {
    object_ = &v;
  } else if (!v.IsNull()) {
    first_ = wrongKind("an object", v);
  }
}

}  // namespace vorn::codec
