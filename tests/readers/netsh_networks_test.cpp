#include "readers/netsh_networks.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::cp932_fixture;
using testing::decoded_fixture;

WifiNetwork ap(std::string ssid, std::string bssid, std::string signal, std::string channel, std::string band,
               std::string radio, std::string auth) {
  return {std::move(ssid), std::move(bssid), std::move(signal), std::move(channel),
          std::move(band), std::move(radio), std::move(auth)};
}


// n access points in one block, signals 1% .. n%, in text order.
std::string block_of(int n) {
  std::string text = "SSID 1 : MANY\r\n    Authentication : WPA2-Personal\r\n";
  for (int i = 1; i <= n; ++i) {
    char bssid[32];
    std::snprintf(bssid, sizeof bssid, "02:00:00:00:%02x:%02x", i / 256, i % 256);
    text += "    BSSID " + std::to_string(i) + " : " + bssid + "\r\n         Signal : " + std::to_string(i) +
            "%  \r\n         Channel : " + std::to_string(i % 13 + 1) + " \r\n";
  }
  return text;
}

TEST(ParseNetworkList, RecordedOfficeSurveyStrongestFirst) {
  const auto networks = parse_network_list(decoded_fixture("netsh-networks/office-en.txt"));
  const std::vector<WifiNetwork> expected = {
      ap("SITE-OFFICE", "0a:3c:5e:71:20:10", "88%", "1", "2.4 GHz", "802.11ax", "WPA2-Personal"),
      ap("SITE-GUEST", "0e:3c:5e:71:20:10", "87%", "1", "2.4 GHz", "802.11ax", "Open"),
      ap("SITE-OFFICE", "0a:3c:5e:71:20:11", "85%", "36", "5 GHz", "802.11ax", "WPA2-Personal"),
      ap("SITE-GUEST", "0e:3c:5e:71:20:11", "84%", "36", "5 GHz", "802.11ax", "Open"),
      ap("DIRECT-6A-Printer-3F", "7e:4d:aa:61:0b:6a", "63%", "6", "2.4 GHz", "802.11n", "WPA2-Personal"),
      ap("SITE-OFFICE", "0a:3c:5e:71:38:11", "52%", "149", "5 GHz", "802.11ax", "WPA2-Personal"),
      ap("SITE-OFFICE", "0a:3c:5e:71:38:10", "47%", "11", "2.4 GHz", "802.11ax", "WPA2-Personal"),
      ap("Hidden network", "12:9d:4b:e0:6a:f2", "40%", "6", "2.4 GHz", "802.11n", "WPA2-Personal"),
      ap("Hidden network", "12:9d:4b:e0:6a:f3", "23%", "100", "5 GHz", "802.11ac", "WPA2-Personal"),
  };
  EXPECT_EQ(networks, expected);
}

TEST(ParseNetworkList, OtherRecordedLayouts) {
  // Older drivers print no Band line.
  const auto win10 = parse_network_list(decoded_fixture("netsh-networks/win10-no-band-en.txt"));
  ASSERT_EQ(win10.size(), 4u);
  EXPECT_EQ(win10[0], ap("SHOPFLOOR", "22:8a:41:0c:3e:d0", "74%", "48", "不明", "802.11ac", "WPA2-Personal"));
  EXPECT_EQ(win10[3], ap("CAFE-FREE", "36:15:c9:7e:02:a8", "22%", "6", "不明", "802.11g", "Open"));

  // Only the ASCII header keys survive the code page: names and addresses
  // are read, everything else is unknown, in text order (all signals -1).
  const auto ja = parse_network_list(decoded_fixture("netsh-networks/ja-cp932.txt"));
  const std::vector<WifiNetwork> expected_ja = {
      ap("GENBA-AP-5G", "02:3b:5d:00:1a:05", "不明", "不明", "不明", "不明", "不明"),
      ap("GENBA-AP-5G", "02:3b:5d:00:2c:05", "不明", "不明", "不明", "不明", "不明"),
      ap("GENBA-AP-2G", "02:3b:5d:00:1a:04", "不明", "不明", "不明", "不明", "不明"),
      ap("FREE_SPOT_JP", "5e:c7:20:8a:13:f9", "不明", "不明", "不明", "不明", "不明"),
  };
  EXPECT_EQ(ja, expected_ja);

  // 40 access points: the 10 weakest (16% and below) drop out.
  const auto many = parse_network_list(decoded_fixture("netsh-networks/many-aps-en.txt"));
  ASSERT_EQ(many.size(), 30u);
  EXPECT_EQ(many.front().signal, "88%");
  EXPECT_EQ(many.back().signal, "17%");
  for (std::size_t i = 1; i < many.size(); ++i) {
    EXPECT_GE(signal_sort_value(many[i - 1].signal), signal_sort_value(many[i].signal)) << i;
  }
  const auto wifi7 = std::find_if(many.begin(), many.end(), [](const WifiNetwork& n) { return n.band == "6 GHz"; });
  ASSERT_NE(wifi7, many.end());
  EXPECT_EQ(wifi7->channel, "37");
  EXPECT_EQ(wifi7->radio_type, "802.11be");

  EXPECT_TRUE(parse_network_list(decoded_fixture("netsh-networks/location-permission-en.txt")).empty());
}

