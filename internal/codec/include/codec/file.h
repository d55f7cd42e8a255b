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

// Where an atomic write keeps its temporary file: beside `path`, named after it and a tag
// that is unique to the write ("PID-N").
enum TempName {
  TempNameSuffix,  // path + "." + tag + ".tmp"
  TempNameHidden,  // the same directory, "." + name + "." + tag + ".tmp"
};
std::string TempPathFor(const std::string& path, TempName rule, const std::string& tag);

// The file a write to `path` lands on: `path` itself, or the final target of the chain of
// symbolic links at `path` (a relative target counts from its link's directory). Nothing when
// the chain is longer than a system would follow.
std::optional<std::string> LinkTarget(const std::string& path);

// The step of a file write that failed ("write", "open", "chmod", "sync", "close" or
// "rename"), the file it acted on (the temporary file, or `path` when the write was refused
// before one was made) and errno, or a reason where no errno says it, so that each caller
// words the failure its own way.
struct FileFault {
  std::string Op;
  std::string Path;
  int Errno = 0;
  std::string Reason;

  // The reason, or errno's text.
  std::string Why() const;
};

// Writes `data` to a fresh temporary file of its own beside the final target (created with
// `mode`, never reusing a file or a link already there, so that nothing can lend it its
// permissions or redirect the write, and two writers never share one), gives it the
// permissions of the file it replaces, flushes it to disk and renames it over that file, so
// that a reader finds either the old file or the new one whole. When `path` is a symbolic
// link the write goes through it: the link stays and keeps pointing at the current file.
//
// Only a regular file, or a name not yet taken, is ever replaced: when the end of the links
// is a device, a FIFO, a socket or a directory, nothing is written or removed and the fault
// reads "write PATH: not a regular file". A failed write removes its temporary file and
// leaves the old file as it was; temporary files left by writers that died before their
// rename are removed by the next write. Nothing on success.
std::optional<FileFault> WriteFileAtomically(const std::string& path, std::string_view data,
                                             unsigned mode, TempName temp);

}  // namespace vorn::codec
