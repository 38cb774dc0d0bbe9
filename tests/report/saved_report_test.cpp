#include "report/saved_report.hpp"

#include <gtest/gtest.h>

#include "report/report_file.hpp"
#include "report/report_files.hpp"
#include "support/expected_text.hpp"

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

#ifdef _WIN32
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif

TEST(SavedReport, NamesAndFolders) {
  EXPECT_EQ(report_file_name("1765843200", false), "korrin-report-1765843200.txt");
  EXPECT_EQ(report_file_name("1765843200", true), "korrin-report-1765843200-masked.txt");
  EXPECT_EQ(to_json(SavedReport{"C:\\x"}).dump(), R"({"path":"C:\\x"})");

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

TEST(SavedReport, CreatesTheFoldersAndWritesTheTextAsIs) {
  testing::TempFolder temp;
  const std::string base = path_text(temp.path() / utf8_path("作業員"));
  const std::string folder = report_folder(base);
  const std::string text = "ネットワーク診断レポート\r\n作成日時: 未実行\r\n共有形式: マスク済み\r\n";

  bool folder_existed_at_clock = false;
  const auto saved = save_report_text(base, text, true, [&] {
    folder_existed_at_clock = fs::is_directory(utf8_path(folder));
    return std::chrono::system_clock::time_point(std::chrono::seconds(1765843200));
  });
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_TRUE(folder_existed_at_clock);
  EXPECT_EQ(saved->path, folder + kSeparator + "korrin-report-1765843200-masked.txt");
  EXPECT_EQ(file_bytes(utf8_path(saved->path)), text);
  EXPECT_EQ(names_in(utf8_path(folder)), std::set<std::string>{"korrin-report-1765843200-masked.txt"});
}

TEST(SavedReport, SameSecondKeepsMaskedAndUnmaskedApartAndReplacesTheSameSetting) {
  testing::TempFolder temp;
  const std::string base = temp.text();
  const auto plain = save_report_text(base, "plain, long first version", false, at(1765843200));
  const auto masked = save_report_text(base, "masked", true, at(1765843200));
  ASSERT_TRUE(plain.ok() && masked.ok()) << plain.error() << masked.error();
  EXPECT_NE(plain->path, masked->path);

  // The later save of the same setting replaces the file whole, shorter or not.
  const auto again = save_report_text(base, "plain 2", false, at(1765843200));
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->path, plain->path);
  EXPECT_EQ(file_bytes(utf8_path(plain->path)), "plain 2");
  EXPECT_EQ(file_bytes(utf8_path(masked->path)), "masked");
  EXPECT_EQ(names_in(utf8_path(report_folder(base))),
            (std::set<std::string>{"korrin-report-1765843200.txt", "korrin-report-1765843200-masked.txt"}));
}

TEST(SavedReport, FileInTheWayOfAFolderIsAnOsError) {
  for (const char* in_the_way : {"Documents", "Documents/korrin-reports"}) {
    testing::TempFolder temp;
    fs::create_directories((temp.path() / in_the_way).parent_path());
    std::ofstream(temp.path() / in_the_way) << "not a folder";
    const auto saved = save_report_text(temp.text(), "text", false, at(1765843200));
    ASSERT_FALSE(saved.ok()) << in_the_way;
    EXPECT_TRUE(is_os_error_text(saved.error())) << saved.error() << in_the_way;
#ifndef _WIN32
    EXPECT_EQ(saved.error(), std::string(in_the_way) == "Documents" ? "Not a directory (os error 20)"
                                                                     : "File exists (os error 17)");
#endif
    EXPECT_EQ(file_bytes(temp.path() / in_the_way), "not a folder");
  }
}

TEST(SavedReport, FailedWriteLeavesNoTemporaryFile) {
  // A folder where the file must go: the write succeeds, the rename cannot.
  testing::TempFolder temp;
  const fs::path folder = utf8_path(report_folder(temp.text()));
  fs::create_directories(folder / "korrin-report-1765843200.txt" / "inner");
  const auto saved = save_report_text(temp.text(), "text", false, at(1765843200));
  ASSERT_FALSE(saved.ok());
  EXPECT_TRUE(is_os_error_text(saved.error())) << saved.error();
  EXPECT_EQ(names_in(folder), std::set<std::string>{"korrin-report-1765843200.txt"});
  EXPECT_TRUE(fs::is_directory(folder / "korrin-report-1765843200.txt" / "inner"));
}

TEST(SavedReport, ReplaceFileIntoAMissingFolderFails) {
  testing::TempFolder temp;
  const auto error = testing::failure_text(replace_file(join_path(join_path(temp.text(), "missing"), "x.txt"), "text"));
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(is_os_error_text(*error)) << *error;
  EXPECT_TRUE(names_in(temp.path()).empty());
}

}  // namespace
}  // namespace korrin
