// The reader of "arp -a".
#include "fuzz/harness.hpp"
#include "readers/arp.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const auto& neighbor : korrin::parse_neighbor_table(korrin::fuzz::tool_text(data, size))) {
    korrin::to_json(neighbor).dump();
  }
  return 0;
}
