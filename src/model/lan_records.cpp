#include "model/lan_records.hpp"

#include "model/json_fields.hpp"
#include "model/ping_records.hpp"

namespace korrin {
namespace {

LanNeighbor decode_neighbor(const json& v) {
  using N = LanNeighbor;
  static constexpr Field<N> fields[] = {
      {"ipAddress", [](N& n, const json& f) { n.ip_address = read::text(f); }},
      {"macAddress", [](N& n, const json& f) { n.mac_address = read::text(f); }},
      {"entryType", [](N& n, const json& f) { n.entry_type = read::text(f); }},
      {"interface", [](N& n, const json& f) { n.interface = read::text(f); }},
  };
  return decode_record(v, "LanNeighbor", fields);
}

PortCheckItem decode_port(const json& v) {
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

}  // namespace

json to_json(const LanNeighbor& n) {
  json j = json::object();
  j["ipAddress"] = n.ip_address;
  j["macAddress"] = n.mac_address;
  j["entryType"] = n.entry_type;
  j["interface"] = n.interface;
  return j;
}

json to_json(const LanNeighborsResult& r) {
  json j = json::object();
  j["count"] = r.count;
  json devices = json::array();
  for (const auto& d : r.devices) devices.push_back(to_json(d));
  j["devices"] = std::move(devices);
  j["message"] = r.message;
  return j;
}

json to_json(const PortCheckItem& item) {
  json j = json::object();
  j["port"] = item.port;
  j["label"] = item.label;
  j["open"] = item.open;
  j["status"] = item.status;
  j["elapsedMs"] = item.elapsed_ms;
  return j;
}

json to_json(const PortCheckResult& r) {
  json j = json::object();
  j["target"] = r.target;
  j["checkedCount"] = r.checked_count;
  json ports = json::array();
  for (const auto& p : r.ports) ports.push_back(to_json(p));
  j["ports"] = std::move(ports);
  j["message"] = r.message;
  return j;
}

json to_json(const VendorLookup& lookup) {
  json vendors = json::array();
  for (const auto& vendor : lookup.vendors) vendors.push_back(vendor ? json(*vendor) : json(nullptr));
  json answer = json::object();
  answer["vendors"] = std::move(vendors);
  return answer;
}

Expected<LanNeighborsResult> decode_lan_neighbors_result(const json& value) {
  using R = LanNeighborsResult;
  static constexpr Field<R> fields[] = {
      {"count", [](R& r, const json& f) { r.count = read::unsigned_integer(f); }},
      {"devices", [](R& r, const json& f) { r.devices = read::list(f, decode_neighbor); }},
      {"message", [](R& r, const json& f) { r.message = read::text(f); }},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "LanNeighborsResult", fields); });
}

Expected<PortCheckResult> decode_port_check_result(const json& value) {
  using R = PortCheckResult;
  static constexpr Field<R> fields[] = {
      {"target", [](R& r, const json& f) { r.target = read::text(f); }},
      {"checkedCount", [](R& r, const json& f) { r.checked_count = read::unsigned_integer(f); }},
      {"ports", [](R& r, const json& f) { r.ports = read::list(f, decode_port); }},
      {"message", [](R& r, const json& f) { r.message = read::text(f); }},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "PortCheckResult", fields); });
}

}  // namespace korrin
