// The reader of "netsh wlan show interfaces".
#include "readers/netsh_interfaces.hpp"
#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto link = korrin::parse_wlan_interfaces(korrin::fuzz::tool_text(data, size));
  (void)link;
  return 0;
}
