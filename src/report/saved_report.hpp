#pragma once
// Saving the report text as a new file under the user's Documents folder.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "base/expected.hpp"

namespace korrin {

// The answer of save_report: where the file was written.
struct SavedReport {
  std::string path;
};

json to_json(const SavedReport& saved);

// <base>/Documents/korrin-reports, with the platform's separator.
std::string report_folder(std::string_view base);

// "korrin-report-<seconds>.txt", or "korrin-report-<seconds>-masked.txt".
std::string report_file_name(std::string_view seconds, bool masked);

using SystemClockNow = std::function<std::chrono::system_clock::time_point()>;

using ReportFileNamer = std::function<std::string(std::chrono::system_clock::time_point)>;

// Writes `text` into report_folder(base), creating the folders first; the
// clock is read once the folder exists and `name_at` names the file by that
// moment. Fails with the os error text of the failing call.
Expected<SavedReport> save_report_file(std::string_view base, std::string_view text, const SystemClockNow& now,
                                       const ReportFileNamer& name_at);

// save_report_file into `folder` itself.
Expected<SavedReport> save_report_in(const std::string& folder, std::string_view text, const SystemClockNow& now,
                                     const ReportFileNamer& name_at);

// <Documents>/korrin-reports of this user (see documents_folder).
Expected<std::string> user_report_folder();

// save_report_file, named by report_file_name.
Expected<SavedReport> save_report_text(std::string_view base, std::string_view text, bool masked,
                                       const SystemClockNow& now);

// The command: the report of `results` saved into user_report_folder().
Expected<SavedReport> save_report(const std::vector<DiagnosticResult>& results, bool masked);

}  // namespace korrin
