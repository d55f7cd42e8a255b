/*
 * Checks the JSON reader against text. Integers stay exact 64-bit values and become doubles only
 * past that range, and a negative zero survives a write and a read. Objects keep duplicate and
 * differently cased members in order, and malformed or too deeply nested text gives an error that
 * says where. What is read writes back byte for byte. Each case goes through parse, which counts a
 * failed parse as a test failure and returns a null Json so the checks after it still run.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "codec/json.h"

namespace vorn::codec {
namespace {

// On failure the message carries the input text and the parser's message, and the null Json()
// returned makes the checks that follow fail instead of reading an empty Result.
Json parse(std::string_view text) {
  Result<Json> r = ParseJson(text);
  EXPECT_TRUE(r.Ok()) << text << ": " << r.Message();
  return r.Ok() ? std::move(r).Value() : Json();
}

TEST(JsonParse, IntegersAreExact) {
  Json big = parse("18446744073709551615");
  ASSERT_EQ(big.Kind(), JsonKindUint);
  EXPECT_EQ(big.Uint(), std::numeric_limits<std::uint64_t>::max());

  Json seed = parse("123456789012345678");
  ASSERT_EQ(seed.Kind(), JsonKindUint);
  EXPECT_EQ(seed.Uint(), 123456789012345678u);

  // A leading minus gives the signed kind, and this magnitude fits only because it is exactly the
  // int64 minimum.
  Json low = parse("-9223372036854775808");
  ASSERT_EQ(low.Kind(), JsonKindInt);
  EXPECT_EQ(low.Int(), std::numeric_limits<std::int64_t>::min());

  // Beyond 64 bits a number can only be a double.
  Json huge = parse("18446744073709551616");
  // One past the uint64 maximum is read as a double rather than rejected. A fraction or an
  // exponent also gives a double even when the value is whole, as "1e2" shows.
  EXPECT_EQ(huge.Kind(), JsonKindFloat64);
  EXPECT_EQ(parse("2.5").Kind(), JsonKindFloat64);
  EXPECT_EQ(parse("1e2").Kind(), JsonKindFloat64);
}

// The writer prints -0.0 as "-0"; reading that back as the integer 0 would flip the sign of
// every negative zero a file holds on each save.
TEST(JsonParse, MinusZeroIsTheNegativeZeroDouble) {
  // All three spellings must give a double with the sign bit set, while plain "0" below stays the
  // unsigned integer zero.
  for (const char* text : {"-0", "-0.0", "-0e0"}) {
    SCOPED_TRACE(text);
    Json v = parse(text);
    ASSERT_EQ(v.Kind(), JsonKindFloat64);
    EXPECT_TRUE(std::signbit(v.Number()));
  }
  Json zero = parse("0");
  ASSERT_EQ(zero.Kind(), JsonKindUint);
  EXPECT_EQ(zero.Uint(), 0u);
  // Written, read and written again, a negative zero stays one, in arrays and floats alike.
  const Json doc = JsonArray{Json(-0.0), Json(-0.0f), Json(0.0)};
  const std::string once = WriteJson(doc, JsonCompact).ValueOr("?");
  EXPECT_EQ(once, "[-0,-0,0]");
  EXPECT_EQ(WriteJson(parse(once), JsonCompact).ValueOr("?"), once);
}

TEST(JsonParse, ObjectsKeepEveryMemberInOrder) {
  // "b" appears twice and "B" once. The object is a sequence of name/value pairs, so nothing is
  // merged or reordered.
  Json v = parse(R"({"b": 1, "a": {"x": [true, null, "s"]}, "B": 2, "b": 3})");
  ASSERT_EQ(v.Kind(), JsonKindObject);
  const JsonObject& o = v.Object();
  ASSERT_EQ(o.size(), 4u);
  EXPECT_EQ(o[0].Name, "b");
  EXPECT_EQ(o[1].Name, "a");
  EXPECT_EQ(o[2].Name, "B");
  EXPECT_EQ(o[3].Name, "b");
  EXPECT_EQ(o[1].Value, Json(JsonObject{{"x", Json(JsonArray{Json(true), Json(), Json("s")})}}));
}

TEST(JsonParse, FindIgnoresCaseAndTakesTheLast) {
  // Find matches names regardless of case and returns the last match: "SCORE" gives 2 and "NaMe"
  // gives "b". A member that holds null is still found, a prefix does not match, and Find on an
  // array gives nullptr.
  Json v = parse(R"({"Score": 1, "name": "a", "SCORE": 2, "NaMe": "b", "other": null})");
  ASSERT_NE(v.Find("score"), nullptr);
  EXPECT_EQ(*v.Find("score"), Json(2));
  EXPECT_EQ(*v.Find("Name"), Json("b"));
  ASSERT_NE(v.Find("OTHER"), nullptr);
  EXPECT_TRUE(v.Find("OTHER")->IsNull());
  EXPECT_EQ(v.Find("missing"), nullptr);
  EXPECT_EQ(v.Find("scor"), nullptr);
  EXPECT_EQ(parse("[1]").Find("x"), nullptr);
}

TEST(JsonParse, MalformedTextIsAnError) {
  // Each text breaks the grammar its own way: empty input, unclosed containers or trailing commas,
  // trailing data, single quotes, a leading zero, a bare point, NaN, an exponent too large for a
  // double, a lone surrogate escape, a raw newline or non-UTF-8 byte in a string, a comment. Every
  // rejection must also carry a message.
  const char* bad[] = {
      "",        "   ",           "{",          R"({"a":})",      "[1,]",     "tru",
      "{} x",    "[1] [2]",       "{'a': 1}",   R"({"a" 1})",     "01",       "1.",
      "NaN",     "1e400",         R"("\ud800")", "\"a\nb\"",      "\"\xff\"", R"({"a":1,})",
      "// no\n1", "[1 2]",
  };
  for (const char* text : bad) {
    Result<Json> r = ParseJson(text);
    EXPECT_FALSE(r.Ok()) << "accepted: " << text;
    EXPECT_NE(r.Message(), "") << text;
  }
}

TEST(JsonParse, ErrorsSayWhere) {
  Result<Json> r = ParseJson("{\n  \"a\": 1\n  \"b\": 2\n}");
  ASSERT_FALSE(r.Ok());
  EXPECT_NE(r.Message().find("line 3"), std::string::npos) << r.Message();
  EXPECT_EQ(r.Message().find("[json.exception"), std::string::npos) << r.Message();
}

TEST(JsonParse, NestingIsBounded) {
  // Exactly maxJsonDepth levels are accepted. 100000 levels must fail with a message that mentions
  // nesting.
  std::string ok(maxJsonDepth, '[');
  ok += std::string(maxJsonDepth, ']');
  EXPECT_TRUE(ParseJson(ok).Ok());

  std::string deep(100000, '[');
  Result<Json> r = ParseJson(deep + std::string(100000, ']'));
  ASSERT_FALSE(r.Ok());
  EXPECT_NE(r.Message().find("nesting"), std::string::npos) << r.Message();
}

TEST(JsonParse, WhatIsReadWritesBackTheSame) {
  const char* texts[] = {
      R"({"Version":1,"RunSeed":18446744073709551615,"Name":"a\u0026b","Seen":[[true,false],[]],"Carrying":null,"Morale":0.25,"Neg":-3,"Obj":{}})",
      R"([1e+21,1e-7,-0.5,"\u001b[0m","café"])",
  };
  for (const char* text : texts) {
    Json v = parse(text);
    EXPECT_EQ(WriteJson(v, JsonCompact).ValueOr("?"), text);
    // And the pretty form parses to the same value.
    EXPECT_EQ(parse(WriteJson(v, JsonPrettyNewline).ValueOr("?")), v);
  }
}

// Numbers compare by value across the signed, unsigned and double kinds. -1 still differs from the
// uint64 maximum, a number never equals its string, and member names compare case-sensitively,
// unlike Find.
TEST(Json, NumbersCompareByValue) {
  EXPECT_EQ(Json(1), Json(1u));
  EXPECT_EQ(Json(0), Json(0u));  // zero is the one value a signed and an unsigned share at the edge
  EXPECT_EQ(Json(1), Json(1.0));
  EXPECT_EQ(Json(0.5f), Json(0.5));
  EXPECT_NE(Json(-1), Json(std::numeric_limits<std::uint64_t>::max()));
  EXPECT_NE(Json(1), Json("1"));
  EXPECT_NE(Json(JsonObject{{"a", Json(1)}}), Json(JsonObject{{"A", Json(1)}}));
}

}  // namespace
}  // namespace vorn::codec
