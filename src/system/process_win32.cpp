// Windows runner: CreateProcessW with a quoted command line, no console window,
// stdin from NUL, only the child's own three handles inherited (tools start
// concurrently), both pipes drained by their own reader threads, and the tool
// put in a job object so that a time-out or a cancel ends it with everything
// it started.
// A bare name is the system's tool (windows_tool_path): the system folder
// first, then the fully qualified PATH entries only. The default search would
// try korrin.exe's own folder and the current folder first, where a planted
// ping.exe or netsh.bat could be picked up (korrin started from Explorer works
// in the folder it sits in: Downloads, a USB stick).
// Every tool named so starts in the system folder: one that searches its
// current folder itself (cmd /C "netsh ...") finds only the system's files
// there. A program given by its path (korrin names none; the tests start
// korrin-cli.exe so) starts in the caller's current folder.
// NoDefaultCurrentDirectoryInExePath is left unset: with the system folder
// current, the current-folder search it would turn off finds only the
// system's own files.
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "system/command_line.hpp"
#include "system/os_error.hpp"
#include "system/process.hpp"
#include "system/clock.hpp"
#include "system/tool_lookup.hpp"
#include "system/tool_text.hpp"
#include "system/wide.hpp"

namespace korrin {

namespace {

struct Handle {
  HANDLE h = nullptr;
  Handle() = default;
  explicit Handle(HANDLE x) : h(x == INVALID_HANDLE_VALUE ? nullptr : x) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }
  void reset() {
    if (h) CloseHandle(h);
    h = nullptr;
  }
};

// Set once by cancel_tool_runs, never cleared; the manual-reset event wakes
// every run waiting on its tool.
std::atomic<bool> g_cancelled{false};

// Kept open for the life of the process: runs may still wait on it at exit.
HANDLE cancel_event() {
  static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

// The wait between looks at the cancel flag when there is no event to wait on.
constexpr DWORD kCancelPollSliceMs = 20;

enum class WaitEnd { exited, timed_out, cancelled };

// Waits for the process to exit, at most `ms` milliseconds, waking at once on a cancel.
WaitEnd wait_for_exit(HANDLE process, DWORD ms) {
  const HANDLE event = cancel_event();
  const auto until = MonotonicClock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (g_cancelled.load()) return WaitEnd::cancelled;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - MonotonicClock::now()).count();
    DWORD slice = left > 0 ? static_cast<DWORD>(left) : 0;
    DWORD wait;
    if (event) {
      const HANDLE objects[2] = {process, event};
      wait = WaitForMultipleObjects(2, objects, FALSE, slice);
      if (wait == WAIT_OBJECT_0 + 1) return WaitEnd::cancelled;
    } else {
      if (slice > kCancelPollSliceMs) slice = kCancelPollSliceMs;
      wait = WaitForSingleObject(process, slice);
    }
    if (wait == WAIT_OBJECT_0) return WaitEnd::exited;
    if (wait != WAIT_TIMEOUT || (left <= 0)) return WaitEnd::timed_out;
  }
}

bool is_file(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_bare_name(const std::string& program) { return program.find_first_of("\\/:") == std::string::npos; }

std::wstring system_folder() {
  wchar_t buffer[MAX_PATH];
  const UINT n = GetSystemDirectoryW(buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : L"";
}

std::wstring path_variable() {
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return L"";
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
  return path;
}

void drain(HANDLE pipe, std::string& bytes, std::size_t cap) {
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) {
    const std::size_t room = bytes.size() < cap ? cap - bytes.size() : 0;
    bytes.append(buffer, n < room ? n : room);
  }
}

}  // namespace

void cancel_tool_runs() {
  const HANDLE event = cancel_event();
  g_cancelled.store(true);
  if (event) SetEvent(event);
}

