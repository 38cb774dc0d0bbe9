#include "report/saved_report.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "report/report_file.hpp"
#include "report/report_files.hpp"
#include "report/work_report.hpp"
#include "support/environment.hpp"

namespace korrin {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::is_os_error_text;
using testing::names_in;
using testing::path_text;
using testing::utf8_path;

SystemClockNow at(std::int64_t seconds) {
  return [seconds] { return std::chrono::system_clock::time_point(std::chrono::seconds(seconds)); };
}

ReportFileNamer report_named(bool masked) {
  return [masked](std::chrono::system_clock::time_point moment) {
    return report_file_name(unix_seconds_text(moment), masked);
  };
}

// A fallback folder that cannot be had: saves go to the usual folder or fail.
Expected<std::string> no_fallback() { return failure("no fallback"); }

// save_report_in with the report's names and no fallback.
Expected<SavedReport> save_text(const std::string& folder, std::string_view text, bool masked,
                                const SystemClockNow& now, const MoveWithoutReplacing& move = move_without_replacing) {
  return save_report_in(folder, no_fallback, text, now, report_named(masked), move);
}

#ifdef _WIN32
constexpr const char* kSeparator = "\\";
constexpr int kDiskError = ERROR_WRITE_FAULT;
#else
constexpr const char* kSeparator = "/";
constexpr int kDiskError = EIO;
#endif

TEST(SavedReport, NamesAndFolders) {
  EXPECT_EQ(report_file_name("1765843200", false), "korrin-report-1765843200.txt");
  EXPECT_EQ(report_file_name("1765843200", true), "korrin-report-1765843200-masked.txt");
  EXPECT_EQ(to_json(SavedReport{"C:\\x"}).dump(), R"({"path":"C:\\x"})");
  EXPECT_EQ(to_json(SavedReport{"C:\\L\\r.txt", "C:\\D"}).dump(), R"({"path":"C:\\L\\r.txt","fallbackFrom":"C:\\D"})");

  const std::string s = kSeparator;
  EXPECT_EQ(report_folder("base"), "base" + s + "Documents" + s + "korrin-reports");
  EXPECT_EQ(report_folder("base" + s), "base" + s + "Documents" + s + "korrin-reports");
  EXPECT_EQ(join_path("", "a"), "a");
#ifdef _WIN32
  EXPECT_EQ(report_folder("C:\\Users\\作業員"), "C:\\Users\\作業員\\Documents\\korrin-reports");
  EXPECT_EQ(join_path("C:/Users/", "a"), "C:/Users/a");
#else
  EXPECT_EQ(join_path("/", "a"), "/a");
#endif
}

TEST(SavedReport, NumberedNamesGoBeforeTheExtension) {
  const std::string s = kSeparator;
  const struct {
    std::string path;
    int n;
    std::string numbered;
  } cases[] = {
      {"r" + s + "korrin-report-1765843200.txt", 2, "r" + s + "korrin-report-1765843200-2.txt"},
      {"r" + s + "korrin-report-1765843200-masked.txt", 13, "r" + s + "korrin-report-1765843200-masked-13.txt"},
      {"r" + s + "korrin-survey.csv", 3, "r" + s + "korrin-survey-3.csv"},
      {"r" + s + "a.b" + s + "name", 2, "r" + s + "a.b" + s + "name-2"},  // a dot in a folder is no extension
      {"r" + s + ".hidden", 2, "r" + s + ".hidden-2"},
      {"x.tar.gz", 2, "x.tar-2.gz"},
  };
  for (const auto& c : cases) EXPECT_EQ(numbered_path(c.path, c.n), c.numbered) << c.path;
}

TEST(SavedReport, CreatesTheFoldersAndWritesTheTextAsIs) {
  testing::TempFolder temp;
  const std::string base = path_text(temp.path() / utf8_path("作業員"));
  const std::string folder = report_folder(base);
  const std::string text = "ネットワーク診断レポート\r\n作成日時: 未実行\r\n共有形式: マスク済み\r\n";

  bool folder_existed_at_clock = false;
  const auto saved = save_text(folder, text, true, [&] {
    folder_existed_at_clock = fs::is_directory(utf8_path(folder));
    return std::chrono::system_clock::time_point(std::chrono::seconds(1765843200));
  });
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_TRUE(folder_existed_at_clock);
  EXPECT_EQ(saved->path, folder + kSeparator + "korrin-report-1765843200-masked.txt");
  EXPECT_EQ(saved->fallback_from, std::nullopt);
  EXPECT_EQ(file_bytes(utf8_path(saved->path)), text);
  EXPECT_EQ(names_in(utf8_path(folder)), std::set<std::string>{"korrin-report-1765843200-masked.txt"});
}

TEST(SavedReport, SameSecondKeepsMaskedAndUnmaskedApartAndNumbersTheSameSetting) {
  testing::TempFolder temp;
  const std::string folder = report_folder(temp.text());
  const auto plain = save_text(folder, "plain, long first version", false, at(1765843200));
  const auto masked = save_text(folder, "masked", true, at(1765843200));
  ASSERT_TRUE(plain.ok() && masked.ok()) << plain.error() << masked.error();
  EXPECT_NE(plain->path, masked->path);

  // The later save of the same setting is a file of its own; the first stays.
  const auto again = save_text(folder, "plain 2", false, at(1765843200));
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->path, folder + kSeparator + "korrin-report-1765843200-2.txt");
  EXPECT_EQ(file_bytes(utf8_path(plain->path)), "plain, long first version");
  EXPECT_EQ(file_bytes(utf8_path(again->path)), "plain 2");
  EXPECT_EQ(file_bytes(utf8_path(masked->path)), "masked");
  EXPECT_EQ(names_in(utf8_path(folder)),
            (std::set<std::string>{"korrin-report-1765843200.txt", "korrin-report-1765843200-2.txt",
                                   "korrin-report-1765843200-masked.txt"}));
}

