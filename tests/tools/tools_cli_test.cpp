// The survey and the neighbour table end to end: korrin-cli as a real process,
// the stand-in tools first on PATH, answering from a site folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "model/diagnostic_result.hpp"
#include "support/test_paths.hpp"
#include "system/process.hpp"

namespace korrin {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char kPathSeparator = ';';
void put_env(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }
#else
constexpr char kPathSeparator = ':';
void put_env(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }
#endif

std::string get_env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path source_dir() { return fs::path(KORRIN_SOURCE_DIR); }
fs::path office_site() { return source_dir() / "tests" / "standins" / "sites" / "office"; }
fs::path fixture(const std::string& relative) { return fs::path(KORRIN_FIXTURES) / "windows-tools" / relative; }

// A folder of its own per test, removed afterwards.
class Scratch {
 public:
  Scratch() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() / ("korrin-survey-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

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

// Runs one command with the stand-ins first on PATH (or with `path` as the
// whole PATH), and puts the environment back afterwards.
CliRun run_cli(const std::string& command, const fs::path& site, std::optional<std::string> path = std::nullopt,
               const std::optional<std::string>& args = std::nullopt, int exit_code = 0) {
  Scratch logs;
  const fs::path log = logs.path() / "calls.log";
  const std::string saved_path = get_env("PATH");
  const std::string saved_site = get_env("KORRIN_STANDIN_SITE");
  const std::string saved_log = get_env("KORRIN_STANDIN_LOG");
  put_env("PATH", path ? *path : testing::binary_dir() + "standins" + kPathSeparator + saved_path);
  put_env("KORRIN_STANDIN_SITE", site.string());
  put_env("KORRIN_STANDIN_LOG", log.string());
  SystemRunner runner;
  std::vector<std::string> arguments{command};
  if (args) arguments.push_back(*args);
  const auto run = runner.run_tool(testing::helper_path("korrin-cli"), arguments);
  put_env("PATH", saved_path);
  put_env("KORRIN_STANDIN_SITE", saved_site);
  put_env("KORRIN_STANDIN_LOG", saved_log);

  CliRun result;
  EXPECT_TRUE(run.ok()) << run.error();
  if (!run.ok()) return result;
  result.output = *run;
  EXPECT_EQ(run->exit_code, exit_code) << run->stderr_text;
  result.answer = json::parse(run->stdout_text, nullptr, false);
  std::istringstream lines(read_all(log));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> call;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find('\x1f', start)) != std::string::npos; start = at + 1) {
      call.push_back(line.substr(start, at - start));
    }
    call.push_back(line.substr(start));
    result.calls.push_back(call);
  }
  return result;
}

const std::string kScanFailed =
    "Wi-Fi 情報を読み取れませんでした。WindowsのWi-Fi一覧を開いて周辺APが見えるか確認してください。";

