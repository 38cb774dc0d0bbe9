#include "readers/ping_reply.hpp"

#include <gtest/gtest.h>

#include "support/fakes.hpp"
#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::exited;
using testing::decoded_fixture;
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

// The reply time comes from the reply line alone, never from the statistics'
// "Minimum = 2ms"; Japanese outputs as Windows hands them over, decoded from
// code page 932.
TEST(PingReply, ReplyTimeFromTheReplyLine) {
  const auto none = std::optional<std::uint64_t>();
  const struct {
    std::string fixture;  // empty: the inline output
    std::optional<std::uint64_t> ms;
    std::string output = "";
  } cases[] = {
      {"reply-en.txt", 2},
      {"reply-ja-cp932.txt", 2},
      {"reply-ipv6-en.txt", 3},
      {"reply-ipv6-ja-cp932.txt", 3},  // 時間=3ms, no space
      {"reply-ipv6-loopback-en.txt", 0},
      {"timeout-en.txt", none},
      {"timeout-ja-cp932.txt", none},
      {"unreachable-en.txt", none},
      {"unknown-host-ja-cp932.txt", none},
      {"", 0, "192.168.10.1 からの応答: バイト数 =32 時間 <1ms TTL=128\r\n"},
      {"", 0, "Reply from 10.0.0.1: bytes=32 time<1ms TTL=128\r\n"},
      {"", 417, "Reply from 10.0.0.1: bytes=32 time=417ms TTL=52\r\n"},
      {"", 86'400'000, "Reply from 10.0.0.1: bytes=32 time=86400000ms TTL=52\r\n"},
      // A reply without a readable time keeps none.
      {"", none, "Reply from 10.0.0.1: bytes=32 TTL=64\r\n"},
      {"", none, "Reply from 10.0.0.1: bytes=32 time=ms TTL=64\r\n"},
      {"", none, "Reply from 10.0.0.1: bytes=32 time=2 TTL=64\r\n"},
      {"", none, "Reply from 10.0.0.1: bytes=32 time=-2ms TTL=64\r\n"},
      {"", none, "Reply from 10.0.0.1: bytes=32 time<5ms TTL=64\r\n"},
      {"", none, "Reply from 10.0.0.1: bytes=32 time=86400001ms TTL=64\r\n"},
      {"", none, "Reply from 10.0.0.1: bytes=32 time=99999999999999999999999ms TTL=64\r\n"},
      // The lossy UTF-8 reading of the Japanese bytes has no 時間 left.
      {"", none, testing::decoded_fixture("ping/reply-ja-cp932.txt")},
  };
  for (const auto& c : cases) {
    const std::string text = c.fixture.empty()                             ? c.output
                             : c.fixture.find("-cp932") != std::string::npos ? testing::cp932_fixture("ping/" + c.fixture)
                                                                             : decoded_fixture("ping/" + c.fixture);
    EXPECT_EQ(reply_time_ms(text), c.ms) << c.fixture << c.output;
  }
}

// read_ping fills the reply time only for an echo reply; the elapsed time
// stays the run's own.
TEST(PingReply, ReadPingTakesTheReplyTimeOfAnEchoReply) {
  const struct {
    int code;
    std::string output;  // a fixture when it names one
    bool success;
    std::optional<std::uint64_t> reply_ms;
  } cases[] = {
      {0, "ping/reply-en.txt", true, 2},
      {0, "ping/reply-ipv6-loopback-en.txt", true, 0},
      {0, "Reply from 192.168.10.1: bytes=32 TTL=64\r\n", true, std::nullopt},
      // "time=" without an echo reply: the local stack's answer.
      {0, "Reply from 192.168.10.24: Destination host unreachable. time=1ms\r\n", false, std::nullopt},
      {1, "ping/timeout-en.txt", false, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string text = c.output.starts_with("ping/") ? decoded_fixture(c.output) : c.output;
    testing::ScriptedRunner runner{exited(c.code, text)};
    const PingSample sample = read_ping(runner, "192.168.10.1", 4, 1000);
    EXPECT_EQ(sample.success, c.success) << c.output;
    EXPECT_EQ(sample.reply_ms, c.reply_ms) << c.output;
    EXPECT_EQ(sample.sequence, 4u);
  }
}

TEST(PingReply, OnlyTheFirstNonBlankLineDecidesTheFamily) {
  // An IPv4 exchange whose later lines mention an IPv6 address stays IPv4.
  EXPECT_FALSE(names_ipv6_exchange("\r\n\r\nPinging 192.168.10.50 with 32 bytes of data:\r\n"
                                   "Reply from fe80::1:2:3: Destination host unreachable.\r\n"));
  EXPECT_TRUE(names_ipv6_exchange(" \t\r\nPinging fe80::1%12 with 32 bytes of data:\r\n"));
  EXPECT_FALSE(names_ipv6_exchange("Pinging router.example [192.168.10.1] with 32 bytes of data:\r\n"));
  EXPECT_FALSE(names_ipv6_exchange("\r\n\r\n"));
}

}  // namespace
}  // namespace korrin
