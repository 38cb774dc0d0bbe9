#include "system/process.hpp"

namespace korrin {

ToolRun ProcessRunner::run_powershell_script(const std::string& script) {
  return run_tool("powershell",
                  {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command", script});
}

std::string time_limit_text(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  if (ms % 1000 == 0) return "timed out after " + std::to_string(ms / 1000) + " s";
  return "timed out after " + std::to_string(ms) + " ms";
}

std::string cancelled_text() { return "cancelled: korrin is closing"; }

}  // namespace korrin
