#include "tools/ping_commands.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/dispatcher.hpp"
#include "support/fakes.hpp"
#include "support/fixtures.hpp"
#include "support/test_paths.hpp"
#include "readers/ip_configuration.hpp"

namespace korrin {
namespace {

using testing::exited;
using testing::tools_of;
using testing::decoded_fixture;
using testing::Invocation;
using testing::MatchingRunner;
using testing::ScriptedRunner;

const std::string kNotFound = "The system cannot find the file specified. (os error 2)";
const std::string kPlaceholder = "ルーターのアドレスが取得できないため実行できません。";

// One adapter whose gateway text ping would take as an option, or cut at a NUL.
const std::string kOptionGateway =
    R"({"InterfaceAlias":"Wi-Fi","NetAdapterStatus":"Up","IPv4Address":"192.168.10.5","IPv4DefaultGateway":"-t"})";
const std::string kNulGateway =
    R"({"InterfaceAlias":"Wi-Fi","NetAdapterStatus":"Up","IPv4Address":"192.168.10.5",)"
    R"("IPv4DefaultGateway":"192.168.10.1\u0000-t"})";

ToolRun ping_fixture(int code, const std::string& name) { return exited(code, decoded_fixture("ping/" + name)); }
ToolRun office_configuration() { return exited(0, decoded_fixture("ipconfig-json/three-adapters.json")); }
ToolRun no_gateway_configuration() { return exited(0, decoded_fixture("ipconfig-json/null-gateway.json")); }
ToolRun reply() { return exited(0, decoded_fixture("ping/reply-en.txt")); }
ToolRun unreachable() { return exited(0, decoded_fixture("ping/unreachable-en.txt")); }
ToolRun timed_out() { return exited(1, decoded_fixture("ping/timeout-en.txt")); }

Invocation configuration_call() {
  return {"powershell", "-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command",
          std::string(ip_configuration_script())};
}
Invocation ping_call(const std::string& target, const std::string& timeout) {
  return {"ping", "-n", "1", "-w", timeout, target};
}

std::vector<std::string> keys_of(const json& j) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  return keys;
}

// A reply of `ms` by its own time, its attempt's wall time set apart from it.
PingSample sample_of(bool success, std::uint64_t ms) {
  return PingSample{1, success, ms + 40, "", std::nullopt, success ? std::optional<std::uint64_t>(ms) : std::nullopt};
}
PingSample untimed_reply(std::uint64_t elapsed_ms) { return PingSample{1, true, elapsed_ms, "応答あり"}; }

TEST(PingSample, JsonKeysInDeclaredOrder) {
  EXPECT_EQ(to_json(PingSample{3, true, 17, "応答あり", std::nullopt, 2}).dump(),
            R"({"sequence":3,"success":true,"elapsedMs":17,"message":"応答あり","replyMs":2})");
  EXPECT_EQ(to_json(PingSample{18446744073709551615ull, false, 0, ""}).dump(),
            R"({"sequence":18446744073709551615,"success":false,"elapsedMs":0,"message":"","replyMs":null})");
}

TEST(SummarizePingSeries, FiguresOverTheSuccessfulSamples) {
  const auto none = std::optional<std::uint64_t>();
  const struct {
    std::vector<PingSample> samples;
    PingSeriesSummary summary;
  } cases[] = {
      {{}, {0, 0, 100, none, none}},
      {{sample_of(true, 10), sample_of(true, 11), sample_of(true, 12)}, {3, 3, 0, 11, 12}},
      {{sample_of(true, 10), sample_of(true, 11)}, {2, 2, 0, 10, 11}},
      // Failures count in neither figure, whatever their elapsed time.
      {{sample_of(true, 12), sample_of(false, 900), sample_of(true, 10), sample_of(false, 5), sample_of(true, 11)},
       {5, 3, 40, 11, 12}},
      {{sample_of(true, 7), sample_of(false, 1), sample_of(true, 7)}, {3, 2, 33, 7, 7}},
      {{sample_of(false, 1), sample_of(true, 0), sample_of(false, 1)}, {3, 1, 66, 0, 0}},
      {{sample_of(false, 2000), sample_of(false, 2000)}, {2, 0, 100, none, none}},
      // A reply without a time is received but in neither figure.
      {{untimed_reply(900), sample_of(true, 4), untimed_reply(1), sample_of(true, 6)}, {4, 4, 0, 5, 6}},
      {{untimed_reply(900), sample_of(false, 1)}, {2, 1, 50, none, none}},
      // A failure's stray reply time counts nowhere.
      {{PingSample{1, false, 3, "", std::nullopt, 900}, sample_of(true, 2)}, {2, 1, 50, 2, 2}},
  };
  for (const auto& c : cases) {
    const auto s = summarize_ping_series(c.samples);
    EXPECT_EQ(s, c.summary) << c.samples.size() << " samples, " << s.received << " received";
  }
  std::vector<PingSample> ten(10, sample_of(true, 3));
  ten[1].success = ten[4].success = ten[8].success = false;
  EXPECT_EQ(summarize_ping_series(ten), (PingSeriesSummary{10, 7, 30, 3, 3}));
}

TEST(GatewayStabilityCheck, FivePingsOfTwoSecondsToTheGateway) {
  ScriptedRunner runner{office_configuration(), reply(), reply(), reply(), reply(), reply()};
  const auto result = run_gateway_stability_check(tools_of(runner));
  ASSERT_EQ(runner.calls.size(), 6u);
  EXPECT_EQ(runner.calls[0], configuration_call());
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(runner.calls[i], ping_call("192.168.10.1", "2000"));
  EXPECT_EQ(result.target, "192.168.10.1");
  EXPECT_EQ(result.sent, 5u);
  EXPECT_EQ(result.received, 5u);
  EXPECT_EQ(result.loss_percent, 0u);
  ASSERT_EQ(result.samples.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(result.samples[i].sequence, i + 1);
    EXPECT_EQ(result.samples[i].message, "応答あり");
    EXPECT_EQ(result.samples[i].reply_ms, 2u);
  }
  // The replies' own time=2ms, whatever the runs took.
  EXPECT_EQ(result.average_ms, 2u);
  const auto j = to_json(result);
  EXPECT_EQ(keys_of(j), (std::vector<std::string>{"target", "sent", "received", "lossPercent", "averageMs", "samples"}));
  EXPECT_EQ(j["samples"][4], to_json(result.samples[4]));
}

TEST(GatewayStabilityCheck, MixedFailedAndUnstartableSeries) {
  const struct {
    std::vector<ToolRun> pings;
    std::uint64_t received;
    std::uint64_t loss;
    std::vector<std::string> messages;
  } cases[] = {
      {{reply(), timed_out(), reply(), unreachable(), reply()},
       3,
       40,
       {"応答あり", "応答なし (終了コード 1)", "応答あり", "応答なし (到達不能)", "応答あり"}},
      {{timed_out(), timed_out(), unreachable(), timed_out(), timed_out()},
       0,
       100,
       {"応答なし (終了コード 1)", "応答なし (終了コード 1)", "応答なし (到達不能)", "応答なし (終了コード 1)", "応答なし (終了コード 1)"}},
      {{failure(kNotFound), failure(kNotFound), failure(kNotFound), failure(kNotFound), failure(kNotFound)},
       0,
       100,
       std::vector<std::string>(5, "実行エラー: " + kNotFound)},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner{office_configuration()};
    for (const auto& p : c.pings) runner.then(p);
    const auto result = run_gateway_stability_check(tools_of(runner));
    EXPECT_EQ(runner.calls.size(), 6u);
    EXPECT_EQ(result.sent, 5u);
    EXPECT_EQ(result.received, c.received);
    EXPECT_EQ(result.loss_percent, c.loss);
    ASSERT_EQ(result.samples.size(), 5u);
    std::vector<std::string> messages;
    for (const auto& s : result.samples) messages.push_back(s.message);
    EXPECT_EQ(messages, c.messages);
    if (c.received == 0) {
      EXPECT_FALSE(result.average_ms.has_value());
      EXPECT_TRUE(to_json(result)["averageMs"].is_null());
    } else {
      EXPECT_TRUE(result.average_ms.has_value());
    }
  }
}

TEST(LimitedPingCheck, TenPingsOfOneSecondWithAMaximum) {
  ScriptedRunner runner{office_configuration()};
  for (int i = 0; i < 10; ++i) runner.then(i == 2 || i == 5 || i == 9 ? timed_out() : reply());
  const auto result = run_limited_ping_check(tools_of(runner));
  ASSERT_EQ(runner.calls.size(), 11u);
  for (std::size_t i = 1; i < 11; ++i) EXPECT_EQ(runner.calls[i], ping_call("192.168.10.1", "1000"));
  EXPECT_EQ(result.sent, 10u);
  EXPECT_EQ(result.received, 7u);
  EXPECT_EQ(result.loss_percent, 30u);
  ASSERT_EQ(result.samples.size(), 10u);
  EXPECT_EQ(result.samples[9].sequence, 10u);
  EXPECT_EQ(result.max_ms, summarize_ping_series(result.samples).max_ms);
  ASSERT_TRUE(result.max_ms.has_value());
  const auto j = to_json(result);
  EXPECT_EQ(keys_of(j),
            (std::vector<std::string>{"target", "sent", "received", "lossPercent", "averageMs", "maxMs", "samples"}));
  EXPECT_EQ(j["maxMs"], *result.max_ms);
}

TEST(PingSeriesCommands, NoGatewayGivesThePlaceholderWithoutPinging) {
  // A gateway of null, and a configuration that could not be read at all.
  for (const auto& configuration : {no_gateway_configuration(), ToolRun(failure(kNotFound)), exited(1, "", "boom"),
                                    exited(0, kOptionGateway), exited(0, kNulGateway)}) {
    ScriptedRunner stability{configuration};
    EXPECT_EQ(to_json(run_gateway_stability_check(tools_of(stability))).dump(),
              R"({"target":"未取得","sent":0,"received":0,"lossPercent":100,"averageMs":null,"samples":[)"
              R"({"sequence":0,"success":false,"elapsedMs":0,"message":")" +
                  kPlaceholder + R"(","replyMs":null}]})");
    EXPECT_EQ(stability.calls, std::vector<Invocation>{configuration_call()});

    ScriptedRunner limited{configuration};
    EXPECT_EQ(to_json(run_limited_ping_check(tools_of(limited))).dump(),
              R"({"target":"未取得","sent":0,"received":0,"lossPercent":100,"averageMs":null,"maxMs":null,"samples":[)"
              R"({"sequence":0,"success":false,"elapsedMs":0,"message":")" +
                  kPlaceholder + R"(","replyMs":null}]})");
    EXPECT_EQ(limited.calls, std::vector<Invocation>{configuration_call()});
  }
}

