#pragma once
// The local wall-clock time of an instant and the computer's name, as the
// work report prints them.
// POSIX: localtime_r (TZ decides the zone) and gethostname.
// Windows: SystemTimeToTzSpecificLocalTime with the current zone (its
// daylight rule for that year) and GetComputerNameW.
#include <chrono>
#include <string>

namespace korrin {

// One instant read on the local clock, with the zone's offset from UTC.
struct LocalTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  // Local time minus UTC, in minutes (540 for UTC+09:00).
  int utc_offset_minutes = 0;
  bool operator==(const LocalTime&) const = default;
};

// The instant in the system's local time zone.
LocalTime local_time_at(std::chrono::system_clock::time_point instant);

// "2026-12-16 21:57:38 (UTC+09:00)".
std::string local_time_text(const LocalTime& time);

// "20261216-215738", for file names.
std::string local_time_stamp(const LocalTime& time);

// The computer's name; empty when it cannot be read.
std::string computer_name();

}  // namespace korrin