ToolRun SystemRunner::run_tool(const std::string& program, const std::vector<std::string>& arguments) {
  if (g_cancelled.load()) return failure(cancelled_text());
  const std::wstring system = system_folder();
  if (system.empty()) return failure(last_os_error_text());
  const std::wstring resolved = widen(windows_tool_path(program, narrow(system), narrow(path_variable()),
                                                        [](const std::string& p) { return is_file(widen(p)); }));
  if (resolved.empty()) return failure(os_error_text(ERROR_FILE_NOT_FOUND));

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle out_read, out_write, err_read, err_write;
  if (!CreatePipe(&out_read.h, &out_write.h, &inherit, 0) ||
      !CreatePipe(&err_read.h, &err_write.h, &inherit, 0)) {
    return failure(last_os_error_text());
  }
  SetHandleInformation(out_read.h, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read.h, HANDLE_FLAG_INHERIT, 0);
  Handle null_in(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!null_in.h) return failure(last_os_error_text());

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_in.h;
  startup.hStdOutput = out_write.h;
  startup.hStdError = err_write.h;

  // Tools started at the same moment from other threads have inheritable pipe
  // ends too; the child gets only its own three handles, or else it would
  // hold another tool's pipe open and that tool's reader would wait for the
  // wrong process to exit.
  HANDLE inherited[3] = {null_in.h, out_write.h, err_write.h};
  SIZE_T list_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<char> list_memory(list_size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
  if (!InitializeProcThreadAttributeList(list, 1, 0, &list_size)) return failure(last_os_error_text());
  struct ListGuard {
    LPPROC_THREAD_ATTRIBUTE_LIST list;
    ~ListGuard() { DeleteProcThreadAttributeList(list); }
  } list_guard{list};
  if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited, nullptr,
                                 nullptr)) {
    return failure(last_os_error_text());
  }
  STARTUPINFOEXW startup_ex{};
  startup_ex.StartupInfo = startup;
  startup_ex.StartupInfo.cb = sizeof startup_ex;
  startup_ex.lpAttributeList = list;

  std::wstring command_line = widen(windows_command_line(narrow(resolved), arguments));
  PROCESS_INFORMATION info{};
  const auto started = MonotonicClock::now();
  if (!CreateProcessW(resolved.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
                      nullptr, is_bare_name(program) ? system.c_str() : nullptr, &startup_ex.StartupInfo, &info)) {
    return failure(last_os_error_text());
  }
  Handle process(info.hProcess);
  Handle thread(info.hThread);
  out_write.reset();
  err_write.reset();
  null_in.reset();

  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (job.h) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
    limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &limit, sizeof limit);
    if (!AssignProcessToJobObject(job.h, process.h)) job.reset();
  }
  ResumeThread(thread.h);

  std::string out_bytes, err_bytes;
  const std::size_t cap = limits_.stream_cap;
  std::thread err_reader([&] { drain(err_read.h, err_bytes, cap); });
  std::thread out_reader([&] { drain(out_read.h, out_bytes, cap); });

  const auto left = limits_.time_limit - (MonotonicClock::now() - started);
  const auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
  const WaitEnd end = wait_for_exit(process.h, left_ms > 0 ? static_cast<DWORD>(left_ms) : 0);
  // Ending the job also ends whatever the tool left running, so the pipes close
  // and the readers finish; output already in the pipes stays readable.
  if (job.h) {
    TerminateJobObject(job.h, 1);
  } else if (end != WaitEnd::exited) {
    TerminateProcess(process.h, 1);
  }
  out_reader.join();
  err_reader.join();
  if (end == WaitEnd::cancelled) return failure(cancelled_text());
  if (end == WaitEnd::timed_out) return failure(time_limit_text(limits_.time_limit));

  DWORD code = 0;
  GetExitCodeProcess(process.h, &code);
  return ToolOutput{static_cast<std::int32_t>(code), decode_tool_output(out_bytes),
                    decode_tool_output(err_bytes)};
}

}  // namespace korrin
