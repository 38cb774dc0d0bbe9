#pragma once
// The neighbour (ARP) cache as the system's own tool prints it. Rows are
// recognised by shape and headers by "---", never by a localized word.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "model/lan_records.hpp"
#include "system/process.hpp"

namespace korrin {

// At most this many rows reach the page.
inline constexpr std::size_t kMaxNeighbors = 50;

// Strict dotted quad, not 0.0.0.0, not 255.255.255.255, not multicast.
bool is_usable_unicast_ipv4(std::string_view text);

// One row of a neighbour table as read, before the checks and the order.
struct NeighborRow {
  std::string_view ip_address;
  std::string_view mac_address;
  std::string_view entry_type;
  std::string_view interface;
};

// The rows with a usable address and a MAC, in ascending address order (same
// addresses in the order given), repeats of address and MAC removed (the
// first kept), at most 50; an empty interface reads 不明.
std::vector<LanNeighbor> ordered_neighbors(const std::vector<NeighborRow>& rows);

// Every qualifying row of the tool's text, in ascending address order,
// repeats removed, at most 50.
std::vector<LanNeighbor> parse_neighbor_table(std::string_view text);

// Runs "arp -a" through `runner` and reads it; the failure text is the
// sentence the page shows for a tool that did not start or did not exit 0.
Expected<std::vector<LanNeighbor>> read_arp_table(ProcessRunner& runner);

}  // namespace korrin
