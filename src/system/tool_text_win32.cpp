#include <windows.h>

#include <climits>

#include "system/tool_text.hpp"
#include "system/wide.hpp"

namespace korrin {

std::optional<std::string> decode_oem_code_page(std::string_view bytes) {
  if (bytes.empty()) return std::string();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  // MB_ERR_INVALID_CHARS: bytes the code page does not define fall back to
  // the lossy UTF-8 reading instead of silently becoming default characters.
  const int length = MultiByteToWideChar(CP_OEMCP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_OEMCP, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length) != length) {
    return std::nullopt;
  }
  return narrow(wide);
}

unsigned oem_code_page() { return GetOEMCP(); }

}  // namespace korrin
