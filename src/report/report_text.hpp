#pragma once
// The plain-text report of a result list, as copied or saved.
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostic_result.hpp"

namespace korrin {

// "正常", "注意", "問題あり" or "確認不可".
std::string_view report_status_word(DiagnosticStatus status);

// The report of `results` in list order, lines joined with CR LF (the last
// line is empty, so the text ends with one CR LF). With `masked`, evidence
// values go through mask_evidence_value; nothing else is masked.
std::string build_report_text(const std::vector<DiagnosticResult>& results, bool masked);

// The lines of one item in the report's layout, its closing empty line included.
void append_result_lines(std::vector<std::string>& lines, const DiagnosticResult& result, bool masked);

// The lines joined with CR LF: none before the first, none after the last.
std::string join_report_lines(const std::vector<std::string>& lines);

}  // namespace korrin