TEST(ToolsCli, OfficeSurveyByThreeRoutesListsEachAccessPointOnce) {
  const auto run = run_cli("scan_nearby_wifi", office_site());
  const std::vector<std::vector<std::string>> calls = {
      {"netsh", "wlan", "show", "networks", "mode=bssid"},
      {"powershell", "-NoProfile", "-ExecutionPolicy", "Bypass", "-Command", "netsh wlan show networks mode=bssid"},
      {"cmd", "/C", "netsh wlan show networks mode=bssid"},
  };
  EXPECT_EQ(run.calls, calls);
  const json& a = run.answer;
  EXPECT_EQ(a["message"], "周辺 Wi-Fi 情報を読み取りました。3経路で確認");
  EXPECT_EQ(a["count"], 9);
  ASSERT_EQ(a["networks"].size(), 9u);
  std::set<std::string> seen;
  for (const auto& n : a["networks"]) seen.insert(n["bssid"].get<std::string>());
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_EQ(a["networks"][0].dump(),
            R"({"ssid":"SITE-OFFICE","bssid":"0a:3c:5e:71:20:10","signal":"88%","channel":"1","band":"2.4 GHz",)"
            R"("radioType":"802.11ax","authentication":"WPA2-Personal"})");
  EXPECT_EQ(a["channelSummary"][0].dump(), R"({"channel":"1","count":2,"strongestSignal":"88%"})");
  EXPECT_EQ(a["channelSummary"].size(), 6u);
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
  EXPECT_EQ(run.calls.size(), 3u);
  EXPECT_EQ(run.answer["message"], "周辺 Wi-Fi 情報を読み取りました。1経路で確認");
  EXPECT_EQ(run.answer["count"], 4);
  EXPECT_EQ(run.answer["networks"][0]["band"], "不明");

  // Japanese survey through the real runner: names and addresses only, so
  // every signal ties and the merge leaves them in address order.
  Scratch ja_scratch;
  const auto ja_site = make_site(ja_scratch, "netsh | mode=bssid | 0 | ja.txt | -\n",
                                 {{"ja.txt", fixture("netsh-networks/ja-cp932.txt")}});
  const auto ja = run_cli("scan_nearby_wifi", ja_site);
  EXPECT_EQ(ja.answer["message"], "周辺 Wi-Fi 情報を読み取りました。1経路で確認");
  ASSERT_EQ(ja.answer["count"], 4);
  EXPECT_EQ(ja.answer["networks"][0]["ssid"], "GENBA-AP-2G");
  EXPECT_EQ(ja.answer["networks"][0]["bssid"], "02:3b:5d:00:1a:04");
  EXPECT_EQ(ja.answer["networks"][0]["signal"], "不明");
  EXPECT_EQ(ja.answer["channelSummary"], json::array());
}

TEST(ToolsCli, SurveyWithNothingReadable) {
  Scratch scratch;
  const auto site = make_site(scratch, "netsh | * | 1 | denied.txt | -\npowershell | * | 1 | - | -\n",
                              {{"denied.txt", fixture("netsh-networks/location-permission-en.txt")}});
  const auto run = run_cli("scan_nearby_wifi", site);
  EXPECT_EQ(run.answer.dump(), R"({"count":0,"networks":[],"channelSummary":[],"message":")" + kScanFailed + "\"}");

  // No tool on PATH at all.
  Scratch empty;
  const auto none = run_cli("scan_nearby_wifi", site, empty.path().string());
  EXPECT_TRUE(none.calls.empty());
  EXPECT_EQ(none.answer["message"], kScanFailed);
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
            R"j({"count":0,"devices":[],"message":"LAN 内端末情報を読み取れませんでした。終了コード: Some(1)"})j");

  Scratch empty;
  const auto missing = run_cli("read_lan_neighbors", site, empty.path().string());
  const std::string message = missing.answer["message"].get<std::string>();
  const std::string prefix = "LAN 内端末情報の読み取りに失敗しました: ";
  EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
  EXPECT_NE(message.find(" (os error "), std::string::npos) << message;
  EXPECT_EQ(missing.answer["count"], 0);

  Scratch ja_scratch;
  const auto ja_site = make_site(ja_scratch, "arp | -a | 0 | ja.txt | -\n", {{"ja.txt", fixture("arp/ja-cp932.txt")}});
  const auto ja = run_cli("read_lan_neighbors", ja_site);
  ASSERT_EQ(ja.answer["count"], 4);
  EXPECT_EQ(ja.answer["devices"][0].dump(),
            "{\"ipAddress\":\"192.168.0.1\",\"macAddress\":\"02-3b-5d-00-1a-01\",\"entryType\":\"\uFFFD\uFFFD\uFFFDI\","
            "\"interface\":\"192.168.0.15\"}");
  EXPECT_EQ(ja.answer["devices"][3]["ipAddress"], "192.168.0.255");
}

TEST(ToolsCli, MisbehavingConfigurationAndTargetsStartNoPing) {
  const std::string no_gateway = "デフォルトゲートウェイが取得できません。\n";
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
