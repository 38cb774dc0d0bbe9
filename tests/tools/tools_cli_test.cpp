// The survey and the neighbour table end to end: korrin-cli as a real process,
// the stand-in tools first on PATH, answering from a site folder.
#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "model/diagnostic_result.hpp"
#include "support/environment.hpp"
#include "support/fixtures.hpp"
#include "support/temp_folder.hpp"
#include "support/test_paths.hpp"
#include "system/process.hpp"
#include "system/text.hpp"
#include "system/tool_text.hpp"

namespace korrin {
namespace {

namespace fs = std::filesystem;
using testing::get_environment;
using testing::ScopedEnvironment;
using Scratch = testing::TempFolder;

fs::path office_site() { return fs::path(KORRIN_SOURCE_DIR) / "tests" / "standins" / "sites" / "office"; }
fs::path fixture(const std::string& relative) { return testing::fixture_path(relative); }

// A site folder: its rule lines and the recorded outputs they name.
fs::path make_site(const Scratch& scratch, const std::string& rules,
                   const std::vector<std::pair<std::string, fs::path>>& files) {
  const fs::path site = scratch.path() / "site";
  fs::create_directories(site);
  std::ofstream(site / "rules", std::ios::binary) << rules;
  for (const auto& [name, from] : files) fs::copy_file(from, site / name);
  return site;
}

struct CliRun {
  ToolOutput output;
  json answer;
  std::vector<std::vector<std::string>> calls;  // what the stand-ins were asked
};

// Runs one command with the stand-ins first on PATH (under wine they are also
// the system folder's tools, tests/windows/system_standins.sh), or with
// `path` as the whole PATH, and puts the environment back afterwards.
CliRun run_cli(const std::string& command, const fs::path& site, std::optional<std::string> path = std::nullopt,
               const std::optional<std::string>& args = std::nullopt, int exit_code = 0) {
  Scratch logs;
  const fs::path log = logs.path() / "calls.log";
  ToolRun run = failure("not started");
  {
    const std::string standins_first =
        testing::binary_dir() + "standins" + testing::path_list_separator() + get_environment("PATH").value_or("");
    const ScopedEnvironment on_path("PATH", path ? *path : standins_first);
    const ScopedEnvironment answering("KORRIN_STANDIN_SITE", site.string());
    const ScopedEnvironment logging("KORRIN_STANDIN_LOG", log.string());
    SystemRunner runner;
    std::vector<std::string> arguments{command};
    if (args) arguments.push_back(*args);
    run = runner.run_tool(testing::helper_path("korrin-cli"), arguments);
    // Under wine, starting a program with a PATH that lacks wine's own folder
    // has now and then failed with "internal error" (os error 1359) on a loaded
    // machine; that start is not what these tests are about, so it gets one
    // more try.
    if (!run.ok()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      run = runner.run_tool(testing::helper_path("korrin-cli"), arguments);
    }
  }

  CliRun result;
  EXPECT_TRUE(run.ok()) << run.error();
  if (!run.ok()) return result;
  result.output = *run;
  EXPECT_EQ(run->exit_code, exit_code) << run->stderr_text;
  result.answer = json::parse(run->stdout_text, nullptr, false);
  // No call, no log.
  const std::string calls = fs::exists(log) ? testing::read_bytes(log.string()) : "";
  for (const std::string_view line : lines_of(calls)) {
    std::vector<std::string> call;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find('\x1f', start)) != std::string_view::npos; start = at + 1) {
      call.emplace_back(line.substr(start, at - start));
    }
    call.emplace_back(line.substr(start));
    result.calls.push_back(call);
  }
  return result;
}

const std::string kScanFailed =
    "Wi-Fi 情報を読み取れませんでした。Windows の Wi-Fi 一覧を開いて周辺のアクセスポイントが見えるか確認してください。";

