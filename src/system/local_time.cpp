#include "system/local_time.hpp"

#include <cstdio>
#include <cstdlib>

namespace korrin {

std::string local_time_text(const LocalTime& t) {
  const int offset = std::abs(t.utc_offset_minutes);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d (UTC%c%02d:%02d)", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.utc_offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string local_time_stamp(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

}  // namespace korrin
