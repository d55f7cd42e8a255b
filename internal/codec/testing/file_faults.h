// Fault injection for the file writers' tests. Linked into a test program, this replaces the
// C library's write, fsync and rename with versions that fail on demand, so a test can make
// one step of a file write fail the way a full disk or a dying device would, or kill the
// process in the middle of a write, and then check what is left on disk.
#pragma once

#include <string>

namespace vorn::codec::testing {

enum InjectedFault {
  FaultNone,
  FaultWrite,         // the first write fails with ENOSPC
  FaultShortThenFail, // the first write puts down half its bytes, the next one fails (ENOSPC)
  FaultSync,          // fsync fails with EIO
  FaultRename,        // rename fails with EXDEV
  FaultKillInWrite,   // the process is killed (SIGKILL) after half of the first write
};

// Arms a fault while the guard lives. Descriptors 0 to 2 are never touched, so the test
// framework's own output goes through.
class ArmedFault {
 public:
  explicit ArmedFault(InjectedFault fault);
  ~ArmedFault();
  ArmedFault(const ArmedFault&) = delete;
  ArmedFault& operator=(const ArmedFault&) = delete;
};

// Runs `body` in a child process with `fault` armed and returns whether the child was killed
// by SIGKILL (the outcome FaultKillInWrite aims for).
bool KilledInChild(InjectedFault fault, void (*body)(void*), void* arg);

}  // namespace vorn::codec::testing
