/*
 * Replaces write, fsync and rename for the whole test program. Each wrapper finds the next
 * definition of its function through dlsym(RTLD_NEXT) once, and calls it unless the fault held in
 * the shared `armed` variable says to fail. ArmedFault sets and clears that variable, and
 * KilledInChild forks so that a kill ends only the child.
 */
#include "file_faults.h"

#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vorn::codec::testing {

namespace {

// Read by all three wrappers. wroteHalf records that FaultShortThenFail has already done its half
// write.
InjectedFault armed = FaultNone;
bool wroteHalf = false;

template <class F>
F real(const char* name) {
  static_assert(sizeof(F) == sizeof(void*));
  // RTLD_NEXT skips this definition, so a wrapper never calls itself. If no next definition
  // exists, the program aborts.
  void* sym = ::dlsym(RTLD_NEXT, name);
  if (sym == nullptr) std::abort();
  return reinterpret_cast<F>(sym);
}

}  // namespace

ArmedFault::ArmedFault(InjectedFault fault) {
  armed = fault;
  wroteHalf = false;
}

ArmedFault::~ArmedFault() { armed = FaultNone; }

bool KilledInChild(InjectedFault fault, void (*body)(void*), void* arg) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  // The child ends with _exit, so neither atexit handlers nor the test framework's teardown run
  // there.
  if (pid == 0) {
    ArmedFault guard(fault);
    body(arg);
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  // True only when the child died of SIGKILL. A normal exit, a failed fork or a failed wait gives
  // false.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace vorn::codec::testing

using vorn::codec::testing::armed;
using vorn::codec::testing::real;
using vorn::codec::testing::wroteHalf;
namespace t = vorn::codec::testing;

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  using writeFn = ssize_t (*)(int, const void*, size_t);
  static const writeFn next = real<writeFn>("write");
  if (fd > 2) {
    switch (armed) {
      case t::FaultWrite:
        errno = ENOSPC;
        return -1;
      case t::FaultShortThenFail:
        // Example: a first write of 10 bytes puts down 5 and returns 5. Any later write, or a
        // first write of fewer than 2 bytes, fails with ENOSPC.
        if (wroteHalf || n < 2) {
          errno = ENOSPC;
          return -1;
        }
        wroteHalf = true;
        return next(fd, buf, n / 2);
      case t::FaultKillInWrite:
        if (n >= 2) next(fd, buf, n / 2);
        ::raise(SIGKILL);
        break;
      default: break;
    }
  }
  return next(fd, buf, n);
}

extern "C" int fsync(int fd) {
  using fsyncFn = int (*)(int);
  static const fsyncFn next = real<fsyncFn>("fsync");
  if (fd > 2 && armed == t::FaultSync) {
    errno = EIO;
    return -1;
  }
  return next(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  using renameFn = int (*)(const char*, const char*);
  static const renameFn next = real<renameFn>("rename");
  // Unlike write and fsync, rename is not limited by descriptor, so it fails for every path while
  // armed.
  if (armed == t::FaultRename) {
    errno = EXDEV;
    return -1;
  }
  return next(from, to);
}
