#include "diagnosis/basic_diagnosis.hpp"

#include <gtest/gtest.h>

#include "support/fakes.hpp"
#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::exited;
using testing::decoded_fixture;
using testing::ScriptedConnector;
using testing::ScriptedRunner;

const std::vector<std::string> kIds = {"adapter", "ip-config", "gateway", "dns",
                                       "wifi", "gateway-ping", "dns-resolve", "internet-reachability"};
const std::vector<std::string> kTitles = {"ネットワーク接続", "IP アドレス", "ルーター", "DNS",
                                          "Wi-Fi 状態", "ルーター疎通", "DNS 名前解決", "インターネット到達性"};

void expect_shape(const std::vector<DiagnosticResult>& items) {
  ASSERT_EQ(items.size(), 8u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].id, kIds[i]);
    EXPECT_EQ(items[i].title, kTitles[i]);
    EXPECT_EQ(items[i].ran_at, items[0].ran_at);
  }
  EXPECT_FALSE(items[0].ran_at.empty());
}

std::vector<DiagnosticStatus> statuses(const std::vector<DiagnosticResult>& items) {
  std::vector<DiagnosticStatus> s;
  for (const auto& item : items) s.push_back(item.status);
  return s;
}

TEST(BasicDiagnosis, OfficeRunsEveryToolInOrder) {
  ScriptedRunner runner{
      exited(0, decoded_fixture("ipconfig-json/three-adapters.json")),
      exited(0, decoded_fixture("netsh-interfaces/connected-strong-en.txt")),
      exited(0, "Reply from 192.168.10.1: bytes=32 time=2ms TTL=64\r\n"),
      exited(0, "93.184.215.14\r\n"),
  };
  ScriptedConnector connector;
  const auto items = run_basic_diagnosis(runner, connector);
  expect_shape(items);
  using S = DiagnosticStatus;
  EXPECT_EQ(statuses(items), (std::vector<S>{S::ok, S::ok, S::ok, S::ok, S::ok, S::ok, S::ok, S::ok}));
  EXPECT_EQ(items[0].summary, "Wi-Fi が利用可能です。");

  ASSERT_EQ(runner.calls.size(), 4u);
  EXPECT_EQ(runner.calls[0][0], "powershell");
  EXPECT_NE(runner.calls[0][6].find("Get-NetIPConfiguration"), std::string::npos);
  EXPECT_EQ(runner.calls[1], (testing::Invocation{"netsh", "wlan", "show", "interfaces"}));
  EXPECT_EQ(runner.calls[2], (testing::Invocation{"ping", "-n", "1", "-w", "2000", "192.168.10.1"}));
  EXPECT_NE(runner.calls[3][6].find("Resolve-DnsName"), std::string::npos);
  EXPECT_EQ(connector.endpoints.size(), 1u);
}

TEST(BasicDiagnosis, NothingWorksStillEightItems) {
  const std::string missing = "No such file or directory (os error 2)";
  ScriptedRunner runner{failure(missing), failure(missing), failure(missing)};
  ScriptedConnector connector{"Network is unreachable (os error 101)"};
  const auto items = run_basic_diagnosis(runner, connector);
  expect_shape(items);
  using S = DiagnosticStatus;
  EXPECT_EQ(statuses(items),
            (std::vector<S>{S::unknown, S::error, S::warning, S::warning, S::unknown, S::unknown, S::unknown, S::error}));
  // No gateway: no ping; name resolution and the internet check still run.
  ASSERT_EQ(runner.calls.size(), 3u);
  EXPECT_EQ(runner.calls[0][0], "powershell");
  EXPECT_EQ(runner.calls[1][0], "netsh");
  EXPECT_EQ(runner.calls[2][0], "powershell");
  EXPECT_EQ(items[5].evidence, (std::vector<EvidenceItem>{{"送信先", "未取得"}}));
  EXPECT_EQ(items[7].evidence.back(), (EvidenceItem{"結果", "Network is unreachable (os error 101)"}));
}

TEST(BasicDiagnosis, ToolsThatMisbehaveGiveBoundedItems) {
  // 16 MiB of standard error from every tool: each item keeps 4 KiB of it.
  const std::string flood(16u << 20, 'E');
  const std::string capped = std::string(4096, 'E') + "… (16777216 bytes)";
  ScriptedRunner failing{exited(1, "", flood), exited(1, "", flood), exited(1, "", flood)};
  ScriptedConnector connector;
  const auto items = run_basic_diagnosis(failing, connector);
  expect_shape(items);
  EXPECT_TRUE(items[0].details.ends_with(capped)) << items[0].details.size();
  EXPECT_TRUE(items[4].details.ends_with(capped)) << items[4].details.size();
  EXPECT_EQ(items[6].evidence.back(), (EvidenceItem{"結果", capped}));
  EXPECT_LT(to_json(items).dump().size(), 64u << 10);

  // An extra key nested past any stack: the reader's parse-error row.
  const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
  ScriptedRunner nested{exited(0, R"([{"InterfaceAlias":"Wi-Fi","Extra":)" + deep + "}]"), exited(1), exited(1)};
  const auto rows = run_basic_diagnosis(nested, connector);
  expect_shape(rows);
  EXPECT_EQ(rows[0].status, DiagnosticStatus::unknown);
  EXPECT_NE(rows[0].details.find("JSON parse error: nested deeper than 64 levels"), std::string::npos) << rows[0].details;
}

TEST(BasicDiagnosis, AnswersAsAJsonArrayThatDecodesBack) {
  ScriptedRunner runner{exited(0, "[]"), exited(1), exited(1)};
  ScriptedConnector connector{"connection timed out"};
  const auto items = run_basic_diagnosis(runner, connector);
  expect_shape(items);
  EXPECT_EQ(items[0].status, DiagnosticStatus::error);  // no adapter
  const json encoded = to_json(items);
  ASSERT_TRUE(encoded.is_array());
  const auto decoded = decode_results(encoded);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value(), items);
}

}  // namespace
}  // namespace korrin
