// Tool output into text: the runner's decoding (UTF-8 first, then the code
// page, then UTF-8 with replacement), trimming, splitting and the cap on error
// texts. Whatever comes out must be valid UTF-8, and valid UTF-8 goes in unchanged.
#include "fuzz/harness.hpp"
#include "system/text.hpp"
#include "system/utf8.hpp"
#include "system/tool_text.hpp"

namespace {

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto sequence = korrin::utf8_sequence_at(text, i);
    if (!sequence.well_formed) return false;
    i += sequence.length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korrin;
  const std::string bytes(fuzz::text_of(data, size));
  const std::string decoded = decode_tool_output(bytes);
  if (!valid_utf8(decoded)) __builtin_trap();
  if (valid_utf8(bytes) && decoded != bytes) __builtin_trap();
  if (decoded != decode_utf8_lossy(bytes) && oem_code_page() == 0) __builtin_trap();
  const std::string trimmed = trim(decoded);
  split_white_space(trimmed);
  if (!valid_utf8(cap_tool_text(trimmed, size % 64))) __builtin_trap();
  return 0;
}
