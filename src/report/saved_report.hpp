#pragma once
// Saving a report as a new file in the user's reports folder.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "model/diagnostic_result.hpp"
#include "report/report_file.hpp"

namespace korrin {

// The answer of a save: where the file was written.
struct SavedReport {
  std::string path;
  // The reports folder that could not be written, when the file went to the
  // fallback folder instead; sent as "fallbackFrom" only then.
  std::optional<std::string> fallback_from = std::nullopt;
};

json to_json(const SavedReport& saved);

// <base>/Documents/korrin-reports, with the platform's separator.
std::string report_folder(std::string_view base);

// "korrin-report-<seconds>.txt", or "korrin-report-<seconds>-masked.txt".
std::string report_file_name(std::string_view seconds, bool masked);

using SystemClockNow = std::function<std::chrono::system_clock::time_point()>;

using ReportFileNamer = std::function<std::string(std::chrono::system_clock::time_point)>;

using FolderLookup = std::function<Expected<std::string>()>;

// Writes `bytes` as a new file into `folder`, creating the folders first; the
// clock is read once the folder exists and `name_at` names the file by that
// moment, numbered when the name is taken (see write_new_file). When that
// fails, the same into the folder `fallback` names, and the answer's
// fallback_from is `folder`. Fails with the os error text of the save into
// `folder` when both fail.
Expected<SavedReport> save_report_in(const std::string& folder, const FolderLookup& fallback,
                                     std::string_view bytes, const SystemClockNow& now,
                                     const ReportFileNamer& name_at,
                                     const MoveWithoutReplacing& move = move_without_replacing);

// <Documents>/korrin-reports of this user (see documents_folder).
Expected<std::string> user_report_folder();

// Every save of the program: save_report_in user_report_folder(), else
// fallback_report_folder(), named by `name_at` at the moment of writing.
Expected<SavedReport> save_into_report_folder(std::string_view bytes, const ReportFileNamer& name_at);

// The command: the report of `results` saved by save_into_report_folder.
Expected<SavedReport> save_report(const std::vector<DiagnosticResult>& results, bool masked);

}  // namespace korrin
