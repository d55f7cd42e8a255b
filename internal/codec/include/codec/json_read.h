// Mapping between Json and our records.
//
// Reading follows one set of rules for every file the program reads: members in any order,
// unknown members ignored, names matched regardless of letter case, the last of repeated
// members wins, null (for any member) means absent, and a value of the wrong type is an error
// naming the member ("Player.Inventory.Slots[3].Name: expected a string, found a number").
// After an error the other members are still read, so what could be read stays in the record.
//
// A record type takes part by describing its members once, in file order, in its own
// namespace (found by argument-dependent lookup); the one description drives the writer and
// the reader alike (see RecordWriter and RecordReader below):
//
//   template <class A, codec::RecordOf<Position> P>
//   void Describe(A& a, P& p) {
//     a("X", p.X);
//     a("Y", p.Y);
//   }
//
// Vectors, arrays, optionals, maps and enums of such records then work on their own. A type
// may instead offer its own `ReadStatus ReadJson(const Json&, T&)` and `Json ToJson(const T&)`.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "codec/json.h"
#include "codec/result.h"

namespace vorn::codec {

// Where in the document a value could not be read (member path from the root, empty for the
// root itself) and why.
struct ReadError {
  std::string Path;
  std::string Reason;
  std::string Message() const { return Path.empty() ? Reason : Path + ": " + Reason; }
};

// Empty when the value was read.
using ReadStatus = std::optional<ReadError>;

// The error `e` seen from one level up: inside member `name`, or inside element `index`.
ReadError InMember(std::string_view name, ReadError e);
ReadError InElement(std::size_t index, ReadError e);

// Scalars. Null leaves the target as it is. Integers accept a whole number in the target's
// range; a number written with a fraction or exponent counts only when it is whole and at most
// 2^53 in magnitude, where a double is still exact.
ReadStatus ReadJson(const Json& v, bool& out);
ReadStatus ReadJson(const Json& v, double& out);
ReadStatus ReadJson(const Json& v, float& out);
ReadStatus ReadJson(const Json& v, std::string& out);
ReadStatus ReadJson(const Json& v, Json& out);
ReadStatus ReadJson(const Json& v, std::vector<bool>& out);  // the packed vector has no bool&
ReadStatus ReadJsonInteger(const Json& v, std::int64_t min, std::int64_t max, std::int64_t& out);
ReadStatus ReadJsonUnsigned(const Json& v, std::uint64_t max, std::uint64_t& out);

template <std::integral T>
  requires(!std::same_as<T, bool>)
ReadStatus ReadJson(const Json& v, T& out);
template <class E>
  requires std::is_enum_v<E>
ReadStatus ReadJson(const Json& v, E& out);
// Containers. Null empties a vector, optional or map. A vector takes the array's elements; a
// fixed array takes the first N and zeroes any it lacks; a map assigns its entries in order (a
// repeated key: the last wins); a map with integer keys reads them from decimal text.
template <class T>
ReadStatus ReadJson(const Json& v, std::optional<T>& out);
template <class T>
ReadStatus ReadJson(const Json& v, std::vector<T>& out);
template <class T, std::size_t N>
ReadStatus ReadJson(const Json& v, std::array<T, N>& out);
template <class K, class T>
ReadStatus ReadJson(const Json& v, std::map<K, T>& out);

// What the records read from one document may take in memory. Every element put into a
// vector or a map costs the size of its record, which a tiny value of the text can give: "{},"
// is three bytes, the monster it makes hundreds. DecodeJson grants each document
// max(minRecordBudget, recordBytesPerTextByte x its size) and refuses one that needs more (a
// real file takes less memory in records than in text), so that what a file costs in memory
// is bounded by its size. Reads outside DecodeJson are not counted.
inline constexpr std::size_t recordBytesPerTextByte = 2;
inline constexpr std::size_t minRecordBudget = std::size_t{1} << 20;
class RecordBudget {
 public:
  explicit RecordBudget(std::size_t bytes);  // in force while it lives
  ~RecordBudget();
  RecordBudget(const RecordBudget&) = delete;
  RecordBudget& operator=(const RecordBudget&) = delete;

