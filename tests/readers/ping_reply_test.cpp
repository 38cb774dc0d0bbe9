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