TEST(ParseNetworkList, BlocksNamesAndAuthentication) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<WifiNetwork> expected;
  };
  const std::vector<Case> cases = {
      {"hidden network header, blank or ideographic space",
       "SSID 1 : \nAuthentication : Open\nBSSID 1 : aa:00:00:00:00:01\nSSID 2 :\u3000\nBSSID 1 : aa:00:00:00:00:02\n",
       {ap("Hidden network", "aa:00:00:00:00:01", "不明", "不明", "不明", "不明", "Open"),
        ap("Hidden network", "aa:00:00:00:00:02", "不明", "不明", "不明", "不明", "不明")}},
      {"authentication after a BSSID changes it and the later ones, not the earlier",
       "SSID 1 : A\nBSSID 1 : aa:00:00:00:00:01\nAuthentication : Open\nBSSID 2 : aa:00:00:00:00:02\n"
       "BSSID 3 : aa:00:00:00:00:03\nauthentication : WPA3-Personal\nBSSID 4 : aa:00:00:00:00:04\n",
       {ap("A", "aa:00:00:00:00:01", "不明", "不明", "不明", "不明", "Open"),
        ap("A", "aa:00:00:00:00:02", "不明", "不明", "不明", "不明", "Open"),
        ap("A", "aa:00:00:00:00:03", "不明", "不明", "不明", "不明", "WPA3-Personal"),
        ap("A", "aa:00:00:00:00:04", "不明", "不明", "不明", "不明", "WPA3-Personal")}},
      {"a new network header clears the authentication",
       "SSID 1 : A\nAuthentication : Open\nSSID 2 : B\nBSSID 1 : aa:00:00:00:00:01\n",
       {ap("B", "aa:00:00:00:00:01", "不明", "不明", "不明", "不明", "不明")}},
      {"an empty BSSID value opens an access point that is dropped with its lines",
       "SSID 1 : A\nBSSID 1 : aa:00:00:00:00:01\nSignal : 50%\nBSSID 2 :   \nSignal : 99%\nChannel : 11\n"
       "BSSID 3 : aa:00:00:00:00:03\nChannel : 1\n",
       {ap("A", "aa:00:00:00:00:01", "50%", "不明", "不明", "不明", "不明"),
        ap("A", "aa:00:00:00:00:03", "不明", "1", "不明", "不明", "不明")}},
      {"keys that only begin with a field name, other letter case, rates and load lines change nothing",
       "SSID 1 : A\nBSSID 1 : aa:00:00:00:00:01\nSignal : 40%\nChannel : 6\nChannel Utilization: 131 (51 %)\n"
       "Channel utilization : 9\nSignal strength : 99%\nsignal : 98%\nCHANNEL : 3\nRadio Type : x\n"
       "Basic rates (Mbps) : 1 2\nBss Load:\nConnected Stations:  7\n",
       {ap("A", "aa:00:00:00:00:01", "40%", "6", "不明", "不明", "不明")}},
      {"later lines overwrite, fields before any BSSID are lost, colons stay in values",
       "Signal : 10%\nSSID 1 : A:B\nChannel : 9\nBSSID 1 : AA:00:00:00:00:01\nSignal : 10%\nSignal : 20%\n"
       "Radio type : 802.11ax\nBand : 5 GHz\nChannel : 36\n",
       {ap("A:B", "AA:00:00:00:00:01", "20%", "36", "5 GHz", "802.11ax", "不明")}},
      {"headers: digits only after the prefix, case-sensitive prefixes",
       "SSID 1 : A\nSSID name : B\nssid 2 : C\nBSSID x : aa:00:00:00:00:09\nbssid 1 : aa:00:00:00:00:08\n"
       "BSSID : aa:00:00:00:00:01\nSSID12 : D\nBSSID   7 : aa:00:00:00:00:02\n",
       {ap("A", "aa:00:00:00:00:01", "不明", "不明", "不明", "不明", "不明"),
        ap("D", "aa:00:00:00:00:02", "不明", "不明", "不明", "不明", "不明")}},
      {"equal signals keep the order of the text; a last line without a line feed counts",
       "SSID 1 : A\r\nBSSID 1 : aa:00:00:00:00:01\r\nSignal : 50%\r\nBSSID 2 : aa:00:00:00:00:02\r\nSignal : 70%\r\n"
       "BSSID 3 : aa:00:00:00:00:03\r\nSignal : 50%\r\nBSSID 4 : aa:00:00:00:00:04",
       {ap("A", "aa:00:00:00:00:02", "70%", "不明", "不明", "不明", "不明"),
        ap("A", "aa:00:00:00:00:01", "50%", "不明", "不明", "不明", "不明"),
        ap("A", "aa:00:00:00:00:03", "50%", "不明", "不明", "不明", "不明"),
        ap("A", "aa:00:00:00:00:04", "不明", "不明", "不明", "不明", "不明")}},
      {"nothing usable", "There is no wireless interface on the system.\r\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_network_list(c.text), c.expected) << c.name;
}

TEST(ParseNetworkList, ThirtyFiveAccessPointsKeepTheThirtyStrongest) {
  const auto networks = parse_network_list(block_of(35));
  ASSERT_EQ(networks.size(), 30u);
  EXPECT_EQ(networks.front().signal, "35%");
  EXPECT_EQ(networks.back().signal, "6%");
}

TEST(SignalSortValue, Table) {
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"85%", 85},         {" 85%  ", 85},     {"85%%", 85},   {"85", 85},       {"0%", 0},
      {"+5%", 5},          {"-5%", -5},        {"85 %", -1},   {"", -1},         {"   ", -1},
      {"不明", -1},        {"%", -1},          {"+", -1},      {"+-5", -1},      {"++5", -1},
      {"5.5%", -1},        {"%85", -1},        {"2147483647%", 2147483647},      {"2147483648", -1},
      {"-2147483648", -2147483647 - 1},        {"-2147483649", -1},              {"\u300090%\u3000", 90},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(signal_sort_value(text), value) << "[" << text << "]";
}

