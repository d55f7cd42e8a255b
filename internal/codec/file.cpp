#include "codec/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace vorn::codec {

namespace {

Error osError(const char* op, const std::string& path, int err) {
  return Error{std::string(op) + " " + path + ": " + std::strerror(err)};
}

// Writes all of data to fd, retrying short writes and interruptions.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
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
  std::string dir = DirOf(path);
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string DirOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

Result<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return osError("open", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return osError("read", path, err);
  }
  const std::string tooLarge = "read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Error{"read " + path + ": not a regular file"};
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return Error{tooLarge};
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return osError("read", path, err);
    }
    if (n == 0) break;
    // The file may grow while it is read: the cap holds for what is read, not what was stat'ed.
    if (static_cast<size_t>(n) > maxBytes - out.size()) {
      ::close(fd);
      return Error{tooLarge};
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

Status WriteWholeFile(const std::string& path, std::string_view data, unsigned mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return osError("open", path, errno);
  if (!writeAll(fd, data)) {
    const int err = errno;
    ::close(fd);
    return osError("write", path, err);
  }
  if (::close(fd) != 0) return osError("close", path, errno);
  return Status();
}

std::string TempPathFor(const std::string& path, TempName rule) {
  if (rule == TempNameSuffix) return path + ".tmp";
  const size_t slash = path.find_last_of('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameAt) + "." + path.substr(nameAt) + ".tmp";
}

std::optional<std::string> LinkTarget(const std::string& path) {
  // The same bound on a chain of links as Linux's own path walk.
  constexpr int maxLinks = 40;
  std::string at = path;
  for (int hop = 0; hop <= maxLinks; hop++) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string target(static_cast<size_t>(PATH_MAX), '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0) return at;  // it changed under us: the write then acts on the path itself
    target.resize(static_cast<size_t>(n));
    if (target.empty() || target[0] == '/') {
      at = target;
    } else {
      const std::string dir = DirOf(at);
      at = dir.empty() ? target : dir == "/" ? "/" + target : dir + "/" + target;
    }
  }
  return std::nullopt;
}

std::optional<FileFault> WriteFileAtomically(const std::string& linkPath, std::string_view data,
                                             unsigned mode, TempName temp,
                                             FailedRename onFailedRename) {
  const std::optional<std::string> target = LinkTarget(linkPath);
  if (!target) return FileFault{"open", linkPath, ELOOP};
  const std::string& path = *target;
  const std::string tmp = TempPathFor(path, temp);
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return FileFault{"remove", tmp, errno};
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return FileFault{"open", tmp, errno};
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
    return FileFault{failedOp, tmp, err};
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int renameErr = errno;
    if (onFailedRename == FailedRenameRemovesTemp) ::unlink(tmp.c_str());
    return FileFault{"rename", tmp, renameErr};
  }
  syncDir(path);
  return std::nullopt;
}

}  // namespace vorn::codec
