#include "tools/lan_neighbors.hpp"

namespace korrin {

LanNeighborsResult read_neighbor_table(ProcessRunner& runner) {
  LanNeighborsResult result;
  auto devices = read_arp_table(runner);
  if (!devices) {
    result.message = devices.error();
    return result;
  }
  result.devices = std::move(devices).value();
  result.count = result.devices.size();
  result.message = "LAN 内で既に確認済みの端末情報を読み取りました。";
  return result;
}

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

}  // namespace korrin
