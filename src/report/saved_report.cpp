#include "report/saved_report.hpp"

#include <thread>

#include "report/csv_export.hpp"
#include "report/report_file.hpp"
#include "report/report_text.hpp"
#include "system/os_error.hpp"

namespace korrin {

namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "\\/";
#else
constexpr const char* kSeparators = "/";
#endif

// Runs `step` again while it answers a momentary refusal, for up to 2 s:
// its last code.
int retried(const std::function<int()>& step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    const int code = step();
    if (code == 0 || !is_momentary_error(code) || std::chrono::steady_clock::now() >= deadline) return code;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

Expected<std::string> save_into(const std::string& folder, std::string_view bytes, const SystemClockNow& now,
                                const ReportFileNamer& name_at, const MoveWithoutReplacing& move) {
  if (const auto made = create_folder_tree(folder); !made) return failure(made.error());
  remove_stale_report_temporaries(folder);
  // Named by the moment of writing, not by the time in the text.
  return write_new_file(join_path(folder, name_at(now())), bytes, move);
}

}  // namespace

json to_json(const SavedReport& saved) {
  json out = json::object();
  out["path"] = saved.path;
  if (saved.fallback_from) out["fallbackFrom"] = *saved.fallback_from;
  return out;
}

std::string report_folder(std::string_view base) {
  return join_path(join_path(base, "Documents"), "korrin-reports");
}

std::string numbered_path(std::string_view path, int n) {
  const std::size_t slash = path.find_last_of(kSeparators);
  const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  // A leading dot starts a name, not an extension.
  if (dot == std::string_view::npos || dot <= name) dot = path.size();
  return std::string(path.substr(0, dot)) + "-" + std::to_string(n) + std::string(path.substr(dot));
}

Expected<std::string> write_new_file(const std::string& path, std::string_view bytes,
                                     const MoveWithoutReplacing& move) {
  const auto temporary = write_temporary_file(path, bytes);
  if (!temporary) return failure(temporary.error());
  constexpr int kLastNumber = 10000;
  int code = 0;
  for (int n = 1; n <= kLastNumber; ++n) {
    const std::string target = n == 1 ? path : numbered_path(path, n);
    code = retried([&] { return move(temporary.value(), target); });
    if (code == 0) return target;
    if (!is_name_taken_error(code)) break;
  }
  retried([&] { return remove_file(temporary.value()); });
  return failure(os_error_text(code));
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

Expected<SavedReport> save_report_in(const std::string& folder, const FolderLookup& fallback,
                                     std::string_view bytes, const SystemClockNow& now,
                                     const ReportFileNamer& name_at, const MoveWithoutReplacing& move) {
  const auto saved = save_into(folder, bytes, now, name_at, move);
  if (saved) return SavedReport{saved.value(), std::nullopt};
  // The worker is told where the file went and which folder refused it; when
  // the fallback fails too, the usual folder's reason is the one to act on.
  const auto other = fallback();
  if (!other) return failure(saved.error());
  const auto instead = save_into(other.value(), bytes, now, name_at, move);
  if (!instead) return failure(saved.error());
  return SavedReport{instead.value(), folder};
}

Expected<SavedReport> save_into_report_folder(std::string_view bytes, const ReportFileNamer& name_at) {
  const auto folder = user_report_folder();
  if (!folder) return failure(folder.error());
  return save_report_in(folder.value(), fallback_report_folder, bytes,
                        [] { return std::chrono::system_clock::now(); }, name_at);
}

Expected<SavedReport> save_report(const std::vector<DiagnosticResult>& results, bool masked) {
  return save_into_report_folder(build_report_text(results, masked), [masked](std::chrono::system_clock::time_point at) {
    return report_file_name(unix_seconds_text(at), masked);
  });
}

}  // namespace korrin
