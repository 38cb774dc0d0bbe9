// A child program for the runner tests. Modes:
//   argv ARGS...       writes each argument followed by a NUL byte to stdout
//   flood N            writes N bytes to stdout and N to stderr, interleaved
//   sleep MS           sleeps MS milliseconds, then prints "woke"
//   exit N OUT ERR     writes OUT to stdout, ERR to stderr, exits with N
//   bytes HEX          writes the bytes given in hex to stdout
//   stdin              reads stdin to its end and prints how many bytes came
//   fill N C           writes N copies of the character C to stdout
//   await PATH         waits until PATH exists (at most a minute), then exits
//   pipes              (POSIX) prints "fd=pipe:[inode] " for each descriptor
//                      that is a pipe, its own streams included
//   orphan TEXT        prints TEXT, leaves a grandchild asleep for 60 s that
//                      holds both streams, and exits
//   family PATH MS     starts a grandchild asleep for 60 s that holds both
//                      streams, writes "<own pid> <grandchild pid>" to PATH
//                      (complete once it exists), sleeps MS, exits
//   quiet MS           closes stdout and stderr, then sleeps MS
//   self               prints the path of its own executable
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "system/utf8_argv.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// A copy of this program that sleeps with our standard streams inherited;
// its process id.
unsigned long start_sleeper() {
#ifdef _WIN32
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" sleep 60000";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return info.dwProcessId;
  }
  return 0;
#else
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/proc/self/exe", "korrin-test-child", "sleep", "60000", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid > 0 ? static_cast<unsigned long>(pid) : 0;
#endif
}

unsigned long own_pid() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

std::string own_path() {
#ifdef _WIN32
  wchar_t self[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  const auto path = std::filesystem::path(std::wstring(self, n)).u8string();
#else
  const auto path = std::filesystem::read_symlink("/proc/self/exe").u8string();
#endif
  return std::string(path.begin(), path.end());
}

}  // namespace

int main(int argc, char** argv) {
  korrin::use_binary_stdio();
  const auto args = korrin::utf8_arguments(argc, argv);
  if (args.size() < 2) return 100;
  const std::string& mode = args[1];
  if (mode == "argv") {
    for (std::size_t i = 2; i < args.size(); ++i) {
      std::fwrite(args[i].data(), 1, args[i].size(), stdout);
      std::fputc('\0', stdout);
    }
    return 0;
  }
  if (mode == "flood" && args.size() == 3) {
    const std::size_t total = std::stoull(args[2]);
    const std::string chunk_out(4096, 'o'), chunk_err(4096, 'e');
    for (std::size_t done = 0; done < total;) {
      const std::size_t n = std::min<std::size_t>(4096, total - done);
      std::fwrite(chunk_out.data(), 1, n, stdout);
      std::fwrite(chunk_err.data(), 1, n, stderr);
      done += n;
    }
    return 0;
  }
  if (mode == "sleep" && args.size() == 3) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoll(args[2])));
    std::fputs("woke", stdout);
    return 0;
  }
  if (mode == "exit" && args.size() == 5) {
    std::fputs(args[3].c_str(), stdout);
    std::fputs(args[4].c_str(), stderr);
    return std::stoi(args[2]);
  }
  if (mode == "bytes" && args.size() == 3) {
    const std::string& hex = args[2];
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
      std::fputc(static_cast<int>(std::stoul(hex.substr(i, 2), nullptr, 16)), stdout);
    }
    return 0;
  }
  if (mode == "fill" && args.size() == 4 && args[3].size() == 1) {
    const std::string chunk(65536, args[3][0]);
    for (std::size_t left = std::stoull(args[2]); left > 0;) {
      const std::size_t n = std::min(left, chunk.size());
      std::fwrite(chunk.data(), 1, n, stdout);
      left -= n;
    }
    return 0;
  }
  if (mode == "await" && args.size() == 3) {
    const auto path = std::filesystem::u8path(args[2]);
    for (int i = 0; i < 6000 && !std::filesystem::exists(path); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
#ifndef _WIN32
  if (mode == "pipes") {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      const int fd = std::stoi(entry.path().filename().string());
      std::error_code error;
      const auto target = std::filesystem::read_symlink(entry.path(), error);
      if (!error && target.string().rfind("pipe:", 0) == 0) std::printf("%d=%s ", fd, target.c_str());
    }
    return 0;
  }
#endif
  if (mode == "orphan" && args.size() == 3) {
    std::fputs(args[2].c_str(), stdout);
    std::fflush(stdout);
    start_sleeper();
    return 0;
  }
  if (mode == "family" && args.size() == 4) {
    const unsigned long grandchild = start_sleeper();
    // Written beside, then renamed: the reader never sees half of it.
    const auto path = std::filesystem::u8path(args[2]);
    auto partial = path;
    partial += ".partial";
    if (FILE* f = std::fopen(partial.string().c_str(), "wb")) {
      std::fprintf(f, "%lu %lu", own_pid(), grandchild);
      std::fclose(f);
      std::filesystem::rename(partial, path);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoll(args[3])));
    return 0;
  }
  if (mode == "quiet" && args.size() == 3) {
#ifdef _WIN32
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
#endif
    std::fclose(stdout);
    std::fclose(stderr);
    // Whether or not the C library closed the system's handles with its streams.
#ifdef _WIN32
    CloseHandle(out);
    CloseHandle(err);
#else
    ::close(1);
    ::close(2);
#endif
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoll(args[2])));
    return 0;
  }
  if (mode == "self") {
    std::fputs(own_path().c_str(), stdout);
    return 0;
  }
  if (mode == "stdin") {
    std::size_t count = 0;
    while (std::fgetc(stdin) != EOF) ++count;
    std::printf("%zu", count);
    return 0;
  }
  return 100;
}
