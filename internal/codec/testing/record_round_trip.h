// Test helper: a record described once (codec/json_read.h) is written and read back equal.
// The record should hold a value other than zero in every member its description names (the
// helper checks that too), so that a member dropped in one direction shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codec/json_read.h"

namespace vorn::codec::testing {

// The members of a record, as its description names them, that hold their type's zero.
struct zeroMembers {
  std::string names;

  template <class T>
  zeroMembers& operator()(std::string_view key, const T& v, MemberForm = MemberAlways) {
    if (detail::carriesNothing(v)) names += std::string(key) + " ";
    return *this;
  }
  template <class T, class F>
    requires std::invocable<F, const Json&, T&>
  zeroMembers& operator()(std::string_view key, const T& v, F&&) {
    return (*this)(key, v);
  }
};

template <class T>
void expectRoundTrip(const T& rec) {
  zeroMembers zero;
  Describe(zero, rec);
  EXPECT_EQ(zero.names, "") << "the test record leaves these members at zero";

  Result<std::string> text = EncodeJson(rec, JsonCompact);
  ASSERT_TRUE(text.Ok()) << text.Message();
  T back{};
  Status st = DecodeJson(*text, back);
  ASSERT_TRUE(st.Ok()) << st.Message();
  EXPECT_TRUE(back == rec) << *text;
}

}  // namespace vorn::codec::testing
