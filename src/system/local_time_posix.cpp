// Local time and host name on POSIX: localtime_r follows TZ, tm_gmtoff gives
// the offset in force at that instant.
#include <time.h>
#include <unistd.h>

#include <climits>

#include "system/local_time.hpp"

namespace korrin {

LocalTime local_time_at(std::chrono::system_clock::time_point instant) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::floor<std::chrono::seconds>(instant));
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return LocalTime{};
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,           local.tm_hour,
                   local.tm_min,         local.tm_sec,     static_cast<int>(local.tm_gmtoff / 60)};
}

std::string computer_name() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

}  // namespace korrin
