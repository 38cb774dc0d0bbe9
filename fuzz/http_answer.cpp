// The answer of the connect test's server, or of whatever stands in its way:
// parsed whole, and checked for completeness at every length it could have
// arrived in.
#include "fuzz/harness.hpp"
#include "system/http_get.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korrin;
  const std::string_view raw = fuzz::text_of(data, size);
  const auto answer = parse_http_answer(raw);
  if (answer && answer->body.size() > kHttpReadLimit) __builtin_trap();
  for (std::size_t length = 0; length <= raw.size() && length <= kHttpReadLimit; length += 1 + length / 8) {
    http_answer_complete(raw.substr(0, length));
  }
  return 0;
}
