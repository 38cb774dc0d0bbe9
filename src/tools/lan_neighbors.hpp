#pragma once
// The command read_lan_neighbors: the neighbour table's rows and a message
// for the page, which reads an empty list with its message as the failure.
#include "model/lan_records.hpp"
#include "system/process.hpp"

namespace korrin {

// Runs "arp -a" through `runner` and reads it; every problem becomes an
// empty result with its message.
LanNeighborsResult read_neighbor_table(ProcessRunner& runner);

}  // namespace korrin
