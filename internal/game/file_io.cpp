/*
 * POSIX file helpers that return codec results: reading a whole file, writing one in place,
 * writing one atomically, and creating a directory chain. Error messages carry the operation, the
 * path and the strerror text. writeFileAtomic writes and fsyncs a ".tmp" sibling, renames it over
 * the target, and then syncs the parent directory found by dirOf.
 */
#include "game/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn::game {

namespace {

// Produces "<op> <path>: <strerror>". The error number is passed in because later calls such as
// close can overwrite errno.
codec::Error osError(const char* op, const std::string& path, int err) {
  return codec::Error{std::string(op) + " " + path + ": " + std::strerror(err)};
}

// Writes all of data to fd, retrying short writes and interruptions.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // A short write returns fewer bytes, and remove_prefix skips past them so the next call sends
    // the rest. Any error other than EINTR leaves errno set for the caller.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes a finished rename last through a power cut; a failure only weakens that promise.
void syncDir(const std::string& path) {
  // A bare file name has no directory part, so the current directory is synced instead.
  std::string dir = dirOf(path);
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string dirOf(const std::string& path) {
  // For example, "a/b/c" gives "a/b", "/x" gives "/", and "x" gives "".
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

codec::Result<std::string> readWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return osError("open", path, errno);
  std::string out;
  // Reads in 64 KiB chunks until read returns 0; the file's size is not limited.
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is saved before close, which could change it.
      const int err = errno;
      ::close(fd);
      return osError("read", path, err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

codec::Status writeWholeFile(const std::string& path, std::string_view data, unsigned mode) {
  // O_TRUNC empties the file first, so a failure part-way leaves it partly written, unlike
  // writeFileAtomic.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return osError("open", path, errno);
  if (!writeAll(fd, data)) {
    const int err = errno;
    ::close(fd);
    return osError("write", path, err);
  }
  if (::close(fd) != 0) return osError("close", path, errno);
  return codec::Status();
}

codec::Status writeFileAtomic(const std::string& path, std::string_view data, unsigned mode) {
  const std::string tmp = path + ".tmp";
  // A fresh inode every time: a stale temporary file (or a link planted in its place) can
  // neither lend the new file its permissions nor redirect the write.
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return osError("remove", tmp, errno);
  // O_EXCL makes the open fail if anything has reappeared at the temporary name since the unlink.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return osError("open", tmp, errno);
  // failedOp keeps the first step that failed; a close failure is recorded only if nothing failed
  // before it.
  const char* failedOp = nullptr;
  int err = 0;
  if (!writeAll(fd, data)) {
    failedOp = "write";
    err = errno;
  } else if (::fsync(fd) != 0) {
    failedOp = "sync";
    err = errno;
  }
  if (::close(fd) != 0 && failedOp == nullptr) {
    failedOp = "close";
    err = errno;
  }
  if (failedOp != nullptr) {
    ::unlink(tmp.c_str());
    return osError(failedOp, tmp, err);
  }
  // If the rename fails, the temporary file stays behind, and the next call's unlink removes it.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int renameErr = errno;
    return codec::Error{"rename " + tmp + " " + path + ": " + std::strerror(renameErr)};
  }
  syncDir(path);
  return codec::Status();
}

codec::Status createDirs(const std::string& dir, unsigned mode) {
  if (dir.empty()) return codec::Status();
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    // An existing directory counts as success, while an existing non-directory is reported with
    // the ENOTDIR text.
    if (S_ISDIR(st.st_mode)) return codec::Status();
    return codec::Error{"mkdir " + dir + ": " + std::strerror(ENOTDIR)};
  }
  const std::string parent = dirOf(dir);
  // For "a/b/c" the recursion creates "a", then "a/b", then "a/b/c". The check that parent differs
  // from dir stops at "/", whose dirOf is itself.
  if (!parent.empty() && parent != dir) {
    codec::Status up = createDirs(parent, mode);
    if (!up) return up;
  }
  // EEXIST is accepted, so a directory that appeared after the stat is not an error.
  if (::mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) return osError("mkdir", dir, errno);
  return codec::Status();
}

}  // namespace vorn::game
