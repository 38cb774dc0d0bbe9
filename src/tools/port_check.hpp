#pragma once
// The check of six representative TCP ports on one confirmed local IPv4
// address: one plain connection attempt per port, closed at once, nothing sent.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "model/lan_records.hpp"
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

// Private, loopback and link-local ranges only.
bool is_local_ipv4_target(const Ipv4Address& address);

// One connection attempt to `address` on the row's port, timed.
PortCheckItem probe_port(TcpConnector& connector, const Ipv4Address& address, const CommonPort& row);

// Refuses without confirmation, a target that is no strict dotted quad after
// trimming, or one outside the local ranges, in that order and before any
// connection; else probes the six ports one after another.
Expected<PortCheckResult> check_common_ports(TcpConnector& connector, std::string_view target, bool confirmed);

}  // namespace korrin
