// Local time and computer name on Windows: the instant as a UTC SYSTEMTIME,
// converted with the current zone's rules for that year; the offset is the
// difference of the two readings.
#include <windows.h>

#include "system/local_time.hpp"
#include "system/wide.hpp"

namespace korrin {
namespace {

// 100 ns ticks between 1601-01-01 and 1970-01-01.
constexpr long long kEpochTicks = 116444736000000000LL;

long long ticks_of(const SYSTEMTIME& time) {
  FILETIME file{};
  if (!SystemTimeToFileTime(&time, &file)) return 0;
  return static_cast<long long>((static_cast<unsigned long long>(file.dwHighDateTime) << 32) | file.dwLowDateTime);
}

}  // namespace

LocalTime local_time_at(std::chrono::system_clock::time_point instant) {
  const long long seconds =
      std::chrono::duration_cast<std::chrono::seconds>(
          std::chrono::floor<std::chrono::seconds>(instant).time_since_epoch())
          .count();
  const unsigned long long ticks = static_cast<unsigned long long>(seconds * 10000000LL + kEpochTicks);
  FILETIME file{static_cast<DWORD>(ticks & 0xffffffffULL), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  if (!FileTimeToSystemTime(&file, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    return LocalTime{};
  }
  const long long offset_ticks = ticks_of(local) - ticks_of(utc);
  return LocalTime{local.wYear,   local.wMonth,  local.wDay,
                   local.wHour,   local.wMinute, local.wSecond,
                   static_cast<int>(offset_ticks / (60LL * 10000000LL))};
}

std::string computer_name() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &size)) return "";
  return narrow(std::wstring_view(name, size));
}

}  // namespace korrin
