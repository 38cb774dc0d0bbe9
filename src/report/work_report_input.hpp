#pragma once
// What the page sends for a work report: the latest answers of each view,
// decoded from JSON with the reader's reason texts.
#include <optional>
#include <string>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "base/expected.hpp"
#include "readers/ping_reply.hpp"
#include "tools/lan_neighbors.hpp"
#include "tools/ping_commands.hpp"
#include "tools/port_check.hpp"
#include "tools/wifi_scan.hpp"

namespace korrin {

// The samples of the continuous ping's latest run and its target.
struct ContinuousPing {
  std::string target;
  std::vector<PingSample> samples;
};

// Every section the page measured; nothing for one it did not.
struct WorkReportInput {
  bool masked = false;
  std::optional<std::vector<DiagnosticResult>> diagnosis;
  std::optional<PingSeriesResult> stability;
  std::optional<ContinuousPing> ping;
  std::optional<WifiScanResult> wifi;
  std::optional<LanNeighborsResult> lan;
  std::optional<PortCheckResult> ports;
};

// Each decoder takes the record as the command answered it (keys in any
// order, unknown keys ignored, exact types) and fails with the reason only:
// "missing field `target`", "invalid type: string \"5\", expected u64", ...
Expected<PingSeriesResult> decode_stability_result(const json& value);
Expected<ContinuousPing> decode_continuous_ping(const json& value);
Expected<WifiScanResult> decode_wifi_scan_result(const json& value);
Expected<LanNeighborsResult> decode_lan_neighbors_result(const json& value);
Expected<PortCheckResult> decode_port_check_result(const json& value);

json to_json(const ContinuousPing& ping);

}  // namespace korrin
