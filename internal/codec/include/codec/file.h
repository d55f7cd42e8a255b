// Whole-file reads and writes for every module that keeps files on disk: the per-user files
// of the game and the model files the editor saves. Errors read "open PATH: reason".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "codec/result.h"

namespace vorn::codec {

// The whole content of a file.
Result<std::string> ReadWholeFile(const std::string& path);

// Writes `data` straight to `path`, created with `mode` or truncated. A crash in the middle
// can leave half a file.
Status WriteWholeFile(const std::string& path, std::string_view data, unsigned mode);

// The directory part of a path ("" when it has none, "/" for a file in the root).
std::string DirOf(const std::string& path);

// Where an atomic write keeps its temporary file beside `path`.
enum TempName {
  TempNameSuffix,  // path + ".tmp"
  TempNameHidden,  // the same directory, "." + name + ".tmp"
};
std::string TempPathFor(const std::string& path, TempName rule);

// What a failed rename does with the finished temporary file.
enum FailedRename { FailedRenameKeepsTemp, FailedRenameRemovesTemp };

// The step of a file write that failed ("remove", "open", "write", "sync", "close" or
// "rename"), the file it acted on (the temporary file) and errno, so that each caller words
// the failure its own way.
struct FileFault {
  std::string Op;
  std::string Path;
  int Errno = 0;
};

// Writes `data` to a fresh temporary file created with `mode` (a stale one, or a link planted
// in its place, is removed first, so it can neither lend its permissions nor redirect the
// write), flushes it to disk and renames it over `path`, so that a reader finds either the old
// file or the new one whole. A failed write removes the temporary file and leaves `path` as it
// was. Nothing on success.
std::optional<FileFault> WriteFileAtomically(const std::string& path, std::string_view data,
                                             unsigned mode, TempName temp,
                                             FailedRename onFailedRename);

}  // namespace vorn::codec
