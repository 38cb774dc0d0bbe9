#include <gtest/gtest.h>

#include "diagnosis/wifi_check.hpp"
#include "diagnosis/wifi_link.hpp"
#include "support/fakes.hpp"
#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::exited;
using testing::decoded_fixture;
using testing::ScriptedRunner;

std::vector<std::string> evidence_values(const DiagnosticResult& r) {
  std::vector<std::string> values;
  for (const auto& e : r.evidence) values.push_back(e.value);
  return values;
}

TEST(WifiLink, RecordedOutputs) {
  const auto strong = parse_wlan_interfaces(decoded_fixture("netsh-interfaces/connected-strong-en.txt"));
  const auto strong_item = wifi_item(strong, "1700000000");
  EXPECT_EQ(strong_item.status, DiagnosticStatus::ok);
  EXPECT_EQ(strong_item.evidence,
            (std::vector<EvidenceItem>{{"SSID", "SITE-OFFICE"},
                                       {"信号", "85%"},
                                       {"RSSI", "-58"},
                                       {"規格", "802.11ax"},
                                       {"チャンネル", "36"},
                                       {"認証", "WPA2-Personal"}}));

  // Windows 10: BSSID rather than AP BSSID, no Rssi line.
  const auto weak = wifi_item(parse_wlan_interfaces(decoded_fixture("netsh-interfaces/connected-weak-en.txt")), "1");
  EXPECT_EQ(weak.status, DiagnosticStatus::error);
  EXPECT_EQ(weak.summary, "Wi-Fi の電波が弱い状態です。");
  EXPECT_EQ(weak.evidence[1].value, "31%");
  EXPECT_EQ(weak.evidence[2].value, "未取得");

  const auto off = wifi_item(parse_wlan_interfaces(decoded_fixture("netsh-interfaces/disconnected-en.txt")), "1");
  EXPECT_EQ(off.status, DiagnosticStatus::unknown);
  EXPECT_EQ(off.evidence, (std::vector<EvidenceItem>{{"状態", "disconnected"}}));

  // The second interface is disconnected and its State comes last.
  const auto two = parse_wlan_interfaces(decoded_fixture("netsh-interfaces/two-interfaces-en.txt"));
  EXPECT_EQ(two.state, "disconnected");
  EXPECT_EQ(two.signal, "78%");
  EXPECT_EQ(wifi_item(two, "1").summary, "Wi-Fi 接続は確認できませんでした。");

  // Japanese keys are not read: only the ASCII SSID key matches.
  const auto ja = parse_wlan_interfaces(decoded_fixture("netsh-interfaces/ja-cp932.txt"));
  EXPECT_EQ(ja.state, "");
  EXPECT_FALSE(ja.ssid.empty());
  EXPECT_EQ(wifi_item(ja, "1").evidence, (std::vector<EvidenceItem>{{"状態", "未接続または未取得"}}));
}

TEST(WifiLink, KeysAndValues) {
  const auto link = parse_wlan_interfaces(
      "    State                  : Connected\r\n"
      "    SSID                   : \r\n"
      "    BSSID                  : 0a:3c:5e:71:20:11\r\n"
      "    Physical address       : 4a:7e:21:9c:05:d3\r\n"
      "    Signal                 : 5 5 % \r\n"
      "    signal                 : 10%\r\n"
      "    Radio type             : 802.11ac\r\n"
      "                             Software On\r\n"
      "    Channel                : 36");
  EXPECT_EQ(link.state, "Connected");
  EXPECT_EQ(link.ssid, "");
  EXPECT_EQ(link.signal, "55%");
  EXPECT_EQ(link.radio_type, "802.11ac");
  EXPECT_EQ(link.channel, "36");
  const auto item = wifi_item(link, "1");
  EXPECT_EQ(item.status, DiagnosticStatus::warning);
  EXPECT_EQ(evidence_values(item),
            (std::vector<std::string>{"未取得", "55%", "未取得", "802.11ac", "36", "未取得"}));
}

TEST(WifiLink, SignalPercent) {
  const struct {
    std::string signal;
    int percent;
  } cases[] = {
      {"85%", 85}, {"85%%", 85}, {"85 %", 85}, {"+70%", 70}, {"-5%", -5}, {"0%", 0},
      {"2147483647%", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648%", -1},
      {"99999999999999999999%", -1}, {"", -1}, {"%", -1}, {"+", -1}, {"-%", -1}, {"8 5%", -1},
      {"85%x", -1}, {"%85", -1}, {"８５%", -1}, {"\xE3\x80\x80" "85%", 85},
  };
  for (const auto& c : cases) EXPECT_EQ(signal_percent(c.signal), c.percent) << c.signal;
}

TEST(WifiItem, Thresholds) {
  const struct {
    std::string state;
    std::string signal;
    DiagnosticStatus status;
  } cases[] = {
      {"connected", "100%", DiagnosticStatus::ok},     {"connected", "70%", DiagnosticStatus::ok},
      {"connected", "69%", DiagnosticStatus::warning}, {"connected", "40%", DiagnosticStatus::warning},
      {"connected", "39%", DiagnosticStatus::error},   {"connected", "", DiagnosticStatus::error},
      {"CONNECTED", "85%", DiagnosticStatus::ok},      {"connected.", "85%", DiagnosticStatus::unknown},
      {"disconnected", "85%", DiagnosticStatus::unknown}, {"", "85%", DiagnosticStatus::unknown},
  };
  for (const auto& c : cases) {
    WifiLinkInfo link;
    link.state = c.state;
    link.signal = c.signal;
    const auto item = wifi_item(link, "1700000000");
    EXPECT_EQ(item.status, c.status) << c.state << " " << c.signal;
    EXPECT_EQ(item.id, "wifi");
    EXPECT_EQ(item.title, "Wi-Fi 状態");
    EXPECT_EQ(item.ran_at, "1700000000");
  }
  WifiLinkInfo no_signal;
  no_signal.state = "connected";
  EXPECT_EQ(wifi_item(no_signal, "1").evidence[1], (EvidenceItem{"信号", "未取得"}));
}

TEST(WifiItem, ReadFailures) {
  const struct {
    ToolRun run;
    std::string details;
  } cases[] = {
      {failure("No such file or directory (os error 2)"),
       "Wi-Fi 情報の読み取りに失敗しました。詳細: No such file or directory (os error 2)"},
      // No wireless interface: exit 1, the message on stdout, nothing on stderr.
      {exited(1, decoded_fixture("netsh-interfaces/no-wireless-en.txt")),
       "Wi-Fi 情報の読み取りに失敗しました。詳細: "},
      {exited(1, "", " The Wireless AutoConfig Service (wlansvc) is not running.\r\n"),
       "Wi-Fi 情報の読み取りに失敗しました。詳細: The Wireless AutoConfig Service (wlansvc) is not running."},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner{c.run};
    const auto link = read_wifi_link(runner);
    EXPECT_EQ(runner.calls, (std::vector<testing::Invocation>{{"netsh", "wlan", "show", "interfaces"}}));
    EXPECT_EQ(link.state, "");
    const auto item = wifi_item(link, "1");
    EXPECT_EQ(item.status, DiagnosticStatus::unknown);
    EXPECT_EQ(item.summary, "Wi-Fi 情報を取得できませんでした。");
    EXPECT_EQ(item.details, c.details);
    EXPECT_EQ(item.evidence, (std::vector<EvidenceItem>{{"確認方法", "netsh wlan show interfaces"}}));
  }
}

}  // namespace
}  // namespace korrin