  // Takes `n` records of `bytes` each from the budget in force: an error when they do not
  // fit (the budget is then spent).
  static ReadStatus Take(std::size_t n, std::size_t bytes);

 private:
  std::size_t* outer_;
  std::size_t left_;
};

// Reads the members of one JSON object into a record's fields.
class ObjectReader {
 public:
  // A value that is neither an object nor null is an error; null reads nothing.
  explicit ObjectReader(const Json& v);

  // Reads member `name` (any letter case, the last if repeated) into `out` when present and
  // not null; otherwise leaves `out` as it is.
  template <class T>
  ObjectReader& Field(std::string_view name, T& out) {
    return Field(name, out, [](const Json& j, T& o) { return ReadJson(j, o); });
  }
  // The same with a reading function of the caller's, `ReadStatus read(const Json&, T&)`.
  template <class T, class F>
  ObjectReader& Field(std::string_view name, T& out, F&& read) {
    const Json* m = Find(name);
    if (m == nullptr || m->IsNull()) return *this;
    ReadStatus st = read(*m, out);
    if (st && !first_) first_ = InMember(name, std::move(*st));
    return *this;
  }

  // The member itself (null included), or nullptr when absent.
  const Json* Find(std::string_view name) const { return object_ ? object_->Find(name) : nullptr; }
  // The first error met, if any.
  ReadStatus Done() const { return first_; }

 private:
  const Json* object_ = nullptr;
  ReadStatus first_;
};

// Writing. Scalars become the matching Json; a nullopt becomes null; vectors and arrays become
// arrays ([] when empty); maps become objects with their keys as text, in byte order of the
// text ("1", "10", "2").
template <class T>
  requires std::constructible_from<Json, const T&>
Json ToJson(const T& v) {
  return Json(v);
}
template <class E>
  requires std::is_enum_v<E>
Json ToJson(E e);
template <class T>
Json ToJson(const std::optional<T>& v);
template <class T>
Json ToJson(const std::vector<T>& v);
template <class T, std::size_t N>
Json ToJson(const std::array<T, N>& v);
template <class K, class T>
Json ToJson(const std::map<K, T>& v);

// ----- records described once -----

class RecordReader;

// `P` is the record `T`, as the writer (const) or the reader (not) hands it to Describe.
template <class P, class T>
concept RecordOf = std::same_as<std::remove_const_t<P>, T>;

// A record with a description: `Describe(archive, record)` found for it.
template <class T>
concept DescribedRecord = requires(RecordReader& r, T& t) { Describe(r, t); };

// How a member is written (reading is the same for all: see ObjectReader::Field).
enum MemberForm {
  MemberAlways,         // written whatever it holds; an absent optional as null
  MemberNullWhenEmpty,  // as MemberAlways, but an empty list as null instead of []
  MemberOmitEmpty,      // left out when it carries nothing: absent, false, 0, "" or empty list
};

// A described record is written as an object of its members in the order of its description,
// and read member by member by the rules above.
template <DescribedRecord T>
Json ToJson(const T& v);
template <DescribedRecord T>
ReadStatus ReadJson(const Json& v, T& out);

// The writing archive: a description calls it once per member, `w(key, member)`, optionally
// with a MemberForm, or with a reading function of the member's own (which writing ignores).
class RecordWriter {
 public:
  template <class T>
  RecordWriter& operator()(std::string_view key, const T& v, MemberForm form = MemberAlways);
  template <class T, class F>
    requires std::invocable<F, const Json&, T&>
  RecordWriter& operator()(std::string_view key, const T& v, F&&) {
    return (*this)(key, v);
  }
  JsonObject Done() && { return std::move(members_); }

