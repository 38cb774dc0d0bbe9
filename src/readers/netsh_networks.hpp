#pragma once
// The access points `netsh wlan show networks mode=bssid` lists, in English
// or Japanese, and the routes that run the listing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/wifi_records.hpp"
#include "system/process.hpp"

namespace korrin {

// The placeholder of a field the listing left blank.
inline constexpr std::string_view kUnknownValue = "不明";

// At most this many networks per parsed text and in the answer.
inline constexpr std::size_t kMaxNetworks = 30;

// At most this many access point headers of one listing are read; the rest
// of the text is not, so a flooded listing costs no more than this.
inline constexpr std::size_t kMaxReadNetworks = 1000;

// A route to the listing: program and arguments.
struct ScanRoute {
  std::string program;
  std::vector<std::string> arguments;
};

// The three routes, tried in this order on every call.
const std::vector<ScanRoute>& scan_routes();

// Trimmed, trailing "%" signs removed, a signed 32-bit decimal; -1 otherwise.
std::int32_t signal_sort_value(std::string_view signal);

// Strongest first; stable, so equal signals keep their order. The values are
// computed once per entry, not once per comparison.
void sort_by_signal(std::vector<WifiNetwork>& networks);

// One listing text to its access points, strongest first, from its first
// 1,000 access point headers.
std::vector<WifiNetwork> parse_whole_network_list(std::string_view text);

// The same, at most 30.
std::vector<WifiNetwork> parse_network_list(std::string_view text);

// One route's listing: its access points (the whole list, so the survey can
// count what it cut), or nothing when the tool did not start, did not exit 0
// or printed no SSID line; and whether its standard output was the location
// refusal.
struct NetworkListRead {
  std::optional<std::vector<WifiNetwork>> networks;
  bool location_denied = false;
};

// Runs `route` through `runner` and reads it.
NetworkListRead read_network_list(ProcessRunner& runner, const ScanRoute& route);

}  // namespace korrin
