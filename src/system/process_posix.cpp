// POSIX runner: posix_spawn into its own process group (so a time-out or a
// cancel can kill the tool with everything it started), stdin from /dev/null,
// both pipes and the cancel pipe watched together with poll(). The program is
// looked up on the absolute PATH entries only: an empty or relative entry
// would search the current folder, where a stray ping could be picked up.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "system/os_error.hpp"
#include "system/process.hpp"
#include "system/clock.hpp"
#include "system/tool_text.hpp"

extern char** environ;

#ifndef SYS_pidfd_open
#define SYS_pidfd_open 434  // the same number on every Linux architecture
#endif

namespace korrin {

namespace {

// How long the pipes may stay open after the tool itself has exited.
constexpr std::chrono::milliseconds kExitGrace{250};
// The wait between looks at the child when no pidfd can tell of its exit.
constexpr std::chrono::milliseconds kExitPollSlice{20};

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Set once by cancel_tool_runs, never cleared. The pipe gets one byte then and
// is never read, so it stays readable: every poll of every run wakes at once.
std::atomic<bool> g_cancelled{false};

struct CancelPipe {
  int read_end = -1;
  int write_end = -1;
  CancelPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      read_end = fds[0];
      write_end = fds[1];
    }
  }
};

// Kept open for the life of the process: runs may still poll it at exit.
const CancelPipe& cancel_pipe() {
  static const CancelPipe* pipe = new CancelPipe();
  return *pipe;
}

bool make_pipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  read_end.fd = fds[0];
  write_end.fd = fds[1];
  return true;
}

struct Capture {
  Fd* fd;
  std::string bytes;
};

// Reads what is there; false at end of stream.
bool drain_once(Capture& c, std::size_t cap) {
  char buffer[65536];
  const ssize_t n = ::read(c.fd->fd, buffer, sizeof buffer);
  if (n > 0) {
    const std::size_t room = c.bytes.size() < cap ? cap - c.bytes.size() : 0;
    c.bytes.append(buffer, static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room);
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  return false;
}

std::int32_t exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A signal is a failure to the readers; the shell's 128+N keeps it non-zero.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The file `program` names: itself when it holds a slash, else the first
// executable of that name in an absolute PATH entry; empty with `error` set
// (ENOENT, or EACCES when only files that may not be run were found).
std::string find_on_path(const std::string& program, int& error) {
  error = ENOENT;
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return program;
  const char* variable = std::getenv("PATH");
  // The C library's own default search when PATH is not set at all.
  const std::string path = variable ? variable : "/bin:/usr/bin";
  for (std::size_t start = 0; start <= path.size();) {
    auto end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string dir = path.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir.front() != '/') continue;
    std::string candidate = dir;
    if (candidate.back() != '/') candidate += '/';
    candidate += program;
    struct stat info;
    if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    error = EACCES;
  }
  return {};
}

void kill_group_and_reap(pid_t pid, bool exited, int& status) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  if (!exited) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace

void cancel_tool_runs() {
  const int wake = cancel_pipe().write_end;
  g_cancelled.store(true);
  if (wake >= 0) {
    const char byte = 1;
    while (::write(wake, &byte, 1) < 0 && errno == EINTR) {
    }
  }
}

ToolRun SystemRunner::run_tool(const std::string& program, const std::vector<std::string>& arguments) {
  const int cancel_watch = cancel_pipe().read_end;
  if (g_cancelled.load()) return failure(cancelled_text());
  int lookup_error = 0;
  const std::string resolved = find_on_path(program, lookup_error);
  if (resolved.empty()) return failure(os_error_text(lookup_error));
  Fd out_read, out_write, err_read, err_write;
  if (!make_pipe(out_read, out_write) || !make_pipe(err_read, err_write)) {
    return failure(last_os_error_text());
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_write.fd, 1);
  posix_spawn_file_actions_adddup2(&actions, err_write.fd, 2);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const auto started = MonotonicClock::now();
  pid_t pid = -1;
  const int spawn_error = ::posix_spawn(&pid, resolved.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  out_write.reset();
  err_write.reset();
  if (spawn_error != 0) return failure(os_error_text(spawn_error));

  Capture captures[2] = {{&out_read, {}}, {&err_read, {}}};
  bool open[2] = {true, true};
  // Wakes when the child exits, so the wait needs no polling; without
  // pidfd_open (before Linux 5.3) the pipes are watched in short slices.
  Fd exit_watch(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  bool exited = false;
  int status = 0;
  MonotonicClock::time_point grace_end{};
  const auto reap = [&] {
    pid_t r;
    while ((r = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == pid && !exited) {
      exited = true;
      grace_end = MonotonicClock::now() + kExitGrace;
    }
  };
  for (;;) {
    if (!open[0] && !open[1] && exited) break;
    // A cancel that came before the spawn is seen here too: the pipe stays readable.
    if (g_cancelled.load()) {
      kill_group_and_reap(pid, exited, status);
      return failure(cancelled_text());
    }
    const auto now = MonotonicClock::now();
    MonotonicClock::duration wait;
    if (exited) {
      if (now >= grace_end) {
        // Whatever the tool left running still holds the pipes: end it and
        // answer with what was read.
        ::kill(-pid, SIGKILL);
        break;
      }
      wait = grace_end - now;
    } else {
      wait = limits_.time_limit - (now - started);
      if (wait <= MonotonicClock::duration::zero()) {
        kill_group_and_reap(pid, exited, status);
        return failure(time_limit_text(limits_.time_limit));
      }
      if (exit_watch.fd < 0 && wait > kExitPollSlice) wait = kExitPollSlice;
    }
    if (cancel_watch < 0 && wait > kExitPollSlice) wait = kExitPollSlice;
    pollfd fds[4];
    nfds_t count = 0;
    int which[4];
    for (int i = 0; i < 2; ++i) {
      if (!open[i]) continue;
      fds[count] = pollfd{captures[i].fd->fd, POLLIN, 0};
      which[count++] = i;
    }
    if (!exited && exit_watch.fd >= 0) {
      fds[count] = pollfd{exit_watch.fd, POLLIN, 0};
      which[count++] = 2;
    }
    if (cancel_watch >= 0) {
      fds[count] = pollfd{cancel_watch, POLLIN, 0};
      which[count++] = 3;
    }
    const auto wait_ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    const int ready = ::poll(fds, count, static_cast<int>(wait_ms > 60'000 ? 60'000 : wait_ms));
    if (ready < 0) {
      if (errno == EINTR) continue;
      // Cannot watch the pipes any more: stop the tool.
      kill_group_and_reap(pid, exited, status);
      return failure(time_limit_text(limits_.time_limit));
    }
    for (nfds_t k = 0; k < count; ++k) {
      if (fds[k].revents == 0) continue;
      const int i = which[k];
      if (i >= 2) continue;
      if (!drain_once(captures[i], limits_.stream_cap)) open[i] = false;
    }
    if (!exited) reap();
  }
  // Output still in the pipes was written before the end: keep it.
  for (int i = 0; i < 2; ++i) {
    if (!open[i]) continue;
    const int flags = ::fcntl(captures[i].fd->fd, F_GETFL);
    ::fcntl(captures[i].fd->fd, F_SETFL, flags | O_NONBLOCK);
    for (;;) {
      errno = 0;
      if (!drain_once(captures[i], limits_.stream_cap) || errno == EAGAIN) break;
    }
  }
  return ToolOutput{exit_code_of(status), decode_tool_output(captures[0].bytes),
                    decode_tool_output(captures[1].bytes)};
}

}  // namespace korrin
