// Whole-file reads and writes of the per-user files (the save, the scoreboard, the
// preferences). Errors come back as messages in the form "open PATH: reason".
#pragma once

#include <string>
#include <string_view>

#include "codec/result.h"

namespace vorn::game {

// The whole content of a file.
codec::Result<std::string> readWholeFile(const std::string& path);

// Writes `data` straight to `path`, created with `mode` or truncated. A crash in the middle
// can leave half a file: only for files whose loss costs nothing.
codec::Status writeWholeFile(const std::string& path, std::string_view data, unsigned mode);

// Writes `data` to path + ".tmp" (always a fresh file, created with `mode`), flushes it to
// disk and renames it over `path`, so that a reader finds either the old file or the new one
// whole. A failed write removes the temporary file and leaves `path` as it was; a failed
// rename leaves the temporary file beside it.
codec::Status writeFileAtomic(const std::string& path, std::string_view data, unsigned mode);

// Creates a directory and its missing parents with `mode`; an existing directory is fine.
codec::Status createDirs(const std::string& dir, unsigned mode);

// The directory part of a path ("" when it has none).
std::string dirOf(const std::string& path);

}  // namespace vorn::game
