#pragma once
// The IP configuration and the neighbour table read through the system's IP
// helper (Windows), giving the records the tool readers give. The mappings
// from the system's terms are portable so both builds test them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "model/lan_records.hpp"
#include "readers/ip_configuration.hpp"

namespace korrin {

// Interface operational states (RFC 2863, as IF_OPER_STATUS numbers them).
enum class OperStatus : std::uint32_t {
  up = 1, down = 2, testing = 3, unknown = 4, dormant = 5, not_present = 6, lower_layer_down = 7
};

// The adapter status in the words the configuration cmdlet prints: "Up",
// "Disconnected" for down, dormant or a lower layer down (no link), "Not
// Present" for a missing component; empty for testing and unknown. An
// adapter the user disabled reads down here (the IP helper does not tell
// the two apart), but only adapters that are up are listed at all.
std::string_view net_adapter_status_word(OperStatus status);

// A name the user gave an adapter, as the system holds it (UTF-16, possibly
// null), in the tool path's field rules: UTF-8, controls replaced, capped at
// kToolFieldCap bytes.
std::string adapter_name_text(const wchar_t* name);

// Interface types that the cmdlet leaves out by default.
inline constexpr std::uint32_t kSoftwareLoopbackType = 24, kTunnelType = 131;

// Listed as the cmdlet lists by default: up, neither loopback nor tunnel.
bool listed_by_default(std::uint32_t interface_type, OperStatus status);

// Neighbour states as the system numbers them (NL_NEIGHBOR_STATE).
enum class NeighborState : std::uint32_t {
  unreachable = 0, incomplete = 1, probe = 2, delay = 3, stale = 4, reachable = 5, permanent = 6
};

// One entry of the system's IPv4 neighbour table, with the IPv4 address of
// its interface already looked up (empty when the interface has none).
struct SystemNeighbor {
  std::uint32_t address = 0;  // host order: 10.77.0.2 is 0x0a4d0002
  std::vector<std::uint8_t> physical;
  NeighborState state = NeighborState::reachable;
  bool unreachable = false;
  std::string interface_address;
};

// A physical address as arp prints it: lower-case pairs joined by "-";
// empty unless it has six bytes.
std::string neighbor_mac_text(const std::vector<std::uint8_t>& physical);

// The entries as the tool path's rows: unreachable and incomplete entries
// left out, 静的 for permanent ones and 動的 for the rest, then the same
// checks, order and cap as the tool's table.
std::vector<LanNeighbor> neighbors_from_system(const std::vector<SystemNeighbor>& entries);

// GetAdaptersAddresses to the adapter in use, chosen as the tool path
// chooses; a failing call is a failure with the system's text.
AdapterRead read_ip_configuration_api();

// GetIpNetTable2 (IPv4) to the tool path's records.
Expected<std::vector<LanNeighbor>> read_neighbor_table_api();

}  // namespace korrin
