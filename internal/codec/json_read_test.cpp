#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/json_read.h"

// Records of the shapes the game's files use, read and written the way the game does.
namespace readtest {

using vorn::codec::Json;
using vorn::codec::JsonObject;
using vorn::codec::ObjectReader;
using vorn::codec::ReadStatus;

enum Kind : int { KindNone, KindSword, KindShield };

struct Pos {
  int X = 0;
  int Y = 0;
  bool operator==(const Pos&) const = default;
};

ReadStatus ReadJson(const Json& v, Pos& p) { return ObjectReader(v).Field("X", p.X).Field("Y", p.Y).Done(); }
Json ToJson(const Pos& p) { return JsonObject{{"X", p.X}, {"Y", p.Y}}; }

struct Record {
  std::string Name;
  std::int64_t Score = 0;
  bool Won = false;
  std::uint64_t Seed = 0;
  std::uint8_t Small = 0;
  Kind What = KindNone;
  std::optional<double> Rough;
  std::array<double, 3> P{};
  std::vector<Pos> Path;
  std::array<std::optional<Pos>, 3> Slots;
  std::map<int, Pos> Cache;
  std::vector<std::vector<bool>> Seen;
  bool operator==(const Record&) const = default;
};

// Described once: the one description drives writing and reading.
template <class A, vorn::codec::RecordOf<Record> R>
void Describe(A& a, R& r) {
  a("Name", r.Name);
  a("Score", r.Score);
  a("Won", r.Won);
  a("Seed", r.Seed);
  a("Small", r.Small);
  a("What", r.What);
  a("Rough", r.Rough);
  a("P", r.P);
  a("Path", r.Path);
  a("Slots", r.Slots);
  a("Cache", r.Cache);
  a("Seen", r.Seen);
}

// Members written in each form, and one read by a rule of its own.
struct Forms {
  std::vector<int> Always;
  std::vector<int> NullWhenEmpty;
  std::vector<int> Omitted;
  std::optional<double> Maybe;
  int Count = 0;
  bool Flag = false;
  std::string Text;
  int Even = 0;
  bool operator==(const Forms&) const = default;
};

// Only even numbers; an odd one is an error.
ReadStatus readEven(const Json& v, int& out) {
  int n = 0;
  if (ReadStatus st = vorn::codec::ReadJson(v, n)) return st;
  if (n % 2 != 0) return vorn::codec::ReadError{"", "odd"};
  out = n;
  return std::nullopt;
}

template <class A, vorn::codec::RecordOf<Forms> R>
void Describe(A& a, R& f) {
  using vorn::codec::MemberNullWhenEmpty, vorn::codec::MemberOmitEmpty;
  a("Always", f.Always);
  a("NullWhenEmpty", f.NullWhenEmpty, MemberNullWhenEmpty);
  a("Omitted", f.Omitted, MemberOmitEmpty);
  a("Maybe", f.Maybe, MemberOmitEmpty);
  a("Count", f.Count, MemberOmitEmpty);
  a("Flag", f.Flag, MemberOmitEmpty);
  a("Text", f.Text, MemberOmitEmpty);
  a("Even", f.Even, readEven);
}

// A record of 40 bytes that an empty object fills.
struct Wide {
  Pos P[5];
};
ReadStatus ReadJson(const Json& v, Wide&) { return ObjectReader(v).Done(); }

}  // namespace readtest

