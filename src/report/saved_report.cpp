#include "report/saved_report.hpp"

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

std::string report_file_name(std::string_view seconds, bool masked) {
  return "korrin-report-" + std::string(seconds) + (masked ? "-masked" : "") + ".txt";
}

Expected<SavedReport> save_report_file(std::string_view base, std::string_view text, const SystemClockNow& now,
                                       const ReportFileNamer& name_at) {
  const std::string folder = report_folder(base);
  if (auto error = create_folder_tree(folder)) return failure(*error);
  // Named by the moment of writing, not by the time in the text.
  const std::string path = join_path(folder, name_at(now()));
  if (auto error = replace_file(path, text)) return failure(*error);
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
  const auto base = report_base_folder();
  if (!base) return failure(base.error());
  return save_report_text(base.value(), text, masked, [] { return std::chrono::system_clock::now(); });
}

}  // namespace korrin
