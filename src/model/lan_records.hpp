#pragma once
// The LAN records: the neighbour table's rows, the port check's outcomes and
// the vendor names of addresses, with both JSON directions of those that
// cross the bridge.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/expected.hpp"
#include "base/json.hpp"
#include "model/json_fields.hpp"
#include "model/ping_records.hpp"

namespace korrin {

// One row of the neighbour (ARP) cache.
struct LanNeighbor {
  std::string ip_address;
  std::string mac_address;
  std::string entry_type;
  std::string interface;
  bool operator==(const LanNeighbor&) const = default;
};

// The answer of read_lan_neighbors.
struct LanNeighborsResult {
  std::uint64_t count = 0;
  std::vector<LanNeighbor> devices;
  std::string message;
};

// The outcome for one port.
struct PortCheckItem {
  std::uint16_t port = 0;
  std::string label;
  bool open = false;
  std::string status;
  std::uint64_t elapsed_ms = 0;
};

// The answer of check_common_ports.
struct PortCheckResult {
  std::string target;
  std::uint64_t checked_count = 0;
  std::vector<PortCheckItem> ports;
  std::string message;
};

// The answer of lookup_vendors: per address asked, in their order, the
// registered vendor or nothing (neighbour MACs and access-point BSSIDs alike).
struct VendorLookup {
  std::vector<std::optional<std::string>> vendors;
};

json to_json(const LanNeighbor& neighbor);
json to_json(const LanNeighborsResult& result);
json to_json(const PortCheckItem& item);
json to_json(const PortCheckResult& result);
json to_json(const VendorLookup& lookup);

// The records as the page sends them back; the failure text is the reason only.
Expected<LanNeighborsResult> decode_lan_neighbors_result(const json& value);
Expected<PortCheckResult> decode_port_check_result(const json& value);

// Definitions of the JSON directions above.
namespace detail {

inline LanNeighbor decode_neighbor(const json& v) {
  using N = LanNeighbor;
  static constexpr Field<N> fields[] = {
      {"ipAddress", [](N& n, const json& f) { n.ip_address = read::text(f); }},
      {"macAddress", [](N& n, const json& f) { n.mac_address = read::text(f); }},
      {"entryType", [](N& n, const json& f) { n.entry_type = read::text(f); }},
      {"interface", [](N& n, const json& f) { n.interface = read::text(f); }},
  };
  return decode_record(v, "LanNeighbor", fields);
}

inline PortCheckItem decode_port(const json& v) {
  using P = PortCheckItem;
  static constexpr Field<P> fields[] = {
      {"port", [](P& p, const json& f) { p.port = static_cast<std::uint16_t>(read::unsigned_integer(f, 65535, "u16")); }},
      {"label", [](P& p, const json& f) { p.label = read::text(f); }},
      {"open", [](P& p, const json& f) { p.open = read::boolean(f); }},
      {"status", [](P& p, const json& f) { p.status = read::text(f); }},
      {"elapsedMs", [](P& p, const json& f) { p.elapsed_ms = read::unsigned_integer(f, kMaxSampleMs, kMaxSampleMsText); }},
  };
  return decode_record(v, "PortCheckItem", fields);
}

}  // namespace detail

inline json to_json(const LanNeighbor& n) {
  json j = json::object();
  j["ipAddress"] = n.ip_address;
  j["macAddress"] = n.mac_address;
  j["entryType"] = n.entry_type;
  j["interface"] = n.interface;
  return j;
}

inline json to_json(const LanNeighborsResult& r) {
  json j = json::object();
  j["count"] = r.count;
  json devices = json::array();
  for (const auto& d : r.devices) devices.push_back(to_json(d));
  j["devices"] = std::move(devices);
  j["message"] = r.message;
  return j;
}

inline json to_json(const PortCheckItem& item) {
  json j = json::object();
  j["port"] = item.port;
  j["label"] = item.label;
  j["open"] = item.open;
  j["status"] = item.status;
  j["elapsedMs"] = item.elapsed_ms;
  return j;
}

inline json to_json(const PortCheckResult& r) {
  json j = json::object();
  j["target"] = r.target;
  j["checkedCount"] = r.checked_count;
  json ports = json::array();
  for (const auto& p : r.ports) ports.push_back(to_json(p));
  j["ports"] = std::move(ports);
  j["message"] = r.message;
  return j;
}

inline json to_json(const VendorLookup& lookup) {
  json vendors = json::array();
  for (const auto& vendor : lookup.vendors) vendors.push_back(vendor ? json(*vendor) : json(nullptr));
  json answer = json::object();
  answer["vendors"] = std::move(vendors);
  return answer;
}

inline Expected<LanNeighborsResult> decode_lan_neighbors_result(const json& value) {
  using R = LanNeighborsResult;
  static constexpr Field<R> fields[] = {
      {"count", [](R& r, const json& f) { r.count = read::unsigned_integer(f); }},
      {"devices", [](R& r, const json& f) { r.devices = read::list(f, detail::decode_neighbor); }},
      {"message", [](R& r, const json& f) { r.message = read::text(f); }},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "LanNeighborsResult", fields); });
}

inline Expected<PortCheckResult> decode_port_check_result(const json& value) {
  using R = PortCheckResult;
  static constexpr Field<R> fields[] = {
      {"target", [](R& r, const json& f) { r.target = read::text(f); }},
      {"checkedCount", [](R& r, const json& f) { r.checked_count = read::unsigned_integer(f); }},
      {"ports", [](R& r, const json& f) { r.ports = read::list(f, detail::decode_port); }},
      {"message", [](R& r, const json& f) { r.message = read::text(f); }},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "PortCheckResult", fields); });
}

}  // namespace korrin
