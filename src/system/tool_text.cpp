#include "system/tool_text.hpp"

#include "system/utf8.hpp"

namespace korrin {

namespace {

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Sequence sequence = utf8_sequence_at(bytes, i);
    if (!sequence.well_formed) return false;
    i += sequence.length;
  }
  return true;
}

}  // namespace

std::string decode_tool_output(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  if (auto text = decode_oem_code_page(bytes)) return std::move(*text);
  return decode_utf8_lossy(bytes);
}

}  // namespace korrin
