#include "tools/lan_neighbors.hpp"

#include "readers/arp.hpp"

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

}  // namespace korrin