TEST(ToolsCli, OfficeSurveyByThreeRoutesListsEachAccessPointOnce) {
  const auto run = run_cli("scan_nearby_wifi", office_site());
  // Each route and, beside them, the link.
  const std::vector<std::vector<std::string>> calls = {
      {"cmd", "/C", "netsh wlan show networks mode=bssid"},
      {"netsh", "wlan", "show", "interfaces"},
      {"netsh", "wlan", "show", "networks", "mode=bssid"},
      {"powershell", "-NoProfile", "-ExecutionPolicy", "Bypass", "-Command", "netsh wlan show networks mode=bssid"},
  };
  // The reads run at once, so the calls come in any order.
  auto made = run.calls;
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, calls);
  const json& a = run.answer;
  EXPECT_EQ(a["message"], "周辺 Wi-Fi 情報を読み取りました (3 通りの方法で確認)");
  EXPECT_EQ(a["count"], 9);
  EXPECT_EQ(a["totalSeen"], 9);
  EXPECT_EQ(a["connectedBssid"], "0a:3c:5e:71:20:11");
  ASSERT_EQ(a["networks"].size(), 9u);
  std::set<std::string> seen;
  for (const auto& n : a["networks"]) seen.insert(n["bssid"].get<std::string>());
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_EQ(a["networks"][0].dump(),
            R"({"ssid":"SITE-OFFICE","bssid":"0a:3c:5e:71:20:10","signal":"88%","channel":"1","band":"2.4 GHz",)"
            R"("radioType":"802.11ax","authentication":"WPA2-Personal","ageSeconds":null})");
  EXPECT_EQ(a["channelSummary"][0].dump(), R"({"channel":"1","count":2,"strongestSignal":"88%"})");
  EXPECT_EQ(a["channelSummary"].size(), 6u);
}

// The page asks for a fresh survey with {"fresh":true}; the tools print the
// system's last scan either way, so the answer is the same.
TEST(ToolsCli, SurveyFreshArgument) {
  Scratch scratch;
  const auto site = make_site(scratch,
                              "netsh | wlan show interfaces | 0 | link.txt | -\n"
                              "netsh | wlan show networks | 0 | many.txt | -\n"
                              "powershell | * | 1 | - | -\ncmd | * | 1 | - | -\n",
                              {{"link.txt", fixture("netsh-interfaces/two-interfaces-en.txt")},
                               {"many.txt", fixture("netsh-networks/many-aps-en.txt")}});
  const auto plain = run_cli("scan_nearby_wifi", site);
  EXPECT_EQ(plain.answer["count"], 30);
  EXPECT_EQ(plain.answer["totalSeen"], 40);
  EXPECT_EQ(plain.answer["connectedBssid"], "0a:3c:5e:71:38:11");
  for (const char* args : {R"({"fresh":true})", R"({"fresh":false})", R"({"fresh":null})"}) {
    EXPECT_EQ(run_cli("scan_nearby_wifi", site, std::nullopt, args).answer, plain.answer) << args;
  }
  const auto bad = run_cli("scan_nearby_wifi", site, std::nullopt, R"({"fresh":"yes"})", 1);
  EXPECT_TRUE(bad.calls.empty());
  EXPECT_EQ(bad.output.stderr_text,
            "invalid args `fresh` for command `scan_nearby_wifi`: invalid type: string \"yes\", expected a boolean\n");
}