TEST(PingOnce, TargetRules) {
  const struct {
    std::optional<std::string> target;
    bool reads_configuration;
    std::string pinged;
  } cases[] = {
      {std::nullopt, true, "192.168.10.1"},
      {"", true, "192.168.10.1"},
      {"   ", true, "192.168.10.1"},
      {"\u3000\t\r\n", true, "192.168.10.1"},
      {"\u3000192.168.1.1 ", false, "192.168.1.1"},
      {"127.0.0.1", false, "127.0.0.1"},
      {" printer.local\u3000", false, "printer.local"},
      {"2001:db8::1", false, "2001:db8::1"},
      {"host name", false, "host name"},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner;
    if (c.reads_configuration) runner.then(office_configuration());
    runner.then(reply());
    const auto result = ping_once(tools_of(runner), c.target, 7);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->target, c.pinged);
    EXPECT_EQ(result->sample.sequence, 7u);
    EXPECT_TRUE(result->sample.success);
    std::vector<Invocation> calls;
    if (c.reads_configuration) calls.push_back(configuration_call());
    calls.push_back(ping_call(c.pinged, "1000"));
    EXPECT_EQ(runner.calls, calls) << c.pinged;
  }
}

TEST(PingOnce, CallersSequenceReplacesTheSeriesNumber) {
  for (const std::uint64_t sequence : {0ull, 1ull, 42ull, 18446744073709551615ull}) {
    ScriptedRunner runner{timed_out()};
    const auto result = ping_once(tools_of(runner), "192.168.10.1", sequence);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->sample.sequence, sequence);
    EXPECT_EQ(to_json(*result).dump(),
              R"({"target":"192.168.10.1","sample":{"sequence":)" + std::to_string(sequence) +
                  R"(,"success":false,"elapsedMs":)" + std::to_string(result->sample.elapsed_ms) +
                  R"x(,"message":"応答なし (終了コード 1)","replyMs":null}})x");
  }
}

