#pragma once
// The neighbour (ARP) cache as the system's own tool prints it. Rows are
// recognised by shape and headers by "---", never by a localized word.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "system/process.hpp"

namespace korrin {

// One row of the cache.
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

// At most this many rows reach the page.
inline constexpr std::size_t kMaxNeighbors = 50;

// Strict dotted quad, not 0.0.0.0, not 255.255.255.255, not multicast.
bool is_usable_unicast_ipv4(std::string_view text);

// Six two-digit hexadecimal parts joined by "-" (when the text has one) or ":".
bool is_mac_address(std::string_view text);

// Every qualifying row of the tool's text, in ascending address order,
// repeats removed, at most 50.
std::vector<LanNeighbor> parse_neighbor_table(std::string_view text);

// Runs "arp -a" through `runner` and reads it; every problem becomes an
// empty result with its message.
LanNeighborsResult read_neighbor_table(ProcessRunner& runner);

json to_json(const LanNeighbor& neighbor);
json to_json(const LanNeighborsResult& result);

}  // namespace korrin