TEST(ToolsCli, SurveyCountsOnlyTheRoutesThatAnswered) {
  Scratch scratch;
  const auto site = make_site(scratch,
                              "netsh | wlan show networks | 1 | denied.txt | -\n"
                              "powershell | netsh wlan show networks | 0 | win10.txt | -\n"
                              "cmd | netsh wlan show networks | 0 | denied.txt | -\n",
                              {{"denied.txt", fixture("netsh-networks/location-permission-en.txt")},
                               {"win10.txt", fixture("netsh-networks/win10-no-band-en.txt")}});
  const auto run = run_cli("scan_nearby_wifi", site);
  EXPECT_EQ(run.calls.size(), 4u);  // three routes and the link
  EXPECT_EQ(run.answer["message"], "周辺 Wi-Fi 情報を読み取りました (1 通りの方法で確認)");
  EXPECT_EQ(run.answer["count"], 4);
  EXPECT_EQ(run.answer["connectedBssid"], nullptr);  // the site has no link
  EXPECT_EQ(run.answer["networks"][0]["band"], "不明");

  // Japanese survey through the POSIX runner (lossy UTF-8): names and
  // addresses only, so every signal ties and the merge leaves them in address
  // order. Windows reads it from the OEM code page (JapaneseWindows below).
  if (oem_code_page() != 0) return;
  Scratch ja_scratch;
  const auto ja_site = make_site(ja_scratch, "netsh | mode=bssid | 0 | ja.txt | -\n",
                                 {{"ja.txt", fixture("netsh-networks/ja-cp932.txt")}});
  const auto ja = run_cli("scan_nearby_wifi", ja_site);
  EXPECT_EQ(ja.answer["message"], "周辺 Wi-Fi 情報を読み取りました (1 通りの方法で確認)");
  ASSERT_EQ(ja.answer["count"], 4);
  EXPECT_EQ(ja.answer["networks"][0]["ssid"], "GENBA-AP-2G");
  EXPECT_EQ(ja.answer["networks"][0]["bssid"], "02:3b:5d:00:1a:04");
  EXPECT_EQ(ja.answer["networks"][0]["signal"], "不明");
  EXPECT_EQ(ja.answer["channelSummary"], json::array());
}

const std::string kLocationDenied =
    "位置情報のアクセス許可がないため、Windows が周辺 Wi-Fi 情報の読み取りを許可しませんでした。"
    "設定 > プライバシーとセキュリティ > 位置情報 で「位置情報サービス」と"
    "「デスクトップ アプリに位置情報へのアクセスを許可する」をオンにしてください。";

TEST(ToolsCli, SurveyWithNothingReadable) {
  Scratch scratch;
  const auto site = make_site(scratch, "netsh | * | 1 | denied.txt | -\npowershell | * | 1 | - | -\n",
                              {{"denied.txt", fixture("netsh-networks/location-permission-en.txt")}});
  // Location access off: the empty answer names that cause and its setting.
  const auto run = run_cli("scan_nearby_wifi", site);
  EXPECT_EQ(run.answer.dump(), R"({"count":0,"networks":[],"channelSummary":[],"message":")" + kLocationDenied + R"(","cause":"location-permission","connectedBssid":null,"totalSeen":0})");

  // No tool on PATH at all. Windows takes the system folder's tools whatever
  // PATH says: they answer as before.
  Scratch empty;
  const auto none = run_cli("scan_nearby_wifi", site, empty.path().string());
#ifdef _WIN32
  EXPECT_EQ(none.calls.size(), run.calls.size());
  EXPECT_EQ(none.answer, run.answer);
#else
  EXPECT_TRUE(none.calls.empty());
  EXPECT_EQ(none.answer["message"], kScanFailed);
#endif
}

TEST(ToolsCli, OfficeNeighbourTable) {
  const auto run = run_cli("read_lan_neighbors", office_site());
  EXPECT_EQ(run.calls, (std::vector<std::vector<std::string>>{{"arp", "-a"}}));
  const json& a = run.answer;
  EXPECT_EQ(a["message"], "LAN 内で既に確認済みの端末情報を読み取りました。");
  EXPECT_EQ(a["count"], 6);
  ASSERT_EQ(a["devices"].size(), 6u);
  EXPECT_EQ(a["devices"][0].dump(),
            R"({"ipAddress":"172.22.175.255","macAddress":"ff-ff-ff-ff-ff-ff","entryType":"static",)"
            R"("interface":"172.22.160.1"})");
  EXPECT_EQ(a["devices"][1]["ipAddress"], "192.168.10.1");
  EXPECT_EQ(a["devices"][5]["ipAddress"], "192.168.10.255");
}

