#include "readers/netsh_interfaces.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnosis/wifi_check.hpp"
#include "support/fakes.hpp"
#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::cp932_fixture;
using testing::decoded_fixture;
using testing::exited;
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
  EXPECT_EQ(weak.summary, "Wi-Fi の信号が弱い状態です。");
  EXPECT_EQ(weak.evidence[1].value, "31%");
  EXPECT_EQ(weak.evidence[2].value, "未取得");

  const auto off = wifi_item(parse_wlan_interfaces(decoded_fixture("netsh-interfaces/disconnected-en.txt")), "1");
  EXPECT_EQ(off.status, DiagnosticStatus::unknown);
  EXPECT_EQ(off.evidence, (std::vector<EvidenceItem>{{"状態", "disconnected"}}));

  // The USB adapter listed first is connected; the built-in one after it is not.
  const auto two = parse_wlan_interfaces(decoded_fixture("netsh-interfaces/two-interfaces-en.txt"));
  EXPECT_EQ(two.state, "connected");
  EXPECT_EQ(two.signal, "78%");
  EXPECT_EQ(wifi_item(two, "1").status, DiagnosticStatus::ok);

  // Japanese read from code page 932.
  const auto ja_item = wifi_item(parse_wlan_interfaces(cp932_fixture("netsh-interfaces/ja-cp932.txt")), "1");
  EXPECT_EQ(ja_item.status, DiagnosticStatus::ok);
  EXPECT_EQ(ja_item.evidence, (std::vector<EvidenceItem>{{"SSID", "GENBA-AP-5G"},
                                                         {"信号", "90%"},
                                                         {"RSSI", "未取得"},
                                                         {"規格", "802.11ac"},
                                                         {"チャンネル", "40"},
                                                         {"認証", "WPA2-パーソナル"}}));

  // Read as lossy UTF-8 (POSIX) the Japanese keys are lost: only the ASCII SSID key matches.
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

// Raw controls become U+FFFD and a field is cut at 256 bytes where it is read.
TEST(WifiLink, ControlsReplacedAndFieldsCapped) {
  const auto link = parse_wlan_interfaces("    State : connected\r\n    SSID : Of" + std::string(1, '\0') +
                                          "fice\x1b[31m\r\n    Channel : " + std::string(1u << 20, '6') + "\r\n");
  EXPECT_EQ(link.ssid, "Of\uFFFDfice\uFFFD[31m");
  EXPECT_EQ(link.channel, std::string(253, '6') + "…");
}

// One block per interface from its Name line: the first connected one, else
// the last one listed.
TEST(WifiLink, InterfaceBlocks) {
  const auto en = [](std::string name, std::string state, std::string ssid, std::string signal) {
    std::string text = "    Name                   : " + name + "\r\n    State                  : " + state + "\r\n";
    if (!ssid.empty()) text += "    SSID                   : " + ssid + "\r\n";
    if (!signal.empty()) text += "    Signal                 : " + signal + "\r\n";
    return text + "\r\n";
  };
  const auto ja = [](std::string name, std::string state, std::string ssid, std::string signal) {
    std::string text = "    名前                   : " + name + "\r\n    状態                   : " + state + "\r\n";
    if (!ssid.empty()) text += "    SSID                   : " + ssid + "\r\n";
    if (!signal.empty()) text += "    シグナル               : " + signal + "\r\n";
    return text + "\r\n";
  };
  const std::string en_header = "\r\nThere are 2 interfaces on the system: \r\n\r\n";
  const std::string ja_header = "\r\nシステムに 2 インターフェイスがあります: \r\n\r\n";
  const struct {
    const char* name;
    std::string text;
    std::string state, ssid, signal;
  } cases[] = {
      {"connected first", en_header + en("Wi-Fi 2", "connected", "USB", "78%") + en("Wi-Fi", "disconnected", "", ""),
       "connected", "USB", "78%"},
      {"connected second", en_header + en("Wi-Fi", "disconnected", "", "") + en("Wi-Fi 2", "connected", "USB", "60%"),
       "connected", "USB", "60%"},
      {"none connected", en_header + en("Wi-Fi 2", "disconnected", "OLD", "50%") + en("Wi-Fi", "disconnecting", "", ""),
       "disconnecting", "", ""},
      {"one interface", en("Wi-Fi", "connected", "OFFICE", "85%"), "connected", "OFFICE", "85%"},
      {"no Name line", "    State : connected\r\n    Signal : 70%\r\n", "connected", "", "70%"},
      {"Japanese, connected first",
       ja_header + ja("Wi-Fi 2", "接続されました", "GENBA", "90%") + ja("Wi-Fi", "切断されました", "", ""),
       "接続されました", "GENBA", "90%"},
      {"Japanese, connected second",
       ja_header + ja("Wi-Fi", "切断されました", "", "") + ja("Wi-Fi 2", "接続されました", "GENBA", "45%"),
       "接続されました", "GENBA", "45%"},
      {"Japanese, none connected",
       ja_header + ja("Wi-Fi 2", "切断されました", "OLD", "30%") + ja("Wi-Fi", "切断されました", "", ""),
       "切断されました", "", ""},
      {"Japanese, one interface", ja("Wi-Fi", "接続されました", "GENBA", "90%"), "接続されました", "GENBA", "90%"},
  };
  for (const auto& c : cases) {
    const auto link = parse_wlan_interfaces(c.text);
    EXPECT_EQ(link.state, c.state) << c.name;
    EXPECT_EQ(link.ssid, c.ssid) << c.name;
    EXPECT_EQ(link.signal, c.signal) << c.name;
  }
  EXPECT_EQ(wifi_item(parse_wlan_interfaces(cases[6].text), "1").status, DiagnosticStatus::warning);
  EXPECT_EQ(wifi_item(parse_wlan_interfaces(cases[7].text), "1").evidence,
            (std::vector<EvidenceItem>{{"状態", "切断されました"}}));
}

