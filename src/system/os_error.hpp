#pragma once
// Operating-system error texts as every failure shows them:
// the system's message, then " (os error N)".
// POSIX: strerror_r of errno codes. Windows: FormatMessageW of GetLastError
// codes (and WSA codes), without the trailing ".\r\n".
#include <string>

namespace korrin {

// The system's message for `code` alone.
std::string os_error_message(int code);

// os_error_message(code) + " (os error " + code + ")".
std::string os_error_text(int code);

// os_error_text of the calling thread's last error (errno / GetLastError).
std::string last_os_error_text();

}  // namespace korrin
