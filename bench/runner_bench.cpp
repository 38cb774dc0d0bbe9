// The runner against a bare posix_spawn + waitpid of the same tiny program:
// what pipes, draining and decoding add to one tool run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "system/process.hpp"

extern char** environ;

namespace {

std::string child_path() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string self(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  return self.substr(0, self.find_last_of('/') + 1) + "korrin-test-child";
}

void BM_BareSpawn(benchmark::State& state) {
  const std::string path = child_path();
  char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("exit"), const_cast<char*>("0"),
                  const_cast<char*>("Reply from 127.0.0.1: bytes=32 time<1ms TTL=128"),
                  const_cast<char*>(""), nullptr};
  for (auto _ : state) {
    pid_t pid;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("spawn failed");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
}
BENCHMARK(BM_BareSpawn)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SystemRunner(benchmark::State& state) {
  const std::string path = child_path();
  korrin::SystemRunner runner;
  for (auto _ : state) {
    auto run = runner.run_tool(path, {"exit", "0", "Reply from 127.0.0.1: bytes=32 time<1ms TTL=128", ""});
    if (!run.ok()) {
      state.SkipWithError(run.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(BM_SystemRunner)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
