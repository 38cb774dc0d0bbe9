#include "system/process.hpp"

#include <algorithm>

namespace korrin {

ToolRun ProcessRunner::run_powershell_script(const std::string& script) {
  return run_tool("powershell",
                  {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command", script});
}

ToolRun ProcessRunner::run_tool_within(const std::string& program, const std::vector<std::string>& arguments,
                                       std::chrono::milliseconds) {
  return run_tool(program, arguments);
}

ToolRun SystemRunner::run_tool_within(const std::string& program, const std::vector<std::string>& arguments,
                                      std::chrono::milliseconds time_limit) {
  SystemRunner bounded(RunnerLimits{std::min(time_limit, limits_.time_limit), limits_.stream_cap});
  return bounded.run_tool(program, arguments);
}

std::string time_limit_text(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  if (ms % 1000 == 0) return "timed out after " + std::to_string(ms / 1000) + " s";
  return "timed out after " + std::to_string(ms) + " ms";
}

std::string cancelled_text() { return "cancelled: korrin is closing"; }

}  // namespace korrin
