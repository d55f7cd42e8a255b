// Reading comma-separated tables (the sound map and the like).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codec/result.h"

namespace vorn::codec {

using CsvRow = std::vector<std::string>;

// Splits `text` into rows of fields. Fields may be quoted: inside quotes a doubled quote is one
// quote, and commas and line breaks are part of the field. Rows may have any number of fields;
// blank lines are skipped; "\r\n" counts as "\n" (also inside quoted fields). A quote inside an
// unquoted field, text after a closing quote, or a quote never closed is an error naming the
// line (and column) where it happens.
Result<std::vector<CsvRow>> ReadCsv(std::string_view text);

}  // namespace vorn::codec
