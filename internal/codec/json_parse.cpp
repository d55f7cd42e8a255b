// JSON text to Json. nlohmann-json does the lexing and syntax checks through its event
// interface; we build our own value from the events so that repeated member names survive
// (the record readers let the last one win) and integers stay exact.
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "codec/json.h"

namespace vorn::codec {

namespace {

class valueBuilder {
 public:
  using number_integer_t = nlohmann::json::number_integer_t;
  using number_unsigned_t = nlohmann::json::number_unsigned_t;
  using number_float_t = nlohmann::json::number_float_t;
  using string_t = nlohmann::json::string_t;
  using binary_t = nlohmann::json::binary_t;

  bool null() { return put(Json()); }
  bool boolean(bool b) { return put(Json(b)); }
  // Non-negative integers arrive as unsigned, so a signed zero can only be "-0": the writer's
  // text for -0.0, which reads back as that double.
  bool number_integer(number_integer_t n) {
    if (n == 0) return put(Json(-0.0));
    return put(Json(static_cast<std::int64_t>(n)));
  }
  bool number_unsigned(number_unsigned_t n) { return put(Json(static_cast<std::uint64_t>(n))); }
  bool number_float(number_float_t d, const string_t&) { return put(Json(static_cast<double>(d))); }
  bool string(string_t& s) { return put(Json(std::move(s))); }
  bool binary(binary_t&) {
    error_ = "binary values are not JSON";
    return false;
  }
  bool start_object(std::size_t) { return open(Json(JsonObject{})); }
  bool key(string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() {
    trim(open_.back()->Object());
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return open(Json(JsonArray{})); }
  bool end_array() {
    trim(open_.back()->Array());
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& ex) {
    std::string what = ex.what();
    // Drop the library's "[json.exception.parse_error.101] " tag; keep its words and position.
    if (!what.empty() && what[0] == '[') {
      std::size_t close = what.find("] ");
      if (close != std::string::npos) what.erase(0, close + 2);
    }
    error_ = what;
    return false;
  }

  Json& root() { return root_; }
  const std::string& error() const { return error_; }

 private:
  // A small finished container gives back what its growth reserved when that is much: a
  // save's rows of cells are most of its values, and the slack would take half as much again.
  // (A large one is left, as moving it would only raise the peak.)
  template <class V>
  static void trim(V& v) {
    constexpr std::size_t trimmedUpTo = 1024;
    if (v.size() <= trimmedUpTo && v.capacity() - v.size() > v.size() / 4) v.shrink_to_fit();
  }

  // Adds a finished value to the innermost open array or object (or makes it the document).
  Json* add(Json v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json* top = open_.back();
    if (top->Kind() == JsonKindArray) {
      top->Array().push_back(std::move(v));
      return &top->Array().back();
    }
    top->Object().push_back(JsonMember{std::move(key_), std::move(v)});
    return &top->Object().back().Value;
  }
  bool put(Json v) {
    add(std::move(v));
    return true;
  }
  // Only the innermost container grows while it is open, so the pointers to the outer ones
  // (which live inside their parents' vectors) stay valid.
  bool open(Json container) {
    if (static_cast<int>(open_.size()) >= maxJsonDepth) {
      error_ = "nesting deeper than " + std::to_string(maxJsonDepth) + " levels";
      return false;
    }
    open_.push_back(add(std::move(container)));
    return true;
  }

  Json root_;
  std::vector<Json*> open_;
  std::string key_;
  std::string error_;
};

}  // namespace

Result<Json> ParseJson(std::string_view text) {
  valueBuilder builder;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& ex) {
    return Error{std::string("JSON: ") + ex.what()};
  }
  if (!ok) {
    return Error{builder.error().empty() ? std::string("invalid JSON") : builder.error()};
  }
  return std::move(builder.root());
}

}  // namespace vorn::codec
