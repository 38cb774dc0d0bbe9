#include "report/report_text.hpp"

#include "report/evidence_mask.hpp"

namespace korrin {

std::string_view report_status_word(DiagnosticStatus status) {
  switch (status) {
    case DiagnosticStatus::ok:
      return "正常";
    case DiagnosticStatus::warning:
      return "注意";
    case DiagnosticStatus::error:
      return "問題あり";
    case DiagnosticStatus::unknown:
      break;
  }
  return "確認不可";
}

std::string build_report_text(const std::vector<DiagnosticResult>& results, bool masked) {
  std::vector<std::string> lines;
  lines.push_back("ネットワーク診断レポート");
  lines.push_back("作成日時: " + (results.empty() ? std::string("未実行") : results.front().ran_at));
  lines.push_back(std::string("共有形式: ") + (masked ? "マスク済み" : "詳細情報を含む"));
  lines.push_back("");
  for (const auto& result : results) append_result_lines(lines, result, masked);
  return join_report_lines(lines);
}

void append_result_lines(std::vector<std::string>& lines, const DiagnosticResult& result, bool masked) {
  lines.push_back("## " + result.title + " [" + std::string(report_status_word(result.status)) + "]");
  lines.push_back("状態: " + result.summary);
  lines.push_back("考えられること: " + result.details);
  lines.push_back("次にすること: " + result.suggestion);
  if (!result.evidence.empty()) {
    lines.push_back("確認した情報:");
    for (const auto& item : result.evidence) {
      lines.push_back("- " + item.label + ": " + (masked ? mask_evidence_value(item.label, item.value) : item.value));
    }
  }
  lines.push_back("");
}

std::string join_report_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

}  // namespace korrin
