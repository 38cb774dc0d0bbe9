#include "tools/wifi_scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "support/arrivals.hpp"
#include "support/fakes.hpp"
#include "support/fixtures.hpp"
#include "system/text.hpp"

namespace korrin {
namespace {

using testing::cp932_fixture;
using testing::decoded_fixture;
using testing::exited;
using testing::tools_of;
using testing::FakeRunner;
using testing::MatchingRunner;
using testing::ToolCall;

WifiNetwork ap(std::string ssid, std::string bssid, std::string signal, std::string channel, std::string band,
               std::string radio, std::string auth) {
  return {std::move(ssid), std::move(bssid), std::move(signal), std::move(channel),
          std::move(band), std::move(radio), std::move(auth)};
}

// A network with only the fields the merge and the summary look at.
WifiNetwork seen(std::string bssid, std::string signal, std::string channel = "6") {
  return ap("X", std::move(bssid), std::move(signal), std::move(channel), "2.4 GHz", "802.11n", "Open");
}

std::vector<std::string> bssids(const std::vector<WifiNetwork>& networks) {
  std::vector<std::string> out;
  for (const auto& n : networks) out.push_back(n.bssid);
  return out;
}

TEST(MergeNetworkLists, OneEntryPerBssidStrongestKept) {
  // Letter case of the address is ignored; the stronger copy wins whichever
  // route it came from, and is reported as that route printed it.
  const auto merged = merge_network_lists({{seen("aa:bb:cc:00:00:01", "40%"), seen("aa:bb:cc:00:00:02", "30%")},
                                           {seen("AA:BB:CC:00:00:01", "60%"), seen("aa:bb:cc:00:00:02", "10%")}});
  EXPECT_EQ(bssids(merged), (std::vector<std::string>{"AA:BB:CC:00:00:01", "aa:bb:cc:00:00:02"}));
  EXPECT_EQ(merged[0].signal, "60%");
  EXPECT_EQ(merged[1].signal, "30%");

  // Equally strong copies: the earlier route's.
  auto first = seen("aa:00:00:00:00:01", "50%");
  first.ssid = "FIRST";
  const auto tie = merge_network_lists({{first}, {seen("AA:00:00:00:00:01", "50%")}});
  ASSERT_EQ(tie.size(), 1u);
  EXPECT_EQ(tie[0].ssid, "FIRST");

  // Equal signals end up in address order, not route order.
  const auto ordered = merge_network_lists(
      {{seen("cc:00:00:00:00:00", "50%"), seen("aa:00:00:00:00:00", "不明")}, {seen("bb:00:00:00:00:00", "50%")}});
  EXPECT_EQ(bssids(ordered), (std::vector<std::string>{"bb:00:00:00:00:00", "cc:00:00:00:00:00", "aa:00:00:00:00:00"}));

  EXPECT_TRUE(merge_network_lists({}).empty());
}

TEST(MergeNetworkLists, ThreeRoutesOfTheSameSurveyAndTheCap) {
  const auto office = parse_network_list(decoded_fixture("netsh-networks/office-en.txt"));
  EXPECT_EQ(merge_network_lists({office, office, office}), office);

  // 30 from each of two routes, half of them shared: 45 distinct, 30 kept.
  std::vector<WifiNetwork> a, b;
  for (int i = 0; i < 30; ++i) {
    char x[32], y[32];
    std::snprintf(x, sizeof x, "aa:00:00:00:00:%02x", i);
    std::snprintf(y, sizeof y, "aa:00:00:00:00:%02x", i + 15);
    a.push_back(seen(x, std::to_string(i) + "%"));
    b.push_back(seen(y, std::to_string(i + 15) + "%"));
  }
  const auto merged = merge_network_lists({a, b});
  ASSERT_EQ(merged.size(), 30u);
  EXPECT_EQ(merged.front().signal, "44%");
  EXPECT_EQ(merged.back().signal, "15%");
  const auto counted = merge_and_count({a, b});
  EXPECT_EQ(counted.networks, merged);
  EXPECT_EQ(counted.total_seen, 45u);
  // Letter case does not make a second access point.
  EXPECT_EQ(merge_and_count({{seen("AA:00:00:00:00:01", "5%")}, {seen("aa:00:00:00:00:01", "9%")}}).total_seen, 1u);
  EXPECT_EQ(merge_and_count({}).total_seen, 0u);

  // A route as read, all 40: its 30 strongest are merged, all 40 counted.
  const std::string many = decoded_fixture("netsh-networks/many-aps-en.txt");
  const auto whole = parse_whole_network_list(many);
  ASSERT_EQ(whole.size(), 40u);
  const auto cut = merge_and_count({whole, parse_network_list(many)});
  EXPECT_EQ(cut.networks, parse_network_list(many));
  EXPECT_EQ(cut.total_seen, 40u);
}

TEST(BuildChannelSummary, OrderCountsAndStrongest) {
  const std::vector<WifiNetwork> networks = {
      seen("a1", "80%", "6"),  seen("a2", "70%", "6"), seen("a3", "10%", "6"),  seen("b1", "90%", "11"),
      seen("b2", "20%", "11"), seen("b3", "不明", "11"), seen("c1", "50%", "1"),
  };
  const std::vector<ChannelSummary> expected = {{"11", 3, "90%"}, {"6", 3, "80%"}, {"1", 1, "50%"}};
  EXPECT_EQ(build_channel_summary(networks), expected);

  // Equal count and strength: channel text byte-wise, so "11" before "6";
  // a channel with only unreadable signals keeps 不明; unknown and blank
  // channels are skipped; of equal signals the first text is shown.
  const std::vector<WifiNetwork> more = {
      seen("a", "40%", "6"),   seen("b", "40%", "11"),   seen("c", "不明", "13"), seen("d", "99%", "不明"),
      seen("e", "99%", "  "),  seen("f", "+40%", "11"),  seen("g", "40%", "6"),   seen("h", "85 %", "13"),
  };
  const std::vector<ChannelSummary> expected_more = {{"11", 2, "40%"}, {"6", 2, "40%"}, {"13", 2, "不明"}};
  EXPECT_EQ(build_channel_summary(more), expected_more);

  std::vector<WifiNetwork> twelve;
  for (int c = 1; c <= 12; ++c) twelve.push_back(seen("x", std::to_string(c) + "%", std::to_string(c)));
  const auto capped = build_channel_summary(twelve);
  ASSERT_EQ(capped.size(), 10u);
  EXPECT_EQ(capped.front().channel, "12");
  EXPECT_EQ(capped.back().channel, "3");
}

TEST(ScanNearbyWifi, RunsEveryRouteAndCountsTheKeptOnes) {
  const std::string office = decoded_fixture("netsh-networks/office-en.txt");
  FakeRunner runner;
  runner.answers = {{"netsh", exited(0, office)}, {"powershell", exited(0, office)}, {"cmd", exited(0, office)}};
  const auto result = scan_nearby_wifi(tools_of(runner));
  // Each route, and the link beside them.
  const std::vector<ToolCall> calls = {
      {"cmd", {"/C", "netsh wlan show networks mode=bssid"}},
      {"netsh", {"wlan", "show", "interfaces"}},
      {"netsh", {"wlan", "show", "networks", "mode=bssid"}},
      {"powershell", {"-NoProfile", "-ExecutionPolicy", "Bypass", "-Command", "netsh wlan show networks mode=bssid"}},
  };
  // The reads run at once, so the calls come in any order.
  auto made = runner.calls;
  std::sort(made.begin(), made.end(), [](const ToolCall& a, const ToolCall& b) {
    return std::tie(a.program, a.arguments) < std::tie(b.program, b.arguments);
  });
  EXPECT_EQ(made, calls);
  EXPECT_EQ(result.count, 9u);
  EXPECT_EQ(result.total_seen, 9u);
  EXPECT_EQ(result.networks, parse_network_list(office));
  EXPECT_EQ(result.message, "周辺 Wi-Fi 情報を読み取りました (3 通りの方法で確認)");
  const std::vector<ChannelSummary> summary = {{"1", 2, "88%"},   {"36", 2, "85%"}, {"6", 2, "63%"},
                                               {"149", 1, "52%"}, {"11", 1, "47%"}, {"100", 1, "23%"}};
  EXPECT_EQ(result.channel_summary, summary);
}

// A flooded listing: a 10 MB SSID is cut where it is read, and past 1,000
// access point headers nothing more of a route's output is read.
TEST(ScanNearbyWifi, HugeListingsGiveASmallAnswer) {
  std::string listing = "SSID 1 : " + std::string(10u << 20, 'S') + "\r\n";
  for (int i = 0; i < 1500; ++i) {
    char bssid[32];
    std::snprintf(bssid, sizeof bssid, "02:00:00:00:%02x:%02x", i / 256, i % 256);
    // The strongest come last, past the bound.
    listing += "    BSSID " + std::to_string(i + 1) + " : " + bssid + "\r\n         Signal : " +
               std::to_string(i < 1000 ? 10 : 99) + "%\r\n";
  }
  FakeRunner runner;
  runner.answers = {{"netsh", exited(0, listing)}, {"powershell", exited(0, listing)}, {"cmd", exited(0, listing)}};
  const auto result = scan_nearby_wifi(tools_of(runner));
  EXPECT_LT(to_json(result).dump().size(), 64u << 10);
  ASSERT_EQ(result.networks.size(), kMaxNetworks);
  EXPECT_EQ(result.networks.front().ssid.size(), kToolFieldCap);
  for (const auto& n : result.networks) EXPECT_EQ(n.signal, "10%") << n.bssid;
}

const std::string kLocationDenied =
    "位置情報のアクセス許可がないため、Windows が周辺 Wi-Fi 情報の読み取りを許可しませんでした。"
    "設定 > プライバシーとセキュリティ > 位置情報 で「位置情報サービス」と"
    "「デスクトップ アプリに位置情報へのアクセスを許可する」をオンにしてください。";

TEST(ScanNearbyWifi, LocationPermissionRefusal) {
  const std::string texts[] = {decoded_fixture("netsh-networks/location-permission-en.txt"),
                               cp932_fixture("netsh-networks/location-permission-ja-cp932.txt")};
  for (const auto& text : texts) {
    for (const int code : {1, 0}) {
      FakeRunner runner;
      runner.answers = {{"netsh", exited(code, text)}};
      const auto result = scan_nearby_wifi(tools_of(runner));
      EXPECT_EQ(to_json(result).dump(),
                R"({"count":0,"networks":[],"channelSummary":[],"message":")" + kLocationDenied + R"(","cause":"location-permission","connectedBssid":null,"totalSeen":0})")
          << text;
    }
  }
  // A route that did answer wins over one that was refused.
  FakeRunner runner;
  runner.answers = {{"netsh", exited(1, texts[1])}, {"cmd", exited(0, decoded_fixture("netsh-networks/office-en.txt"))}};
  EXPECT_EQ(scan_nearby_wifi(tools_of(runner)).message, "周辺 Wi-Fi 情報を読み取りました (1 通りの方法で確認)");
}

TEST(ScanNearbyWifi, SkipsRoutesThatFailOrPrintNoSsid) {
  const std::string win10 = decoded_fixture("netsh-networks/win10-no-band-en.txt");
  const std::string denied = decoded_fixture("netsh-networks/location-permission-en.txt");
  struct Case {
    const char* name;
    std::map<std::string, ToolRun> answers;
    std::string message;
    std::uint64_t count;
  };
  const std::vector<Case> cases = {
      {"only the shell route", {{"netsh", exited(1, win10)}, {"cmd", exited(0, win10)}},
       "周辺 Wi-Fi 情報を読み取りました (1 通りの方法で確認)", 4},
      {"two routes", {{"netsh", exited(0, win10)}, {"powershell", exited(0, "BSSID 1 : aa:00:00:00:00:01")}, {"cmd", exited(0, denied)}},
       "周辺 Wi-Fi 情報を読み取りました (2 通りの方法で確認)", 5},
      {"nothing starts", {}, "Wi-Fi 情報を読み取れませんでした。Windows の Wi-Fi 一覧を開いて周辺のアクセスポイントが見えるか確認してください。", 0},
      {"location access off",
       {{"netsh", exited(1, denied)}, {"powershell", exited(0, denied)}, {"cmd", exited(0, denied)}},
       kLocationDenied, 0},
      {"SSID printed but no usable BSSID",
       {{"netsh", exited(0, "SSID 1 : A\nBSSID 1 : \n")}},
       "Wi-Fi 情報を読み取れませんでした。Windows の Wi-Fi 一覧を開いて周辺のアクセスポイントが見えるか確認してください。", 0},
  };
  for (const auto& c : cases) {
    FakeRunner runner;
    runner.answers = c.answers;
    const auto result = scan_nearby_wifi(tools_of(runner));
    EXPECT_EQ(runner.calls.size(), 4u) << c.name;  // three routes and the link
    EXPECT_EQ(result.message, c.message) << c.name;
    EXPECT_EQ(result.count, c.count) << c.name;
    EXPECT_EQ(result.networks.size(), c.count) << c.name;
    if (c.count == 0) {
      EXPECT_TRUE(result.channel_summary.empty()) << c.name;
    }
  }
}

TEST(ScanNearbyWifi, RoutesRunAtOnceAndMergeInRouteOrder) {
  // One access point, equally strong on every route but named differently:
  // the merge keeps the first route's copy. Each route answers only once the
  // later ones have answered, so they finish in reverse order.
  const auto survey = [](const std::string& name) {
    return exited(0, "SSID 1 : " + name + "\r\n    BSSID 1 : aa:00:00:00:00:01\r\n         Signal : 50%\r\n");
  };
  MatchingRunner runner{{"netsh", "", survey("FROM-NETSH")},
                        {"powershell", "", survey("FROM-POWERSHELL")},
                        {"cmd", "", survey("FROM-CMD")}};
  testing::Arrivals arrivals;
  bool overlapped = true;
  runner.on_call = [&](const testing::Invocation& call) {
    arrivals.arrive(call[0]);
    if (call[0] == "netsh") overlapped &= arrivals.wait_for({"powershell-done"});
    if (call[0] == "powershell") overlapped &= arrivals.wait_for({"cmd-done"});
    if (call[0] == "cmd") overlapped &= arrivals.wait_for({"netsh", "powershell"});
  };
  // Answered means returned from run_tool; the fake's own return is a
  // moment later, which is close enough for the order to be reversed.
  struct Announcing final : ProcessRunner {
    MatchingRunner& inner;
    testing::Arrivals& arrivals;
    Announcing(MatchingRunner& r, testing::Arrivals& a) : inner(r), arrivals(a) {}
    ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) override {
      auto run = inner.run_tool(program, arguments);
      arrivals.arrive(program + "-done");
      return run;
    }
  } announcing(runner, arrivals);
  const auto result = scan_nearby_wifi(tools_of(announcing));
  EXPECT_TRUE(overlapped) << "the routes did not run at the same time";
  ASSERT_EQ(result.networks.size(), 1u);
  EXPECT_EQ(result.networks[0].ssid, "FROM-NETSH");
  EXPECT_EQ(result.message, "周辺 Wi-Fi 情報を読み取りました (3 通りの方法で確認)");
}

// The connected access point comes from the link read in the same call: the
// BSSID of a connected interface (of the first connected one of two), in
// English and Japanese layouts; nothing without a link or when it cannot be read.
TEST(ScanNearbyWifi, ConnectedAccessPointAndTotalSeen) {
  const std::string office = decoded_fixture("netsh-networks/office-en.txt");
  const std::string many = decoded_fixture("netsh-networks/many-aps-en.txt");
  const std::string ja_networks = cp932_fixture("netsh-networks/ja-cp932.txt");
  const struct {
    const char* name;
    ToolRun link;
    std::string networks;
    std::optional<std::string> connected;
    std::uint64_t count, total_seen;
  } cases[] = {
      {"24H2 AP BSSID", exited(0, decoded_fixture("netsh-interfaces/connected-strong-en.txt")), office,
       "0a:3c:5e:71:20:11", 9, 9},
      {"Windows 10 BSSID", exited(0, decoded_fixture("netsh-interfaces/connected-weak-en.txt")), office,
       "1e:6f:30:a2:8b:44", 9, 9},
      {"two adapters, the first connected", exited(0, decoded_fixture("netsh-interfaces/two-interfaces-en.txt")),
       office, "0a:3c:5e:71:38:11", 9, 9},
      {"disconnected", exited(0, decoded_fixture("netsh-interfaces/disconnected-en.txt")), office, std::nullopt, 9, 9},
      {"no wireless interface", exited(1, decoded_fixture("netsh-interfaces/no-wireless-en.txt")), office,
       std::nullopt, 9, 9},
      {"netsh does not start", failure("not found"), office, std::nullopt, 9, 9},
      {"Japanese, code page 932", exited(0, cp932_fixture("netsh-interfaces/ja-cp932.txt")), ja_networks,
       "02:3b:5d:00:1a:05", 4, 4},
      // Read as lossy UTF-8 the state is lost, so no link is claimed.
      {"Japanese, lossy", exited(0, decoded_fixture("netsh-interfaces/ja-cp932.txt")), ja_networks, std::nullopt,
       4, 4},
      {"Japanese, location access off",
       exited(1, cp932_fixture("netsh-interfaces/location-permission-ja-cp932.txt")), ja_networks, std::nullopt, 4,
       4},
      {"40 access points, 30 kept", exited(0, decoded_fixture("netsh-interfaces/connected-strong-en.txt")), many,
       "0a:3c:5e:71:20:11", 30, 40},
  };
  for (const auto& c : cases) {
    MatchingRunner runner{{"netsh", "interfaces", c.link}, {"netsh", "networks", exited(0, c.networks)},
                          {"powershell", "", exited(1)}, {"cmd", "", exited(1)}};
    const auto result = scan_nearby_wifi(tools_of(runner));
    EXPECT_EQ(result.connected_bssid, c.connected) << c.name;
    EXPECT_EQ(result.count, c.count) << c.name;
    EXPECT_EQ(result.networks.size(), c.count) << c.name;
    EXPECT_EQ(result.total_seen, c.total_seen) << c.name;
    EXPECT_EQ(result.message, "周辺 Wi-Fi 情報を読み取りました (1 通りの方法で確認)") << c.name;
    // A fresh survey reads the same way on the tool path.
    EXPECT_EQ(to_json(scan_nearby_wifi(tools_of(runner), true)), to_json(result)) << c.name;
    EXPECT_EQ(runner.calls_of("netsh").size(), 4u) << c.name;
  }

  // A link without a BSSID line names no access point; a survey that read
  // nothing still says which one the PC is on.
  MatchingRunner bare{{"netsh", "interfaces", exited(0, "    State : connected\r\n    SSID : A\r\n")},
                      {"netsh", "networks", exited(0, office)}, {"powershell", "", exited(1)}, {"cmd", "", exited(1)}};
  EXPECT_EQ(scan_nearby_wifi(tools_of(bare)).connected_bssid, std::nullopt);
  MatchingRunner empty{{"netsh", "interfaces", exited(0, decoded_fixture("netsh-interfaces/connected-weak-en.txt"))},
                       {"netsh", "networks", exited(1)}, {"powershell", "", exited(1)}, {"cmd", "", exited(1)}};
  const auto nothing = scan_nearby_wifi(tools_of(empty));
  EXPECT_EQ(nothing.count, 0u);
  EXPECT_EQ(nothing.total_seen, 0u);
  EXPECT_EQ(nothing.connected_bssid, "1e:6f:30:a2:8b:44");
}

TEST(ScanNearbyWifi, JsonKeysInDeclaredOrder) {
  WifiScanResult result;
  result.count = 1;
  result.networks = {ap("A", "aa", "5%", "6", "2.4 GHz", "802.11n", "Open")};
  result.channel_summary = {{"6", 1, "5%"}};
  result.message = "m";
  result.networks[0].age_seconds = 4;
  result.connected_bssid = "aa";
  result.total_seen = 31;
  EXPECT_EQ(to_json(result).dump(),
            R"({"count":1,"networks":[{"ssid":"A","bssid":"aa","signal":"5%","channel":"6","band":"2.4 GHz",)"
            R"("radioType":"802.11n","authentication":"Open","ageSeconds":4}],"channelSummary":[{"channel":"6",)"
            R"("count":1,"strongestSignal":"5%"}],"message":"m","connectedBssid":"aa","totalSeen":31})");
}

}  // namespace
}  // namespace korrin
