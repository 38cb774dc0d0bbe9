#pragma once
// Fakes for check tests: a runner that answers from a script of tool runs, one
// per invocation; a runner that answers per program from a table; a runner
// that answers by program and argument text; a connector with a fixed
// answer or one per port; and an HTTP client with a fixed answer. All record
// what they got and may be called from several threads.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "readers/tool_readers.hpp"
#include "system/http_get.hpp"
#include "system/process.hpp"
#include "system/tcp_connect.hpp"

namespace korrin::testing {

// The tool readers over a runner for the one call they are passed to:
// `scan_nearby_wifi(tools_of(runner))`.
class ToolsOf {
 public:
  explicit ToolsOf(ProcessRunner& runner) : readers_(runner) {}
  operator NetworkReaders&() { return readers_; }

 private:
  ToolReaders readers_;
};
inline ToolsOf tools_of(ProcessRunner& runner) { return ToolsOf(runner); }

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
    const std::lock_guard lock(mutex_);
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
  std::mutex mutex_;
  std::deque<ToolRun> answers_;
};

// The first rule whose program matches and whose needle occurs in the
// arguments joined by spaces answers ("" matches any). `on_call` runs outside
// the lock before the answer is given, so a test can hold calls open.
class MatchingRunner final : public ProcessRunner {
 public:
  struct Rule {
    std::string program;
    std::string needle;
    ToolRun answer;
  };
  MatchingRunner(std::initializer_list<Rule> rules) : rules_(rules) {}

  ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) override {
    Invocation call{program};
    call.insert(call.end(), arguments.begin(), arguments.end());
    if (on_call) on_call(call);
    std::string joined;
    for (const auto& a : arguments) joined += (joined.empty() ? "" : " ") + a;
    const std::lock_guard lock(mutex_);
    calls.push_back(std::move(call));
    for (const auto& rule : rules_) {
      if (rule.program == program && joined.find(rule.needle) != std::string::npos) return rule.answer;
    }
    ADD_FAILURE() << "no rule for " << program << " " << joined;
    return failure("no rule");
  }

  // The calls of one program, in the order they came.
  std::vector<Invocation> calls_of(const std::string& program) const {
    const std::lock_guard lock(mutex_);
    std::vector<Invocation> of;
    for (const auto& c : calls) {
      if (c[0] == program) of.push_back(c);
    }
    return of;
  }

  std::function<void(const Invocation&)> on_call;
  std::vector<Invocation> calls;

 private:
  mutable std::mutex mutex_;
  std::vector<Rule> rules_;
};

class ScriptedConnector final : public TcpConnector {
 public:
  explicit ScriptedConnector(std::optional<std::string> answer = std::nullopt) : answer_(std::move(answer)) {}

  Expected<void> connect(const Ipv4Endpoint& endpoint, std::chrono::milliseconds timeout) override {
    if (on_connect) on_connect();
    const std::lock_guard lock(mutex_);
    endpoints.push_back(endpoint);
    timeouts.push_back(timeout);
    if (answer_) return failure(*answer_);
    return {};
  }

  std::function<void()> on_connect;  // runs before the answer, outside the lock
  std::vector<Ipv4Endpoint> endpoints;
  std::vector<std::chrono::milliseconds> timeouts;

 private:
  std::mutex mutex_;
  std::optional<std::string> answer_;
};

// Answers by port: the failure text given for it, connected when none is.
class PortConnector final : public TcpConnector {
 public:
  explicit PortConnector(std::map<std::uint16_t, std::string> failures = {}) : failures_(std::move(failures)) {}

  Expected<void> connect(const Ipv4Endpoint& endpoint, std::chrono::milliseconds timeout) override {
    std::lock_guard lock(mutex_);
    endpoints.push_back(endpoint);
    timeouts.push_back(timeout);
    const auto it = failures_.find(endpoint.port);
    if (it == failures_.end()) return {};
    return failure(it->second);
  }

  std::vector<Ipv4Endpoint> endpoints;
  std::vector<std::chrono::milliseconds> timeouts;

 private:
  std::mutex mutex_;
  std::map<std::uint16_t, std::string> failures_;
};

struct HttpCall {
  std::string host;
  std::string path;
  std::chrono::milliseconds bound;
  bool operator==(const HttpCall&) const = default;
};

class ScriptedHttp final : public HttpClient {
 public:
  explicit ScriptedHttp(Expected<HttpAnswer> answer = failure("no answer scripted")) : answer_(std::move(answer)) {}

  Expected<HttpAnswer> get(const std::string& host, std::string_view path, std::chrono::milliseconds bound) override {
    calls.push_back({host, std::string(path), bound});
    return answer_;
  }
  // Through a proxy: the same answer, the call kept apart.
  Expected<HttpAnswer> get_through(const ProxyServer& proxy, const std::string& host, std::string_view path,
                                   std::chrono::milliseconds bound) override {
    proxied.push_back({proxy, {host, std::string(path), bound}});
    return answer_;
  }

  std::vector<HttpCall> calls;
  std::vector<std::pair<ProxyServer, HttpCall>> proxied;

 private:
  Expected<HttpAnswer> answer_;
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
    const std::lock_guard lock(mutex_);
    calls.push_back({program, arguments});
    const auto it = answers.find(program);
    if (it == answers.end()) return failure("The system cannot find the file specified. (os error 2)");
    return it->second;
  }

 private:
  std::mutex mutex_;
};

inline ToolRun exited(int code, std::string stdout_text = "", std::string stderr_text = "") {
  return ToolOutput{code, std::move(stdout_text), std::move(stderr_text)};
}

}  // namespace korrin::testing