TEST(ToolsCli, NeighbourTableFailuresAndJapaneseOutput) {
  Scratch scratch;
  const auto site = make_site(scratch, "arp | -a | 1 | empty.txt | -\n", {{"empty.txt", fixture("arp/empty-en.txt")}});
  const auto failed = run_cli("read_lan_neighbors", site);
  EXPECT_EQ(failed.answer.dump(),
            R"j({"count":0,"devices":[],"message":"LAN 内端末情報を読み取れませんでした。終了コード 1"})j");

  Scratch empty;
  const auto missing = run_cli("read_lan_neighbors", site, empty.path().string());
#ifdef _WIN32
  // The system folder's arp, whatever PATH says.
  EXPECT_EQ(missing.calls, failed.calls);
  EXPECT_EQ(missing.answer, failed.answer);
#else
  const std::string message = missing.answer["message"].get<std::string>();
  const std::string prefix = "LAN 内端末情報の読み取りに失敗しました: ";
  EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
  EXPECT_NE(message.find(" (os error "), std::string::npos) << message;
  EXPECT_EQ(missing.answer["count"], 0);
#endif

  if (oem_code_page() != 0) return;  // POSIX reading; Windows: JapaneseWindows below
  Scratch ja_scratch;
  const auto ja_site = make_site(ja_scratch, "arp | -a | 0 | ja.txt | -\n", {{"ja.txt", fixture("arp/ja-cp932.txt")}});
  const auto ja = run_cli("read_lan_neighbors", ja_site);
  ASSERT_EQ(ja.answer["count"], 4);
  EXPECT_EQ(ja.answer["devices"][0].dump(),
            "{\"ipAddress\":\"192.168.0.1\",\"macAddress\":\"02-3b-5d-00-1a-01\",\"entryType\":\"\uFFFD\uFFFD\uFFFDI\","
            "\"interface\":\"192.168.0.15\"}");
  EXPECT_EQ(ja.answer["devices"][3]["ipAddress"], "192.168.0.255");
}

// Japanese Windows: the stand-ins replay the Shift_JIS recordings and the
// runner reads them from the OEM code page. Only where that is 932; the
// Japanese-locale run under wine sets KORRIN_REQUIRE_OEM_CODE_PAGE so that a
// wrong locale fails instead of skipping.
class JapaneseWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (oem_code_page() == 932) return;
    ASSERT_TRUE(get_environment("KORRIN_REQUIRE_OEM_CODE_PAGE").value_or("").empty()) << "OEM code page " << oem_code_page();
    GTEST_SKIP() << "OEM code page " << oem_code_page() << ", not 932";
  }

  // The office site with the Japanese recordings in place of the English ones.
  fs::path site(const Scratch& scratch) {
    const fs::path office = office_site();
    return make_site(scratch,
                     "powershell | Get-NetIPConfiguration | 0 | ipconfig.json | -\n"
                     "powershell | Resolve-DnsName | 0 | dns-resolve.txt | -\n"
                     "netsh | wlan show interfaces | 0 | interfaces.txt | -\n"
                     "ping | 192.168.10.1 | 0 | ping.txt | -\n"
                     "netsh | wlan show networks mode=bssid | 0 | win10.txt | -\n"
                     "powershell | -Command netsh wlan show networks mode=bssid | 0 | win11.txt | -\n"
                     "cmd | /C netsh wlan show networks mode=bssid | 1 | - | -\n"
                     "arp | -a | 0 | arp.txt | -\n",
                     {{"ipconfig.json", office / "ipconfig.json"},
                      {"dns-resolve.txt", office / "dns-resolve.txt"},
                      {"ping.txt", fixture("ping/reply-ja-cp932.txt")},
                      {"interfaces.txt", fixture("netsh-interfaces/ja-cp932.txt")},
                      {"win10.txt", fixture("netsh-networks/ja-cp932.txt")},
                      {"win11.txt", fixture("netsh-networks/ja-win11-cp932.txt")},
                      {"arp.txt", fixture("arp/ja-cp932.txt")}});
  }
};

void expect_no_replacement(const CliRun& run) {
  EXPECT_EQ(run.output.stdout_text.find("\uFFFD"), std::string::npos) << run.output.stdout_text;
}

