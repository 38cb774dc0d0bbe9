#include "report/work_report.hpp"

#include <charconv>

#include "report/evidence_mask.hpp"
#include "report/ping_figures.hpp"
#include "report/report_file.hpp"
#include "report/report_text.hpp"
#include "system/text.hpp"

namespace korrin {
namespace {

constexpr std::string_view kNotDone = "未実施";
// How many access points the report lists, strongest first.
constexpr std::size_t kReportedNetworks = 10;

// Prints the report's fields: identifying ones masked whole, every other
// field read or sent back through the value tests of mask_value (a figure or
// status word stays as it is). Only texts this file makes itself are printed
// as they are.
struct Printer {
  bool masked;
  const VendorOf& vendor_of;
  // " / vendor" where the registry names one.
  std::string vendor(std::string_view address) const {
    if (!vendor_of) return {};
    const auto name = vendor_of(address);
    return name ? " / " + *name : std::string();
  }
  std::string id(std::string_view value) const { return masked ? mask_value(value, true) : std::string(value); }
  std::string text(std::string_view value) const { return masked ? mask_value(value, false) : std::string(value); }
};

std::string ms_text(const std::optional<std::uint64_t>& value) {
  return value ? std::to_string(*value) + " ms" : "未取得";
}

std::string sample_line(const PingSample& s, const Printer& print) {
  const std::string name = s.sequence == 0 ? "結果" : std::to_string(s.sequence) + "回目";
  return "- " + name + ": " + (s.success ? "応答あり" : "応答なし") + " / " + std::to_string(s.elapsed_ms) + " ms / " +
         print.text(s.message);
}

// The local time of a ranAt (Unix seconds), "未取得" when it is none.
std::string ran_at_text(std::string_view ran_at) {
  // Up to the last second of year 9999, where every clock still counts.
  constexpr std::int64_t kLatest = 253'402'300'799;
  std::int64_t seconds = -1;
  const auto [end, error] = std::from_chars(ran_at.data(), ran_at.data() + ran_at.size(), seconds);
  if (error != std::errc() || end != ran_at.data() + ran_at.size() || seconds < 0 || seconds > kLatest) {
    return "未取得";
  }
  return local_time_text(local_time_at(std::chrono::system_clock::time_point(std::chrono::seconds(seconds))));
}

void result_lines(std::vector<std::string>& lines, const std::optional<std::vector<DiagnosticResult>>& results,
                  bool masked) {
  if (!results || results->empty()) {
    lines.emplace_back(kNotDone);
    lines.emplace_back();
    return;
  }
  for (const auto& result : *results) append_result_lines(lines, result, masked);
}

// One run as the page shows it; two (before and after the work) when the
// diagnosis was run again.
void diagnosis_lines(std::vector<std::string>& lines, const WorkReportInput& in) {
  if (in.diagnosis_before && !in.diagnosis_before->empty()) {
    lines.push_back("作業前 (" + ran_at_text(in.diagnosis_before->front().ran_at) + ")");
    result_lines(lines, in.diagnosis_before, in.masked);
    lines.emplace_back("作業後");
  }
  result_lines(lines, in.diagnosis, in.masked);
}

void stability_lines(std::vector<std::string>& lines, const WorkReportInput& in, const Printer& print) {
  if (!in.stability) {
    lines.emplace_back(kNotDone);
  } else {
    const auto& r = *in.stability;
    lines.push_back("対象: " + print.id(r.target));
    lines.push_back("応答: " + std::to_string(r.received) + " / " + std::to_string(r.sent));
    lines.push_back("損失: " + std::to_string(r.loss_percent) + "%");
    lines.push_back("平均: " + ms_text(r.average_ms));
    lines.push_back("最大: " + ms_text(summarize_ping_series(r.samples).max_ms));
    for (const auto& sample : r.samples) lines.push_back(sample_line(sample, print));
  }
  lines.emplace_back();
}

void ping_lines(std::vector<std::string>& lines, const WorkReportInput& in, const Printer& print) {
  if (!in.ping) {
    lines.emplace_back(kNotDone);
  } else {
    const auto& p = *in.ping;
    const auto figures = ping_run_figures(p.samples);
    lines.push_back("対象: " + print.id(p.target));
    lines.push_back("送信: " + std::to_string(figures.sent));
    lines.push_back("受信: " + std::to_string(figures.received));
    lines.push_back("損失: " + std::to_string(figures.loss_percent) + "%");
    lines.push_back("最小: " + ms_text(figures.min_ms) + " / 平均: " + ms_text(figures.average_ms) +
                    " / 最大: " + ms_text(figures.max_ms) + " / p95: " + ms_text(figures.p95_ms) +
                    " / ジッター: " + ms_text(figures.jitter_ms));
    std::string lost;
    for (const auto& sample : p.samples) {
      if (sample.success) continue;
      if (!lost.empty()) lost += ", ";
      lost += std::to_string(sample.sequence) + "回目";
    }
    lines.push_back("損失したサンプル: " + (lost.empty() ? std::string("なし") : lost));
  }
  lines.emplace_back();
}

void wifi_lines(std::vector<std::string>& lines, const WorkReportInput& in, const Printer& print) {
  if (!in.wifi) {
    lines.emplace_back(kNotDone);
  } else {
    const auto& r = *in.wifi;
    lines.push_back(print.text(r.message));
    lines.push_back("アクセスポイント: " + std::to_string(r.count) + " 件");
    lines.push_back("チャンネル別:");
    for (const auto& c : r.channel_summary) {
      lines.push_back("- ch " + print.text(c.channel) + ": " + std::to_string(c.count) + " 件 / 最強 " +
                      print.text(c.strongest_signal));
    }
    const std::size_t shown = std::min(r.networks.size(), kReportedNetworks);
    lines.push_back("信号の強い順 (" + std::to_string(shown) + " 件):");
    for (std::size_t i = 0; i < shown; ++i) {
      const auto& n = r.networks[i];
      lines.push_back("- " + print.id(n.ssid) + " / " + print.id(n.bssid) + " / ch " + print.text(n.channel) + " / " +
                      print.text(n.signal) + " / " + print.text(n.band) + " / " + print.text(n.authentication) +
                      print.vendor(n.bssid));
    }
  }
  lines.emplace_back();
}

void lan_lines(std::vector<std::string>& lines, const WorkReportInput& in, const Printer& print) {
  if (!in.lan) {
    lines.emplace_back(kNotDone);
  } else {
    const auto& r = *in.lan;
    lines.push_back(print.text(r.message));
    lines.push_back("機器: " + std::to_string(r.count) + " 件");
    for (const auto& d : r.devices) {
      lines.push_back("- " + print.id(d.ip_address) + " / " + print.id(d.mac_address) + " / " + print.text(d.entry_type) +
                      " / IF " + print.id(d.interface) + print.vendor(d.mac_address));
    }
  }
  lines.emplace_back();
}

void port_lines(std::vector<std::string>& lines, const WorkReportInput& in, const Printer& print) {
  if (!in.ports) {
    lines.emplace_back(kNotDone);
  } else {
    const auto& r = *in.ports;
    lines.push_back("対象: " + print.id(r.target));
    for (const auto& p : r.ports) {
      lines.push_back("- " + std::to_string(p.port) + " " + print.text(p.label) + ": " + print.text(p.status) + " (" +
                      std::to_string(p.elapsed_ms) + " ms)");
    }
    lines.push_back(print.text(r.message));
  }
  lines.emplace_back();
}

}  // namespace

std::string build_work_report_text(const WorkReportInput& input, const LocalTime& created, std::string_view pc_name,
                                   const VendorOf& vendor_of) {
  const Printer print{input.masked, vendor_of};
  std::vector<std::string> lines;
  lines.push_back("現場作業レポート");
  lines.push_back("作成日時: " + local_time_text(created));
  lines.push_back(std::string("共有形式: ") + (input.masked ? "マスク済み" : "詳細情報を含む"));
  lines.push_back("PC 名: " + (input.masked ? std::string(kMaskText) : non_blank_or(pc_name, "未取得")));
  lines.emplace_back();
  lines.push_back("# 1 基本診断");
  diagnosis_lines(lines, input);
  lines.push_back("# 2 ルーター安定性");
  stability_lines(lines, input, print);
  lines.push_back("# 3 継続 ping");
  ping_lines(lines, input, print);
  lines.push_back("# 4 周辺 Wi-Fi");
  wifi_lines(lines, input, print);
  lines.push_back("# 5 LAN 機器");
  lan_lines(lines, input, print);
  lines.push_back("# 6 ポート確認");
  port_lines(lines, input, print);
  return join_report_lines(lines);
}

std::string work_report_file_name(const LocalTime& time, bool masked) {
  return "korrin-work-report-" + local_time_stamp(time) + (masked ? "-masked" : "") + ".txt";
}

std::string build_work_report(const WorkReportInput& input, const VendorOf& vendor_of) {
  return build_work_report_text(input, local_time_at(std::chrono::system_clock::now()), computer_name(), vendor_of);
}

Expected<SavedReport> save_work_report(const WorkReportInput& input, const VendorOf& vendor_of) {
  return save_into_report_folder(build_work_report(input, vendor_of),
                                 [masked = input.masked](std::chrono::system_clock::time_point at) {
                                   return work_report_file_name(local_time_at(at), masked);
                                 });
}

}  // namespace korrin