 private:
  JsonObject members_;
};

// The reading archive: `r(key, member)` reads the member as ObjectReader::Field does, with the
// member's own reading function when the description names one.
class RecordReader {
 public:
  explicit RecordReader(const Json& v) : reader_(v) {}
  template <class T>
  RecordReader& operator()(std::string_view key, T& v, MemberForm = MemberAlways) {
    reader_.Field(key, v);
    return *this;
  }
  template <class T, class F>
    requires std::invocable<F, const Json&, T&>
  RecordReader& operator()(std::string_view key, T& v, F&& read) {
    reader_.Field(key, v, std::forward<F>(read));
    return *this;
  }
  ReadStatus Done() const { return reader_.Done(); }

 private:
  ObjectReader reader_;
};

// Parses `text` and reads it into `out` (which keeps what it held for members the text lacks).
template <class T>
Status DecodeJson(std::string_view text, T& out);

// Writes `v` in `layout`.
template <class T>
Result<std::string> EncodeJson(const T& v, JsonLayout layout);

// ----- definitions -----

template <std::integral T>
  requires(!std::same_as<T, bool>)
ReadStatus ReadJson(const Json& v, T& out) {
  if constexpr (std::is_signed_v<T>) {
    std::int64_t n = out;
    ReadStatus st = ReadJsonInteger(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), n);
    if (!st) out = static_cast<T>(n);
    return st;
  } else {
    std::uint64_t n = out;
    ReadStatus st = ReadJsonUnsigned(v, std::numeric_limits<T>::max(), n);
    if (!st) out = static_cast<T>(n);
    return st;
  }
}

template <class E>
  requires std::is_enum_v<E>
ReadStatus ReadJson(const Json& v, E& out) {
  auto n = static_cast<std::underlying_type_t<E>>(out);
  ReadStatus st = ReadJson(v, n);
  if (!st) out = static_cast<E>(n);
  return st;
}

template <class T>
ReadStatus ReadJson(const Json& v, std::optional<T>& out) {
  if (v.IsNull()) {
    out.reset();
    return std::nullopt;
  }
  T value{};
  ReadStatus st = ReadJson(v, value);
  if (!st) out = std::move(value);
  return st;
}

template <class T>
ReadStatus ReadJson(const Json& v, std::vector<T>& out) {
  if (v.IsNull()) {
    out.clear();
    return std::nullopt;
  }
  if (v.Kind() != JsonKindArray) {
    return ReadError{"", "expected an array, found " + std::string(v.KindName())};
  }
  const JsonArray& a = v.Array();
  if (ReadStatus st = RecordBudget::Take(a.size(), sizeof(T))) return st;
  out.clear();
  out.reserve(a.size());
  ReadStatus first;
  for (std::size_t i = 0; i < a.size(); i++) {
    out.emplace_back();
    ReadStatus st = ReadJson(a[i], out.back());
    if (st && !first) first = InElement(i, std::move(*st));
  }
  return first;
}

template <class T, std::size_t N>
ReadStatus ReadJson(const Json& v, std::array<T, N>& out) {
  if (v.IsNull()) return std::nullopt;
  if (v.Kind() != JsonKindArray) {
    return ReadError{"", "expected an array, found " + std::string(v.KindName())};
  }
  const JsonArray& a = v.Array();
  ReadStatus first;
  for (std::size_t i = 0; i < N; i++) {
    out[i] = T{};
    if (i >= a.size()) continue;
    ReadStatus st = ReadJson(a[i], out[i]);
    if (st && !first) first = InElement(i, std::move(*st));
  }
  return first;
}

