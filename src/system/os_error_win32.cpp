// Windows error texts: FormatMessageW from the system table, as UTF-8, with
// the trailing ".\r\n"-style line break removed.
#include <windows.h>

#include "system/os_error.hpp"
#include "system/wide.hpp"

namespace korrin {

std::string os_error_message(int code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return "Unknown error " + std::to_string(code);
  std::wstring text(buffer, length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  return narrow(text);
}

std::string last_os_error_text() { return os_error_text(static_cast<int>(GetLastError())); }

}  // namespace korrin
