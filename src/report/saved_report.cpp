#include "report/saved_report.hpp"

#include "report/csv_export.hpp"
#include "report/report_file.hpp"
#include "report/report_text.hpp"

namespace korrin {

json to_json(const SavedReport& saved) {
  json out = json::object();
  out["path"] = saved.path;
  return out;
}

std::string report_folder(std::string_view base) {
  return join_path(join_path(base, "Documents"), "korrin-reports");
}

bool is_report_temporary_name(std::string_view name) {
  const bool text = name.starts_with("korrin-report-") || name.starts_with("korrin-work-report-");
  if (!text && !starts_as_csv_file_name(name)) return false;
  const auto tmp = name.rfind(text ? ".txt.tmp-" : ".csv.tmp-");
  if (tmp == std::string_view::npos) return false;
  std::string_view rest = name.substr(tmp + 9);
  const auto dash = rest.find('-');
  const auto digits = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dash != std::string_view::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

std::string report_file_name(std::string_view seconds, bool masked) {
  return "korrin-report-" + std::string(seconds) + (masked ? "-masked" : "") + ".txt";
}

Expected<std::string> user_report_folder() {
  const auto documents = documents_folder();
  if (!documents) return failure(documents.error());
  return join_path(documents.value(), "korrin-reports");
}

Expected<SavedReport> save_report_file(std::string_view base, std::string_view text, const SystemClockNow& now,
                                       const ReportFileNamer& name_at) {
  return save_report_in(report_folder(base), text, now, name_at);
}

Expected<SavedReport> save_report_in(const std::string& folder, std::string_view text, const SystemClockNow& now,
                                     const ReportFileNamer& name_at) {
  if (const auto made = create_folder_tree(folder); !made) return failure(made.error());
  remove_stale_report_temporaries(folder);
  // Named by the moment of writing, not by the time in the text.
  const std::string path = join_path(folder, name_at(now()));
  if (const auto written = replace_file(path, text); !written) return failure(written.error());
  return SavedReport{path};
}

Expected<SavedReport> save_report_text(std::string_view base, std::string_view text, bool masked,
                                       const SystemClockNow& now) {
  return save_report_file(base, text, now, [masked](std::chrono::system_clock::time_point at) {
    return report_file_name(unix_seconds_text(at), masked);
  });
}

Expected<SavedReport> save_report(const std::vector<DiagnosticResult>& results, bool masked) {
  const std::string text = build_report_text(results, masked);
  const auto folder = user_report_folder();
  if (!folder) return failure(folder.error());
  return save_report_in(folder.value(), text, [] { return std::chrono::system_clock::now(); },
                        [masked](std::chrono::system_clock::time_point at) {
                          return report_file_name(unix_seconds_text(at), masked);
                        });
}

}  // namespace korrin