TEST(SavedReport, ParallelSavesInOneSecondEachGetAFileAndNoneIsReplaced) {
  testing::TempFolder temp;
  const std::string folder = report_folder(temp.text());
  fs::create_directories(utf8_path(folder));
  // Taken before: a file, and a folder, under names the savers come to.
  std::ofstream(utf8_path(folder) / "korrin-report-1765843200.txt") << "earlier";
  fs::create_directory(utf8_path(folder) / "korrin-report-1765843200-3.txt");

  constexpr int kSavers = 40;
  std::vector<Expected<SavedReport>> saved(kSavers, failure("not run"));
  std::vector<std::thread> savers;
  for (int i = 0; i < kSavers; ++i) {
    savers.emplace_back([&, i] { saved[i] = save_text(folder, "save " + std::to_string(i), false, at(1765843200)); });
  }
  for (auto& t : savers) t.join();

  std::set<std::string> paths;
  for (int i = 0; i < kSavers; ++i) {
    ASSERT_TRUE(saved[i].ok()) << saved[i].error();
    paths.insert(saved[i]->path);
    EXPECT_EQ(file_bytes(utf8_path(saved[i]->path)), "save " + std::to_string(i));
  }
  EXPECT_EQ(paths.size(), std::size_t{kSavers});
  const auto names = names_in(utf8_path(folder));
  EXPECT_EQ(names.size(), std::size_t{kSavers + 2});
  EXPECT_EQ(names.count("korrin-report-1765843200-42.txt"), 1u);  // nothing skipped, no temporary left
  EXPECT_EQ(file_bytes(utf8_path(folder) / "korrin-report-1765843200.txt"), "earlier");
  EXPECT_TRUE(fs::is_directory(utf8_path(folder) / "korrin-report-1765843200-3.txt"));
}

#ifndef _WIN32
TEST(SavedReport, WorkReportsAnHourApartAcrossTheFallBackAreTwoFiles) {
  // 02:30 summer time, then 02:30 winter time: one local stamp.
  testing::ScopedEnvironment zone("TZ", std::string("Europe/Berlin"));
  tzset();
  testing::TempFolder temp;
  const auto named = [](std::chrono::system_clock::time_point moment) {
    return work_report_file_name(local_time_at(moment), false);
  };
  const auto first = save_report_in(temp.text(), no_fallback, "first", at(1792888200), named);
  const auto second = save_report_in(temp.text(), no_fallback, "second", at(1792888200 + 3600), named);
  ASSERT_TRUE(first.ok() && second.ok()) << first.error() << second.error();
  EXPECT_EQ(names_in(temp.path()), (std::set<std::string>{"korrin-work-report-20261025-023000.txt",
                                                           "korrin-work-report-20261025-023000-2.txt"}));
  EXPECT_EQ(file_bytes(utf8_path(first->path)), "first");
  EXPECT_EQ(file_bytes(utf8_path(second->path)), "second");
  tzset();
}
#endif

