// The echo-reply test: the target before the first NUL, ping's output after it.
#include "fuzz/harness.hpp"
#include "readers/ping_reply.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korrin;
  const std::string text = fuzz::tool_text(data, size);
  const auto [target, output] = fuzz::split_at_nul(text);
  for (const int code : {0, 1}) is_echo_reply(ToolOutput{code, std::string(output), ""}, target);
  is_pingable_target(target);
  return 0;
}
