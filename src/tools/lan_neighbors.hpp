#pragma once
// The neighbour table view: the ARP cache's rows and a message for the page.
#include <cstdint>
#include <string>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "readers/arp.hpp"
#include "system/process.hpp"

namespace korrin {

// The answer of read_lan_neighbors.
struct LanNeighborsResult {
  std::uint64_t count = 0;
  std::vector<LanNeighbor> devices;
  std::string message;
};

// Runs "arp -a" through `runner` and reads it; every problem becomes an
// empty result with its message.
LanNeighborsResult read_neighbor_table(ProcessRunner& runner);

json to_json(const LanNeighbor& neighbor);
json to_json(const LanNeighborsResult& result);

}  // namespace korrin
