#include "tools/lan_neighbors.hpp"


namespace korrin {

LanNeighborsResult read_neighbor_table(NetworkReaders& readers) {
  LanNeighborsResult result;
  auto devices = readers.neighbors();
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
