#pragma once
// The LAN records: the neighbour table's rows, the port check's outcomes and
// the vendor names of addresses, with both JSON directions of those that
// cross the bridge.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/expected.hpp"
#include "base/json.hpp"

namespace korrin {

// One row of the neighbour (ARP) cache.
struct LanNeighbor {
  std::string ip_address;
  std::string mac_address;
  std::string entry_type;
  std::string interface;
  bool operator==(const LanNeighbor&) const = default;
};

// The answer of read_lan_neighbors.
struct LanNeighborsResult {
  std::uint64_t count = 0;
  std::vector<LanNeighbor> devices;
  std::string message;
};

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

// The answer of lookup_vendors: per address asked, in their order, the
// registered vendor or nothing (neighbour MACs and access-point BSSIDs alike).
struct VendorLookup {
  std::vector<std::optional<std::string>> vendors;
};

json to_json(const LanNeighbor& neighbor);
json to_json(const LanNeighborsResult& result);
json to_json(const PortCheckItem& item);
json to_json(const PortCheckResult& result);
json to_json(const VendorLookup& lookup);

// The records as the page sends them back; the failure text is the reason only.
Expected<LanNeighborsResult> decode_lan_neighbors_result(const json& value);
Expected<PortCheckResult> decode_port_check_result(const json& value);

}  // namespace korrin