TEST(ParseNetworkList, JapaneseKeys) {
  // Windows 10: 無線タイプ, no バンド line.
  const std::vector<WifiNetwork> expected_ja = {
      ap("GENBA-AP-5G", "02:3b:5d:00:1a:05", "90%", "40", "不明", "802.11ac", "WPA2-パーソナル"),
      ap("GENBA-AP-2G", "02:3b:5d:00:1a:04", "81%", "6", "不明", "802.11n", "WPA2-パーソナル"),
      ap("GENBA-AP-5G", "02:3b:5d:00:2c:05", "46%", "100", "不明", "802.11ac", "WPA2-パーソナル"),
      ap("FREE_SPOT_JP", "5e:c7:20:8a:13:f9", "34%", "13", "不明", "802.11n", "オープン"),
  };
  EXPECT_EQ(parse_network_list(cp932_fixture("netsh-networks/ja-cp932.txt")), expected_ja);

  // Windows 11: English-width padding and a バンド line per access point.
  const std::vector<WifiNetwork> expected_win11 = {
      ap("KOUJOU-NET", "02:5a:c3:10:22:01", "88%", "52", "5 GHz", "802.11ax", "WPA2-パーソナル"),
      ap("KOUJOU-NET", "02:5a:c3:10:22:00", "71%", "1", "2.4 GHz", "802.11ax", "WPA2-パーソナル"),
      ap("Hidden network", "12:5a:c3:10:22:07", "40%", "100", "5 GHz", "802.11ax", "WPA3-パーソナル"),
  };
  EXPECT_EQ(parse_network_list(cp932_fixture("netsh-networks/ja-win11-cp932.txt")), expected_win11);

  // The radio type under the key show interfaces uses; header and count
  // lines in any wording change nothing.
  EXPECT_EQ(parse_network_list("現在 1 個のネットワークが表示されています。 : x\r\nSSID 1 : A\r\n    認証 : オープン\r\n"
                               "    BSSID 1 : aa:00:00:00:00:01\r\n         無線の種類 : 802.11g\r\n"
                               "         チャネル使用率 : 5\r\n"),
            (std::vector<WifiNetwork>{ap("A", "aa:00:00:00:00:01", "不明", "不明", "不明", "802.11g", "オープン")}));
}

}  // namespace
}  // namespace korrin
