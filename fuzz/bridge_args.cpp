// The bridge's argument decoding: a command's argument text as korrin-cli and
// the shells read it, every argument kind, and the results decoder.
#include "app/args.hpp"
#include "app/command_queue.hpp"
#include "app/page_message.hpp"
#include "fuzz/harness.hpp"
#include "system/json_depth.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korrin;
  const std::string_view text = fuzz::text_of(data, size);
  json args;
  try {
    args = parse_json_bounded<json>(text);
  } catch (const json::exception&) {
    return 0;
  } catch (const JsonTooDeep&) {
    return 0;
  }
  if (args.is_object()) {
    const Args decoded("fuzz", args);
    try { decoded.required_string("target"); } catch (const DecodeError&) {}
    try { decoded.optional_string("target"); } catch (const DecodeError&) {}
    try { decoded.boolean("masked"); } catch (const DecodeError&) {}
    try { decoded.unsigned_integer("sequence"); } catch (const DecodeError&) {}
    try { decoded.results("results"); } catch (const DecodeError&) {}
  }
  const auto results = decode_results(args);
  if (results) to_json(results.value()).dump();
  // The same text as a page message, answered by a handler that runs nothing.
  if (const auto message = parse_page_message(text)) {
    answer_call([](std::string_view, const json& a, const ProgressSink&) -> Answer { return a; }, message->call);
  }
  return 0;
}
