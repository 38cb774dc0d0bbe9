#pragma once
// The Wi-Fi records: the PC's current link (read by the diagnosis), the
// access points of the survey and its channel summary, with both JSON
// directions of those that cross the bridge.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "base/json.hpp"
#include "model/json_fields.hpp"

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
  // The access point's address as the system printed it; the survey marks
  // the connected one by it.
  std::string bssid;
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
  // Seconds since the system last saw the access point; nothing where the
  // listing does not say (the tools' listing).
  std::optional<std::uint64_t> age_seconds = std::nullopt;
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
  // The BSSID of the PC's current link, read in the same call; nothing
  // without a link.
  std::optional<std::string> connected_bssid = std::nullopt;
  // Distinct access points seen before the list was cut to its cap.
  std::uint64_t total_seen = 0;
};

json to_json(const WifiNetwork& network);
json to_json(const ChannelSummary& summary);
json to_json(const WifiScanResult& result);

// The survey as the page sends it back; the failure text is the reason only.
Expected<WifiScanResult> decode_wifi_scan_result(const json& value);

// Definitions of the JSON directions above.
namespace detail {

inline WifiNetwork decode_network(const json& v) {
  using N = WifiNetwork;
  static constexpr Field<N> fields[] = {
      {"ssid", [](N& n, const json& f) { n.ssid = read::text(f); }},
      {"bssid", [](N& n, const json& f) { n.bssid = read::text(f); }},
      {"signal", [](N& n, const json& f) { n.signal = read::text(f); }},
      {"channel", [](N& n, const json& f) { n.channel = read::text(f); }},
      {"band", [](N& n, const json& f) { n.band = read::text(f); }},
      {"radioType", [](N& n, const json& f) { n.radio_type = read::text(f); }},
      {"authentication", [](N& n, const json& f) { n.authentication = read::text(f); }},
      {"ageSeconds", [](N& n, const json& f) { n.age_seconds = read::optional_unsigned(f); }, false},
  };
  return decode_record(v, "WifiNetwork", fields);
}

inline ChannelSummary decode_channel(const json& v) {
  using C = ChannelSummary;
  static constexpr Field<C> fields[] = {
      {"channel", [](C& c, const json& f) { c.channel = read::text(f); }},
      {"count", [](C& c, const json& f) { c.count = read::unsigned_integer(f); }},
      {"strongestSignal", [](C& c, const json& f) { c.strongest_signal = read::text(f); }},
  };
  return decode_record(v, "ChannelSummary", fields);
}

}  // namespace detail

inline json to_json(const WifiNetwork& n) {
  json j = json::object();
  j["ssid"] = n.ssid;
  j["bssid"] = n.bssid;
  j["signal"] = n.signal;
  j["channel"] = n.channel;
  j["band"] = n.band;
  j["radioType"] = n.radio_type;
  j["authentication"] = n.authentication;
  j["ageSeconds"] = n.age_seconds ? json(*n.age_seconds) : json(nullptr);
  return j;
}

inline json to_json(const ChannelSummary& s) {
  json j = json::object();
  j["channel"] = s.channel;
  j["count"] = s.count;
  j["strongestSignal"] = s.strongest_signal;
  return j;
}

inline json to_json(const WifiScanResult& r) {
  json j = json::object();
  j["count"] = r.count;
  json networks = json::array();
  for (const auto& n : r.networks) networks.push_back(to_json(n));
  j["networks"] = std::move(networks);
  json channels = json::array();
  for (const auto& s : r.channel_summary) channels.push_back(to_json(s));
  j["channelSummary"] = std::move(channels);
  j["message"] = r.message;
  if (!r.cause.empty()) j["cause"] = r.cause;
  j["connectedBssid"] = r.connected_bssid ? json(*r.connected_bssid) : json(nullptr);
  j["totalSeen"] = r.total_seen;
  return j;
}

inline Expected<WifiScanResult> decode_wifi_scan_result(const json& value) {
  using R = WifiScanResult;
  static constexpr Field<R> fields[] = {
      {"count", [](R& r, const json& f) { r.count = read::unsigned_integer(f); }},
      {"networks", [](R& r, const json& f) { r.networks = read::list(f, detail::decode_network); }},
      {"channelSummary", [](R& r, const json& f) { r.channel_summary = read::list(f, detail::decode_channel); }},
      {"message", [](R& r, const json& f) { r.message = read::text(f); }},
      {"cause", [](R& r, const json& f) { r.cause = read::optional_text(f).value_or(""); }, false},
      {"connectedBssid", [](R& r, const json& f) { r.connected_bssid = read::optional_text(f); }, false},
      {"totalSeen", [](R& r, const json& f) { r.total_seen = read::unsigned_integer(f); }, false},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "WifiScanResult", fields); });
}

}  // namespace korrin
