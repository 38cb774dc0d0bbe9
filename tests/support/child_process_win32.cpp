// Windows: a process handle is signalled once the process has ended.
#include <windows.h>

#include "support/child_process.hpp"

namespace korrin::testing {

namespace {

bool ends_within(unsigned long pid, DWORD ms) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return true;
  const bool ended = WaitForSingleObject(process, ms) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

}  // namespace

bool process_is_running(unsigned long pid) { return !ends_within(pid, 0); }

bool process_ends_within(unsigned long pid, std::chrono::milliseconds limit) {
  return ends_within(pid, static_cast<DWORD>(limit.count()));
}

}  // namespace korrin::testing
