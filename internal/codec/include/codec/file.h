// Whole-file reads and writes for every module that keeps files on disk: the per-user files
// of the game and the model files the editor saves. Errors read "open PATH: reason".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "codec/result.h"

namespace vorn::codec {

// The whole content of a regular file of at most `maxBytes` bytes. The file is opened without
// blocking and checked after opening, so a FIFO, a device or a directory at the path (or a
// link to one) is refused at once instead of hanging or filling memory, and so is a file
// larger than the cap. Every error names the file: "open PATH: reason", "read PATH: not a
// regular file", "read PATH: larger than N bytes".
Result<std::string> ReadWholeFile(const std::string& path, size_t maxBytes);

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

// The file a write to `path` lands on: `path` itself, or the final target of the chain of
// symbolic links at `path` (a relative target counts from its link's directory). Nothing when
// the chain is longer than a system would follow.
std::optional<std::string> LinkTarget(const std::string& path);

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
// file or the new one whole. When `path` is a symbolic link the write goes through it: the
// temporary file lies beside the link's final target and replaces that target, so the link
// stays and keeps pointing at the current file. A failed write removes the temporary file and
// leaves `path` as it was. Nothing on success.
std::optional<FileFault> WriteFileAtomically(const std::string& path, std::string_view data,
                                             unsigned mode, TempName temp,
                                             FailedRename onFailedRename);

}  // namespace vorn::codec
