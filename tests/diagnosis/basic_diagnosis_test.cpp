#include "diagnosis/basic_diagnosis.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "support/arrivals.hpp"
#include "support/fakes.hpp"
#include "support/fixtures.hpp"
#include "support/test_paths.hpp"
#include "system/text.hpp"

namespace korrin {
namespace {

// No proxy applies in these runs, whatever the machine's settings.
DirectOnly direct;

using testing::exited;
using testing::tools_of;
using testing::decoded_fixture;
using testing::ScriptedConnector;
using testing::MatchingRunner;
using testing::ScriptedHttp;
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

// Apart from ranAt and the measured times, which differ from run to run.
std::vector<DiagnosticResult> untimed(std::vector<DiagnosticResult> items) {
  for (auto& item : items) {
    item.ran_at = "-";
    for (auto& e : item.evidence) {
      if (e.label == "所要時間") e.value = "-";
    }
  }
  return items;
}

std::vector<DiagnosticStatus> statuses(const std::vector<DiagnosticResult>& items) {
  std::vector<DiagnosticStatus> s;
  for (const auto& item : items) s.push_back(item.status);
  return s;
}

MatchingRunner office_runner() {
  return MatchingRunner{
      {"powershell", "Get-NetIPConfiguration", exited(0, decoded_fixture("ipconfig-json/three-adapters.json"))},
      {"netsh", "wlan show interfaces", exited(0, decoded_fixture("netsh-interfaces/connected-strong-en.txt"))},
      {"ping", "192.168.10.1", exited(0, "Reply from 192.168.10.1: bytes=32 time=2ms TTL=64\r\n")},
      {"powershell", "Resolve-DnsName", exited(0, "93.184.215.14\r\n")},
  };
}

// The office answer of a run with nothing waiting, apart from its times.
std::string undisturbed_office_answer() {
  MatchingRunner runner = office_runner();
  ScriptedConnector connector;
  ScriptedHttp http{HttpAnswer{200, "", "Microsoft Connect Test"}};
  return to_json(untimed(run_basic_diagnosis(tools_of(runner), connector, http, direct))).dump();
}

TEST(BasicDiagnosis, OfficeRunsEveryToolOnce) {
  MatchingRunner runner = office_runner();
  ScriptedConnector connector;
  ScriptedHttp http{HttpAnswer{200, "", "Microsoft Connect Test"}};
  const auto items = run_basic_diagnosis(tools_of(runner), connector, http, direct);
  expect_shape(items);
  using S = DiagnosticStatus;
  EXPECT_EQ(statuses(items), (std::vector<S>{S::ok, S::ok, S::ok, S::ok, S::ok, S::ok, S::ok, S::ok}));
  EXPECT_EQ(items[0].summary, "Wi-Fi が利用可能です。");

  ASSERT_EQ(runner.calls.size(), 4u);
  const auto powershell = runner.calls_of("powershell");
  ASSERT_EQ(powershell.size(), 2u);
  const auto script_with = [&](const char* word) {
    return std::count_if(powershell.begin(), powershell.end(),
                         [&](const auto& c) { return c[6].find(word) != std::string::npos; });
  };
  EXPECT_EQ(script_with("Get-NetIPConfiguration"), 1);
  EXPECT_EQ(script_with("Resolve-DnsName"), 1);
  EXPECT_EQ(runner.calls_of("netsh"), (std::vector<testing::Invocation>{{"netsh", "wlan", "show", "interfaces"}}));
  EXPECT_EQ(runner.calls_of("ping"),
            (std::vector<testing::Invocation>{{"ping", "-n", "1", "-w", "2000", "192.168.10.1"}}));
  EXPECT_EQ(connector.endpoints.size(), 2u);  // ports 53 and 443
  EXPECT_EQ(http.calls.size(), 1u);
}

// Which calls are open together: the IP configuration read does not answer
// until the Wi-Fi read, the name lookup and the internet probe have started;
// those three do not answer until the router ping has started. Run one after
// another, every wait would give up.
TEST(BasicDiagnosis, IndependentPartsRunAtOnceAndThePingFollowsTheGateway) {
  MatchingRunner runner = office_runner();
  ScriptedConnector connector;
  testing::Arrivals arrivals;
  std::mutex mutex;
  std::vector<std::string> gave_up;
  const auto expect_open = [&](const std::string& who, const std::vector<std::string>& others) {
    if (arrivals.wait_for(others)) return;
    const std::lock_guard lock(mutex);
    gave_up.push_back(who);
  };
  runner.on_call = [&](const testing::Invocation& call) {
    const bool config = call[0] == "powershell" && call[6].find("Get-NetIPConfiguration") != std::string::npos;
    const std::string who = config ? "config" : call[0] == "powershell" ? "dns" : call[0];
    arrivals.arrive(who);
    if (who == "config") expect_open(who, {"netsh", "dns", "internet"});
    if (who == "netsh" || who == "dns") expect_open(who, {"ping"});
  };
  connector.on_connect = [&] {
    arrivals.arrive("internet");
    expect_open("internet", {"ping"});
  };
  ScriptedHttp http{HttpAnswer{200, "", "Microsoft Connect Test"}};
  const auto items = run_basic_diagnosis(tools_of(runner), connector, http, direct);
  EXPECT_TRUE(gave_up.empty()) << "waited in vain: " << ::testing::PrintToString(gave_up);
  expect_shape(items);
  // The same answer as without any overlap.
  EXPECT_EQ(to_json(untimed(items)).dump(), undisturbed_office_answer());
}

// Each item is told as it finishes, in the order the checks finish, and the
// answer is what a run without listener gives. Here the configuration items
// come first, then the router ping; the name lookup answers only after the
// ping item was told, the Wi-Fi read after the lookup item, the internet
// probe after the Wi-Fi item.
TEST(BasicDiagnosis, TellsEachItemAsItsCheckFinishes) {
  MatchingRunner runner = office_runner();
  ScriptedConnector connector;
  testing::Arrivals told;
  std::mutex mutex;
  std::vector<std::string> order;
  std::vector<DiagnosticResult> progress;
  std::vector<std::string> gave_up;
  const auto after = [&](const std::string& who, const std::string& item) {
    if (told.wait_for({item})) return;
    const std::lock_guard lock(mutex);
    gave_up.push_back(who);
  };
  runner.on_call = [&](const testing::Invocation& call) {
    if (call[0] == "netsh") after("netsh", "dns-resolve");
    if (call[0] == "powershell" && call[6].find("Resolve-DnsName") != std::string::npos) after("dns", "gateway-ping");
  };
  connector.on_connect = [&] { after("internet", "wifi"); };
  ScriptedHttp http{HttpAnswer{200, "", "Microsoft Connect Test"}};
  const auto items = run_basic_diagnosis(tools_of(runner), connector, http, direct, [&](const DiagnosticResult& item) {
    {
      const std::lock_guard lock(mutex);
      order.push_back(item.id);
      progress.push_back(item);
    }
    told.arrive(item.id);
  });
  EXPECT_TRUE(gave_up.empty()) << "waited in vain: " << ::testing::PrintToString(gave_up);
  expect_shape(items);
  EXPECT_EQ(order, (std::vector<std::string>{"adapter", "ip-config", "gateway", "dns", "gateway-ping", "dns-resolve",
                                             "wifi", "internet-reachability"}));
  // Every told item is the answer's own.
  for (const auto& item : progress) {
    const auto same = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.id == item.id; });
    ASSERT_NE(same, items.end());
    EXPECT_EQ(item, *same);
  }
  EXPECT_EQ(to_json(untimed(items)).dump(), undisturbed_office_answer());
}

