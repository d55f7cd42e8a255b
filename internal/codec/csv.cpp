// Comma-separated values with the usual quoting.
#include "codec/csv.h"

namespace vorn::codec {

namespace {

// A single forward pass over the text: pos_ only moves ahead, and line_ and lineStart_ follow it
// so that errors can name a line and a 1-based column. The first failure stores its message in
// error_ and ends the read.
class csvReader {
 public:
  explicit csvReader(std::string_view text) : s_(text) {}

  // A row that starts at a line break is blank and gives no row. Otherwise each field sets `more`,
  // so a trailing comma yields one more empty field: ",a,,\n" gives four fields.
  Result<std::vector<CsvRow>> readAll() {
    std::vector<CsvRow> rows;
    while (pos_ < s_.size()) {
      if (skipBlankLine()) continue;
      CsvRow row;
      bool more = true;
      while (more) {
        std::string field;
        bool quoted = pos_ < s_.size() && s_[pos_] == '"';
        if (!(quoted ? readQuoted(field, more) : readPlain(field, more))) return Error{error_};
        row.push_back(std::move(field));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

 private:
  // A line break at pos_: "\n", "\r\n", or a "\r" that ends the text. Returns its length.
  std::size_t lineBreakAt(std::size_t p) const {
    if (p >= s_.size()) return 0;
    if (s_[p] == '\n') return 1;
    // A lone "\r" elsewhere is not a break and stays in the field, as in "a\rb".
    if (s_[p] == '\r' && (p + 1 == s_.size())) return 1;
    if (s_[p] == '\r' && s_[p + 1] == '\n') return 2;
    return 0;
  }

  void newLine(std::size_t breakLen) {
    pos_ += breakLen;
    line_++;
    lineStart_ = pos_;
  }

  bool skipBlankLine() {
    std::size_t len = lineBreakAt(pos_);
    if (len == 0) return false;
    newLine(len);
    return true;
  }

  std::size_t column(std::size_t p) const { return p - lineStart_ + 1; }

  // Always returns false, so a reader can fail and return in one statement.
  bool fail(std::size_t line, std::size_t col, std::string_view what) {
    error_ = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + std::string(what);
    return false;
  }

  // After a field: a comma (another field follows), a line break or the end (the row ends).
  void endField(bool& more) {
    if (pos_ < s_.size() && s_[pos_] == ',') {
      pos_++;
      more = true;
      return;
    }
    more = false;
    std::size_t len = lineBreakAt(pos_);
    if (len > 0) newLine(len);
  }

  bool readPlain(std::string& field, bool& more) {
    std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != ',' && lineBreakAt(pos_) == 0) {
      if (s_[pos_] == '"') return fail(line_, column(pos_), "bare \" in non-quoted field");
      pos_++;
    }
    field.assign(s_.substr(start, pos_ - start));
    endField(more);
    return true;
  }

  // A line break inside quotes is stored as "\n" whatever its form, and it still advances line_.
  // An unclosed field is reported where its opening quote stood.
  bool readQuoted(std::string& field, bool& more) {
    std::size_t startLine = line_;
    std::size_t startCol = column(pos_);
    pos_++;  // opening quote
    while (true) {
      if (pos_ >= s_.size()) {
        return fail(startLine, startCol, "quoted field is never closed (missing \")");
      }
      char c = s_[pos_];
      if (c == '"') {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '"') {
          field += '"';
          pos_ += 2;
          continue;
        }
        pos_++;  // closing quote
        // Only a comma, a line break or the end may follow a closing quote. In "ab"c, the c is
        // reported at its own column.
        if (pos_ < s_.size() && s_[pos_] != ',' && lineBreakAt(pos_) == 0) {
          return fail(line_, column(pos_), "extraneous or missing \" in quoted field");
        }
        endField(more);
        return true;
      }
      if (std::size_t len = lineBreakAt(pos_); len > 0) {
        field += '\n';
        newLine(len);
        continue;
      }
      field += c;
      pos_++;
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
  std::string error_;
};

}  // namespace

// Each call gets a fresh reader, so no position or error carries over between texts.
Result<std::vector<CsvRow>> ReadCsv(std::string_view text) { return csvReader(text).readAll(); }

}  // namespace vorn::codec