template <class K, class T>
ReadStatus ReadJson(const Json& v, std::map<K, T>& out) {
  static_assert(std::is_same_v<K, std::string> || std::is_integral_v<K>,
                "map keys are texts or integers");
  if (v.IsNull()) {
    out.clear();
    return std::nullopt;
  }
  if (v.Kind() != JsonKindObject) {
    return ReadError{"", "expected an object, found " + std::string(v.KindName())};
  }
  // A tree node holds the entry and about four words beside it.
  if (ReadStatus st = RecordBudget::Take(v.Object().size(), sizeof(std::pair<const K, T>) + 32)) {
    return st;
  }
  ReadStatus first;
  for (const JsonMember& m : v.Object()) {
    K key{};
    if constexpr (std::is_same_v<K, std::string>) {
      key = m.Name;
    } else {
      const char* end = m.Name.data() + m.Name.size();
      auto res = std::from_chars(m.Name.data(), end, key);
      if (res.ec != std::errc() || res.ptr != end || m.Name.empty()) {
        if (!first) first = ReadError{m.Name, "expected an integer key"};
        continue;
      }
    }
    T value{};
    ReadStatus st = ReadJson(m.Value, value);
    if (st && !first) first = InMember(m.Name, std::move(*st));
    out[key] = std::move(value);
  }
  return first;
}

template <class E>
  requires std::is_enum_v<E>
Json ToJson(E e) {
  return Json(static_cast<std::underlying_type_t<E>>(e));
}

template <class T>
Json ToJson(const std::optional<T>& v) {
  return v ? ToJson(*v) : Json();
}

template <class T>
Json ToJson(const std::vector<T>& v) {
  JsonArray a;
  a.reserve(v.size());
  for (const T& e : v) a.push_back(ToJson(e));
  return a;
}

template <class T, std::size_t N>
Json ToJson(const std::array<T, N>& v) {
  JsonArray a;
  a.reserve(N);
  for (const T& e : v) a.push_back(ToJson(e));
  return a;
}

template <class K, class T>
Json ToJson(const std::map<K, T>& v) {
  static_assert(std::is_same_v<K, std::string> || std::is_integral_v<K>,
                "map keys are texts or integers");
  std::map<std::string, const T*> byText;
  for (const auto& [key, value] : v) {
    if constexpr (std::is_same_v<K, std::string>) {
      byText[key] = &value;
    } else {
      byText[std::to_string(key)] = &value;
    }
  }
  JsonObject o;
  o.reserve(byText.size());
  for (const auto& [name, value] : byText) o.push_back(JsonMember{name, ToJson(*value)});
  return o;
}

namespace detail {

// Whether a member carries nothing (MemberOmitEmpty): it equals its type's zero (an absent
// optional, false, 0, "", an empty list). A type without equality always carries something.
template <class T>
bool carriesNothing(const T& v) {
  if constexpr (std::equality_comparable<T>) {
    return v == T{};
  } else {
    return false;
  }
}

}  // namespace detail

template <class T>
RecordWriter& RecordWriter::operator()(std::string_view key, const T& v, MemberForm form) {
  if (form == MemberOmitEmpty && detail::carriesNothing(v)) return *this;
  if constexpr (requires { v.empty(); }) {
    if (form == MemberNullWhenEmpty && v.empty()) {
      members_.push_back(JsonMember{std::string(key), Json()});
      return *this;
    }
  }
  members_.push_back(JsonMember{std::string(key), ToJson(v)});
  return *this;
}

template <DescribedRecord T>
Json ToJson(const T& v) {
  RecordWriter w;
  Describe(w, v);
  return std::move(w).Done();
}

template <DescribedRecord T>
ReadStatus ReadJson(const Json& v, T& out) {
  RecordReader r(v);
  Describe(r, out);
  return r.Done();
}

template <class T>
Status DecodeJson(std::string_view text, T& out) {
  Result<Json> parsed = ParseJson(text);
  if (!parsed) return parsed.AsStatus();
  RecordBudget budget(std::max(minRecordBudget, recordBytesPerTextByte * text.size()));
  ReadStatus st = ReadJson(*parsed, out);
  if (st) return Error{st->Message()};
  return Status();
}

template <class T>
Result<std::string> EncodeJson(const T& v, JsonLayout layout) {
  return WriteJson(ToJson(v), layout);
}

}  // namespace vorn::codec
