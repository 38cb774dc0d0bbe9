#include "tools/port_check.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <tuple>


namespace korrin {
namespace {

// Answers "open" for the listed ports, refused for the rest; records attempts.
class FakeConnector final : public TcpConnector {
 public:
  std::set<std::uint16_t> open;
  std::chrono::milliseconds delay{0};
  std::vector<std::pair<Ipv4Endpoint, std::chrono::milliseconds>> attempts;

  Expected<void> connect(const Ipv4Endpoint& endpoint, std::chrono::milliseconds timeout) override {
    attempts.emplace_back(endpoint, timeout);
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    if (open.count(endpoint.port)) return {};
    return failure("Connection refused (os error 111)");
  }
};

const std::string kConfirm = "注意事項を確認してから実行してください。";
const std::string kNotIpv4 = "対象は IPv4 アドレスで入力してください。例: 192.168.1.1";
const std::string kNotLocal = "ポート確認はローカルネットワーク向けの IPv4 アドレスだけに制限しています。";

TEST(CheckCommonPorts, RefusalsInOrderAndNoConnection) {
  struct Case {
    std::string target;
    bool confirmed;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"not an address", false, kConfirm},
      {"8.8.8.8", false, kConfirm},
      {"192.168.1.1", false, kConfirm},
      {"192.168.001.001", true, kNotIpv4},
      {"192.168.1", true, kNotIpv4},
      {"192.168.1.1.", true, kNotIpv4},
      {"192.168.1.256", true, kNotIpv4},
      {"+192.168.1.1", true, kNotIpv4},
      {"192.168. 1.1", true, kNotIpv4},
      {"router.local", true, kNotIpv4},
      {"localhost", true, kNotIpv4},
      {"", true, kNotIpv4},
      {"\u3000", true, kNotIpv4},
      {"192.168.1.1:80", true, kNotIpv4},
      {"172.15.0.1", true, kNotLocal},
      {"172.32.0.1", true, kNotLocal},
      {"8.8.8.8", true, kNotLocal},
      {"1.1.1.1", true, kNotLocal},
      {"192.169.0.1", true, kNotLocal},
      {"192.167.0.1", true, kNotLocal},
      {"169.253.0.1", true, kNotLocal},
      {"11.0.0.1", true, kNotLocal},
      {"0.0.0.0", true, kNotLocal},
      {"224.0.0.1", true, kNotLocal},
      {"255.255.255.255", true, kNotLocal},
  };
  for (const auto& c : cases) {
    FakeConnector connector;
    const auto result = check_common_ports(connector, c.target, c.confirmed);
    ASSERT_FALSE(result.ok()) << c.target;
    EXPECT_EQ(result.error(), c.error) << c.target;
    EXPECT_TRUE(connector.attempts.empty()) << c.target;
  }
}

TEST(CheckCommonPorts, LocalTargetsProbeTheSixPortsInOrder) {
  const std::vector<std::pair<std::string, std::string>> accepted = {
      {" 192.168.1.1 ", "192.168.1.1"}, {"\u3000192.168.0.0\t\r\n", "192.168.0.0"},
      {"172.16.0.1", "172.16.0.1"},     {"172.31.255.254", "172.31.255.254"},
      {"10.255.255.255", "10.255.255.255"}, {"127.0.0.1", "127.0.0.1"},
      {"169.254.10.20", "169.254.10.20"},
  };
  for (const auto& [input, target] : accepted) {
    FakeConnector connector;
    const auto result = check_common_ports(connector, input, true);
    ASSERT_TRUE(result.ok()) << input << ": " << result.error();
    EXPECT_EQ(result->target, target);
    ASSERT_EQ(connector.attempts.size(), 6u);
    const std::uint16_t ports[] = {22, 53, 80, 443, 445, 3389};
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(connector.attempts[i].first.port, ports[i]);
      EXPECT_EQ(ipv4_text(connector.attempts[i].first.address), target);
      EXPECT_EQ(connector.attempts[i].second, std::chrono::milliseconds(700));
    }
  }
}

TEST(CheckCommonPorts, ItemsTellOpenFromClosed) {
  FakeConnector connector;
  connector.open = {80, 443};
  const auto result = check_common_ports(connector, "192.168.1.1", true);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->checked_count, 6u);
  EXPECT_EQ(result->message, "代表ポートだけを確認しました。結果は「開いている可能性がある」と見てください。");
  const std::vector<std::tuple<std::uint16_t, std::string, bool>> expected = {
      {22, "SSH", false},  {53, "DNS", false},  {80, "Web", true}, {443, "Web secure", true},
      {445, "Windows file sharing", false},     {3389, "Remote desktop", false},
  };
  ASSERT_EQ(result->ports.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& item = result->ports[i];
    EXPECT_EQ(item.port, std::get<0>(expected[i]));
    EXPECT_EQ(item.label, std::get<1>(expected[i]));
    EXPECT_EQ(item.open, std::get<2>(expected[i]));
    EXPECT_EQ(item.status, item.open ? "開いている可能性があります" : "閉じている、または応答がありません");
  }
  EXPECT_EQ(to_json(result->ports[2]).dump(),
            R"({"port":80,"label":"Web","open":true,"status":"開いている可能性があります","elapsedMs":)" +
                std::to_string(result->ports[2].elapsed_ms) + "}");
  const auto j = to_json(*result);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"target", "checkedCount", "ports", "message"}));
}

TEST(CheckCommonPorts, ElapsedCoversTheAttempt) {
  FakeConnector connector;
  connector.delay = std::chrono::milliseconds(15);
  const auto item = probe_port(connector, Ipv4Address{10, 0, 0, 1}, kCommonPorts[0]);
  EXPECT_GE(item.elapsed_ms, 15u);
}

}  // namespace
}  // namespace korrin
