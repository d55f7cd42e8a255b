#include "codec/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

std::string FileFault::Why() const { return Reason.empty() ? std::strerror(Errno) : Reason; }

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

std::string TempPathFor(const std::string& path, TempName rule, const std::string& tag) {
  const size_t slash = path.find_last_of('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const std::string dir = path.substr(0, nameAt);
  const std::string name = path.substr(nameAt);
  return dir + (rule == TempNameHidden ? "." : "") + name + "." + tag + ".tmp";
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

namespace {

// Tells the temporary files of one process apart; with the process id it makes every
// writer's name its own, across threads and processes.
std::atomic<unsigned long> tempCounter{0};

// The process id in the name of one of `path`'s temporary files ("NAME.PID-N.tmp" or
// ".NAME.PID-N.tmp"), or 0 when `entry` is not one.
pid_t tempWriter(const std::string& entry, const std::string& name, TempName rule) {
  const std::string head = (rule == TempNameHidden ? "." : "") + name + ".";
  const std::string tail = ".tmp";
  if (entry.size() <= head.size() + tail.size() || entry.compare(0, head.size(), head) != 0 ||
      entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0) {
    return 0;
  }
  const std::string tag = entry.substr(head.size(), entry.size() - head.size() - tail.size());
  const size_t dash = tag.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == tag.size()) return 0;
  for (size_t i = 0; i < tag.size(); i++) {
    if (i != dash && (tag[i] < '0' || tag[i] > '9')) return 0;
  }
  if (dash > 9) return 0;  // more digits than any process id has
  return static_cast<pid_t>(std::stol(tag.substr(0, dash)));
}

// Removes the temporary files that writers of `path` left when they died before their
// rename (a kill or a power cut): those whose process is gone. A live writer's file stays.
void removeDeadWritersTemps(const std::string& path, TempName rule) {
  const std::string dir = DirOf(path);
  const std::string name = path.substr(path.find_last_of('/') + 1);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = ::readdir(d)) {
    const pid_t writer = tempWriter(e->d_name, name, rule);
    if (writer <= 0 || writer == ::getpid()) continue;
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    const std::string stale = dir.empty() ? e->d_name : dir == "/" ? "/" + std::string(e->d_name)
                                                                    : dir + "/" + e->d_name;
    ::unlink(stale.c_str());
  }
  ::closedir(d);
}

// A fresh temporary file beside `path`, created with `mode` (never an existing file or a link
// planted in its place, which could lend the write its permissions or redirect it).
int createTemp(const std::string& path, TempName rule, unsigned mode, std::string& tmp) {
  const std::string pid = std::to_string(::getpid());
  for (int attempt = 0;; attempt++) {
    tmp = TempPathFor(path, rule, pid + "-" + std::to_string(++tempCounter));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // A name taken by a writer of an earlier process with the same id: the next one.
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

}  // namespace

std::optional<FileFault> WriteFileAtomically(const std::string& linkPath, std::string_view data,
                                             unsigned mode, TempName temp) {
  const std::optional<std::string> target = LinkTarget(linkPath);
  if (!target) return FileFault{"open", linkPath, ELOOP, ""};
  const std::string& path = *target;

  // Only a regular file is ever replaced: a device, a FIFO, a socket or a directory at the
  // end of the links stays as it is, and nothing is written.
  struct stat st {};
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return FileFault{"write", linkPath, 0, "not a regular file"};

  removeDeadWritersTemps(path, temp);
  std::string tmp;
  const int fd = createTemp(path, temp, mode, tmp);
  if (fd < 0) return FileFault{"open", tmp, errno, ""};
  const char* failedOp = nullptr;
  int err = 0;
  // The new file keeps the permissions the user gave the old one.
  if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) {
    failedOp = "chmod";
    err = errno;
  } else if (!writeAll(fd, data)) {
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
  if (failedOp == nullptr && ::rename(tmp.c_str(), path.c_str()) != 0) {
    failedOp = "rename";
    err = errno;
  }
  if (failedOp != nullptr) {
    ::unlink(tmp.c_str());
    return FileFault{failedOp, tmp, err, ""};
  }
  syncDir(path);
  return std::nullopt;
}

}  // namespace vorn::codec
