#include "report/work_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/dispatcher.hpp"
#include "report/evidence_mask.hpp"
#include "report/ping_figures.hpp"
#include "report/report_text.hpp"
#include "support/fixtures.hpp"
#include "tools/port_check.hpp"

namespace korrin {
namespace {

const LocalTime kCreated{2026, 12, 16, 21, 57, 38, 540};
constexpr const char* kHeader =
    "現場作業レポート\r\n作成日時: 2026-12-16 21:57:38 (UTC+09:00)\r\n共有形式: 詳細情報を含む\r\nPC 名: FIELD-PC01\r\n\r\n";

// A reply's own time is its wall time unless given.
json sample(std::uint64_t sequence, bool success, std::uint64_t ms, const std::string& message,
            std::optional<std::uint64_t> reply_ms = std::nullopt) {
  json j = {{"sequence", sequence}, {"success", success}, {"elapsedMs", ms}, {"message", message}};
  if (success) j["replyMs"] = reply_ms.value_or(ms);
  return j;
}

// One answer per view, as the commands give them.
json diagnosis_json() {
  return to_json(std::vector<DiagnosticResult>{make_result(
      "wifi", "Wi-Fi 接続", DiagnosticStatus::warning, "電波が弱い", "距離\r\n障害物", "近づく",
      {make_evidence("SSID", "<b>Office</b>"), make_evidence("アダプター", "Wi-Fi 2"),
       make_evidence("BSSID", "aa:bb-cc:dd-ee:ff")},
      "1797425858")});
}
json stability_json() {
  return {{"target", "192.168.10.1"}, {"sent", 5},        {"received", 4},
          {"lossPercent", 20},        {"averageMs", 11},  {"samples", {sample(1, true, 10, "応答あり"),
                                                                       sample(2, false, 2000, "192.168.10.1 から応答がありません"),
                                                                       sample(3, true, 12, "応答あり"),
                                                                       sample(4, true, 11, "応答あり"),
                                                                       sample(5, true, 13, "応答あり")}}};
}
json ping_json() {
  return {{"target", "10.20.30.40"},
          {"samples", {sample(1, true, 31, "応答あり", 1), sample(2, false, 1000, "10.20.30.40 から応答なし"),
                       sample(3, true, 9, "応答あり", 2), sample(4, true, 4, "応答あり")}}};
}
json wifi_json() {
  json networks = json::array();
  networks.push_back({{"ssid", "Site<AP>&"},
                      {"bssid", "0a:1b:2c:3d:4e:5f"},
                      {"signal", "90%"},
                      {"channel", "36"},
                      {"band", "5 GHz"},
                      {"radioType", "802.11ax"},
                      {"authentication", "WPA2-Personal"}});
  for (int i = 0; i < 11; ++i) {
    const std::string n = std::to_string(10 + i);
    networks.push_back({{"ssid", "Guest" + n},
                        {"bssid", "00-11-22-33-44-" + n},
                        {"signal", std::to_string(80 - i) + "%"},
                        {"channel", "6"},
                        {"band", "2.4 GHz"},
                        {"radioType", "802.11n"},
                        {"authentication", "Open"}});
  }
  return {{"count", 12},
          {"networks", networks},
          {"channelSummary",
           {{{"channel", "6"}, {"count", 11}, {"strongestSignal", "80%"}},
            {{"channel", "36"}, {"count", 1}, {"strongestSignal", "90%"}}}},
          {"message", "周辺 Wi-Fi 情報を読み取りました。1経路で確認"}};
}
json lan_json() {
  return {{"count", 2},
          {"devices",
           {{{"ipAddress", "192.168.10.1"}, {"macAddress", "00-1A-2B-3C-4D-5E"}, {"entryType", "dynamic"},
             {"interface", "192.168.10.23"}},
            {{"ipAddress", "192.168.10.255"}, {"macAddress", "ff-ff-ff-ff-ff-ff"}, {"entryType", "static"},
             {"interface", "192.168.10.23"}}}},
          {"message", "LAN 内で既に確認済みの端末情報を読み取りました。"}};
}
json ports_json() {
  json ports = json::array();
  for (const auto& row : kCommonPorts) {
    const bool open = row.port == 80;
    ports.push_back({{"port", row.port},
                     {"label", row.label},
                     {"open", open},
                     {"status", open ? "開いている可能性があります" : "閉じている、または応答がありません"},
                     {"elapsedMs", open ? 1 : 700}});
  }
  return {{"target", "192.168.10.1"},
          {"checkedCount", 6},
          {"ports", ports},
          {"message", "代表ポートだけを確認しました。結果は「開いている可能性がある」と見てください。"}};
}

json all_sections(bool masked) {
  return {{"masked", masked}, {"diagnosis", diagnosis_json()}, {"stability", stability_json()}, {"ping", ping_json()},
          {"wifi", wifi_json()}, {"lan", lan_json()},               {"ports", ports_json()}};
}

template <class T>
T must(Expected<T> decoded) {
  if (!decoded) throw std::runtime_error(decoded.error());
  return std::move(decoded).value();
}

// The input as the command decodes it.
WorkReportInput decoded(const json& args) {
  WorkReportInput in;
  in.masked = args.at("masked").get<bool>();
  if (args.contains("diagnosis")) in.diagnosis = must(decode_results(args["diagnosis"]));
  if (args.contains("diagnosisBefore") && !args["diagnosisBefore"].is_null()) {
    in.diagnosis_before = must(decode_results(args["diagnosisBefore"]));
  }
  if (args.contains("stability")) in.stability = must(decode_stability_result(args["stability"]));
  if (args.contains("ping")) in.ping = must(decode_continuous_ping(args["ping"]));
  if (args.contains("wifi")) in.wifi = must(decode_wifi_scan_result(args["wifi"]));
  if (args.contains("lan")) in.lan = must(decode_lan_neighbors_result(args["lan"]));
  if (args.contains("ports")) in.ports = must(decode_port_check_result(args["ports"]));
  return in;
}

std::string report_of(const json& args) { return build_work_report_text(decoded(args), kCreated, "FIELD-PC01"); }

// The text between "# <number> ..." and the next section heading (or the end).
std::string section_of(const std::string& text, int number) {
  const std::string heading = "\r\n# " + std::to_string(number) + " ";
  const std::size_t start = text.find(heading);
  if (start == std::string::npos) return "";
  const std::size_t next = text.find("\r\n# ", start + heading.size());
  return text.substr(start + 2, next == std::string::npos ? std::string::npos : next + 2 - start - 2);
}

const char* const kNotDone[] = {"# 1 基本診断\r\n未実施\r\n\r\n",   "# 2 ルーター安定性\r\n未実施\r\n\r\n",
                                "# 3 継続 ping\r\n未実施\r\n\r\n",  "# 4 周辺 Wi-Fi\r\n未実施\r\n\r\n",
                                "# 5 LAN 機器\r\n未実施\r\n\r\n",   "# 6 ポート確認\r\n未実施\r\n"};

TEST(WorkReportText, NothingMeasuredIsTheHeaderAndSixNotDone) {
  std::string expected = kHeader;
  for (const char* section : kNotDone) expected += section;
  EXPECT_EQ(report_of({{"masked", false}}), expected);
  EXPECT_EQ(report_of({{"masked", true}}).rfind(
                "現場作業レポート\r\n作成日時: 2026-12-16 21:57:38 (UTC+09:00)\r\n共有形式: マスク済み\r\n"
                "PC 名: [マスク済み]\r\n\r\n# 1 基本診断\r\n未実施\r\n",
                0),
            0u);
}

TEST(WorkReportText, EachSectionAlone) {
  const std::pair<const char*, std::string> cases[] = {
      {"diagnosis",
       "# 1 基本診断\r\n## Wi-Fi 接続 [注意]\r\n状態: 電波が弱い\r\n考えられること: 距離\r\n障害物\r\n次にすること: 近づく\r\n"
       "確認した情報:\r\n- SSID: <b>Office</b>\r\n- アダプター: Wi-Fi 2\r\n- BSSID: aa:bb-cc:dd-ee:ff\r\n\r\n"},
      {"stability",
       "# 2 ルーター安定性\r\n対象: 192.168.10.1\r\n応答: 4 / 5\r\n損失: 20%\r\n平均: 11 ms\r\n最大: 13 ms\r\n"
       "- 1回目: 応答あり / 10 ms / 応答あり\r\n- 2回目: 応答なし / 2000 ms / 192.168.10.1 から応答がありません\r\n"
       "- 3回目: 応答あり / 12 ms / 応答あり\r\n- 4回目: 応答あり / 11 ms / 応答あり\r\n"
       "- 5回目: 応答あり / 13 ms / 応答あり\r\n\r\n"},
      {"ping",
       "# 3 継続 ping\r\n対象: 10.20.30.40\r\n送信: 4\r\n受信: 3\r\n損失: 25%\r\n"
       "最小: 1 ms / 平均: 2 ms / 最大: 4 ms / p95: 4 ms / ジッター: 2 ms\r\n損失したサンプル: 2回目\r\n\r\n"},
      {"lan",
       "# 5 LAN 機器\r\nLAN 内で既に確認済みの端末情報を読み取りました。\r\n機器: 2 件\r\n"
       "- 192.168.10.1 / 00-1A-2B-3C-4D-5E / dynamic / IF 192.168.10.23\r\n"
       "- 192.168.10.255 / ff-ff-ff-ff-ff-ff / static / IF 192.168.10.23\r\n\r\n"},
      {"ports",
       "# 6 ポート確認\r\n対象: 192.168.10.1\r\n"
       "- 22 SSH: 閉じている、または応答がありません (700 ms)\r\n- 53 DNS: 閉じている、または応答がありません (700 ms)\r\n"
       "- 80 Web: 開いている可能性があります (1 ms)\r\n"
       "- 443 Web secure: 閉じている、または応答がありません (700 ms)\r\n"
       "- 445 Windows file sharing: 閉じている、または応答がありません (700 ms)\r\n"
       "- 3389 Remote desktop: 閉じている、または応答がありません (700 ms)\r\n"
       "代表ポートだけを確認しました。結果は「開いている可能性がある」と見てください。\r\n"},
  };
  const char* keys[] = {"diagnosis", "stability", "ping", "wifi", "lan", "ports"};
  for (const auto& [key, section] : cases) {
    SCOPED_TRACE(key);
    json args = all_sections(false);
    for (const char* other : keys) {
      if (std::string(other) != key) args.erase(other);
    }
    const std::string text = report_of(args);
    std::string expected = kHeader;
    for (int i = 0; i < 6; ++i) expected += std::string(keys[i]) == key ? section : std::string(kNotDone[i]);
    EXPECT_EQ(text, expected);
  }
}

// A re-run keeps the first run: section 1 lists it as 作業前 with the local
// time it ran, then the current run as 作業後. Without a first run (absent,
// null or empty) the section is what one run gives.
TEST(WorkReportText, ADiagnosisRunTwiceListsBothRuns) {
  const std::string before_items =
      "## Wi-Fi 接続 [注意]\r\n状態: 電波が弱い\r\n考えられること: 距離\r\n障害物\r\n次にすること: 近づく\r\n"
      "確認した情報:\r\n- SSID: <b>Office</b>\r\n- アダプター: Wi-Fi 2\r\n- BSSID: aa:bb-cc:dd-ee:ff\r\n\r\n";
  const json after = to_json(std::vector<DiagnosticResult>{
      make_result("wifi", "Wi-Fi 接続", DiagnosticStatus::ok, "良好", "なし", "なし", {}, "1797426000")});
  const std::string after_items = "## Wi-Fi 接続 [正常]\r\n状態: 良好\r\n考えられること: なし\r\n次にすること: なし\r\n\r\n";
  const std::string ran = local_time_text(local_time_at(std::chrono::system_clock::from_time_t(1797425858)));

  const json one_run = {{"masked", false}, {"diagnosis", after}};
  const std::string single = report_of(one_run);
  ASSERT_EQ(section_of(single, 1), "# 1 基本診断\r\n" + after_items);
  for (const json& none : {json(nullptr), json::array()}) {
    json args = one_run;
    args["diagnosisBefore"] = none;
    EXPECT_EQ(report_of(args), single) << none.dump();
  }

  const std::pair<json, std::string> cases[] = {
      {{{"masked", false}, {"diagnosis", after}, {"diagnosisBefore", diagnosis_json()}},
       "# 1 基本診断\r\n作業前 (" + ran + ")\r\n" + before_items + "作業後\r\n" + after_items},
      {{{"masked", false}, {"diagnosisBefore", diagnosis_json()}},
       "# 1 基本診断\r\n作業前 (" + ran + ")\r\n" + before_items + "作業後\r\n未実施\r\n\r\n"},
  };
  for (const auto& [args, section] : cases) {
    SCOPED_TRACE(args.dump());
    const std::string text = report_of(args);
    EXPECT_EQ(section_of(text, 1), section);
    EXPECT_EQ(text.substr(text.find("# 2 ")), single.substr(single.find("# 2 ")));
  }

  // A ranAt that is no time reads as not taken; masking covers both runs.
  json odd = diagnosis_json();
  odd[0]["ranAt"] = "yesterday";
  const std::string masked = report_of({{"masked", true}, {"diagnosis", diagnosis_json()}, {"diagnosisBefore", odd}});
  EXPECT_NE(masked.find("\r\n作業前 (未取得)\r\n"), std::string::npos);
  EXPECT_EQ(masked.find("Office"), std::string::npos);
  EXPECT_EQ(masked.find("Wi-Fi 2"), std::string::npos);

  // The command reads the key like `diagnosis`.
  const auto built = dispatch("build_work_report", {{"masked", false}, {"diagnosis", after}, {"diagnosisBefore", diagnosis_json()}});
  ASSERT_TRUE(built.ok()) << built.error();
  EXPECT_EQ(section_of(built.value().get<std::string>(), 1),
            "# 1 基本診断\r\n作業前 (" + ran + ")\r\n" + before_items + "作業後\r\n" + after_items);
  const auto refused = dispatch("build_work_report", {{"masked", false}, {"diagnosisBefore", 5}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().rfind("invalid args `diagnosisBefore` for command `build_work_report`: ", 0), 0u)
      << refused.error();
}

TEST(WorkReportText, WifiListsTheStrongestTenAndTheChannels) {
  const std::string wifi = section_of(report_of({{"masked", false}, {"wifi", wifi_json()}}), 4);
  EXPECT_EQ(wifi.substr(0, wifi.find("- Site")),
            "# 4 周辺 Wi-Fi\r\n周辺 Wi-Fi 情報を読み取りました。1経路で確認\r\nアクセスポイント: 12 件\r\nチャンネル別:\r\n"
            "- ch 6: 11 件 / 最強 80%\r\n- ch 36: 1 件 / 最強 90%\r\n信号の強い順 (10 件):\r\n");
  EXPECT_NE(wifi.find("- Site<AP>& / 0a:1b:2c:3d:4e:5f / ch 36 / 90% / 5 GHz / WPA2-Personal\r\n"), std::string::npos);
  EXPECT_NE(wifi.find("- Guest18 / 00-11-22-33-44-18 / ch 6 / 72% / 2.4 GHz / Open\r\n"), std::string::npos);
  EXPECT_EQ(wifi.find("Guest19"), std::string::npos);  // the eleventh and twelfth are left out
  EXPECT_EQ(wifi.find("Guest20"), std::string::npos);
}

// With a registry, access point and device lines end with the vendor of
// their address, masked or not; addresses it does not name get nothing.
TEST(WorkReportText, VendorsEndTheAccessPointAndDeviceLines) {
  const VendorOf registry = [](std::string_view address) -> std::optional<std::string> {
    if (address == "0a:1b:2c:3d:4e:5f") return "ローカル管理アドレス";
    if (address == "00-1A-2B-3C-4D-5E") return "Example Networks, Inc.";
    return std::nullopt;
  };
  for (const bool masked : {false, true}) {
    SCOPED_TRACE(masked);
    const std::string text = build_work_report_text(decoded(all_sections(masked)), kCreated, "FIELD-PC01", registry);
    const std::string wifi = section_of(text, 4), lan = section_of(text, 5);
    EXPECT_NE(wifi.find(" / 5 GHz / WPA2-Personal / ローカル管理アドレス\r\n"), std::string::npos) << wifi;
    EXPECT_NE(wifi.find(" / 2.4 GHz / Open\r\n"), std::string::npos) << wifi;
    EXPECT_NE(lan.find(" / dynamic / IF " + std::string(masked ? "[マスク済み]" : "192.168.10.23") +
                       " / Example Networks, Inc.\r\n"),
              std::string::npos)
        << lan;
    EXPECT_NE(lan.find(" / static / IF " + std::string(masked ? "[マスク済み]" : "192.168.10.23") + "\r\n"),
              std::string::npos)
        << lan;
  }
}

TEST(WorkReportText, AllSectionsInOrderWithCrLfOnlyAndNoBom) {
  const std::string text = report_of(all_sections(false));
  EXPECT_EQ(text.rfind(kHeader, 0), 0u);  // also: no byte-order mark before it
  std::size_t last = 0;
  for (int i = 1; i <= 6; ++i) {
    const std::size_t at = text.find("\r\n# " + std::to_string(i) + " ");
    ASSERT_NE(at, std::string::npos) << i;
    EXPECT_GT(at, last);
    last = at;
    EXPECT_EQ(section_of(text, i).find("未実施"), std::string::npos) << i;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << i;
    }
    if (text[i] == '\r') {
      EXPECT_EQ(text[i + 1], '\n') << i;
    }
  }
  EXPECT_NE(text.substr(text.size() - 4, 2), "\r\n");  // ends with exactly one CR LF
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

// One row per kind of identifying value: what the masked report prints for it.
TEST(WorkReportMasking, OneTableAcrossSections) {
  const std::string text = report_of(all_sections(true));
  const std::pair<const char*, const char*> cases[] = {
      {"SSID with markup, diagnosis", "- SSID: [マスク済み]\r\n"},
      {"adapter name, diagnosis", "- アダプター: [マスク済み]\r\n"},
      {"MAC with mixed separators, diagnosis", "- BSSID: [マスク済み]\r\n"},
      {"gateway target, stability", "# 2 ルーター安定性\r\n対象: [マスク済み]\r\n応答: 4 / 5\r\n損失: 20%\r\n"},
      {"ping target", "# 3 継続 ping\r\n対象: [マスク済み]\r\n"},
      {"IPv4 inside a message text, stability", "- 2回目: 応答なし / 2000 ms / [マスク済み]\r\n"},
      {"other message texts stay", "- 1回目: 応答あり / 10 ms / 応答あり\r\n"},
      {"SSID and BSSID, survey; figures stay",
       "- [マスク済み] / [マスク済み] / ch 36 / 90% / 5 GHz / WPA2-Personal\r\n"},
      {"channel summary stays", "- ch 6: 11 件 / 最強 80%\r\n"},
      {"IP, MAC and interface, LAN; type stays", "- [マスク済み] / [マスク済み] / dynamic / IF [マスク済み]\r\n"},
      {"port target; statuses stay", "対象: [マスク済み]\r\n- 22 SSH: 閉じている、または応答がありません (700 ms)\r\n"},
      {"PC name", "PC 名: [マスク済み]\r\n"},
  };
  for (const auto& [name, line] : cases) EXPECT_NE(text.find(line), std::string::npos) << name;
  EXPECT_EQ(mask_value("未取得", true), "未取得");
  // The same rule serves the diagnosis report.
  EXPECT_EQ(mask_evidence_value("SSID", "<b>Office</b>"), mask_value("<b>Office</b>", true));
}

TEST(WorkReportMasking, NoInputValueSurvives) {
  std::vector<std::string> listed = {"<b>Office</b>", "Wi-Fi 2",        "aa:bb-cc:dd-ee:ff", "192.168.10.1",
                                     "10.20.30.40",   "Site<AP>&",      "0a:1b:2c:3d:4e:5f", "00-1A-2B-3C-4D-5E",
                                     "192.168.10.255", "ff-ff-ff-ff-ff-ff", "192.168.10.23",   "FIELD-PC01"};
  for (int i = 0; i < 9; ++i) {
    listed.push_back("Guest" + std::to_string(10 + i));
    listed.push_back("00-11-22-33-44-" + std::to_string(10 + i));
  }
  const std::string plain = report_of(all_sections(false));
  for (const auto& value : listed) EXPECT_NE(plain.find(value), std::string::npos) << value;

  const std::string text = report_of(all_sections(true));
  for (const auto& value : listed) EXPECT_EQ(text.find(value), std::string::npos) << value;
  for (const char* part : {"Office", "Guest", "192.168.", "00-11-22", "aa:bb", "FIELD"}) {
    EXPECT_EQ(text.find(part), std::string::npos) << part;
  }
}

// Every field of every section holding an address in one of its shapes: a
// masked report prints none of them. (Section 1 prints its evidence values
// through the same rule; its titles and texts are the checks' own.)
TEST(WorkReportMasking, NoAddressInAnyFieldOfAnySectionSurvives) {
  const std::vector<std::string> hidden = {
      "no reply for 192.168.77.7.",    "BSSID:0a:3c:5e:71:20:11",  "(4a:7e:21:9c:05:d3)",
      "mac=021a7c4e0079,",             "021a.7c4e.007b",           "via fe80::1%12",
      "2001:db8::77 から応答なし",      "HTTP 302 http://portal.example/?ssid=SITE-OFFICE"};
  const char* const parts[] = {"192.168.77", "0a:3c", "4a:7e", "021a7c4e0079", "021a.7c4e",
                               "fe80",       "2001:db8", "SITE-OFFICE"};
  std::size_t next = 0;
  // Each string of the record, whatever its key, takes the next hidden value.
  std::function<void(json&)> fill = [&](json& j) {
    if (j.is_string()) {
      j = hidden[next++ % hidden.size()];
    } else if (j.is_structured()) {
      for (auto& child : j) fill(child);
    }
  };
  json args = all_sections(true);
  for (const char* section : {"stability", "ping", "wifi", "lan", "ports"}) fill(args[section]);
  for (auto& result : args["diagnosis"]) {
    for (auto& e : result["evidence"]) fill(e["value"]);
  }
  ASSERT_GT(next, 100u);
  const std::string text = report_of(args);
  for (const char* part : parts) EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
  // The same input unmasked shows them, in every section.
  args["masked"] = false;
  const std::string plain = report_of(args);
  for (int section = 1; section <= 6; ++section) {
    const std::string shown = section_of(plain, section);
    EXPECT_TRUE(std::any_of(std::begin(parts), std::end(parts),
                            [&](const char* part) { return shown.find(part) != std::string::npos; }))
        << shown;
  }
}

// Sample times past one day are no measurement: the decoders refuse them.
TEST(WorkReportDecoders, SampleTimesAtMostOneDay) {
  const std::string reason = "invalid value: integer `86400001`, expected at most 86400000";
  json stability = stability_json();
  json ping = ping_json();
  json ports = ports_json();
  EXPECT_TRUE(decode_stability_result(stability));
  stability["samples"][0]["elapsedMs"] = 86'400'000;
  ping["samples"][1]["elapsedMs"] = 86'400'000;
  ports["ports"][2]["elapsedMs"] = 86'400'000;
  EXPECT_TRUE(decode_stability_result(stability));
  EXPECT_TRUE(decode_continuous_ping(ping));
  EXPECT_TRUE(decode_port_check_result(ports));
  stability["samples"][0]["elapsedMs"] = 86'400'001;
  ping["samples"][1]["elapsedMs"] = 86'400'001;
  ports["ports"][2]["elapsedMs"] = 86'400'001;
  const auto a = decode_stability_result(stability);
  const auto b = decode_continuous_ping(ping);
  const auto c = decode_port_check_result(ports);
  ASSERT_FALSE(a);
  ASSERT_FALSE(b);
  ASSERT_FALSE(c);
  EXPECT_EQ(a.error(), reason);
  EXPECT_EQ(b.error(), reason);
  EXPECT_EQ(c.error(), reason);
}

TEST(WorkReportText, FileNameByLocalTime) {
  EXPECT_EQ(work_report_file_name(kCreated, false), "korrin-work-report-20261216-215738.txt");
  EXPECT_EQ(work_report_file_name(LocalTime{2027, 1, 2, 3, 4, 5, -300}, true),
            "korrin-work-report-20270102-030405-masked.txt");
}

TEST(WorkReportText, LineBreaksInsideFieldsAreKept) {
  json args = {{"masked", false}, {"lan", lan_json()}, {"ports", ports_json()}};
  args["lan"]["message"] = "一行目\r\n二行目";
  args["ports"]["ports"][0]["label"] = "S\r\nSH";
  const std::string text = report_of(args);
  EXPECT_NE(text.find("# 5 LAN 機器\r\n一行目\r\n二行目\r\n機器: 2 件\r\n"), std::string::npos);
  EXPECT_NE(text.find("- 22 S\r\nSH: 閉じている"), std::string::npos);
}

TEST(LocalTimeText, OffsetsBothWays) {
  EXPECT_EQ(local_time_text(kCreated), "2026-12-16 21:57:38 (UTC+09:00)");
  EXPECT_EQ(local_time_text(LocalTime{2027, 7, 1, 0, 0, 9, -570}), "2027-07-01 00:00:09 (UTC-09:30)");
  EXPECT_EQ(local_time_text(LocalTime{2027, 7, 1, 0, 0, 9, 0}), "2027-07-01 00:00:09 (UTC+00:00)");
}

// Every case of the table the page's figures are tested against.
TEST(PingRunFigures, SharedCases) {
  const json table = json::parse(testing::read_bytes(std::string(KORRIN_FIXTURES) + "/ping-figures/cases.json"));
  ASSERT_FALSE(table.at("cases").empty());
  const auto ms = [](const json& v) {
    return v.is_null() ? std::optional<std::uint64_t>() : std::optional<std::uint64_t>(v.get<std::uint64_t>());
  };
  for (const auto& c : table.at("cases")) {
    SCOPED_TRACE(c.at("name").get<std::string>());
    std::vector<PingSample> samples;
    for (const auto& s : c.at("samples")) {
      PingSample sample{samples.size() + 1, !s.is_null(), 1000, s.is_null() ? "応答なし" : "応答あり"};
      if (s.is_object()) {
        sample.success = s.at("success").get<bool>();
        sample.elapsed_ms = s.at("elapsedMs").get<std::uint64_t>();
        sample.reply_ms = ms(s.at("replyMs"));
      } else if (s.is_number()) {
        // A wall time far from the reply's, so that taking it shows.
        sample.reply_ms = s.get<std::uint64_t>();
        sample.elapsed_ms = *sample.reply_ms + 40;
      }
      samples.push_back(sample);
    }
    const PingRunFigures expected{samples.size(),  c.at("received").get<std::uint64_t>(),
                                  c.at("lossPercent").get<std::uint64_t>(), ms(c.at("minMs")),
                                  ms(c.at("averageMs")), ms(c.at("maxMs")),
                                  ms(c.at("p95Ms")),     ms(c.at("jitterMs"))};
    EXPECT_EQ(ping_run_figures(samples), expected);
  }
}

// Loss and mean as the page rounds them: halves up.
TEST(PingRunFigures, LossAndMeanRoundHalfUp) {
  const auto run = [](std::initializer_list<int> times) {
    std::vector<PingSample> samples;
    for (const int ms : times) {
      samples.push_back(PingSample{samples.size() + 1, ms >= 0, 900, "", std::nullopt,
                                   ms < 0 ? std::nullopt : std::optional<std::uint64_t>(ms)});
    }
    return ping_run_figures(samples);
  };
  const auto third_lost = run({10, 11, -1});
  EXPECT_EQ(third_lost.loss_percent, 33u);
  EXPECT_EQ(third_lost.average_ms, 11u);  // 10.5
  EXPECT_EQ(run({10, -1, -1}).loss_percent, 67u);
  EXPECT_EQ(run({1, -1, -1, -1, -1, -1, -1, -1}).loss_percent, 88u);  // 87.5
  EXPECT_EQ(run({}).loss_percent, 0u);
  EXPECT_EQ(run({}).average_ms, std::nullopt);
  EXPECT_EQ(run({10, 11, 11}).average_ms, 11u);  // 10.67
}

}  // namespace
}  // namespace korrin
