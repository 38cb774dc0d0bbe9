// The results decoder on its own: a result list as the page sends it back.
#include "fuzz/harness.hpp"
#include "model/diagnostic_result.hpp"
#include "system/json_depth.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korrin;
  json value;
  try {
    value = parse_json_bounded<json>(fuzz::text_of(data, size));
  } catch (const json::exception&) {
    return 0;
  } catch (const JsonTooDeep&) {
    return 0;
  }
  const auto results = decode_results(value);
  if (!results) return 0;
  // What decodes must encode back to the same records.
  const auto again = decode_results(to_json(results.value()));
  if (!again || again.value() != results.value()) __builtin_trap();
  return 0;
}
