#pragma once
// Fakes for check tests: a runner that answers from a script of tool runs, one
// per invocation, and a connector with a fixed answer; both record what they got.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "system/process.hpp"
#include "system/tcp_connect.hpp"
#include "system/text.hpp"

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

inline ToolRun exited(int code, std::string stdout_text = "", std::string stderr_text = "") {
  return ToolOutput{code, std::move(stdout_text), std::move(stderr_text)};
}

// A recorded tool output under tests/fixtures, decoded as the runner would.
inline std::string fixture_text(const std::string& relative) {
  std::ifstream in(std::string(KORRIN_FIXTURES) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return decode_utf8_lossy(bytes.str());
}

}  // namespace korrin::testing
