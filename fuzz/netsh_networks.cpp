// The reader of "netsh wlan show networks mode=bssid", the merge and the channel summary.
#include "fuzz/harness.hpp"
#include "tools/wifi_scan.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korrin;
  const std::string text = fuzz::tool_text(data, size);
  const auto [first, second] = fuzz::split_at_nul(text);
  const auto merged = merge_network_lists({parse_network_list(first), parse_network_list(second)});
  for (const auto& summary : build_channel_summary(merged)) to_json(summary).dump();
  return 0;
}
