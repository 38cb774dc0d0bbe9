#include "readers/ping_reply.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/fakes.hpp"
#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::exited;
using testing::decoded_fixture;
using testing::Invocation;
using testing::ScriptedRunner;

const std::string kNotFound = "The system cannot find the file specified. (os error 2)";

ToolRun ping_fixture(int code, const std::string& name) { return exited(code, decoded_fixture("ping/" + name)); }

TEST(PingReply, Ipv4NeedsAnEchoReplyLineIpv6TheExitStatus) {
  const struct {
    int code;
    std::string fixture;  // empty: the inline output
    bool ipv6;
    bool reply;
    std::string output = "";
    std::string errors = "";
  } cases[] = {
      {0, "reply-en.txt", false, true},
      {0, "reply-ja-cp932.txt", false, true},
      {0, "unreachable-en.txt", false, false},
      {0, "unreachable-ja-cp932.txt", false, false},
      {1, "timeout-en.txt", false, false},
      {1, "timeout-ja-cp932.txt", false, false},
      {1, "unknown-host-en.txt", false, false},
      {1, "unknown-host-ja-cp932.txt", false, false},
      {0, "reply-ipv6-en.txt", true, true},
      {0, "reply-ipv6-loopback-en.txt", true, true},
      {0, "reply-ipv6-ja-cp932.txt", true, true},
      {1, "timeout-ipv6-en.txt", true, false},
      {1, "reply-ipv6-en.txt", true, false},
      {1, "reply-en.txt", false, false},
      {0, "", false, false},
      // A router's time-exceeded answer carries "TTL" but is no echo reply;
      // neither is "TTL=" on standard error.
      {0, "", false, false, "Reply from 10.0.0.1: TTL expired in transit.\r\n"},
      {0, "", false, false, "", "TTL=64"},
  };
  for (const auto& c : cases) {
    const std::string text = c.fixture.empty() ? c.output : decoded_fixture("ping/" + c.fixture);
    EXPECT_EQ(names_ipv6_exchange(text), c.ipv6) << c.fixture << c.output;
    EXPECT_EQ(is_echo_reply({c.code, text, c.errors}, "192.168.10.1"), c.reply)
        << c.fixture << c.output << c.errors << " exit " << c.code;
  }
  // Read from code page 932, as Japanese Windows gives them, the same answers.
  for (const auto& c : cases) {
    if (c.fixture.find("-cp932") == std::string::npos) continue;
    const std::string text = testing::cp932_fixture("ping/" + c.fixture);
    EXPECT_EQ(names_ipv6_exchange(text), c.ipv6) << c.fixture;
    EXPECT_EQ(is_echo_reply({c.code, text, ""}, "192.168.10.1"), c.reply) << c.fixture << " exit " << c.code;
  }
  // A target written as an IPv6 address is enough, whatever ping printed.
  EXPECT_TRUE(is_echo_reply({0, "", ""}, "fe80::1%12"));
  EXPECT_TRUE(is_echo_reply({0, decoded_fixture("ping/reply-ipv6-en.txt"), ""}, "2001:db8::1"));
  EXPECT_FALSE(is_echo_reply({1, "", ""}, "::1"));
}

TEST(PingReply, OnlyTheFirstNonBlankLineDecidesTheFamily) {
  // An IPv4 exchange whose later lines mention an IPv6 address stays IPv4.
  EXPECT_FALSE(names_ipv6_exchange("\r\n\r\nPinging 192.168.10.50 with 32 bytes of data:\r\n"
                                   "Reply from fe80::1:2:3: Destination host unreachable.\r\n"));
  EXPECT_TRUE(names_ipv6_exchange(" \t\r\nPinging fe80::1%12 with 32 bytes of data:\r\n"));
  EXPECT_FALSE(names_ipv6_exchange("Pinging router.example [192.168.10.1] with 32 bytes of data:\r\n"));
  EXPECT_FALSE(names_ipv6_exchange("\r\n\r\n"));
}

TEST(RunPingSeries, OneRunPerAttemptWithTheExactArguments) {
  for (const std::uint64_t count : {0u, 1u, 5u, 10u}) {
    ScriptedRunner runner;
    for (std::uint64_t i = 0; i < count; ++i) runner.then(ping_fixture(0, "reply-en.txt"));
    const auto samples = run_ping_series(runner, "192.168.10.1", count, 1000);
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
  run_ping_series(runner, " host with\u3000space ", 1, 2000);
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
      {ping_fixture(1, "timeout-en.txt"), false, "応答なし (Some(1))"},
      {ping_fixture(1, "timeout-ipv6-en.txt"), false, "応答なし (Some(1))"},
      {ping_fixture(1, "unknown-host-en.txt"), false, "応答なし (Some(1))"},
      {exited(-1, decoded_fixture("ping/reply-en.txt")), false, "応答なし (Some(-1))"},
      {failure(kNotFound), false, "実行エラー: " + kNotFound},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner{c.run};
    const auto samples = run_ping_series(runner, "192.168.10.1", 1, 1000);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].sequence, 1u);
    EXPECT_EQ(samples[0].success, c.success) << c.message;
    EXPECT_EQ(samples[0].message, c.message);
  }
}

TEST(RunPingSeries, EveryAttemptOfAMissingPingIsAnExecutionError) {
  ScriptedRunner runner{failure(kNotFound), failure(kNotFound), failure(kNotFound)};
  const auto samples = run_ping_series(runner, "192.168.10.1", 3, 2000);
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
  const auto samples = run_ping_series(runner, "192.168.10.1", 3, 1000);
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_GE(samples[0].elapsed_ms, 40u);
  EXPECT_GE(samples[2].elapsed_ms, 25u);
}

}  // namespace
}  // namespace korrin