TEST(PingOnce, UnansweredTargetsAreResultsNotFailures) {
  for (const auto& run : {exited(1, decoded_fixture("ping/unknown-host-en.txt")), unreachable(),
                          ToolRun(failure(kNotFound))}) {
    ScriptedRunner runner{run};
    const auto result = ping_once(tools_of(runner), "nosuch.invalid", 3);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result->sample.success);
  }
}

TEST(PingOnce, Failures) {
  const std::string no_gateway = "ルーターのアドレスが取得できません。";
  const std::string option_like = "対象は IPv4 アドレスまたはホスト名で入力してください。";
  const struct {
    std::optional<std::string> target;
    std::vector<ToolRun> runs;
    std::string error;
    std::size_t calls;
  } cases[] = {
      {std::nullopt, {no_gateway_configuration()}, no_gateway, 1},
      {"\u3000", {no_gateway_configuration()}, no_gateway, 1},
      {std::nullopt, {failure(kNotFound)}, no_gateway, 1},
      // Would reach ping as options ("-t" pings until stopped); nothing runs.
      {"-t", {}, option_like, 0},
      {" -n 100 192.168.1.1", {}, option_like, 0},
      {"/t", {}, option_like, 0},
      {"/?", {}, option_like, 0},
      // A NUL would cut the argument short, so ping would get another target than the answer names.
      {std::string("\0-t", 3), {}, option_like, 0},
      {std::string("127.0.0.1\0-t", 12), {}, option_like, 0},
      {"127.0.0.1\x01", {}, option_like, 0},
      {"host\tname", {}, option_like, 0},
      {"192.168.1.1\x7f", {}, option_like, 0},
      // A gateway that reads as an option is no gateway.
      {std::nullopt, {exited(0, kOptionGateway)}, no_gateway, 1},
      {"", {exited(0, kNulGateway)}, no_gateway, 1},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner;
    for (const auto& r : c.runs) runner.then(r);
    const auto result = ping_once(tools_of(runner), c.target, 1);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(runner.calls.size(), c.calls);
  }
}

