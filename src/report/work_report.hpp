#pragma once
// The work report: one text of everything measured at the site, headed by
// the local time and the computer's name, copied or saved like the report.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/diagnostic_result.hpp"
#include "model/lan_records.hpp"
#include "model/ping_records.hpp"
#include "model/wifi_records.hpp"
#include "report/saved_report.hpp"
#include "system/local_time.hpp"

namespace korrin {

// What the page sends for a work report, decoded by the records' own
// decoders: every section the page measured, nothing for one it did not.
struct WorkReportInput {
  bool masked = false;
  std::optional<std::vector<DiagnosticResult>> diagnosis;
  // The run before the work, kept when the diagnosis was run again; section
  // 1 then shows both, this one first with the time it ran.
  std::optional<std::vector<DiagnosticResult>> diagnosis_before;
  std::optional<StabilityCheckResult> stability;
  std::optional<ContinuousPing> ping;
  std::optional<WifiScanResult> wifi;
  std::optional<LanNeighborsResult> lan;
  std::optional<PortCheckResult> ports;
};

// The vendor the registry names for a BSSID or MAC address, if any.
using VendorOf = std::function<std::optional<std::string>(std::string_view address)>;

// The six sections in order, lines joined with CR LF, ending with one CR LF.
// A section without input reads "未実施". With `input.masked`, identifying
// fields (SSID, BSSID, MAC and IPv4 addresses, targets, interfaces, the PC
// name) and any text that holds an address go through mask_value.
// With `vendor_of`, each access point and device line ends with the vendor
// of its BSSID or MAC where the registry names one (kept when masked: it
// names a maker, not the site).
std::string build_work_report_text(const WorkReportInput& input, const LocalTime& created, std::string_view pc_name,
                                   const VendorOf& vendor_of = {});

// "korrin-work-report-YYYYMMDD-HHMMSS.txt", "-masked" before ".txt" when masked.
std::string work_report_file_name(const LocalTime& time, bool masked);

// The command build_work_report: the text at the current local time.
std::string build_work_report(const WorkReportInput& input, const VendorOf& vendor_of);

// The command save_work_report: saved like save_report, named by the local
// time of writing.
Expected<SavedReport> save_work_report(const WorkReportInput& input, const VendorOf& vendor_of);

}  // namespace korrin
