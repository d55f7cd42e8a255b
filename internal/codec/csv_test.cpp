/*
 * Table-driven tests of ReadCsv: well-formed texts with the rows they must give, then malformed
 * quoting with the exact error message and its line and column. Each case runs on its own, and
 * SCOPED_TRACE or the streamed text names the failing one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/csv.h"

namespace vorn::codec {
namespace {

using Rows = std::vector<CsvRow>;

TEST(Csv, Quoting) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  };
  // Spaces around fields are kept, and a lone CR inside a field stays. A CRLF inside quotes
  // becomes "\n", and blank lines never produce empty rows.
  const Case cases[] = {
      {"plain", "cue,filename\nhit,combat/hit_1.wav\n", {{"cue", "filename"}, {"hit", "combat/hit_1.wav"}}},
      {"no final newline", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"rows of any length", "a\nb,c,d\n\ne,f\n", {{"a"}, {"b", "c", "d"}, {"e", "f"}}},
      {"empty fields", ",a,,\n", {{"", "a", "", ""}}},
      {"spaces are kept", " a , b \n", {{" a ", " b "}}},
      {"quoted comma", "\"a,b\",c\n", {{"a,b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
      {"quoted newline", "\"two\nlines\",x\ny\n", {{"two\nlines", "x"}, {"y"}}},
      {"empty quoted", "\"\",\"\"\n", {{"", ""}}},
      {"CRLF", "a,b\r\nc,\"d\r\ne\"\r\n", {{"a", "b"}, {"c", "d\ne"}}},
      {"lone CR inside a field", "a\rb,c\n", {{"a\rb", "c"}}},
      {"CR at the end", "a,b\r", {{"a", "b"}}},
      {"blank lines skipped", "\n\na\r\n\r\nb\n\n", {{"a"}, {"b"}}},
      {"quote in the middle of a quoted field's line", "\"a\",\"b\"\"\"\n", {{"a", "b\""}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::vector<CsvRow>> r = ReadCsv(c.text);
    ASSERT_TRUE(r.Ok()) << r.Message();
    EXPECT_EQ(*r, c.rows);
  }
}

TEST(Csv, MalformedQuotingIsAnErrorWithItsLine) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"a,b\nc,d\"e\n", "line 2, column 4: bare \" in non-quoted field"},
      {"a, \"b\"\n", "line 1, column 4: bare \" in non-quoted field"},
      {"x\n\"ab\"c,d\n", "line 2, column 5: extraneous or missing \" in quoted field"},
      {"a\nb,\"open\nstill\nopen\n", "line 2, column 3: quoted field is never closed (missing \")"},
      {"\"", "line 1, column 1: quoted field is never closed (missing \")"},
      {"\"a\nb\" x\n", "line 2, column 3: extraneous or missing \" in quoted field"},
  };
  for (const Case& c : cases) {
    Result<std::vector<CsvRow>> r = ReadCsv(c.text);
    EXPECT_FALSE(r.Ok()) << c.text;
    EXPECT_EQ(r.Message(), c.message) << c.text;
  }
}

}  // namespace
}  // namespace vorn::codec
