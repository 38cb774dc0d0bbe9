// Windows: CreateThread with the stack size as a reservation, named with
// SetThreadDescription where the system has it.
#include <windows.h>

#include "app/big_stack_thread.hpp"
#include "system/wide.hpp"

namespace korrin {

namespace {

struct Job {
  const std::function<void()>* work;
};

DWORD WINAPI run_job(void* p) {
  (*static_cast<Job*>(p)->work)();
  return 0;
}

}  // namespace

bool run_on_thread_with_stack(std::size_t stack_bytes, const char* name, const std::function<void()>& work) {
  Job job{&work};
  HANDLE thread = CreateThread(nullptr, stack_bytes, run_job, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return false;
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  if (auto set = reinterpret_cast<SetDescription>(
          reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")))) {
    set(thread, widen(name).c_str());
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
}

}  // namespace korrin
