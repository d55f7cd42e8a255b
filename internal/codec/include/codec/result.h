// Outcomes of operations at file and parse boundaries: a value or an error message, never an
// exception. `Status` says only whether it worked; `Result<T>` also carries the value.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vorn::codec {

// Why something failed, in words meant for a log line or a fatal message.
struct Error {
  std::string message;
};

class [[nodiscard]] Status {
 public:
  Status() = default;  // success
  Status(Error error) : error_(std::move(error)) {}

  bool Ok() const { return !error_.has_value(); }
  explicit operator bool() const { return Ok(); }
  // The failure's message; empty on success.
  const std::string& Message() const { return error_ ? error_->message : empty(); }

 private:
  static const std::string& empty() {
    static const std::string none;
    return none;
  }
  std::optional<Error> error_;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  const std::string& Message() const {
    static const std::string none;
    return Ok() ? none : std::get<1>(v_).message;
  }
  // The failure as a Status, for passing an error on unchanged.
  Status AsStatus() const { return Ok() ? Status() : Status(std::get<1>(v_)); }

  // Reading the value of a failed result is a bug.
  T& Value() & {
    assert(Ok() && "Value() of a failed Result");
    return std::get<0>(v_);
  }
  const T& Value() const& {
    assert(Ok() && "Value() of a failed Result");
    return std::get<0>(v_);
  }
  T&& Value() && {
    assert(Ok() && "Value() of a failed Result");
    return std::get<0>(std::move(v_));
  }
  T ValueOr(T fallback) const& { return Ok() ? std::get<0>(v_) : std::move(fallback); }

  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }
  T&& operator*() && { return std::move(*this).Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace vorn::codec