TEST_F(JapaneseWindows, DiagnosisReadsTheJapaneseLink) {
  Scratch scratch;
  const auto run = run_cli("run_basic_diagnosis", site(scratch));
  expect_no_replacement(run);
  const json* wifi = nullptr;
  for (const auto& item : run.answer) {
    if (item["id"] == "wifi") wifi = &item;
  }
  ASSERT_NE(wifi, nullptr) << run.output.stdout_text;
  EXPECT_EQ((*wifi)["status"], "ok");
  EXPECT_EQ((*wifi)["evidence"].dump(),
            R"([{"label":"SSID","value":"GENBA-AP-5G"},{"label":"信号","value":"90%"},)"
            R"({"label":"RSSI","value":"未取得"},{"label":"規格","value":"802.11ac"},)"
            R"({"label":"チャンネル","value":"40"},{"label":"認証","value":"WPA2-パーソナル"}])");
}

TEST_F(JapaneseWindows, SurveyReadsBothJapaneseLayouts) {
  Scratch scratch;
  const auto run = run_cli("scan_nearby_wifi", site(scratch));
  expect_no_replacement(run);
  const json& a = run.answer;
  EXPECT_EQ(a["message"], "周辺 Wi-Fi 情報を読み取りました (2 通りの方法で確認)");
  ASSERT_EQ(a["count"], 7);
  EXPECT_EQ(a["totalSeen"], 7);
  EXPECT_EQ(a["connectedBssid"], "02:3b:5d:00:1a:05");
  EXPECT_EQ(a["networks"][0].dump(),
            R"({"ssid":"GENBA-AP-5G","bssid":"02:3b:5d:00:1a:05","signal":"90%","channel":"40","band":"不明",)"
            R"("radioType":"802.11ac","authentication":"WPA2-パーソナル","ageSeconds":null})");
  EXPECT_EQ(a["networks"][1].dump(),
            R"({"ssid":"KOUJOU-NET","bssid":"02:5a:c3:10:22:01","signal":"88%","channel":"52","band":"5 GHz",)"
            R"("radioType":"802.11ax","authentication":"WPA2-パーソナル","ageSeconds":null})");
  EXPECT_EQ(a["networks"][5].dump(),
            R"({"ssid":"Hidden network","bssid":"12:5a:c3:10:22:07","signal":"40%","channel":"100","band":"5 GHz",)"
            R"("radioType":"802.11ax","authentication":"WPA3-パーソナル","ageSeconds":null})");
  EXPECT_EQ(a["networks"][6]["authentication"], "オープン");
  EXPECT_EQ(a["channelSummary"].dump(),
            R"([{"channel":"100","count":2,"strongestSignal":"46%"},{"channel":"40","count":1,"strongestSignal":"90%"},)"
            R"({"channel":"52","count":1,"strongestSignal":"88%"},{"channel":"6","count":1,"strongestSignal":"81%"},)"
            R"({"channel":"1","count":1,"strongestSignal":"71%"},{"channel":"13","count":1,"strongestSignal":"34%"}])");
}

TEST_F(JapaneseWindows, NeighbourTableKeepsTheJapaneseTypes) {
  Scratch scratch;
  const auto run = run_cli("read_lan_neighbors", site(scratch));
  expect_no_replacement(run);
  ASSERT_EQ(run.answer["count"], 4);
  EXPECT_EQ(run.answer["devices"][0].dump(),
            R"({"ipAddress":"192.168.0.1","macAddress":"02-3b-5d-00-1a-01","entryType":"動的","interface":"192.168.0.15"})");
  EXPECT_EQ(run.answer["devices"][3].dump(),
            R"({"ipAddress":"192.168.0.255","macAddress":"ff-ff-ff-ff-ff-ff","entryType":"静的","interface":"192.168.0.15"})");
}

