/*
 * Checks WriteJson and FormatJsonNumber. Doubles and floats get the shortest digits that read back
 * to the same value: plain decimal from 1e-6 up to below 1e21, and exponent form outside that.
 * Integers print exactly and NaN or infinities are errors. Strings escape quotes, control bytes,
 * the HTML characters, U+2028/U+2029 and bytes that are not UTF-8. Most cases also parse the
 * output again to show it is valid JSON.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "codec/json.h"

namespace vorn::codec {
namespace {

// Writes in the compact layout. An error fails the test and gives "".
std::string compact(const Json& v) {
  Result<std::string> r = WriteJson(v, JsonCompact);
  EXPECT_TRUE(r.Ok()) << r.Message();
  return r.ValueOr("");
}

TEST(JsonWrite, NumbersTakeTheShortestFormThatReadsBack) {
  struct Case {
    double in;
    const char* out;
  };
  // Trace for 123456789012345678.0: the double's shortest scientific form is
  // 1.2345678901234568e+17, which is 17 digits with exponent 17, so layoutNumber writes the digits
  // and then one zero. 1e21 reaches the upper bound and 1e-7 falls below 1e-6, so both switch to
  // exponent form. -0.0 stays "-0" because a zero never takes exponent form.
  const Case cases[] = {
      {0, "0"},
      {1, "1"},
      {0.1, "0.1"},
      {2.5, "2.5"},
      {-1.5, "-1.5"},
      {-7, "-7"},
      {0.1 + 0.2, "0.30000000000000004"},
      {123.456, "123.456"},
      {12345678.9, "12345678.9"},
      {123456789012345678.0, "123456789012345680"},  // as a double: shortest digits, then zeros
      {1e20, "100000000000000000000"},
      {999999999999999868928.0, "999999999999999900000"},  // the largest double below 1e21
      {1e21, "1e+21"},
      {-1e21, "-1e+21"},
      {1.5e300, "1.5e+300"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.000001, "0.000001"},
      {0.0000012, "0.0000012"},
      {1e-7, "1e-7"},
      {9.99e-7, "9.99e-7"},
      {-2.5e-10, "-2.5e-10"},
      {1.734723475976807e-18, "1.734723475976807e-18"},
      {5e-324, "5e-324"},
      {-0.0, "-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(FormatJsonNumber(c.in), c.out);
    EXPECT_EQ(compact(Json(c.in)), c.out);
    // Every form reads back as the same double.
    Result<Json> back = ParseJson(c.out);
    ASSERT_TRUE(back.Ok()) << back.Message();
    // -0.0 also compares equal to 0.0, so for the "-0" case only the text checks above hold the
    // sign.
    EXPECT_EQ(back->Number(), c.in);
  }
}

TEST(JsonWrite, SingleFloatsAreShortestForTheirOwnPrecision) {
  struct Case {
    float in;
    const char* out;
  };
  // Each expected text has only the digits the float itself needs. Formatting the same value as a
  // double would print the longer digits of its binary value.
  const Case cases[] = {
      {2.1499994f, "2.1499994"}, {0.020000003f, "0.020000003"}, {0.1f, "0.1"},
      {3.0f, "3"},               {1e21f, "1e+21"},               {1e-7f, "1e-7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(compact(Json(c.in)), c.out);
    Result<Json> back = ParseJson(c.out);
    ASSERT_TRUE(back.Ok());
    // The double that is read back must narrow to the very same float.
    EXPECT_EQ(static_cast<float>(back->Number()), c.in);
  }
}

TEST(JsonWrite, IntegersAreWrittenExactly) {
  // Integer kinds go straight through to_chars, so all digits stay exact. The double
  // 123456789012345678.0 above, by contrast, comes out as ...680.
  EXPECT_EQ(compact(Json(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
  EXPECT_EQ(compact(Json(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(compact(Json(std::int64_t{123456789012345678})), "123456789012345678");
  EXPECT_EQ(compact(Json(0)), "0");
  EXPECT_EQ(compact(Json(-42)), "-42");
}

TEST(JsonWrite, NaNAndInfinityAreErrors) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    // The bad number sits inside an array after an element already written. The whole call must
    // still end as an error with no partial text.
    Result<std::string> r = WriteJson(Json(JsonArray{Json(1), Json(bad)}), JsonCompact);
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.Message(), "");
  }
  // A float NaN fails the same way in the pretty layout.
  EXPECT_FALSE(WriteJson(Json(std::nanf("")), JsonPretty).Ok());
}

TEST(JsonWrite, TextsAreEscaped) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"a&b<c>d", R"("a\u0026b\u003cc\u003ed")"},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"line\nnext\r\ttab", R"("line\nnext\r\ttab")"},
      {"\x1b[31mred", R"("\u001b[31mred")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x01\x08\x0c\x1f", R"("\u0001\u0008\u000c\u001f")"},
      {"\x7f", "\"\x7f\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x89", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x89\""},
      {"\xe2\x80\xa8\xe2\x80\xa9", R"("\u2028\u2029")"},
      // Bytes that are not UTF-8 would make the file unreadable: each becomes U+FFFD.
      {"a\xffz", R"("a\ufffdz")"},
      {"\xc3", R"("\ufffd")"},
      {"\xc0\xaf", R"("\ufffd\ufffd")"},          // overlong "/"
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},  // a surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(compact(Json(c.in)), c.out);
    // Each escaped result must itself parse.
    Result<Json> back = ParseJson(c.out);
    ASSERT_TRUE(back.Ok()) << back.Message();
  }
  // Member names are escaped the same way.
  EXPECT_EQ(compact(Json(JsonObject{{"<&>", Json(1)}})), R"({"\u003c\u0026\u003e":1})");
}

TEST(JsonWrite, Layouts) {
  Json board(JsonArray{Json(JsonObject{
      {"name", Json("Player")},
      {"score", Json(3120)},
      {"won", Json(false)},
      {"tags", Json(JsonArray{})},
      {"extra", Json(JsonObject{})},
      {"pos", Json(JsonArray{Json(0), Json(0.5), Json(nullptr)})},
  })});
  const char* pretty =
      "[\n"
      "  {\n"
      "    \"name\": \"Player\",\n"
      "    \"score\": 3120,\n"
      "    \"won\": false,\n"
      "    \"tags\": [],\n"
      "    \"extra\": {},\n"
      "    \"pos\": [\n"
      "      0,\n"
      "      0.5,\n"
      "      null\n"
      "    ]\n"
      "  }\n"
      "]";
  // The pretty layout indents two spaces per level, puts ": " after names and ends without a
  // newline. Empty containers stay "[]" and "{}" on one line. JsonPrettyNewline adds one final
  // newline, and the compact layout has no whitespace at all.
  EXPECT_EQ(WriteJson(board, JsonPretty).ValueOr("?"), pretty);
  EXPECT_EQ(WriteJson(board, JsonPrettyNewline).ValueOr("?"), std::string(pretty) + "\n");
  EXPECT_EQ(WriteJson(board, JsonCompact).ValueOr("?"),
            R"([{"name":"Player","score":3120,"won":false,"tags":[],"extra":{},"pos":[0,0.5,null]}])");

  // The final newline is added even when the document is one empty container. A top-level scalar
  // is written alone.
  EXPECT_EQ(WriteJson(Json(JsonArray{}), JsonPrettyNewline).ValueOr("?"), "[]\n");
  EXPECT_EQ(WriteJson(Json(JsonObject{}), JsonPretty).ValueOr("?"), "{}");
  EXPECT_EQ(WriteJson(Json(true), JsonPretty).ValueOr("?"), "true");
}

}  // namespace
}  // namespace vorn::codec