namespace vorn::codec {
namespace {

using readtest::Pos;
using readtest::Record;

Record decode(std::string_view text, Record start = {}) {
  Status st = DecodeJson(text, start);
  EXPECT_TRUE(st.Ok()) << text << ": " << st.Message();
  return start;
}

TEST(JsonRead, NamesIgnoreCaseAndTheLastRepeatWins) {
  Record r = decode(R"({"name": "first", "SCORE": 5, "Name": "second", "score": 7, "wOn": true})");
  EXPECT_EQ(r.Name, "second");
  EXPECT_EQ(r.Score, 7);
  EXPECT_TRUE(r.Won);

  // The last repeat wins even when it has another case than the field's name.
  EXPECT_EQ(decode(R"({"Name": "a", "NAME": "b"})").Name, "b");
  // The repeat replaces the whole value, not merges into it.
  EXPECT_EQ(decode(R"({"Path": [{"X": 1}, {"X": 2}], "path": [{"Y": 3}]})").Path,
            (std::vector<Pos>{{0, 3}}));
}

TEST(JsonRead, UnknownMembersAreIgnoredAndAbsentOnesKeepTheirValue) {
  Record start;
  start.Name = "kept";
  start.Score = 99;
  start.Rough = 0.5;
  Record r = decode(R"({"Extra": {"deep": [1, 2]}, "Won": true, "Other": "x"})", start);
  EXPECT_EQ(r.Name, "kept");
  EXPECT_EQ(r.Score, 99);
  EXPECT_EQ(r.Rough, 0.5);
  EXPECT_TRUE(r.Won);
}

TEST(JsonRead, NullMeansAbsent) {
  Record start;
  start.Name = "kept";
  start.Rough = 0.25;
  start.Path = {{1, 1}};
  Record r = decode(R"({"Name": null, "Rough": null, "Path": null, "Score": null})", start);
  EXPECT_EQ(r.Name, "kept");
  EXPECT_EQ(r.Rough, 0.25);
  EXPECT_EQ(r.Path, (std::vector<Pos>{{1, 1}}));

  // Inside arrays null is an empty slot.
  r = decode(R"({"Slots": [null, {"X": 4, "Y": 5}, null]})");
  EXPECT_EQ(r.Slots[0], std::nullopt);
  EXPECT_EQ(r.Slots[1], (Pos{4, 5}));
  EXPECT_EQ(r.Slots[2], std::nullopt);

  // Present zero is not absent.
  EXPECT_EQ(decode(R"({"Rough": 0})").Rough, 0.0);
}

TEST(JsonRead, WrongTypesAreErrorsNamingTheMember) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"Score": "7"})", "Score: expected an integer, found a string"},
      {R"({"Name": 7})", "Name: expected a string, found a number"},
      {R"({"Won": 1})", "Won: expected a boolean, found a number"},
      {R"({"Rough": "0.5"})", "Rough: expected a number, found a string"},
      {R"({"Path": {"X": 1}})", "Path: expected an array, found an object"},
      {R"({"Path": [{"X": 1}, {"Y": true}]})", "Path[1].Y: expected an integer, found a boolean"},
      {R"({"Path": [{"X": 1}, 5]})", "Path[1]: expected an object, found a number"},
      {R"({"Slots": [null, {"X": "a"}]})", "Slots[1].X: expected an integer, found a string"},
      {R"({"Cache": {"3": {"X": []}}})", "Cache.3.X: expected an integer, found an array"},
      {R"({"Cache": {"three": {}}})", "Cache.three: expected an integer key"},
      {R"({"Score": 2.5})", "Score: expected an integer, found 2.5"},
      {R"({"Score": 1e17})", "Score: integer 100000000000000000 is not exact; write it without exponent"},
      {R"({"Score": 9223372036854775808})",
       "Score: integer 9223372036854775808 is outside -9223372036854775808..9223372036854775807"},
      {R"({"Seed": -1})", "Seed: integer -1 is outside 0..18446744073709551615"},
      {R"({"Small": 256})", "Small: integer 256 is outside 0..255"},
      {R"({"What": "sword"})", "What: expected an integer, found a string"},
      {R"({"Seen": [[true], [false, 0]]})", "Seen[1][1]: expected a boolean, found a number"},
      {R"([1, 2])", "expected an object, found an array"},
  };
  for (const Case& c : cases) {
    Record r;
    Status st = DecodeJson(c.text, r);
    EXPECT_FALSE(st.Ok()) << c.text;
    EXPECT_EQ(st.Message(), c.message) << c.text;
  }
}

TEST(JsonRead, AfterAnErrorTheOtherMembersAreStillRead) {
  Record r;
  Status st = DecodeJson(R"({"Score": "x", "Name": "n", "Path": [{"X": "bad"}, {"X": 2}], "Won": true})", r);
  EXPECT_EQ(st.Message(), "Score: expected an integer, found a string");  // the first error
  EXPECT_EQ(r.Name, "n");
  EXPECT_TRUE(r.Won);
  EXPECT_EQ(r.Path, (std::vector<Pos>{{0, 0}, {2, 0}}));

  // Text that is not JSON reads nothing.
  Record untouched;
  untouched.Name = "kept";
  EXPECT_FALSE(DecodeJson(R"({"Name": "x",)", untouched).Ok());
  EXPECT_EQ(untouched.Name, "kept");
}