TEST(RunPingSeries, OneRunPerAttemptWithTheExactArguments) {
  for (const std::uint64_t count : {0u, 1u, 5u, 10u}) {
    ScriptedRunner runner;
    for (std::uint64_t i = 0; i < count; ++i) runner.then(ping_fixture(0, "reply-en.txt"));
    const auto samples = run_ping_series(tools_of(runner), "192.168.10.1", count, 1000);
    ASSERT_EQ(samples.size(), count);
    ASSERT_EQ(runner.calls.size(), count);
    for (std::uint64_t i = 0; i < count; ++i) {
      EXPECT_EQ(runner.calls[i], (Invocation{"ping", "-n", "1", "-w", "1000", "192.168.10.1"}));
      EXPECT_EQ(samples[i].sequence, i + 1);
      EXPECT_TRUE(samples[i].success);
      EXPECT_EQ(samples[i].message, "応答あり");
    }
  }
}

TEST(RunPingSeries, TimeoutAndTargetReachPingUnchanged) {
  ScriptedRunner runner{exited(1)};
  run_ping_series(tools_of(runner), " host with\u3000space ", 1, 2000);
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0], (Invocation{"ping", "-n", "1", "-w", "2000", " host with\u3000space "}));
}

TEST(RunPingSeries, OutcomeOfEachAttempt) {
  const struct {
    ToolRun run;
    bool success;
    std::string message;
  } cases[] = {
      {ping_fixture(0, "reply-en.txt"), true, "応答あり"},
      {ping_fixture(0, "reply-ja-cp932.txt"), true, "応答あり"},
      {ping_fixture(0, "reply-ipv6-en.txt"), true, "応答あり"},
      {ping_fixture(0, "reply-ipv6-ja-cp932.txt"), true, "応答あり"},
      // The local stack answering for a dead host: exit 0 but no echo reply.
      {ping_fixture(0, "unreachable-en.txt"), false, "応答なし (到達不能)"},
      {ping_fixture(0, "unreachable-ja-cp932.txt"), false, "応答なし (到達不能)"},
      {exited(0), false, "応答なし (到達不能)"},
      {ping_fixture(1, "timeout-en.txt"), false, "応答なし (終了コード 1)"},
      {ping_fixture(1, "timeout-ipv6-en.txt"), false, "応答なし (終了コード 1)"},
      {ping_fixture(1, "unknown-host-en.txt"), false, "応答なし (終了コード 1)"},
      {exited(-1, decoded_fixture("ping/reply-en.txt")), false, "応答なし (終了コード -1)"},
      {failure(kNotFound), false, "実行エラー: " + kNotFound},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner{c.run};
    const auto samples = run_ping_series(tools_of(runner), "192.168.10.1", 1, 1000);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].sequence, 1u);
    EXPECT_EQ(samples[0].success, c.success) << c.message;
    EXPECT_EQ(samples[0].message, c.message);
  }
}

