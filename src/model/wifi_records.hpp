#pragma once
// The Wi-Fi records: the PC's current link (read by the diagnosis), the
// access points of the survey and its channel summary, with both JSON
// directions of those that cross the bridge.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "base/json.hpp"

namespace korrin {

// The cause of a Wi-Fi item or survey that Windows refused because location
// access is off; the page offers the settings page that lifts it.
inline constexpr std::string_view kCauseLocationPermission = "location-permission";

// The fields of the current link; every text starts empty.
struct WifiLinkInfo {
  std::string state;
  std::string ssid;
  // Spaces removed, percent sign kept: "85%".
  std::string signal;
  std::string rssi;
  std::string radio_type;
  std::string channel;
  std::string authentication;
  // Windows refused the read because location access is off.
  bool location_denied = false;
  bool operator==(const WifiLinkInfo&) const = default;
};

// One access point; every field a text as the system printed it, or a placeholder.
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
  // Empty, or why nothing could be read (kCauseLocationPermission); in JSON
  // the key `cause` follows message only when there is one.
  std::string cause;
};

json to_json(const WifiNetwork& network);
json to_json(const ChannelSummary& summary);
json to_json(const WifiScanResult& result);

// The survey as the page sends it back; the failure text is the reason only.
Expected<WifiScanResult> decode_wifi_scan_result(const json& value);

}  // namespace korrin
