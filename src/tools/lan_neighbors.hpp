#pragma once
// The command read_lan_neighbors: the neighbour table's rows and a message
// for the page, which reads an empty list with its message as the failure.
#include "model/lan_records.hpp"
#include "readers/network_readers.hpp"

namespace korrin {

// The neighbour table through `readers`; every problem becomes an empty
// result with its message.
LanNeighborsResult read_neighbor_table(NetworkReaders& readers);

}  // namespace korrin
