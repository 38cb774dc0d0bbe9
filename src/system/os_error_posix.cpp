// POSIX error texts: strerror_r (the GNU form returns the text to use).
#include <cerrno>
#include <cstring>

#include "system/os_error.hpp"

namespace korrin {

std::string os_error_message(int code) {
  char buffer[256];
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  return std::string(strerror_r(code, buffer, sizeof buffer));
#else
  if (strerror_r(code, buffer, sizeof buffer) != 0) return "Unknown error " + std::to_string(code);
  return std::string(buffer);
#endif
}

std::string last_os_error_text() { return os_error_text(errno); }

}  // namespace korrin