TEST(WifiLink, LocationPermissionRefusal) {
  // 24H2 show interfaces in English (as transcribed; no recorded file) and Japanese.
  const std::string en =
      "\r\nNetwork shell commands need location permission to access WLAN information. Turn on Location "
      "services on the Location page in Privacy & security settings.\r\n\r\nHere is the URI for the Location "
      "page in the Settings app: ms-settings:privacy-location\r\n\r\nFunction WlanQueryInterface returns error 5:\r\n"
      "Access is denied.\r\n";
  const std::string ja = cp932_fixture("netsh-interfaces/location-permission-ja-cp932.txt");
  for (const auto& run : {exited(1, en), exited(1, ja), exited(0, ja), exited(1, "", "Location Permission denied")}) {
    ScriptedRunner runner{run};
    const auto link = read_wifi_link(runner);
    ASSERT_TRUE(link.ok()) << run->stdout_text;
    EXPECT_TRUE(link->location_denied) << run->stdout_text;
    const auto item = wifi_item(link, "1");
    EXPECT_EQ(item.status, DiagnosticStatus::warning);
    EXPECT_EQ(item.summary, "位置情報へのアクセスがオフのため、Wi-Fi 情報を読み取れませんでした。");
    EXPECT_EQ(item.details,
              "位置情報へのアクセスがオフになっているため、Windows が Wi-Fi 情報の読み取りを許可しませんでした。");
    EXPECT_EQ(item.suggestion,
              "設定 > プライバシーとセキュリティ > 位置情報 で「位置情報サービス」と"
              "「デスクトップ アプリに位置情報へのアクセスを許可する」をオンにしてください。");
    EXPECT_EQ(item.evidence, (std::vector<EvidenceItem>{{"確認方法", "netsh wlan show interfaces"},
                                                        {"原因", "位置情報のアクセス許可がありません"}}));
    // The page offers the settings button from this field, never from the texts.
    EXPECT_EQ(to_json(item).back(), "location-permission");
    EXPECT_EQ(std::prev(to_json(item).end()).key(), "cause");
  }
  // Other refusals keep the read-failed item; "location" alone is not the
  // cause, and a connected link named after it is still read.
  ScriptedRunner other{exited(1, "", "Wrong location of the profile.")};
  EXPECT_FALSE(read_wifi_link(other).ok());  // a failed read, not the refusal
  ScriptedRunner named{exited(0, "    State : connected\r\n    SSID : location permission\r\n    Signal : 80%\r\n")};
  const auto link = read_wifi_link(named);
  ASSERT_TRUE(link.ok());
  EXPECT_FALSE(link->location_denied);
  EXPECT_EQ(link->ssid, "location permission");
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

}  // namespace
}  // namespace korrin
