#pragma once
// Running the system's own tools as child processes.
// POSIX: posix_spawn, Windows: CreateProcessW with CREATE_NO_WINDOW. Both look
// the program up themselves, on PATH's absolute entries only, so the current
// folder is never searched; Windows takes the system folder's tool before
// PATH and starts every child in the system folder (tool_lookup.hpp).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/expected.hpp"

namespace korrin {

// What a tool that started left behind: exit code and both streams decoded
// by decode_tool_output (UTF-8, else the OEM code page on Windows).
struct ToolOutput {
  std::int32_t exit_code = 0;
  std::string stdout_text;
  std::string stderr_text;
};

// A ToolOutput, or the start-failure text ("... (os error N)").
using ToolRun = Expected<ToolOutput>;

// The one way checks run tools. Tests pass fakes; the program the SystemRunner.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;

  // Runs `program` (a bare name) with `arguments`, each arriving as exactly one
  // argument; stdin is the null device. Blocks until exit and end of output.
  virtual ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) = 0;

  // run_tool, with a tool still running after `time_limit` ended and
  // reported as at the runner's own limit (time_limit_text), whichever limit
  // is shorter. Runners without limits of their own (fakes) just run it.
  virtual ToolRun run_tool_within(const std::string& program, const std::vector<std::string>& arguments,
                                  std::chrono::milliseconds time_limit);

  // powershell -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command <script>
  ToolRun run_powershell_script(const std::string& script);
};

struct RunnerLimits {
  // A tool still running after this is killed and reported as a start failure,
  // so one hung tool cannot block every later command.
  std::chrono::milliseconds time_limit{30'000};
  // Bytes kept per stream; the rest is read and dropped.
  std::size_t stream_cap = 16u << 20;
};

// The real runner of this platform.
class SystemRunner final : public ProcessRunner {
 public:
  explicit SystemRunner(RunnerLimits limits = {}) : limits_(limits) {}
  ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) override;
  ToolRun run_tool_within(const std::string& program, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds time_limit) override;

 private:
  RunnerLimits limits_;
};

// The start-failure text of a tool killed at the time limit.
std::string time_limit_text(std::chrono::milliseconds limit);

// Ends every tool run in progress at once (its job / process group is killed,
// run_tool returns a failure) and makes later runs fail at once. For shutdown.
void cancel_tool_runs();

// The failure text of a run ended or refused by cancel_tool_runs.
std::string cancelled_text();

}  // namespace korrin
