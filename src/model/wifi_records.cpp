#include "model/wifi_records.hpp"

#include "model/json_fields.hpp"

namespace korrin {
namespace {

WifiNetwork decode_network(const json& v) {
  using N = WifiNetwork;
  static constexpr Field<N> fields[] = {
      {"ssid", [](N& n, const json& f) { n.ssid = read::text(f); }},
      {"bssid", [](N& n, const json& f) { n.bssid = read::text(f); }},
      {"signal", [](N& n, const json& f) { n.signal = read::text(f); }},
      {"channel", [](N& n, const json& f) { n.channel = read::text(f); }},
      {"band", [](N& n, const json& f) { n.band = read::text(f); }},
      {"radioType", [](N& n, const json& f) { n.radio_type = read::text(f); }},
      {"authentication", [](N& n, const json& f) { n.authentication = read::text(f); }},
  };
  return decode_record(v, "WifiNetwork", fields);
}

ChannelSummary decode_channel(const json& v) {
  using C = ChannelSummary;
  static constexpr Field<C> fields[] = {
      {"channel", [](C& c, const json& f) { c.channel = read::text(f); }},
      {"count", [](C& c, const json& f) { c.count = read::unsigned_integer(f); }},
      {"strongestSignal", [](C& c, const json& f) { c.strongest_signal = read::text(f); }},
  };
  return decode_record(v, "ChannelSummary", fields);
}

}  // namespace

json to_json(const WifiNetwork& n) {
  json j = json::object();
  j["ssid"] = n.ssid;
  j["bssid"] = n.bssid;
  j["signal"] = n.signal;
  j["channel"] = n.channel;
  j["band"] = n.band;
  j["radioType"] = n.radio_type;
  j["authentication"] = n.authentication;
  return j;
}

json to_json(const ChannelSummary& s) {
  json j = json::object();
  j["channel"] = s.channel;
  j["count"] = s.count;
  j["strongestSignal"] = s.strongest_signal;
  return j;
}

json to_json(const WifiScanResult& r) {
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
  return j;
}

Expected<WifiScanResult> decode_wifi_scan_result(const json& value) {
  using R = WifiScanResult;
  static constexpr Field<R> fields[] = {
      {"count", [](R& r, const json& f) { r.count = read::unsigned_integer(f); }},
      {"networks", [](R& r, const json& f) { r.networks = read::list(f, decode_network); }},
      {"channelSummary", [](R& r, const json& f) { r.channel_summary = read::list(f, decode_channel); }},
      {"message", [](R& r, const json& f) { r.message = read::text(f); }},
      {"cause", [](R& r, const json& f) { r.cause = read::optional_text(f).value_or(""); }, false},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "WifiScanResult", fields); });
}

}  // namespace korrin