TEST(RunPingSeries, EveryAttemptOfAMissingPingIsAnExecutionError) {
  ScriptedRunner runner{failure(kNotFound), failure(kNotFound), failure(kNotFound)};
  const auto samples = run_ping_series(tools_of(runner), "192.168.10.1", 3, 2000);
  ASSERT_EQ(samples.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(samples[i], (PingSample{i + 1, false, samples[i].elapsed_ms, "実行エラー: " + kNotFound}));
  }
}

// Takes its time before answering, as a real ping process would.
class SlowRunner final : public ProcessRunner {
 public:
  explicit SlowRunner(std::vector<std::chrono::milliseconds> delays) : delays_(std::move(delays)) {}
  ToolRun run_tool(const std::string&, const std::vector<std::string>&) override {
    std::this_thread::sleep_for(delays_.at(calls_++));
    return exited(0, decoded_fixture("ping/reply-en.txt"));
  }

 private:
  std::vector<std::chrono::milliseconds> delays_;
  std::size_t calls_ = 0;
};

TEST(RunPingSeries, ElapsedIsTheWallTimeOfEachRun) {
  // The reply prints time=2ms; the sample holds the run's own duration.
  using std::chrono::milliseconds;
  SlowRunner runner({milliseconds(40), milliseconds(0), milliseconds(25)});
  const auto samples = run_ping_series(tools_of(runner), "192.168.10.1", 3, 1000);
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_GE(samples[0].elapsed_ms, 40u);
  EXPECT_GE(samples[2].elapsed_ms, 25u);
}

// Every ping of the two checks runs within its reply time-out and 1 s; a
// ping ended there counts as no reply. (The real runner ends it: below.)
TEST(PingSeriesCommands, EachPingRunsWithinItsTimeOutAndOneSecond) {
  struct Hung final : ProcessRunner {
    MatchingRunner configuration{{"powershell", "", office_configuration()}};
    std::vector<std::chrono::milliseconds> limits;
    ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) override {
      return configuration.run_tool(program, arguments);
    }
    ToolRun run_tool_within(const std::string& program, const std::vector<std::string>& arguments,
                            std::chrono::milliseconds limit) override {
      if (program != "ping") return run_tool(program, arguments);
      limits.push_back(limit);
      return failure(time_limit_text(limit));
    }
  };
  using std::chrono::seconds;
  Hung stability;
  const auto five = run_gateway_stability_check(tools_of(stability));
  EXPECT_EQ(stability.limits, std::vector<std::chrono::milliseconds>(5, seconds(3)));
  EXPECT_EQ(five.received, 0u);
  EXPECT_EQ(five.loss_percent, 100u);
  for (const auto& s : five.samples) EXPECT_EQ(s.message, "応答なし (タイムアウト)");

  Hung limited;
  const auto ten = run_limited_ping_check(tools_of(limited));
  EXPECT_EQ(limited.limits, std::vector<std::chrono::milliseconds>(10, seconds(2)));
  EXPECT_EQ(ten.received, 0u);
  for (const auto& s : ten.samples) EXPECT_EQ(s.message, "応答なし (タイムアウト)");
}

// A ping that never ends, through the real runner: each attempt is ended at
// its bound, far before the runner's own 30 s.
TEST(RunPingSeries, AHungPingIsEndedAtItsBound) {
  struct HungPing final : ProcessRunner {
    SystemRunner real;
    ToolRun run_tool(const std::string&, const std::vector<std::string>&) override {
      ADD_FAILURE() << "ping ran without its own time limit";
      return failure("unbounded");
    }
    ToolRun run_tool_within(const std::string&, const std::vector<std::string>&,
                            std::chrono::milliseconds limit) override {
      return real.run_tool_within(testing::helper_path("korrin-test-child"), {"sleep", "60000"}, limit);
    }
  } runner;
  const auto start = MonotonicClock::now();
  const auto samples = run_ping_series(tools_of(runner), "192.168.10.1", 3, 200);
  const auto spent = elapsed_ms(start);
  ASSERT_EQ(samples.size(), 3u);
  for (const auto& s : samples) {
    EXPECT_FALSE(s.success);
    EXPECT_EQ(s.message, "応答なし (タイムアウト)");
    EXPECT_GE(s.elapsed_ms, 1200u);
  }
  // 3 × 1.2 s and the time to end each one; unbounded it would be 3 × 60 s.
  EXPECT_LT(spent, 20'000u);
}

}  // namespace
}  // namespace korrin