TEST(JsonRead, Integers) {
  EXPECT_EQ(decode(R"({"Seed": 18446744073709551615})").Seed, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(decode(R"({"Seed": 123456789012345678})").Seed, 123456789012345678u);
  EXPECT_EQ(decode(R"({"Score": -9223372036854775808})").Score, std::numeric_limits<std::int64_t>::min());
  // Whole numbers written with a point or exponent are still integers.
  EXPECT_EQ(decode(R"({"Score": 2.0})").Score, 2);
  EXPECT_EQ(decode(R"({"Score": -1e2})").Score, -100);
  EXPECT_EQ(decode(R"({"Seed": 9007199254740992.0})").Seed, 9007199254740992u);
  EXPECT_EQ(decode(R"({"What": 2})").What, readtest::KindShield);
  // Doubles take any number.
  EXPECT_EQ(decode(R"({"Rough": 3})").Rough, 3.0);
  EXPECT_EQ(decode(R"({"Rough": 18446744073709551615})").Rough, 18446744073709551615.0);
}

TEST(JsonRead, FixedArraysTakeTheFirstElementsAndZeroTheRest) {
  EXPECT_EQ(decode(R"({"P": [1.5]})").P, (std::array<double, 3>{1.5, 0, 0}));
  EXPECT_EQ(decode(R"({"P": [1, 2, 3, 4]})").P, (std::array<double, 3>{1, 2, 3}));
  EXPECT_EQ(decode(R"({"P": []})").P, (std::array<double, 3>{0, 0, 0}));
}

TEST(JsonRead, RecordsRoundTrip) {
  Record r;
  r.Name = "Snake & <Ladder>";
  r.Score = -12;
  r.Won = true;
  r.Seed = std::numeric_limits<std::uint64_t>::max() - 7;
  r.Small = 200;
  r.What = readtest::KindSword;
  r.Rough = 1.734723475976807e-18;
  r.P = {0.1, -2.5, 1e21};
  r.Path = {{1, 2}, {3, 4}};
  r.Slots = {std::nullopt, Pos{7, 8}, std::nullopt};
  r.Cache = {{1, {1, 1}}, {2, {2, 2}}, {10, {10, 10}}};
  r.Seen = {{true, false, true}, {}, {false}};
  for (JsonLayout layout : {JsonCompact, JsonPretty, JsonPrettyNewline}) {
    Result<std::string> text = EncodeJson(r, layout);
    ASSERT_TRUE(text.Ok()) << text.Message();
    Record back;
    Status st = DecodeJson(*text, back);
    ASSERT_TRUE(st.Ok()) << st.Message();
    EXPECT_EQ(back, r) << *text;
  }
  // Map keys are written as text in byte order; absent optionals as null.
  EXPECT_EQ(*EncodeJson(r.Cache, JsonCompact), R"({"1":{"X":1,"Y":1},"10":{"X":10,"Y":10},"2":{"X":2,"Y":2}})");
  EXPECT_EQ(*EncodeJson(r.Slots, JsonCompact), R"([null,{"X":7,"Y":8},null])");
  EXPECT_EQ(*EncodeJson(std::vector<Pos>{}, JsonCompact), "[]");
}

// Records of several hundred bytes read from three bytes of text each ("{},") would make a small
// file cost hundreds of times its size: a document may fill its records with at most
// recordBytesPerTextByte times its size (and at least minRecordBudget) before it is refused.
TEST(JsonRead, RecordsMayTakeOnlyAFewTimesTheTextsSize) {
  struct Case {
    const char* name;
    std::string element;
    size_t count;
    bool fits;
  } cases[] = {
      // 3 bytes of text for 40 bytes of record: 13 times, past the budget.
      {"records of empty objects", "{}", 100000, false},
      {"a few of them, within the floor", "{}", 20000, true},
      // 12 bytes of text for 8 of record.
      {"records of real size", R"({"X":1,"Y":2})", 150000, true},
      {"rows", "[]", 100000, false},
      {"rows of bits", "[true,false,true,true,false,true,true,false]", 40000, true},
      {"map entries", R"("1":{})", 100000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool map = c.element[0] == '"';
    std::string text = map ? "{" : "[";
    text.reserve(c.count * (c.element.size() + 1) + 2);
    for (size_t i = 0; i < c.count; i++) {
      if (i > 0) text += ',';
      text += c.element;
    }
    text += map ? "}" : "]";
    Status st;
    if (map) {
      std::map<int, Pos> m;
      st = DecodeJson(text, m);
    } else if (c.element[0] == '[') {
      std::vector<std::vector<bool>> rows;
      st = DecodeJson(text, rows);
    } else {
      std::vector<Pos> v;                    // 8 bytes a record
      std::vector<readtest::Wide> wide;  // 40
      st = c.element == "{}" ? DecodeJson(text, wide) : DecodeJson(text, v);
    }
    EXPECT_EQ(st.Ok(), c.fits) << st.Message();
    if (!c.fits) {
      EXPECT_NE(st.Message().find(std::to_string(c.count) + " elements take more memory"),
                std::string::npos)
          << st.Message();
    }
  }
  // Outside a decode nothing is counted, and a decode's budget ends with it.
  std::vector<readtest::Wide> many;
  Json empties = JsonArray(100000, Json(JsonObject{}));
  EXPECT_FALSE(ReadJson(empties, many));
  EXPECT_EQ(many.size(), 100000u);
}

TEST(JsonRead, DescribedMembersAreWrittenInTheirFormAndReadAlike) {
  using readtest::Forms;
  // Empty: [] always, null when asked, and nothing at all for the members that carry nothing.
  EXPECT_EQ(*EncodeJson(Forms{}, JsonCompact), R"({"Always":[],"NullWhenEmpty":null,"Even":0})");
  // A present zero is something; every member read back equal.
  const Forms full{{1}, {2}, {3}, 0.0, 4, true, "t", 6};
  const std::string text = *EncodeJson(full, JsonCompact);
  EXPECT_EQ(text, R"({"Always":[1],"NullWhenEmpty":[2],"Omitted":[3],"Maybe":0,"Count":4,)"
                  R"("Flag":true,"Text":"t","Even":6})");
  Forms back;
  ASSERT_TRUE(DecodeJson(text, back).Ok());
  EXPECT_EQ(back, full);

  // A member's own reading rule: its error names the member, and the others are still read.
  Forms odd;
  Status st = DecodeJson(R"({"Even": 3, "Count": 9})", odd);
  EXPECT_EQ(st.Message(), "Even: odd");
  EXPECT_EQ(odd.Even, 0);
  EXPECT_EQ(odd.Count, 9);
}

}  // namespace
}  // namespace vorn::codec
