// save_report end to end: korrin-cli as a real process, with the environment
// and current folder the test chooses, against real folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "model/diagnostic_result.hpp"
#include "report/report_files.hpp"
#include "support/environment.hpp"
#include "support/test_paths.hpp"
#include "system/process.hpp"

#ifdef _WIN32
#include <shlobj.h>
#endif

namespace korrin {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::names_in;
using testing::path_text;
using testing::utf8_path;

ToolOutput cli(const std::string& command, const json& args) {
  SystemRunner runner;
  auto run = runner.run_tool(testing::helper_path("korrin-cli"), {command, args.dump()});
  EXPECT_TRUE(run.ok()) << run.error();
  return run.ok() ? run.value() : ToolOutput{-1, "", ""};
}

json sample_results() {
  return to_json(std::vector<DiagnosticResult>{
      make_result("wifi", "Wi-Fi 接続", DiagnosticStatus::warning, "電波が弱い", "距離\r\n障害物", "近づく",
                  {make_evidence("SSID", "Office-5G"), make_evidence("BSSID", "aa:bb:cc:dd:ee:ff"),
                   make_evidence("RSSI", "-71 dBm")},
                  "1765843200"),
      make_result("dns", "DNS", DiagnosticStatus::ok, "8.8.8.8 を使用", "", "", {}, "1765843200")});
}

json args(bool masked, json results = sample_results()) { return json{{"results", results}, {"masked", masked}}; }

// The text build_report answers for the same arguments.
std::string report_of(const json& arguments) {
  const auto out = cli("build_report", arguments);
  EXPECT_EQ(out.exit_code, 0) << out.stderr_text;
  return json::parse(out.stdout_text).get<std::string>();
}

// A failure line without its line end.
std::string error_line(const ToolOutput& out) {
  std::string text = out.stderr_text;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string saved_path(const ToolOutput& out) {
  EXPECT_EQ(out.exit_code, 0) << out.stderr_text;
  if (out.exit_code != 0) return "";
  EXPECT_EQ(out.stdout_text.back(), '\n');
  const json answer = json::parse(out.stdout_text);
  EXPECT_EQ(answer.size(), 1u);
  return answer.at("path").get<std::string>();
}

// The keys of a save's answer in their order.
std::vector<std::string> keys_of(const json& answer) {
  std::vector<std::string> keys;
  for (const auto& item : answer.items()) keys.push_back(item.key());
  return keys;
}

json answer_of(const ToolOutput& out) {
  EXPECT_EQ(out.exit_code, 0) << out.stderr_text;
  return out.exit_code == 0 ? json::parse(out.stdout_text) : json::object();
}

// "korrin-report-<digits>[-masked].txt" at the end of `path`: the digits.
std::string seconds_in(const std::string& path, bool masked) {
  const std::string prefix = "korrin-report-";
  const std::string suffix = masked ? "-masked.txt" : ".txt";
  const std::size_t start = path.rfind(prefix);
  if (start == std::string::npos || path.size() < start + prefix.size() + suffix.size() ||
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return "";
  }
  const std::string digits = path.substr(start + prefix.size(), path.size() - suffix.size() - start - prefix.size());
  for (const char c : digits) {
    if (c < '0' || c > '9') return "";
  }
  return digits;
}

#ifdef _WIN32
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif

// "korrin-report-<digits>.txt" of a numbered "korrin-report-<digits>-<n>.txt".
std::string numbered_name_base(const std::string& name) {
  const std::size_t dash = name.rfind('-');
  const std::size_t dot = name.rfind('.');
  if (dash == std::string::npos || dot == std::string::npos || dot < dash) return "";
  return name.substr(0, dash) + name.substr(dot);
}

std::string report_folder_of(const std::string& base) {
  return base + kSeparator + "Documents" + kSeparator + "korrin-reports";
}

// The saves of these tests stay in their own folders: the fallback folder is
// one where nothing can be made, so a save the Documents folder refuses fails.
struct FallbackRefused {
  testing::FolderWithoutRoomForReports blocked;
  testing::ScopedFallbackFolder fallback{blocked.text()};
};

// On Windows the Documents known folder decides, and USERPROFILE only when
// that cannot be had: these tests put the known folder at <base>\Documents,
// or somewhere it cannot be created for the USERPROFILE rules. Linux has
// USERPROFILE alone.
#ifdef _WIN32
// Wine makes a Documents folder it creates, or finds empty, a link to the Unix
// home folder; a file in it keeps it a folder of the test's own.
std::string own_documents(const std::string& folder) {
  std::error_code error;
  fs::create_directories(utf8_path(folder), error);
  if (!error) std::ofstream(utf8_path(folder) / "desktop.ini") << "";
  return folder;
}

struct DocumentsAt {
  explicit DocumentsAt(const std::string& base) : documents(own_documents(base + "\\Documents")) {}
  static DocumentsAt unusable() {
    static testing::TempFolder blocked;
    std::ofstream(blocked.path() / "file") << "not a folder";
    return DocumentsAt(path_text(blocked.path() / "file"), 0);
  }
  DocumentsAt(const std::string& documents_folder, int) : documents(documents_folder + "\\Documents") {}
  testing::ScopedDocumentsFolder documents;
  FallbackRefused refused;
};
#else
// Nothing to set here: the guard variables stay for the Windows build.
struct [[maybe_unused]] DocumentsAt {
  explicit DocumentsAt(const std::string&) {}
  static DocumentsAt unusable() { return DocumentsAt(""); }
  FallbackRefused refused;
};
#endif

TEST(SaveReportCli, UnderUserProfileCreatingDocuments) {
  testing::TempFolder temp;
  const std::string home = path_text(temp.path() / utf8_path("作業員 A"));
  fs::create_directory(utf8_path(home));
  testing::ScopedEnvironment profile("USERPROFILE", home);
  const DocumentsAt documents(home);

  const auto arguments = args(false);
  const std::string path = saved_path(cli("save_report", arguments));
  const std::string folder = report_folder_of(home);
  ASSERT_EQ(path.rfind(folder + kSeparator, 0), 0u) << path;
  EXPECT_NE(seconds_in(path, false), "") << path;
  const std::string bytes = file_bytes(utf8_path(path));
  EXPECT_EQ(bytes, report_of(arguments));
  EXPECT_EQ(bytes.rfind("ネットワーク診断レポート\r\n", 0), 0u);
  EXPECT_EQ(names_in(utf8_path(folder)).size(), 1u) << [&] { std::string n; for (const auto& x : names_in(utf8_path(folder))) n += x + " "; return n; }();
}

TEST(SaveReportCli, UnderTheCurrentFolderWithoutUserProfile) {
  testing::TempFolder temp;
  testing::ScopedEnvironment profile("USERPROFILE", std::nullopt);
  const auto documents = DocumentsAt::unusable();
  const fs::path previous = fs::current_path();
  fs::current_path(temp.path());
  const auto out = cli("save_report", args(true, json::array()));
  fs::current_path(previous);

  const std::string path = saved_path(out);
  const std::string folder = report_folder_of(path_text(fs::canonical(temp.path())));
  ASSERT_EQ(path.rfind(folder + kSeparator, 0), 0u) << path;
  EXPECT_NE(seconds_in(path, true), "") << path;
  EXPECT_EQ(file_bytes(utf8_path(path)), "ネットワーク診断レポート\r\n作成日時: 未実行\r\n共有形式: マスク済み\r\n");
}

TEST(SaveReportCli, RelativeOrEmptyUserProfileGivesAFullPath) {
  for (const std::string& profile_value : {std::string("作業員"), std::string()}) {
    testing::TempFolder temp;
    testing::ScopedEnvironment profile("USERPROFILE", profile_value);
    const auto documents = DocumentsAt::unusable();
    const fs::path previous = fs::current_path();
    fs::current_path(temp.path());
    const auto out = cli("save_report", args(false, json::array()));
    fs::current_path(previous);

    const std::string path = saved_path(out);
    EXPECT_TRUE(utf8_path(path).is_absolute()) << path;
    const fs::path base = fs::canonical(temp.path()) / utf8_path(profile_value);
    EXPECT_TRUE(fs::equivalent(utf8_path(path).parent_path(), base / "Documents" / "korrin-reports")) << path;
  }
}

TEST(SaveReportCli, StaleTemporaryFilesOfKilledSavesAreRemoved) {
  testing::TempFolder temp;
  testing::ScopedEnvironment profile("USERPROFILE", temp.text());
  const DocumentsAt documents(temp.text());
  const fs::path folder = utf8_path(report_folder_of(temp.text()));
  fs::create_directories(folder);
  const auto put = [&](const std::string& name, std::chrono::minutes age) {
    std::ofstream(folder / name) << "partial";
    fs::last_write_time(folder / name, fs::file_time_type::clock::now() - age);
  };
  put("korrin-report-1765843200.txt.tmp-4242-0", std::chrono::minutes(61));         // a killed save
  put("korrin-report-1765843201-masked.txt.tmp-17-3", std::chrono::minutes(120));    // another
  put("korrin-work-report-20261216-215738.txt.tmp-9-0", std::chrono::minutes(90));  // a killed work report save
  put("korrin-report-1765843202.txt.tmp-4243-0", std::chrono::minutes(5));          // a save under way
  put("notes.txt.tmp-1-0", std::chrono::minutes(120));                               // not ours
  put("korrin-report-1765843203.txt", std::chrono::minutes(120));                    // a saved report

  const std::string path = saved_path(cli("save_report", args(false)));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(path_text(entry.path().filename()));
  std::sort(left.begin(), left.end());
  const std::string saved = path_text(utf8_path(path).filename());
  std::vector<std::string> expected = {"korrin-report-1765843202.txt.tmp-4243-0", "korrin-report-1765843203.txt",
                                       "notes.txt.tmp-1-0", saved};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

#ifndef _WIN32
TEST(SaveReportCli, BrokenLinkWhereTheFolderShouldBeIsNamed) {
  testing::TempFolder temp;
  testing::ScopedEnvironment profile("USERPROFILE", temp.text());
  const DocumentsAt documents(temp.text());
  fs::create_directories(temp.path() / "Documents");
  fs::create_directory_symlink(temp.path() / "gone", temp.path() / "Documents" / "korrin-reports");
  const auto out = cli("save_report", args(false));
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_EQ(error_line(out), report_folder_of(temp.text()) + " is a broken link: File exists (os error 17)");
}
#endif

#ifdef _WIN32
TEST(SaveReportCli, DocumentsMovedByOneDriveOrPolicyIsWhereTheReportGoes) {
  testing::TempFolder profile_folder, moved;
  testing::ScopedEnvironment profile("USERPROFILE", profile_folder.text());
  const std::string documents =
      own_documents(path_text(moved.path() / utf8_path("OneDrive - 現場") / utf8_path("ドキュメント")));
  testing::ScopedDocumentsFolder redirected(documents);
  const std::string path = saved_path(cli("save_report", args(false)));
  EXPECT_EQ(path.rfind(documents + "\\korrin-reports\\", 0), 0u) << path;
  EXPECT_EQ(file_bytes(utf8_path(path)), report_of(args(false)));
  EXPECT_TRUE(names_in(profile_folder.path()).empty());
}

TEST(SaveReportCli, TheSystemsOwnDocumentsFolderByDefault) {
  testing::TempFolder profile_folder;
  testing::ScopedEnvironment profile("USERPROFILE", profile_folder.text());
  testing::ScopedDocumentsFolder system_default(std::nullopt);
  // The older folder call, as a second opinion on where that is.
  wchar_t personal[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, personal), S_OK);
  const std::string documents = narrow(personal);
  const std::string path = saved_path(cli("save_report", args(true)));
  std::printf("report saved at %s\n", path.c_str());
  EXPECT_EQ(path.rfind(documents + "\\korrin-reports\\korrin-report-", 0), 0u) << path;
  EXPECT_EQ(file_bytes(utf8_path(path)), report_of(args(true)));
  EXPECT_TRUE(names_in(profile_folder.path()).empty());
  fs::remove(utf8_path(path));
  std::error_code left_in_use;
  fs::remove(utf8_path(path).parent_path(), left_in_use);
}
#endif

TEST(SaveReportCli, MaskedAndUnmaskedInOneSecondAreTwoFiles) {
  testing::TempFolder temp;
  testing::ScopedEnvironment profile("USERPROFILE", temp.text());
  const DocumentsAt documents(temp.text());
  // Two processes may straddle a second; try again until a pair shares one.
  std::string plain, masked;
  for (int attempt = 0; attempt < 20; ++attempt) {
    // An earlier attempt's files would give numbered names.
    fs::remove_all(utf8_path(report_folder_of(temp.text())));
    plain = saved_path(cli("save_report", args(false)));
    masked = saved_path(cli("save_report", args(true)));
    if (seconds_in(plain, false) == seconds_in(masked, true)) break;
  }
  ASSERT_NE(seconds_in(plain, false), "");
  ASSERT_EQ(seconds_in(plain, false), seconds_in(masked, true)) << plain << " " << masked;
  EXPECT_EQ(masked.substr(0, masked.size() - 11) + ".txt", plain);
  EXPECT_EQ(file_bytes(utf8_path(plain)), report_of(args(false)));
  EXPECT_EQ(file_bytes(utf8_path(masked)), report_of(args(true)));
  EXPECT_NE(file_bytes(utf8_path(masked)).find("- SSID: [マスク済み]\r\n- BSSID: [マスク済み]\r\n- RSSI: -71 dBm\r\n"),
            std::string::npos);
}

TEST(SaveReportCli, FileWhereAFolderMustBeIsAnOsError) {
  testing::TempFolder temp;
  testing::ScopedEnvironment profile("USERPROFILE", temp.text());
  const auto documents = DocumentsAt::unusable();
  std::ofstream(temp.path() / "Documents") << "not a folder";
  const auto out = cli("save_report", args(false));
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_EQ(out.stdout_text, "");
  EXPECT_TRUE(testing::is_os_error_text(error_line(out))) << out.stderr_text;
  EXPECT_EQ(names_in(temp.path()), std::set<std::string>{"Documents"});
  EXPECT_EQ(file_bytes(temp.path() / "Documents"), "not a folder");
}

TEST(SaveReportCli, NamesInUseAreNeverReplaced) {
  // Files and folders stand under the next few seconds' file names: the
  // report goes under a numbered name beside them.
  testing::TempFolder temp;
  testing::ScopedEnvironment profile("USERPROFILE", temp.text());
  const DocumentsAt documents(temp.text());
  const fs::path folder = utf8_path(report_folder_of(temp.text()));
  fs::create_directories(folder);
  const auto now = std::chrono::system_clock::now();
  std::set<std::string> blockers;
  for (int ahead = 0; ahead < 10; ++ahead) {
    const std::string name = "korrin-report-" + unix_seconds_text(now + std::chrono::seconds(ahead)) + ".txt";
    blockers.insert(name);
    if (ahead % 2 == 0) {
      fs::create_directories(folder / name);
    } else {
      std::ofstream(folder / name) << "earlier";
    }
  }
  const std::string path = saved_path(cli("save_report", args(false)));
  const std::string name = path_text(utf8_path(path).filename());
  EXPECT_EQ(blockers.count(numbered_name_base(name)), 1u) << name;
  EXPECT_EQ(file_bytes(utf8_path(path)), report_of(args(false)));
  std::set<std::string> expected = blockers;
  expected.insert(name);
  EXPECT_EQ(names_in(folder), expected);
  for (const auto& blocker : blockers) {
    EXPECT_TRUE(fs::is_directory(folder / blocker) || file_bytes(folder / blocker) == "earlier") << blocker;
  }
}

TEST(SaveReportCli, ParallelSavesGiveAFileEach) {
  testing::TempFolder temp;
  testing::ScopedEnvironment profile("USERPROFILE", temp.text());
  const DocumentsAt documents(temp.text());
#ifdef _WIN32
  constexpr int kSavers = 12;  // a wine process start is slow
#else
  constexpr int kSavers = 40;
#endif
  std::vector<ToolOutput> outs(kSavers);
  std::vector<std::thread> savers;
  for (int i = 0; i < kSavers; ++i) savers.emplace_back([&, i] { outs[i] = cli("save_report", args(i % 2 == 0)); });
  for (auto& t : savers) t.join();
  std::set<std::string> paths;
  for (const auto& out : outs) paths.insert(saved_path(out));
  EXPECT_EQ(paths.size(), std::size_t{kSavers});
  EXPECT_EQ(names_in(utf8_path(report_folder_of(temp.text()))).size(), std::size_t{kSavers});
  for (const auto& path : paths) {
    const bool masked = path.find("-masked") != std::string::npos;
    EXPECT_EQ(file_bytes(utf8_path(path)), report_of(args(masked))) << path;
  }
}

TEST(SaveReportCli, AReportsFolderThatCannotBeWrittenSendsTheReportToTheFallback) {
  testing::TempFolder temp, local;
  testing::ScopedEnvironment profile("USERPROFILE", temp.text());
  const DocumentsAt documents(temp.text());
  fs::create_directories(temp.path() / "Documents");
  std::ofstream(temp.path() / "Documents" / "korrin-reports") << "not a folder";
  const testing::ScopedFallbackFolder fallback(local.text());

  const json answer = answer_of(cli("save_report", args(true)));
  EXPECT_EQ(keys_of(answer), (std::vector<std::string>{"path", "fallbackFrom"}));
  EXPECT_EQ(answer.value("fallbackFrom", ""), report_folder_of(temp.text()));
  const std::string path = answer.value("path", "");
  const std::string reports = path_text(local.path() / "korrin" / "reports");
  EXPECT_EQ(path.rfind(reports + kSeparator + "korrin-report-", 0), 0u) << path;
  EXPECT_NE(seconds_in(path, true), "") << path;
  EXPECT_EQ(file_bytes(utf8_path(path)), report_of(args(true)));
  EXPECT_EQ(file_bytes(temp.path() / "Documents" / "korrin-reports"), "not a folder");
}

#ifndef _WIN32
TEST(SaveReportCli, TheFallbackIsUnderTheHomeWithoutXdgDataHome) {
  // A relative XDG_DATA_HOME is ignored, as the XDG rule says.
  for (const std::optional<std::string>& data : {std::optional<std::string>(), std::optional<std::string>("rel")}) {
    testing::TempFolder temp;
    testing::ScopedEnvironment profile("USERPROFILE", temp.text());
    testing::ScopedEnvironment xdg("XDG_DATA_HOME", data);
    std::ofstream(temp.path() / "Documents") << "not a folder";
    const json answer = answer_of(cli("save_report", args(false)));
    EXPECT_EQ(keys_of(answer), (std::vector<std::string>{"path", "fallbackFrom"}));
    EXPECT_EQ(answer.value("fallbackFrom", ""), temp.text() + "/Documents/korrin-reports");
    const std::string path = answer.value("path", "");
    EXPECT_EQ(path.rfind(temp.text() + "/.local/share/korrin/reports/korrin-report-", 0), 0u) << path;
  }
}
#endif

TEST(SaveReportCli, UndecodableResultsWriteNothing) {
  testing::TempFolder temp;
  testing::ScopedEnvironment profile("USERPROFILE", temp.text());
  const auto documents = DocumentsAt::unusable();
  json results = sample_results();
  results[1].erase("ranAt");
  const auto out = cli("save_report", args(false, results));
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_EQ(out.stderr_text, "invalid args `results` for command `save_report`: missing field `ranAt`\n");
  EXPECT_TRUE(names_in(temp.path()).empty());
}

}  // namespace
}  // namespace korrin
