#include "system/tool_text.hpp"

namespace korrin {

// POSIX tools write UTF-8 or nothing we could name a code page for.
std::optional<std::string> decode_oem_code_page(std::string_view) { return std::nullopt; }

unsigned oem_code_page() { return 0; }

}  // namespace korrin
