#include "readers/icmp_ping.hpp"

#include <gtest/gtest.h>

namespace korrin {
namespace {

// What the ICMP API answers, as the sample's message. A TTL that runs out on
// the way cannot be staged in a test site, so the table stands for it.
TEST(IcmpPing, StatusGivesTheMessage) {
  const struct {
    std::uint32_t status;
    std::string message;
  } cases[] = {
      {11010, "応答なし (タイムアウト)"},
      {11002, "応答なし (到達不能)"},  // net unreachable; IPv6: no route
      {11003, "応答なし (到達不能)"},  // host unreachable; IPv6: address unreachable
      {11004, "応答なし (到達不能)"},  // protocol unreachable; IPv6: prohibited
      {11005, "応答なし (到達不能)"},
      {11040, "応答なし (到達不能)"},
      {11013, "応答なし (TTL 超過)"},  // IPv6: hop limit exceeded
      {11041, "応答なし (TTL 超過)"},
      {11050, "応答なし (状態 11050)"},  // general failure
      {11014, "応答なし (状態 11014)"},  // reassembly time-out: no TTL of the request's
      {11255, "応答なし (状態 11255)"},
  };
  for (const auto& c : cases) EXPECT_EQ(icmp_failure_message(c.status), c.message) << c.status;
}

// A code outside the IP statuses is the system's own error: the request was
// never made.
TEST(IcmpPing, SystemErrorIsARunError) {
  for (const std::uint32_t code : {5u, 87u, 11000u, 11256u}) {
    const std::string message = icmp_failure_message(code);
    EXPECT_TRUE(message.starts_with("実行エラー: ")) << message;
    EXPECT_TRUE(message.ends_with("(os error " + std::to_string(code) + ")")) << message;
  }
}

}  // namespace
}  // namespace korrin