// The English recordings answer as on an English PC (the survey and the
// neighbour table also run under the default locale, in ToolsCli above).
TEST_F(JapaneseWindows, EnglishRecordingsAnswerAsBefore) {
  const auto diagnosis = run_cli("run_basic_diagnosis", office_site());
  const json* wifi = nullptr;
  for (const auto& item : diagnosis.answer) {
    if (item["id"] == "wifi") wifi = &item;
  }
  ASSERT_NE(wifi, nullptr) << diagnosis.output.stdout_text;
  EXPECT_EQ((*wifi)["status"], "ok");
  EXPECT_EQ((*wifi)["evidence"].dump(),
            R"([{"label":"SSID","value":"SITE-OFFICE"},{"label":"信号","value":"85%"},)"
            R"({"label":"RSSI","value":"-58"},{"label":"規格","value":"802.11ax"},)"
            R"({"label":"チャンネル","value":"36"},{"label":"認証","value":"WPA2-Personal"}])");
  const auto survey = run_cli("scan_nearby_wifi", office_site());
  EXPECT_EQ(survey.answer["count"], 9);
  EXPECT_EQ(survey.answer["networks"][0]["authentication"], "WPA2-Personal");
  const auto lan = run_cli("read_lan_neighbors", office_site());
  EXPECT_EQ(lan.answer["count"], 6);
  EXPECT_EQ(lan.answer["devices"][0]["entryType"], "static");
}

TEST_F(JapaneseWindows, LocationPermissionRefusal) {
  Scratch scratch;
  const auto site = make_site(scratch,
                              "netsh | * | 1 | denied.txt | -\npowershell | * | 1 | - | -\ncmd | * | 1 | - | -\n",
                              {{"denied.txt", fixture("netsh-networks/location-permission-ja-cp932.txt")}});
  const auto run = run_cli("scan_nearby_wifi", site);
  EXPECT_EQ(run.answer["count"], 0);
  EXPECT_EQ(run.answer["message"], kLocationDenied) << run.output.stdout_text;
}

// korrin-cli COMMAND ARGS without the stand-ins.
ToolOutput run_cli_args(const std::string& command, const std::string& args) {
  SystemRunner runner;
  const auto run = runner.run_tool(testing::helper_path("korrin-cli"), {command, args});
  EXPECT_TRUE(run.ok()) << run.error();
  return run.ok() ? *run : ToolOutput{};
}

TEST(ToolsCli, VendorsOfTheOfficeNeighboursAndSurvey) {
  const auto lan = run_cli("read_lan_neighbors", office_site());
  const auto survey = run_cli("scan_nearby_wifi", office_site());
  json addresses = json::array();
  for (const auto& d : lan.answer["devices"]) addresses.push_back(d["macAddress"]);
  for (const auto& n : survey.answer["networks"]) addresses.push_back(n["bssid"]);
  ASSERT_EQ(addresses.size(), 15u);
  // The office's devices all use locally administered addresses; add a
  // registered one from the installed registry, as arp and as netsh print it.
  std::ifstream registry(std::string(KORRIN_IEEE_DATA) + "/oui.csv");
  std::string header, row;
  std::getline(registry, header);
  // The first row whose name needs no unquoting.
  while (std::getline(registry, row) && (row.size() < 13 || row[12] == '"')) {
  }
  const auto assignment = row.substr(5, 6);
  const auto name = row.substr(12, row.find(',', 12) - 12);
  auto dashed = assignment.substr(0, 2) + "-" + assignment.substr(2, 2) + "-" + assignment.substr(4, 2) + "-00-00-01";
  addresses.push_back(dashed);
  for (auto& c : dashed) c = c == '-' ? ':' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  addresses.push_back(dashed);

  const auto run = run_cli_args("lookup_vendors", json{{"addresses", addresses}}.dump());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const json vendors = json::parse(run.stdout_text)["vendors"];
  ASSERT_EQ(vendors.size(), addresses.size());
  const json local = "ローカル管理アドレス";
  // Neighbours in address order: two broadcast entries around four devices.
  EXPECT_EQ(vendors[0], nullptr);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(vendors[i], local) << addresses[i];
  EXPECT_EQ(vendors[5], nullptr);
  for (std::size_t i = 6; i < 15; ++i) EXPECT_EQ(vendors[i], local) << addresses[i];
  EXPECT_EQ(vendors[15], name);
  EXPECT_EQ(vendors[16], name);
}

