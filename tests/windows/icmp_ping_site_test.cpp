// read_ping_api under wine in a network site of the test's own (ping_site.sh
// builds it and names its addresses in KORRIN_SITE_*): the router answers, a
// silent address times out, a name of the site's hosts file resolves and one
// nobody knows does not. Outside the site these cases skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "readers/icmp_ping.hpp"
#include "readers/ping_reply.hpp"

namespace korrin {
namespace {

std::string site(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

#define REQUIRE_SITE(name, variable)                              \
  const std::string variable = site(name);                        \
  if (variable.empty()) GTEST_SKIP() << name << " is not set: not in the site"

TEST(IcmpPingSite, RouterAnswersWithItsReplyTime) {
  REQUIRE_SITE("KORRIN_SITE_ROUTER", router);
  REQUIRE_SITE("KORRIN_SITE_ROUTER_NAME", router_name);
  for (const std::string& target : {router, router_name}) {
    const PingSample s = read_ping_api(target, 3, 1000);
    EXPECT_EQ(s.sequence, 3u);
    EXPECT_TRUE(s.success) << target << ": " << s.message;
    EXPECT_EQ(s.message, "応答あり") << target;
    ASSERT_TRUE(s.reply_ms.has_value()) << target;
    // A veth pair in one namespace: well under the time-out, and within the attempt.
    EXPECT_LT(*s.reply_ms, 1000u);
    EXPECT_LE(*s.reply_ms, s.elapsed_ms + 1);
  }
}

// The silent address waits out the time-out; the unknown name is told at once.
TEST(IcmpPingSite, UnansweredTargets) {
  REQUIRE_SITE("KORRIN_SITE_SILENT", silent);
  REQUIRE_SITE("KORRIN_SITE_UNKNOWN_NAME", unknown);
  const struct {
    std::string target;
    std::string message;
    std::uint64_t least_ms;
  } cases[] = {
      {silent, "応答なし (タイムアウト)", 450},
      {unknown, "応答なし (名前解決失敗)", 0},
  };
  for (const auto& c : cases) {
    const PingSample s = read_ping_api(c.target, 2, 500);
    EXPECT_FALSE(s.success) << c.target;
    EXPECT_EQ(s.message, c.message) << c.target;
    EXPECT_EQ(s.reply_ms, std::nullopt) << c.target;
    // The wall time of the attempt: the time-out waited, not much more.
    EXPECT_GE(s.elapsed_ms, c.least_ms) << c.target;
    EXPECT_LT(s.elapsed_ms, 5000u) << c.target;
  }
}

// Refused before anything is sent or resolved, in or out of the site.
TEST(IcmpPing, UnpingableTargetIsRefused) {
  for (const std::string& target : {std::string("-t"), std::string("/?"), std::string("10.77.0.1\0-t", 12), std::string("a\x7f")}) {
    const PingSample s = read_ping_api(target, 1, 500);
    EXPECT_FALSE(s.success);
    EXPECT_EQ(s.message, kUnpingableTargetText);
    EXPECT_EQ(s.reply_ms, std::nullopt);
  }
}

}  // namespace
}  // namespace korrin
