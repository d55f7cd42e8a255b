// The JSON value: typed access, case-insensitive member lookup and comparison.
#include "codec/json.h"

#include <cassert>

namespace vorn::codec {

namespace {

// Only A to Z are folded; every other byte, including each byte of a UTF-8 sequence, must match
// exactly.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json&) = default;
Json& Json::operator=(Json&&) noexcept = default;
Json::~Json() = default;

// Case-insensitive for ASCII letters only: lengths must agree first, then each byte is folded and
// compared, so "Score" matches "SCORE" but not "Scores".
bool NamesMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

// Any of the four numeric kinds counts, so Number() may be called whenever this holds.
bool Json::IsNumber() const {
  JsonKind k = Kind();
  return k == JsonKindInt || k == JsonKindUint || k == JsonKindFloat64 || k == JsonKindFloat32;
}

// Phrases carry their article to fit messages such as "expected an integer, found a string"; the
// return after the switch covers a value outside the enumerators.
std::string_view Json::KindName() const {
  switch (Kind()) {
    case JsonKindNull: return "null";
    case JsonKindBool: return "a boolean";
    case JsonKindInt:
    case JsonKindUint:
    case JsonKindFloat64:
    case JsonKindFloat32: return "a number";
    case JsonKindString: return "a string";
    case JsonKindArray: return "an array";
    case JsonKindObject: return "an object";
  }
  return "an unknown value";
}

bool Json::Bool() const {
  assert(Kind() == JsonKindBool && "Json::Bool of another kind");
  return std::get<bool>(v_);
}

// Integers convert to double and may round: a Uint of 2^53 + 1 comes back as 2^53.
double Json::Number() const {
  switch (Kind()) {
    case JsonKindInt: return static_cast<double>(std::get<std::int64_t>(v_));
    case JsonKindUint: return static_cast<double>(std::get<std::uint64_t>(v_));
    case JsonKindFloat64: return std::get<double>(v_);
    case JsonKindFloat32: return std::get<float>(v_);
    default: assert(false && "Json::Number of a value that is not a number"); return 0;
  }
}

std::int64_t Json::Int() const {
  assert(Kind() == JsonKindInt && "Json::Int of another kind");
  return std::get<std::int64_t>(v_);
}

std::uint64_t Json::Uint() const {
  assert(Kind() == JsonKindUint && "Json::Uint of another kind");
  return std::get<std::uint64_t>(v_);
}

const std::string& Json::String() const {
  assert(Kind() == JsonKindString && "Json::String of another kind");
  return std::get<std::string>(v_);
}

const JsonArray& Json::Array() const {
  assert(Kind() == JsonKindArray && "Json::Array of another kind");
  return std::get<JsonArray>(v_);
}

JsonArray& Json::Array() {
  assert(Kind() == JsonKindArray && "Json::Array of another kind");
  return std::get<JsonArray>(v_);
}

const JsonObject& Json::Object() const {
  assert(Kind() == JsonKindObject && "Json::Object of another kind");
  return std::get<JsonObject>(v_);
}

JsonObject& Json::Object() {
  assert(Kind() == JsonKindObject && "Json::Object of another kind");
  return std::get<JsonObject>(v_);
}

// Any non-object yields null, so a caller may look up a member without checking the kind first;
// the scan is linear in the member count.
const Json* Json::Find(std::string_view name) const {
  if (Kind() != JsonKindObject) return nullptr;
  const JsonObject& members = std::get<JsonObject>(v_);
  // From the end, so that the last of repeated members is the one found.
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (NamesMatch(it->Name, name)) return &it->Value;
  }
  return nullptr;
}

namespace {

bool isInteger(JsonKind k) { return k == JsonKindInt || k == JsonKindUint; }

}  // namespace

// Numbers compare by value across kinds, so Int 3 equals Uint 3 and Float64 3.0; every other kind
// must match exactly.
bool operator==(const Json& a, const Json& b) {
  JsonKind ka = a.Kind();
  JsonKind kb = b.Kind();
  if (a.IsNumber() && b.IsNumber()) {
    // Two integers never go through double, which would merge Int 2^62 + 1 with Uint 2^62.
    if (isInteger(ka) && isInteger(kb)) {
      if (ka == kb) return ka == JsonKindInt ? a.Int() == b.Int() : a.Uint() == b.Uint();
      // One signed, one unsigned: equal only when both are the same non-negative value.
      std::int64_t s = ka == JsonKindInt ? a.Int() : b.Int();
      std::uint64_t u = ka == JsonKindUint ? a.Uint() : b.Uint();
      // Without the sign test Int -1 would cast to 18446744073709551615 and equal that Uint.
      return s >= 0 && static_cast<std::uint64_t>(s) == u;
    }
    // With a float on either side both go through double, so a NaN equals nothing, itself
    // included.
    return a.Number() == b.Number();
  }
  if (ka != kb) return false;
  switch (ka) {
    case JsonKindNull: return true;
    case JsonKindBool: return a.Bool() == b.Bool();
    case JsonKindString: return a.String() == b.String();
    // Arrays and objects compare element by element in order, so the same members in another order
    // are unequal.
    case JsonKindArray: return a.Array() == b.Array();
    case JsonKindObject: return a.Object() == b.Object();
    default: return false;
  }
}

}  // namespace vorn::codec
