// The CSV files of the tool views: the writer's quoting and formula guard,
// each kind's table plain and masked, the arguments of save_csv, and the
// temporaries its saves leave behind when killed.
#include "report/csv_export.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>

#include "app/dispatcher.hpp"
#include "report/csv_table.hpp"
#include "report/report_file.hpp"
#include "report/report_files.hpp"
#include "support/environment.hpp"

namespace korrin {
namespace {

namespace fs = std::filesystem;

const LocalTime kCreated{2026, 12, 16, 21, 57, 38, 540};
// 2026-12-16 21:57:38 in Tokyo, in milliseconds.
constexpr std::uint64_t kTakenAt = 1797425858000;

// Tokyo for the takenAt cells: POSIX reads TZ per call, the Windows build at
// start (its ctest entry sets TZ=Asia/Tokyo).
class TokyoTime {
#ifndef _WIN32
 public:
  TokyoTime() { tzset(); }
  ~TokyoTime() {
    zone_.reset();
    tzset();
  }

 private:
  std::optional<testing::ScopedEnvironment> zone_{std::in_place, "TZ", std::string("Asia/Tokyo")};
#endif
};

TEST(CsvField, QuotingAndTheFormulaGuard) {
  const struct {
    CsvCell cell;
    const char* field;
  } cases[] = {
      {CsvCell::of_text("Office"), "Office"},
      {CsvCell::of_text(""), ""},
      {CsvCell::of_text("a,b"), "\"a,b\""},
      {CsvCell::of_text("say \"hi\""), "\"say \"\"hi\"\"\""},
      {CsvCell::of_text("a\rb"), "\"a\rb\""},
      {CsvCell::of_text("a\nb"), "\"a\nb\""},
      {CsvCell::of_text("a\r\nb"), "\"a\r\nb\""},
      {CsvCell::of_text("会議室-5G"), "会議室-5G"},
      {CsvCell::of_text("Café 📶"), "Café 📶"},
      {CsvCell::of_text("📶,\"x\""), "\"📶,\"\"x\"\"\""},
      // Excel's formula starts, each kept as text by an apostrophe.
      {CsvCell::of_text("=1+1"), "'=1+1"},
      {CsvCell::of_text("+81 3"), "'+81 3"},
      {CsvCell::of_text("-2"), "'-2"},
      {CsvCell::of_text("@SUM(A1)"), "'@SUM(A1)"},
      {CsvCell::of_text("\t=1"), "'\t=1"},
      {CsvCell::of_text("\r=1"), "\"'\r=1\""},
      {CsvCell::of_text("=HYPERLINK(\"http://x\",\"y\")"), "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      // Only the first character counts.
      {CsvCell::of_text("a=b"), "a=b"},
      {CsvCell::of_text(" =1"), " =1"},
      {CsvCell::of_text("'=1"), "'=1"},
      // Numbers korrin writes stay numbers, negative ones included.
      {CsvCell::of_number(std::int64_t{-3}), "-3"},
      {CsvCell::of_number(std::uint64_t{18446744073709551615ull}), "18446744073709551615"},
      {CsvCell::number_or_text("-45"), "-45"},
      {CsvCell::number_or_text("2.5"), "2.5"},
      {CsvCell::number_or_text("036"), "036"},
      // Texts that only look a little like numbers are texts.
      {CsvCell::number_or_text("-"), "'-"},
      {CsvCell::number_or_text("-4-5"), "'-4-5"},
      {CsvCell::number_or_text("-1+2"), "'-1+2"},
      {CsvCell::number_or_text("1."), "1."},
      {CsvCell::number_or_text(".5"), ".5"},
      {CsvCell::number_or_text("1e5"), "1e5"},
      {CsvCell::number_or_text(""), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csv_field(c.cell), c.field) << c.cell.text;
  }
  EXPECT_TRUE(CsvCell::number_or_text("-45").number);
  EXPECT_FALSE(CsvCell::number_or_text("-4-5").number);
}

TEST(CsvDocument, ByteOrderMarkCommasAndCrLf) {
  EXPECT_EQ(csv_document({}), "\xEF\xBB\xBF");
  EXPECT_EQ(csv_document({{CsvCell::of_text("a"), CsvCell::of_text("b,c")},
                          {},
                          {CsvCell{}, CsvCell::of_number(std::uint64_t{7}), CsvCell{}}}),
            "\xEF\xBB\xBF"
            "a,\"b,c\"\r\n\r\n,7,\r\n");
}

// The attempt's whole time `ms`, and the reply's own time when there is one.
json sample(std::uint64_t sequence, bool success, std::uint64_t ms, const std::string& message,
            std::optional<std::uint64_t> reply = std::nullopt) {
  return {{"sequence", sequence},
          {"success", success},
          {"elapsedMs", ms},
          {"message", message},
          {"replyMs", reply ? json(*reply) : json(nullptr)}};
}
json taken(json s, std::uint64_t at) {
  s["takenAt"] = at;
  return s;
}

json ping_json() {
  return {{"target", "10.20.30.40"},
          {"samples",
           {taken(sample(1, true, 31, "応答あり", 1), kTakenAt),
            taken(sample(2, false, 1000, "10.20.30.40 から応答なし"), kTakenAt + 1500),
            sample(3, true, 32, "=cmd|' /C calc'!A0", 2),
            // A reply under 1 ms.
            taken(sample(4, true, 33, "応答あり", 0), 18446744073709551615ull),
            // Year 5138: past the clock's range with nanosecond ticks (2262);
            // a reply whose time could not be read.
            taken(sample(5, true, 33, "応答あり"), 100000000000000ull)}}};
}
json stability_json() {
  return {{"target", "192.168.10.1"},
          {"sent", 2},
          {"received", 1},
          {"lossPercent", 50},
          {"averageMs", 10},
          {"samples",
           {sample(1, true, 45, "応答あり", 10), sample(2, false, 2000, "192.168.10.1 から応答がありません")}}};
}
// The answer when there is no gateway: one placeholder sample.
json stability_not_run_json() {
  return {{"target", ""},
          {"sent", 0},
          {"received", 0},
          {"lossPercent", 100},
          {"averageMs", nullptr},
          {"samples", {sample(0, false, 0, "デフォルトゲートウェイが取得できないため実行できません。")}}};
}
json network(const std::string& ssid, const std::string& bssid, const std::string& signal, const std::string& channel,
             const std::string& band) {
  return {{"ssid", ssid},   {"bssid", bssid},          {"signal", signal},
          {"channel", channel}, {"band", band}, {"radioType", "802.11ax"}, {"authentication", "WPA2-Personal"}};
}
json aged(json n, std::uint64_t seconds) {
  n["ageSeconds"] = seconds;
  return n;
}
// The survey as the tools' listing gives it: no ages, no link, no count
// before the cap (a page of before those keys sends the same).
json wifi_json() {
  json last = network("", "00:00:5e:00:53:01", "7 %", "149", "5 GHz");
  last["authentication"] = "WPA2 (192.168.0.1)";
  return {{"count", 4},
          {"networks",
           {network("会議室-5G", "0a:1b:2c:3d:4e:5f", "85%", "36", "5 GHz"),
            network("=HYPERLINK(\"http://x\",\"y\")", "00-11-22-33-44-55", "不明", "6", "2.4 GHz"),
            network("Café 📶, 2F\r\n", "aa:bb:cc:dd:ee:ff", "100%", "", "2.4 GHz"), last}},
          {"channelSummary", json::array()},
          {"message", "周辺 Wi-Fi 情報を読み取りました。"}};
}
// Through the system's API: ages, the connected access point (its BSSID in
// the other letter case), and 40 seen before the list was cut.
json wifi_api_json() {
  json r = wifi_json();
  r["networks"][0] = aged(r["networks"][0], 0);
  r["networks"][1] = aged(r["networks"][1], 75);
  r["connectedBssid"] = "0A:1B:2C:3D:4E:5F";
  r["totalSeen"] = 40;
  return r;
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
  return {{"target", "192.168.10.1"},
          {"checkedCount", 2},
          {"ports",
           {{{"port", 22}, {"label", "SSH 192.168.10.1"}, {"open", false}, {"status", "閉じている、または応答がありません"},
             {"elapsedMs", 700}},
            {{"port", 80}, {"label", "Web"}, {"open", true}, {"status", "開いている可能性があります"},
             {"elapsedMs", 1}}}},
          {"message", "代表ポートだけを確認しました。"}};
}

const VendorOf kRegistry = [](std::string_view address) -> std::optional<std::string> {
  if (address == "0a:1b:2c:3d:4e:5f" || address == "00-1A-2B-3C-4D-5E") return "Example Networks, Inc.";
  return std::nullopt;
};

std::string csv_of(std::string_view kind, const json& data, bool masked) {
  const auto index = decode_csv_kind(json(kind));
  if (!index) return "kind: " + index.error();
  auto decoded = csv_data_decoder(index.value())(data);
  if (!decoded) return "data: " + decoded.error();
  return build_csv_text({masked, std::move(decoded).value()}, kCreated, "FIELD-PC01", kRegistry);
}

// The first section as every file has it (and the kind's own rows), then
// the header row.
std::string head(const char* kind, const char* target, bool masked, const char* header, const char* own = "") {
  return std::string("\xEF\xBB\xBF") + "種類," + kind + "\r\n対象," + target + "\r\nPC 名," +
         (masked ? "[マスク済み]" : "FIELD-PC01") + "\r\n作成日時,2026-12-16 21:57:38\r\n" + own + "\r\n" + header +
         "\r\n";
}

constexpr const char* kSampleHeader = "回,時刻,結果,応答時間(ms),メッセージ";
constexpr const char* kWifiHeader = "SSID,BSSID,ベンダー,信号(%),チャンネル,帯域,規格,認証,接続,確認(秒前)";
constexpr const char* kLanHeader = "IP アドレス,MAC アドレス,ベンダー,種類,インターフェイス";
constexpr const char* kPortHeader = "ポート,サービス,結果,所要時間(ms)";

TEST(CsvText, EachKindPlainAndMasked) {
  [[maybe_unused]] const TokyoTime tokyo;
  const struct {
    const char* kind;
    json data;
    bool masked;
    std::string text;
  } cases[] = {
      {"ping", ping_json(), false,
       head("継続 ping", "10.20.30.40", false, kSampleHeader) +
           "1,2026-12-16 21:57:38,応答あり,1,応答あり\r\n"
           "2,2026-12-16 21:57:39,応答なし,,10.20.30.40 から応答なし\r\n"
           "3,,応答あり,2,'=cmd|' /C calc'!A0\r\n"
           "4,,応答あり,0,応答あり\r\n5,,応答あり,,応答あり\r\n"},
      {"ping", ping_json(), true,
       head("継続 ping", "[マスク済み]", true, kSampleHeader) +
           "1,2026-12-16 21:57:38,応答あり,1,応答あり\r\n"
           "2,2026-12-16 21:57:39,応答なし,,[マスク済み]\r\n"
           "3,,応答あり,2,'=cmd|' /C calc'!A0\r\n"
           "4,,応答あり,0,応答あり\r\n5,,応答あり,,応答あり\r\n"},
      {"stability", stability_json(), false,
       head("ルーター安定性", "192.168.10.1", false, kSampleHeader) +
           "1,,応答あり,10,応答あり\r\n2,,応答なし,,192.168.10.1 から応答がありません\r\n"},
      {"stability", stability_json(), true,
       head("ルーター安定性", "[マスク済み]", true, kSampleHeader) +
           "1,,応答あり,10,応答あり\r\n2,,応答なし,,[マスク済み]\r\n"},
      {"stability", stability_not_run_json(), true,
       head("ルーター安定性", "", true, kSampleHeader) +
           ",,応答なし,,デフォルトゲートウェイが取得できないため実行できません。\r\n"},
      {"wifi", wifi_json(), false,
       head("周辺 Wi-Fi", "", false, kWifiHeader, "確認した件数,4\r\n") +
           "会議室-5G,0a:1b:2c:3d:4e:5f,\"Example Networks, Inc.\",85,36,5 GHz,802.11ax,WPA2-Personal,,\r\n"
           "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",00-11-22-33-44-55,,不明,6,2.4 GHz,802.11ax,WPA2-Personal,,\r\n"
           "\"Café 📶, 2F\r\n\",aa:bb:cc:dd:ee:ff,,100,,2.4 GHz,802.11ax,WPA2-Personal,,\r\n"
           ",00:00:5e:00:53:01,,7 %,149,5 GHz,802.11ax,WPA2 (192.168.0.1),,\r\n"},
      {"wifi", wifi_json(), true,
       head("周辺 Wi-Fi", "", true, kWifiHeader, "確認した件数,4\r\n") +
           "[マスク済み],[マスク済み],\"Example Networks, Inc.\",85,36,5 GHz,802.11ax,WPA2-Personal,,\r\n"
           "[マスク済み],[マスク済み],,不明,6,2.4 GHz,802.11ax,WPA2-Personal,,\r\n"
           "[マスク済み],[マスク済み],,100,,2.4 GHz,802.11ax,WPA2-Personal,,\r\n"
           ",[マスク済み],,7 %,149,5 GHz,802.11ax,[マスク済み],,\r\n"},
      {"wifi", wifi_api_json(), false,
       head("周辺 Wi-Fi", "", false, kWifiHeader, "確認した件数,40,信号の強い 4 件を記載\r\n") +
           "会議室-5G,0a:1b:2c:3d:4e:5f,\"Example Networks, Inc.\",85,36,5 GHz,802.11ax,WPA2-Personal,接続中,0\r\n"
           "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",00-11-22-33-44-55,,不明,6,2.4 GHz,802.11ax,WPA2-Personal,,75\r\n"
           "\"Café 📶, 2F\r\n\",aa:bb:cc:dd:ee:ff,,100,,2.4 GHz,802.11ax,WPA2-Personal,,\r\n"
           ",00:00:5e:00:53:01,,7 %,149,5 GHz,802.11ax,WPA2 (192.168.0.1),,\r\n"},
      {"wifi", wifi_api_json(), true,
       head("周辺 Wi-Fi", "", true, kWifiHeader, "確認した件数,40,信号の強い 4 件を記載\r\n") +
           "[マスク済み],[マスク済み],\"Example Networks, Inc.\",85,36,5 GHz,802.11ax,WPA2-Personal,接続中,0\r\n"
           "[マスク済み],[マスク済み],,不明,6,2.4 GHz,802.11ax,WPA2-Personal,,75\r\n"
           "[マスク済み],[マスク済み],,100,,2.4 GHz,802.11ax,WPA2-Personal,,\r\n"
           ",[マスク済み],,7 %,149,5 GHz,802.11ax,[マスク済み],,\r\n"},
      {"lan", lan_json(), false,
       head("LAN 端末", "", false, kLanHeader) +
           "192.168.10.1,00-1A-2B-3C-4D-5E,\"Example Networks, Inc.\",dynamic,192.168.10.23\r\n"
           "192.168.10.255,ff-ff-ff-ff-ff-ff,,static,192.168.10.23\r\n"},
      {"lan", lan_json(), true,
       head("LAN 端末", "", true, kLanHeader) +
           "[マスク済み],[マスク済み],\"Example Networks, Inc.\",dynamic,[マスク済み]\r\n"
           "[マスク済み],[マスク済み],,static,[マスク済み]\r\n"},
      {"ports", ports_json(), false,
       head("ポート確認", "192.168.10.1", false, kPortHeader) +
           "22,SSH 192.168.10.1,閉じている、または応答がありません,700\r\n80,Web,開いている可能性があります,1\r\n"},
      {"ports", ports_json(), true,
       head("ポート確認", "[マスク済み]", true, kPortHeader) +
           "22,[マスク済み],閉じている、または応答がありません,700\r\n80,Web,開いている可能性があります,1\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csv_of(c.kind, c.data, c.masked), c.text) << c.kind << (c.masked ? " masked" : "");
  }
}

TEST(CsvText, NoPcNameAndOutsideTextInTheFirstSection) {
  auto data = csv_data_decoder(0)(json{{"target", "-t 10.0.0.1"}, {"samples", json::array()}});
  ASSERT_TRUE(data.ok()) << data.error();
  EXPECT_EQ(build_csv_text({false, data.value()}, kCreated, ""),
            std::string("\xEF\xBB\xBF") + "種類,継続 ping\r\n対象,'-t 10.0.0.1\r\nPC 名,未取得\r\n" +
                "作成日時,2026-12-16 21:57:38\r\n\r\n" + kSampleHeader + "\r\n");
}

TEST(CsvFileName, KindStampAndMasked) {
  const LocalTime at{2026, 12, 17, 14, 3, 5, 540};
  EXPECT_EQ(csv_file_name(CsvData(ContinuousPing{}), at, false), "korrin-ping-20261217-140305.csv");
  EXPECT_EQ(csv_file_name(CsvData(StabilityCheckResult{}), at, true), "korrin-stability-20261217-140305-masked.csv");
  EXPECT_EQ(csv_file_name(CsvData(WifiScanResult{}), at, false), "korrin-wifi-20261217-140305.csv");
  EXPECT_EQ(csv_file_name(CsvData(LanNeighborsResult{}), at, false), "korrin-lan-20261217-140305.csv");
  EXPECT_EQ(csv_file_name(CsvData(PortCheckResult{}), at, true), "korrin-ports-20261217-140305-masked.csv");
}

// Faults of the arguments answer the bridge's texts before anything is saved.
TEST(SaveCsvArgs, BridgeTexts) {
  json bad_taken = ping_json();
  bad_taken["samples"][0]["takenAt"] = "14:03:05";
  json negative_taken = ping_json();
  negative_taken["samples"][0]["takenAt"] = -1;
  const std::pair<json, std::string> cases[] = {
      {json::object(), "command save_csv missing required key kind"},
      {{{"kind", "x"}, {"masked", true}, {"data", ping_json()}},
       "invalid args `kind` for command `save_csv`: unknown variant `x`, expected one of `ping`, `stability`, "
       "`wifi`, `lan`, `ports`"},
      {{{"kind", "Ping"}}, "invalid args `kind` for command `save_csv`: unknown variant `Ping`, expected one of "
                           "`ping`, `stability`, `wifi`, `lan`, `ports`"},
      {{{"kind", nullptr}}, "invalid args `kind` for command `save_csv`: invalid type: null, expected variant identifier"},
      {{{"kind", 1}}, "invalid args `kind` for command `save_csv`: invalid type: integer `1`, expected variant identifier"},
      {{{"kind", "ping"}, {"data", ping_json()}}, "command save_csv missing required key masked"},
      {{{"kind", "ping"}, {"masked", "true"}},
       "invalid args `masked` for command `save_csv`: invalid type: string \"true\", expected a boolean"},
      {{{"kind", "ping"}, {"masked", true}}, "command save_csv missing required key data"},
      {{{"kind", "ping"}, {"masked", true}, {"data", nullptr}},
       "invalid args `data` for command `save_csv`: invalid type: null, expected struct ContinuousPing"},
      {{{"kind", "wifi"}, {"masked", false}, {"data", ping_json()}},
       "invalid args `data` for command `save_csv`: missing field `count`"},
      {{{"kind", "stability"}, {"masked", false}, {"data", ping_json()}},
       "invalid args `data` for command `save_csv`: missing field `sent`"},
      {{{"kind", "ports"}, {"masked", false}, {"data", lan_json()}},
       "invalid args `data` for command `save_csv`: missing field `target`"},
      {{{"kind", "lan"}, {"masked", false}, {"data", json::array()}},
       "invalid args `data` for command `save_csv`: invalid type: sequence, expected struct LanNeighborsResult"},
      {{{"kind", "ping"}, {"masked", false}, {"data", bad_taken}},
       "invalid args `data` for command `save_csv`: invalid type: string \"14:03:05\", expected u64"},
      {{{"kind", "ping"}, {"masked", false}, {"data", negative_taken}},
       "invalid args `data` for command `save_csv`: invalid value: integer `-1`, expected u64"},
  };
  for (const auto& [args, text] : cases) {
    const Answer answer = dispatch("save_csv", args);
    ASSERT_FALSE(answer.ok()) << args.dump();
    EXPECT_EQ(answer.error(), text) << args.dump();
  }
}

// takenAt is optional and null, and the work report takes the samples with it.
TEST(SaveCsvArgs, TakenAtIsOptional) {
  json ping = ping_json();
  ping["samples"][1]["takenAt"] = nullptr;
  const auto decoded = decode_continuous_ping(ping);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded->samples[0].taken_at_ms, kTakenAt);
  EXPECT_EQ(decoded->samples[1].taken_at_ms, std::nullopt);
  EXPECT_EQ(decoded->samples[2].taken_at_ms, std::nullopt);
  // Never part of an answer.
  EXPECT_FALSE(to_json(decoded->samples[0]).contains("takenAt"));
  EXPECT_TRUE(dispatch("build_work_report", {{"masked", false}, {"ping", ping}}).ok());
}

TEST(CsvTemporaries, RecognisedAndRemovedWhenStale) {
  const std::pair<const char*, bool> names[] = {
      {"korrin-ping-20261217-140305.csv.tmp-4242-0", true},
      {"korrin-stability-20261217-140305-masked.csv.tmp-17-3", true},
      {"korrin-wifi-20261217-140305.csv.tmp-1-0", true},
      {"korrin-lan-20261217-140305.csv.tmp-1-0", true},
      {"korrin-ports-20261217-140305.csv.tmp-1-0", true},
      {"korrin-report-1765843200.txt.tmp-4242-0", true},
      {"korrin-work-report-20261216-215738.txt.tmp-9-0", true},
      {"korrin-ping-20261217-140305.csv", false},
      {"korrin-ping-20261217-140305.txt.tmp-1-0", false},
      {"korrin-report-1765843200.csv.tmp-1-0", false},
      {"korrin-pings-20261217-140305.csv.tmp-1-0", false},
      {"korrin-ping-20261217-140305.csv.tmp-1-", false},
      {"korrin-ping-20261217-140305.csv.tmp-x-0", false},
      {"notes.csv.tmp-1-0", false},
  };
  for (const auto& [name, temporary] : names) EXPECT_EQ(is_report_temporary_name(name), temporary) << name;

  testing::TempFolder folder;
  const auto put = [&](const std::string& name, std::chrono::minutes age) {
    std::ofstream(folder.path() / name) << "partial";
    fs::last_write_time(folder.path() / name, fs::file_time_type::clock::now() - age);
  };
  put("korrin-wifi-20261217-140305.csv.tmp-9-0", std::chrono::minutes(90));  // a killed save
  put("korrin-lan-20261217-140305.csv.tmp-9-1", std::chrono::minutes(5));    // a save under way
  put("korrin-lan-20261217-130305.csv", std::chrono::minutes(120));          // a saved file
  put("notes.csv.tmp-1-0", std::chrono::minutes(120));                       // not ours
  remove_stale_report_temporaries(folder.text());
  EXPECT_EQ(testing::names_in(folder.path()),
            (std::set<std::string>{"korrin-lan-20261217-140305.csv.tmp-9-1", "korrin-lan-20261217-130305.csv",
                                   "notes.csv.tmp-1-0"}));
}

}  // namespace
}  // namespace korrin
