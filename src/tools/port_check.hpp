#pragma once
// The check of six representative TCP ports on one confirmed local IPv4
// address: one plain connection attempt per port, closed at once, nothing sent.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "base/expected.hpp"
#include "system/ipv4.hpp"
#include "system/tcp_connect.hpp"

namespace korrin {

// One row of the fixed port table.
struct CommonPort {
  std::uint16_t port;
  std::string_view label;
};

// The fixed table, probed in this order.
inline constexpr std::array<CommonPort, 6> kCommonPorts = {{
    {22, "SSH"},
    {53, "DNS"},
    {80, "Web"},
    {443, "Web secure"},
    {445, "Windows file sharing"},
    {3389, "Remote desktop"},
}};

// Each attempt is abandoned after this long.
inline constexpr std::chrono::milliseconds kPortProbeTimeout{700};

// The outcome for one port.
struct PortCheckItem {
  std::uint16_t port = 0;
  std::string label;
  bool open = false;
  std::string status;
  std::uint64_t elapsed_ms = 0;
};

// The answer of check_common_ports.
struct PortCheckResult {
  std::string target;
  std::uint64_t checked_count = 0;
  std::vector<PortCheckItem> ports;
  std::string message;
};

// Private, loopback and link-local ranges only.
bool is_local_ipv4_target(const Ipv4Address& address);

// One connection attempt to `address` on the row's port, timed.
PortCheckItem probe_port(TcpConnector& connector, const Ipv4Address& address, const CommonPort& row);

// Refuses without confirmation, a target that is no strict dotted quad after
// trimming, or one outside the local ranges, in that order and before any
// connection; else probes the six ports one after another.
Expected<PortCheckResult> check_common_ports(TcpConnector& connector, std::string_view target, bool confirmed);

json to_json(const PortCheckItem& item);
json to_json(const PortCheckResult& result);

}  // namespace korrin
