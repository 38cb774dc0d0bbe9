#pragma once
// The survey of nearby access points: the system's own network listing,
// read through up to three routes, merged per BSSID and summed per channel.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/wifi_records.hpp"
#include "readers/netsh_interfaces.hpp"
#include "readers/netsh_networks.hpp"
#include "readers/network_readers.hpp"

namespace korrin {

// At most this many channels in the summary.
inline constexpr std::size_t kMaxChannels = 10;

// The lists of all kept routes, in route order, to one list: one entry per
// BSSID (letter case ignored, the strongest kept), strongest first, at most 30.
std::vector<WifiNetwork> merge_network_lists(const std::vector<std::vector<WifiNetwork>>& lists);

// The merged list and how many distinct BSSIDs there were before the cap.
// Each list is taken as a route read it, strongest first: its 30 strongest
// join the merge, every one of its BSSIDs counts.
struct MergedNetworks {
  std::vector<WifiNetwork> networks;
  std::uint64_t total_seen = 0;
};
MergedNetworks merge_and_count(const std::vector<std::vector<WifiNetwork>>& lists);

// Per-channel counts and strongest signals, busiest first, at most 10.
std::vector<ChannelSummary> build_channel_summary(const std::vector<WifiNetwork>& networks);

// Reads the access points and the link through `readers` and builds the
// answer; never fails. `fresh` asks the system for a new scan first where it
// can (the tools always print the system's last scan).
WifiScanResult scan_nearby_wifi(NetworkReaders& readers, bool fresh = false);

}  // namespace korrin
