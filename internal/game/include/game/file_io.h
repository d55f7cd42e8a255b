// Whole-file reads and writes of the per-user files (the save, the scoreboard, the
// preferences). Errors come back as messages in the form "open PATH: reason".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "codec/result.h"

namespace vorn::game {

// The largest files the game reads back, refused unread above that. A save of a whole run,
// all fifteen levels explored, takes about 550 kB; the other files take a few kilobytes. A
// document takes about ten times its size in memory while it is read, and at most 23 times
// for a hostile one: the parsed tree of tiny values ("[0,0,...]", "[{},{},...]") takes that
// much, and the records read from it may take at most twice the file's size more
// (codec::RecordBudget; a file that needs more is refused). So the caps also bound what a bad
// file can cost: a hostile save at the cap peaks near 92 MB (bench/loadmem measures it).
inline constexpr size_t maxSaveBytes = size_t{4} << 20;
inline constexpr size_t maxScoreboardBytes = size_t{1} << 20;
inline constexpr size_t maxSmallFileBytes = size_t{64} << 10;  // preferences, settings, name

// The whole content of a regular file of at most `maxBytes` bytes (codec::ReadWholeFile: a
// FIFO, device or directory at the path is refused without blocking).
codec::Result<std::string> readWholeFile(const std::string& path, size_t maxBytes);

// Writes `data` straight to `path`, created with `mode` or truncated. A crash in the middle
// can leave half a file: only for files whose loss costs nothing.
codec::Status writeWholeFile(const std::string& path, std::string_view data, unsigned mode);

// Writes `data` to a temporary file of its own beside `path` (path + ".PID-N.tmp", created
// with `mode`; a file replaced keeps its permissions), flushes it to disk and renames it over
// `path`, so that a reader finds either the old file or the new one whole, also while another
// process writes the same file. Only a regular file or a new name is replaced: anything else
// at `path` (or at the end of its links) gives "write PATH: not a regular file" and is left
// alone. A failed write removes the temporary file and leaves `path` as it was.
codec::Status writeFileAtomic(const std::string& path, std::string_view data, unsigned mode);

// Where a per-user file that could not be read is kept: path + ".unreadable".
std::string unreadablePath(const std::string& path);
// Moves the file at `path` to unreadablePath (replacing one kept there before), so that a new
// file written in its place leaves the old one to be recovered by hand.
codec::Status setAsideUnreadable(const std::string& path);
// Whether `path` (or the end of its links) is a regular file.
bool isRegularFile(const std::string& path);

// Creates a directory and its missing parents with `mode`; an existing directory is fine.
codec::Status createDirs(const std::string& dir, unsigned mode);

// The directory part of a path ("" when it has none).
std::string dirOf(const std::string& path);

}  // namespace vorn::game
