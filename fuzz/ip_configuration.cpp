// The IP configuration reader on PowerShell's JSON.
#include "fuzz/harness.hpp"
#include "readers/ip_configuration.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto adapter = korrin::parse_ip_configuration(korrin::fuzz::tool_text(data, size));
  if (adapter) korrin::adapter_score(*adapter);
  return 0;
}