// The Wi-Fi read hangs and is killed at its limit (short here); every other
// item is what it would have been.
TEST(BasicDiagnosis, AHungToolEndsOnlyItsOwnItem) {
  struct HungWifi final : ProcessRunner {
    MatchingRunner office = office_runner();
    SystemRunner real{RunnerLimits{std::chrono::milliseconds(300), 1u << 20}};
    ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) override {
      if (program == "netsh") return real.run_tool(testing::helper_path("korrin-test-child"), {"sleep", "60000"});
      return office.run_tool(program, arguments);
    }
  } runner;
  ScriptedConnector connector;
  ScriptedHttp http{HttpAnswer{200, "", "Microsoft Connect Test"}};
  const auto items = run_basic_diagnosis(tools_of(runner), connector, http, direct);
  expect_shape(items);
  EXPECT_EQ(items[4].status, DiagnosticStatus::unknown);
  EXPECT_NE(items[4].details.find("timed out after 300 ms"), std::string::npos) << items[4].details;

  MatchingRunner plain = office_runner();
  ScriptedConnector plain_connector;
  ScriptedHttp plain_http{HttpAnswer{200, "", "Microsoft Connect Test"}};
  const auto got = untimed(items);
  const auto expected = untimed(run_basic_diagnosis(tools_of(plain), plain_connector, plain_http, direct));
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != 4) {
      EXPECT_EQ(got[i], expected[i]) << items[i].id;
    }
  }
}