TEST(ToolsCli, VendorArgumentErrors) {
  const std::string prefix = "invalid args `addresses` for command `lookup_vendors`: ";
  json many = json::array();
  for (int i = 0; i < 257; ++i) many.push_back("00-00-00-00-00-01");
  const struct {
    std::string args;
    std::string error;
  } cases[] = {
      {"{}", "command lookup_vendors missing required key addresses"},
      {R"({"addresses":null})", prefix + "invalid type: null, expected a sequence"},
      {R"({"addresses":"00-1a-2b-3c-4d-5e"})", prefix + "invalid type: string \"00-1a-2b-3c-4d-5e\", expected a sequence"},
      {R"({"addresses":["00-1a-2b-3c-4d-5e",5]})", prefix + "invalid type: integer `5`, expected a string"},
      {R"({"addresses":[null]})", prefix + "invalid type: null, expected a string"},
      {json{{"addresses", many}}.dump(), prefix + "invalid length 257, expected at most 256 elements"},
  };
  for (const auto& c : cases) {
    const auto run = run_cli_args("lookup_vendors", c.args);
    EXPECT_EQ(run.exit_code, 1) << c.args;
    EXPECT_EQ(run.stdout_text, "") << c.args;
    EXPECT_EQ(run.stderr_text, c.error + "\n") << c.args;
  }
  many.erase(many.begin());
  const auto full = run_cli_args("lookup_vendors", json{{"addresses", many}, {"extra", 1}}.dump());
  ASSERT_EQ(full.exit_code, 0) << full.stderr_text;
  EXPECT_EQ(json::parse(full.stdout_text)["vendors"].size(), 256u);
}

TEST(ToolsCli, MisbehavingConfigurationAndTargetsStartNoPing) {
  const std::string no_gateway = "ルーターのアドレスが取得できません。\n";
  const std::string refused = "対象は IPv4 アドレスまたはホスト名で入力してください。\n";
  // The log holds one line per line of the script: look for a ping call only.
  const auto pings = [](const CliRun& run) {
    std::size_t n = 0;
    for (const auto& call : run.calls) n += !call.empty() && call[0] == "ping";
    return n;
  };
  // An extra key nested far past any stack, and a gateway that reads as an option.
  for (const std::string& gateway_json :
       {R"("192.168.10.1","Extra":)" + std::string(200'000, '[') + std::string(200'000, ']'), std::string(R"("-t")")}) {
    Scratch scratch;
    const auto site = make_site(scratch, "powershell | Get-NetIPConfiguration | 0 | ipconfig.json | -\n"
                                         "ping | * | 0 | reply.txt | -\n",
                                {{"reply.txt", fixture("ping/reply-en.txt")}});
    std::ofstream(site / "ipconfig.json", std::ios::binary)
        << R"([{"InterfaceAlias":"Wi-Fi","NetAdapterStatus":"Up","IPv4Address":"192.168.10.5","IPv4DefaultGateway":)"
        << gateway_json << "}]";
    for (const char* command : {"run_gateway_stability_check", "run_limited_ping_check"}) {
      const auto series = run_cli(command, site);
      EXPECT_EQ(series.answer["target"], "未取得") << command;
      EXPECT_EQ(pings(series), 0u) << command;
      EXPECT_FALSE(series.calls.empty()) << command;
    }
    const auto once = run_cli("ping_once", site, std::nullopt, R"({"sequence":1})", 1);
    EXPECT_EQ(once.output.stderr_text, no_gateway);
    EXPECT_EQ(pings(once), 0u);
  }

  for (const char* target : {R"("127.0.0.1\u0000-t")", R"("\u0000-t")", R"("127.0.0.1\u0001")"}) {
    const auto once =
        run_cli("ping_once", office_site(), std::nullopt, std::string(R"({"sequence":1,"target":)") + target + "}", 1);
    EXPECT_EQ(once.output.stderr_text, refused) << target;
    EXPECT_TRUE(once.calls.empty()) << target;
  }
}

}  // namespace
}  // namespace korrin
