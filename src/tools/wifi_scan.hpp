#pragma once
// The survey of nearby access points: the system's own network listing,
// read through up to three routes, merged per BSSID and summed per channel.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "system/process.hpp"

namespace korrin {

// One access point; every field a text as the tool printed it, or a placeholder.
struct WifiNetwork {
  std::string ssid;
  std::string bssid;
  std::string signal;
  std::string channel;
  std::string band;
  std::string radio_type;
  std::string authentication;
  bool operator==(const WifiNetwork&) const = default;
};

// One channel of the summary.
struct ChannelSummary {
  std::string channel;
  std::uint64_t count = 0;
  std::string strongest_signal;
  bool operator==(const ChannelSummary&) const = default;
};

// The answer of scan_nearby_wifi.
struct WifiScanResult {
  std::uint64_t count = 0;
  std::vector<WifiNetwork> networks;
  std::vector<ChannelSummary> channel_summary;
  std::string message;
};

// At most this many networks per parsed text and in the answer.
inline constexpr std::size_t kMaxNetworks = 30;
// At most this many channels in the summary.
inline constexpr std::size_t kMaxChannels = 10;

// A route to the survey: program and arguments.
struct ScanRoute {
  std::string program;
  std::vector<std::string> arguments;
};

// The three routes, tried in this order on every call.
const std::vector<ScanRoute>& scan_routes();

// Trimmed, trailing "%" signs removed, a signed 32-bit decimal; -1 otherwise.
std::int32_t signal_sort_value(std::string_view signal);

// One survey text to its access points, strongest first, at most 30.
std::vector<WifiNetwork> parse_network_list(std::string_view text);

// The lists of all kept routes, in route order, to one list: one entry per
// BSSID (letter case ignored, the strongest kept), strongest first, at most 30.
std::vector<WifiNetwork> merge_network_lists(const std::vector<std::vector<WifiNetwork>>& lists);

// Per-channel counts and strongest signals, busiest first, at most 10.
std::vector<ChannelSummary> build_channel_summary(const std::vector<WifiNetwork>& networks);

// Runs every route through `runner` and builds the answer; never fails.
WifiScanResult scan_nearby_wifi(ProcessRunner& runner);

json to_json(const WifiNetwork& network);
json to_json(const ChannelSummary& summary);
json to_json(const WifiScanResult& result);

}  // namespace korrin
