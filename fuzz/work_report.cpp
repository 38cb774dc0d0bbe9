// The work report's decoders: one JSON object with the sections the page
// sends back (any of them), each decoded by its own decoder, and the report
// built from them, masked and not.
#include <optional>

#include "fuzz/harness.hpp"
#include "report/work_report.hpp"
#include "system/json_depth.hpp"

namespace {

using namespace korrin;

// What decodes must encode back to the same record.
template <class T, class Decode>
std::optional<T> section(const json& args, const char* key, Decode decode) {
  if (!args.is_object() || !args.contains(key)) return std::nullopt;
  auto decoded = decode(args[key]);
  if (!decoded) return std::nullopt;
  if constexpr (requires(const T& record) { record == record; to_json(record); }) {
    const auto again = decode(to_json(decoded.value()));
    if (!again || !(again.value() == decoded.value())) __builtin_trap();
  }
  return std::move(decoded).value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  json args;
  try {
    args = parse_json_bounded<json>(fuzz::text_of(data, size));
  } catch (const json::exception&) {
    return 0;
  } catch (const JsonTooDeep&) {
    return 0;
  }
  WorkReportInput input;
  input.diagnosis = section<std::vector<DiagnosticResult>>(args, "diagnosis", decode_results);
  input.stability = section<StabilityCheckResult>(args, "stability", decode_stability_result);
  input.ping = section<ContinuousPing>(args, "ping", decode_continuous_ping);
  input.wifi = section<WifiScanResult>(args, "wifi", decode_wifi_scan_result);
  input.lan = section<LanNeighborsResult>(args, "lan", decode_lan_neighbors_result);
  input.ports = section<PortCheckResult>(args, "ports", decode_port_check_result);
  const LocalTime created{2026, 12, 16, 21, 57, 38, 540};
  const VendorOf none;
  for (const bool masked : {false, true}) {
    input.masked = masked;
    const std::string text = build_work_report_text(input, created, "FUZZ-PC", none);
    if (masked && text.find("FUZZ-PC") != std::string::npos) __builtin_trap();
  }
  return 0;
}