// Texts read from the tools are capped where they are read: a 10 MB SSID or
// DNS answer, an adapter alias of 900 KiB (the configuration read stops at
// 1 MiB), and raw NUL and ESC, do not reach the answer.
TEST(BasicDiagnosis, HugeToolTextsGiveASmallAnswer) {
  const std::string huge(10u << 20, 'A');
  const std::string alias(900u << 10, 'A');
  MatchingRunner runner{
      {"powershell", "Get-NetIPConfiguration",
       exited(0, R"({"InterfaceAlias":")" + alias + R"(","InterfaceDescription":"\u001b[2J\u0000Intel",)"
                     R"("NetAdapterStatus":"Up","IPv4Address":"192.168.10.5",)"
                     R"("IPv4DefaultGateway":"192.168.10.1","DnsServers":["192.168.10.1"]})")},
      {"netsh", "wlan show interfaces",
       exited(0, "    Name : Wi-Fi\r\n    State : connected\r\n    SSID : " + huge + "\r\n    Signal : 90%\r\n")},
      {"ping", "192.168.10.1", exited(0, "Reply from 192.168.10.1: bytes=32 time=2ms TTL=64\r\n")},
      {"powershell", "Resolve-DnsName", exited(0, huge + "\r\n")},
  };
  ScriptedConnector connector;
  ScriptedHttp http{HttpAnswer{200, "", "Microsoft Connect Test"}};
  const auto items = run_basic_diagnosis(tools_of(runner), connector, http, direct);
  expect_shape(items);
  const std::string answer = to_json(items).dump();
  EXPECT_LT(answer.size(), 64u << 10);
  EXPECT_EQ(answer.find("\\u001b"), std::string::npos);
  EXPECT_EQ(answer.find("\\u0000"), std::string::npos);
  EXPECT_NE(answer.find("\xEF\xBF\xBD[2J\xEF\xBF\xBDIntel"), std::string::npos);
  const std::string kept = tool_field(huge);
  EXPECT_EQ(kept, std::string(kToolFieldCap - 3, 'A') + "…");
  for (const std::string_view label : {"アダプター", "SSID", "取得 IP"}) {
    bool found = false;
    for (const auto& item : items) {
      for (const auto& e : item.evidence) found = found || (e.label == label && e.value == kept);
    }
    EXPECT_TRUE(found) << label;
  }
}

TEST(BasicDiagnosis, NothingWorksStillEightItems) {
  const std::string missing = "No such file or directory (os error 2)";
  MatchingRunner runner{{"powershell", "", failure(missing)}, {"netsh", "", failure(missing)}};
  ScriptedConnector connector{"Network is unreachable (os error 101)"};
  ScriptedHttp http;
  const auto items = run_basic_diagnosis(tools_of(runner), connector, http, direct);
  expect_shape(items);
  using S = DiagnosticStatus;
  EXPECT_EQ(statuses(items),
            (std::vector<S>{S::unknown, S::error, S::warning, S::warning, S::unknown, S::unknown, S::unknown, S::error}));
  // No gateway: no ping; name resolution and the internet check still run.
  ASSERT_EQ(runner.calls.size(), 3u);
  EXPECT_EQ(runner.calls_of("powershell").size(), 2u);
  EXPECT_EQ(runner.calls_of("netsh").size(), 1u);
  EXPECT_EQ(items[5].evidence, (std::vector<EvidenceItem>{{"送信先", "未取得"}}));
  EXPECT_EQ(items[7].evidence[2], (EvidenceItem{"結果", "Network is unreachable (os error 101)"}));
  EXPECT_EQ(items[7].evidence.back(), (EvidenceItem{"追加確認", "1.1.1.1:443: Network is unreachable (os error 101)"}));
  EXPECT_TRUE(http.calls.empty());
}

TEST(BasicDiagnosis, ToolsThatMisbehaveGiveBoundedItems) {
  // 16 MiB of standard error from every tool: each item keeps 4 KiB of it.
  const std::string flood(16u << 20, 'E');
  const std::string capped = std::string(4096, 'E') + "… (16777216 bytes)";
  ScriptedRunner failing{exited(1, "", flood), exited(1, "", flood), exited(1, "", flood)};
  ScriptedConnector connector;
  ScriptedHttp http;
  const auto items = run_basic_diagnosis(tools_of(failing), connector, http, direct);
  expect_shape(items);
  EXPECT_TRUE(items[0].details.ends_with(capped)) << items[0].details.size();
  EXPECT_TRUE(items[4].details.ends_with(capped)) << items[4].details.size();
  EXPECT_EQ(items[6].evidence.back(), (EvidenceItem{"結果", capped}));
  EXPECT_LT(to_json(items).dump().size(), 64u << 10);

  // An extra key nested past any stack: the reader's parse-error row.
  const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
  MatchingRunner nested{
      {"powershell", "Get-NetIPConfiguration", exited(0, R"([{"InterfaceAlias":"Wi-Fi","Extra":)" + deep + "}]")},
      {"netsh", "", exited(1)},
      {"powershell", "Resolve-DnsName", exited(1)}};
  const auto rows = run_basic_diagnosis(tools_of(nested), connector, http, direct);
  expect_shape(rows);
  EXPECT_EQ(rows[0].status, DiagnosticStatus::unknown);
  EXPECT_NE(rows[0].details.find("JSON parse error: nested deeper than 64 levels"), std::string::npos) << rows[0].details;
}

TEST(BasicDiagnosis, AnswersAsAJsonArrayThatDecodesBack) {
  MatchingRunner runner{{"powershell", "Get-NetIPConfiguration", exited(0, "[]")},
                        {"netsh", "", exited(1)},
                        {"powershell", "Resolve-DnsName", exited(1)}};
  ScriptedConnector connector{"connection timed out"};
  ScriptedHttp http;
  const auto items = run_basic_diagnosis(tools_of(runner), connector, http, direct);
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