TEST(SavedReport, FileInTheWayOfAFolderIsAnOsError) {
  for (const char* in_the_way : {"Documents", "Documents/korrin-reports"}) {
    testing::TempFolder temp;
    fs::create_directories((temp.path() / in_the_way).parent_path());
    std::ofstream(temp.path() / in_the_way) << "not a folder";
    const auto saved = save_text(report_folder(temp.text()), "text", false, at(1765843200));
    ASSERT_FALSE(saved.ok()) << in_the_way;
    EXPECT_TRUE(is_os_error_text(saved.error())) << saved.error() << in_the_way;
#ifndef _WIN32
    EXPECT_EQ(saved.error(), std::string(in_the_way) == "Documents" ? "Not a directory (os error 20)"
                                                                     : "File exists (os error 17)");
#endif
    EXPECT_EQ(file_bytes(temp.path() / in_the_way), "not a folder");
  }
}

TEST(SavedReport, AFolderThatCannotBeWrittenSendsTheFileToTheFallback) {
  testing::TempFolder temp, other;
  std::ofstream(temp.path() / "Documents") << "not a folder";
  const std::string folder = report_folder(temp.text());
  const std::string fallback = path_text(other.path() / "korrin" / "reports");
  const auto saved = save_report_in(folder, [&] { return Expected<std::string>(fallback); }, "text", at(1765843200),
                                    report_named(false));
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved->path, fallback + kSeparator + "korrin-report-1765843200.txt");
  EXPECT_EQ(saved->fallback_from, folder);
  EXPECT_EQ(file_bytes(utf8_path(saved->path)), "text");
  EXPECT_EQ(file_bytes(temp.path() / "Documents"), "not a folder");

  // Both refused: the usual folder's reason, nothing written anywhere.
  const testing::FolderWithoutRoomForReports blocked;
  const auto refused = save_report_in(folder, [&] { return Expected<std::string>(join_path(join_path(blocked.text(), "korrin"), "reports")); },
                                      "text", at(1765843200), report_named(false));
  ASSERT_FALSE(refused.ok());
  const auto usual = save_text(folder, "text", false, at(1765843200));
  EXPECT_EQ(refused.error(), usual.error());
  EXPECT_EQ(names_in(utf8_path(blocked.text())), std::set<std::string>{"korrin"});
}

TEST(SavedReport, FailedWriteLeavesNoTemporaryFile) {
  // The write succeeds, the move into place cannot.
  testing::TempFolder temp;
  const fs::path folder = utf8_path(report_folder(temp.text()));
  fs::create_directories(folder / "korrin-report-1765843200.txt" / "inner");
  const auto saved = save_text(path_text(folder), "text", false, at(1765843200),
                               [](const std::string&, const std::string&) { return kDiskError; });
  ASSERT_FALSE(saved.ok());
  EXPECT_TRUE(is_os_error_text(saved.error())) << saved.error();
  EXPECT_EQ(names_in(folder), std::set<std::string>{"korrin-report-1765843200.txt"});
  EXPECT_TRUE(fs::is_directory(folder / "korrin-report-1765843200.txt" / "inner"));
}

TEST(SavedReport, WriteNewFileIntoAMissingFolderFails) {
  testing::TempFolder temp;
  const auto written = write_new_file(join_path(join_path(temp.text(), "missing"), "x.txt"), "text");
  ASSERT_FALSE(written.ok());
  EXPECT_TRUE(is_os_error_text(written.error())) << written.error();
  EXPECT_TRUE(names_in(temp.path()).empty());
}

#ifdef _WIN32
// Antivirus and OneDrive hold a file that was just closed for a moment.
TEST(SavedReport, MomentaryRefusalsOfTheMoveAreWaitedOut) {
  for (const int code : {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED, ERROR_LOCK_VIOLATION}) {
    testing::TempFolder temp;
    int calls = 0;
    const auto saved = save_text(temp.text(), "text", false, at(1765843200),
                                 [&](const std::string& from, const std::string& to) {
                                   return ++calls <= 2 ? code : move_without_replacing(from, to);
                                 });
    ASSERT_TRUE(saved.ok()) << code << " " << saved.error();
    EXPECT_EQ(calls, 3) << code;
    EXPECT_EQ(names_in(temp.path()), std::set<std::string>{"korrin-report-1765843200.txt"}) << code;
    EXPECT_EQ(file_bytes(utf8_path(saved->path)), "text");
  }
}

TEST(SavedReport, ARefusalThatLastsFailsAfterTwoSecondsAndRemovesTheTemporaryFile) {
  testing::TempFolder temp;
  const auto start = std::chrono::steady_clock::now();
  const auto saved = save_text(temp.text(), "text", false, at(1765843200),
                               [](const std::string&, const std::string&) { return int{ERROR_SHARING_VIOLATION}; });
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find("(os error 32)"), std::string::npos) << saved.error();
  EXPECT_GE(waited, std::chrono::milliseconds(1900));
  EXPECT_TRUE(names_in(temp.path()).empty());
}
#endif

}  // namespace
}  // namespace korrin
