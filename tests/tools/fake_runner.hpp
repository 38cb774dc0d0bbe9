#pragma once
// A runner that answers per program from a table and records every call.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "system/process.hpp"

namespace korrin::testing {

struct ToolCall {
  std::string program;
  std::vector<std::string> arguments;
  bool operator==(const ToolCall&) const = default;
};

class FakeRunner final : public ProcessRunner {
 public:
  // Programs without an answer fail to start.
  std::map<std::string, ToolRun> answers;
  std::vector<ToolCall> calls;

  ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) override {
    calls.push_back({program, arguments});
    const auto it = answers.find(program);
    if (it == answers.end()) return failure("The system cannot find the file specified. (os error 2)");
    return it->second;
  }
};

inline ToolRun exited(int code, std::string stdout_text) {
  return ToolOutput{code, std::move(stdout_text), ""};
}

}  // namespace korrin::testing
