#pragma once
// Fakes for check tests: a runner that answers from a script of tool runs, one
// per invocation; a runner that answers per program from a table; and a
// connector with a fixed answer. All record what they got.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "system/process.hpp"
#include "system/tcp_connect.hpp"

namespace korrin::testing {

// One invocation as the runner received it: the program, then its arguments.
using Invocation = std::vector<std::string>;

class ScriptedRunner final : public ProcessRunner {
 public:
  ScriptedRunner() = default;
  ScriptedRunner(std::initializer_list<ToolRun> answers) : answers_(answers) {}

  void then(ToolRun answer) { answers_.push_back(std::move(answer)); }

  ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) override {
    Invocation call{program};
    call.insert(call.end(), arguments.begin(), arguments.end());
    calls.push_back(std::move(call));
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected run of " << program;
      return failure("no answer scripted");
    }
    ToolRun answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  std::vector<Invocation> calls;

 private:
  std::deque<ToolRun> answers_;
};

class ScriptedConnector final : public TcpConnector {
 public:
  explicit ScriptedConnector(std::optional<std::string> answer = std::nullopt) : answer_(std::move(answer)) {}

  std::optional<std::string> connect(const Ipv4Endpoint& endpoint, std::chrono::milliseconds timeout) override {
    endpoints.push_back(endpoint);
    timeouts.push_back(timeout);
    return answer_;
  }

  std::vector<Ipv4Endpoint> endpoints;
  std::vector<std::chrono::milliseconds> timeouts;

 private:
  std::optional<std::string> answer_;
};

struct ToolCall {
  std::string program;
  std::vector<std::string> arguments;
  bool operator==(const ToolCall&) const = default;
};

// Programs without an answer fail to start.
class FakeRunner final : public ProcessRunner {
 public:
  std::map<std::string, ToolRun> answers;
  std::vector<ToolCall> calls;

  ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) override {
    calls.push_back({program, arguments});
    const auto it = answers.find(program);
    if (it == answers.end()) return failure("The system cannot find the file specified. (os error 2)");
    return it->second;
  }
};

inline ToolRun exited(int code, std::string stdout_text = "", std::string stderr_text = "") {
  return ToolOutput{code, std::move(stdout_text), std::move(stderr_text)};
}

}  // namespace korrin::testing
