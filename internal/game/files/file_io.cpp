/*
 * File helpers for the game, most of which hand off to codec's file routines, plus functions to
 * set aside an unreadable file and to test for a regular file. writeFileAtomic turns codec's fault
 * record into the same "<op> <path>: <reason>" message form. createDirs walks up through dirOf and
 * builds the missing directories from the top down.
 */
#include "game/file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "codec/file.h"

namespace vorn::game {

namespace {

codec::Error osError(const char* op, const std::string& path, int err) {
  return codec::Error{std::string(op) + " " + path + ": " + std::strerror(err)};
}

}  // namespace

std::string dirOf(const std::string& path) { return codec::DirOf(path); }

// maxBytes is passed through to codec as the most the read may return.
codec::Result<std::string> readWholeFile(const std::string& path, size_t maxBytes) {
  return codec::ReadWholeFile(path, maxBytes);
}

codec::Status writeWholeFile(const std::string& path, std::string_view data, unsigned mode) {
  return codec::WriteWholeFile(path, data, mode);
}

codec::Status writeFileAtomic(const std::string& path, std::string_view data, unsigned mode) {
  // An empty result means success; otherwise the fault names the failing step, its path and the
  // reason.
  const std::optional<codec::FileFault> fault =
      codec::WriteFileAtomically(path, data, mode, codec::TempNameSuffix);
  if (!fault) return codec::Status();
  // A rename fault names both the source and the target path, like the other rename errors in this
  // file.
  if (fault->Op == "rename")
    return codec::Error{"rename " + fault->Path + " " + path + ": " + fault->Why()};
  return codec::Error{fault->Op + " " + fault->Path + ": " + fault->Why()};
}

// For example, "scores.json" gives "scores.json.unreadable".
std::string unreadablePath(const std::string& path) { return path + ".unreadable"; }

codec::Status setAsideUnreadable(const std::string& path) {
  const std::string aside = unreadablePath(path);
  // rename replaces any file already at the ".unreadable" name.
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    return codec::Error{"rename " + path + " " + aside + ": " + std::strerror(errno)};
  }
  return codec::Status();
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to a regular file counts, while a FIFO, a directory or a device
  // does not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

codec::Status createDirs(const std::string& dir, unsigned mode) {
  if (dir.empty()) return codec::Status();
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return codec::Status();
    return codec::Error{"mkdir " + dir + ": " + std::strerror(ENOTDIR)};
  }
  const std::string parent = dirOf(dir);
  if (!parent.empty() && parent != dir) {
    codec::Status up = createDirs(parent, mode);
    if (!up) return up;
  }
  if (::mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) return osError("mkdir", dir, errno);
  return codec::Status();
}

}  // namespace vorn::game
