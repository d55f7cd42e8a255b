// The JSON value of our files, and reading and writing it as text.
//
// Objects keep their members in file order, repeated names included: records look members up
// by name regardless of letter case, and the last of several wins (see json_read.h). Integers
// are kept exactly: a 64-bit seed never passes through a double.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "codec/result.h"

namespace vorn::codec {

enum JsonKind {
  JsonKindNull,
  JsonKindBool,
  JsonKindInt,      // a negative integer (parsed), or any signed integer (built)
  JsonKindUint,     // a non-negative integer (parsed), or any unsigned integer (built)
  JsonKindFloat64,  // a number with a fraction or exponent, or one too large for 64 bits
  JsonKindFloat32,  // only built: written as the shortest text that reads back as this float
  JsonKindString,
  JsonKindArray,
  JsonKindObject,
};

class Json;
struct JsonMember;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<JsonMember>;

class Json {
 public:
  // The constructors are defined below JsonMember: a constructor may destroy the variant,
  // which needs JsonMember complete (clang with libstdc++ checks that at the definition).
  Json() = default;  // null
  Json(std::nullptr_t);
  Json(bool b);
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Json(T n) {
    if constexpr (std::is_signed_v<T>) {
      v_.emplace<std::int64_t>(n);
    } else {
      v_.emplace<std::uint64_t>(n);
    }
  }
  Json(double d);
  Json(float f);
  Json(std::string s);
  Json(std::string_view s);
  Json(const char* s);
  Json(JsonArray a);
  Json(JsonObject o);
  // Out of line: inlined copies of the variant draw false "may be used uninitialized"
  // warnings from g++ 12 in every file that builds objects from brace lists.
  Json(const Json&);
  Json(Json&&) noexcept;
  Json& operator=(const Json&);
  Json& operator=(Json&&) noexcept;
  ~Json();

  JsonKind Kind() const { return static_cast<JsonKind>(v_.index()); }
  bool IsNull() const { return Kind() == JsonKindNull; }
  bool IsNumber() const;
  // A word for the kind, for error messages: "null", "a boolean", "a number", "a string", ...
  std::string_view KindName() const;

  // Typed access; asking for another kind than the value's is a bug.
  bool Bool() const;
  double Number() const;  // any number kind, converted
  const std::string& String() const;
  const JsonArray& Array() const;
  JsonArray& Array();
  const JsonObject& Object() const;
  JsonObject& Object();
  // The exact integer of an Int or Uint value; the value must be of that kind.
  std::int64_t Int() const;
  std::uint64_t Uint() const;

  // The member of an object called `name` in any letter case, the last one when the name
  // repeats; nullptr when there is none or this is not an object.
  const Json* Find(std::string_view name) const;

  // Numbers compare by value across their kinds (1, 1u and 1.0 are equal); members of objects
  // compare in order, names exactly.
  friend bool operator==(const Json& a, const Json& b);

 private:
  std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, float, std::string,
               JsonArray, JsonObject>
      v_;
};

struct JsonMember {
  std::string Name;
  Json Value;
  friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

inline Json::Json(std::nullptr_t) {}
inline Json::Json(bool b) : v_(b) {}
inline Json::Json(double d) : v_(d) {}
inline Json::Json(float f) : v_(f) {}
inline Json::Json(std::string s) : v_(std::move(s)) {}
inline Json::Json(std::string_view s) : v_(std::string(s)) {}
inline Json::Json(const char* s) : v_(std::string(s)) {}
inline Json::Json(JsonArray a) : v_(std::move(a)) {}
inline Json::Json(JsonObject o) : v_(std::move(o)) {}

// Member names compare without regard to ASCII letter case.
bool NamesMatch(std::string_view a, std::string_view b);

// Parses one JSON document (nothing but white space may follow it). Errors name the line and
// column. Nesting deeper than `maxJsonDepth` is refused.
inline constexpr int maxJsonDepth = 512;
Result<Json> ParseJson(std::string_view text);

enum JsonLayout {
  JsonCompact,        // no spaces or line breaks
  JsonPretty,         // two-space indent, one member or element per line, ": " after names
  JsonPrettyNewline,  // JsonPretty followed by one newline
};

// Writes a value as JSON text. Texts escape ", \, control characters, and also &, < and > (as
// \u0026, \u003c, \u003e), U+2028 and U+2029; bytes that are not UTF-8 become \ufffd. Numbers
// follow FormatJsonNumber. Fails only for NaN or an infinity.
Result<std::string> WriteJson(const Json& value, JsonLayout layout);

// The number layout of our files: the shortest decimal that reads back as the same value, no
// decimal point for whole values, exponent form ("1e+21", "1e-7", "1.5e-10") only below 1e-6
// or from 1e21 in magnitude. The float overload is shortest for a 32-bit float. NaN and the
// infinities have no JSON form and give an empty text.
std::string FormatJsonNumber(double d);
std::string FormatJsonNumber(float f);

}  // namespace vorn::codec
