// The local time of fixed instants. POSIX: TZ set per case. Windows: the
// zone the process started in (the test runs with TZ=Asia/Tokyo under wine).
#include "system/local_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#ifndef _WIN32
#include <sys/utsname.h>
#endif

#include "support/environment.hpp"

namespace korrin {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

std::string local_text_of(long long unix_seconds) {
  return local_time_text(local_time_at(system_clock::time_point(seconds(unix_seconds))));
}

#ifdef _WIN32
TEST(LocalTime, FixedInstantInTheProcessZone) {
  EXPECT_EQ(local_text_of(1797425858), "2026-12-16 21:57:38 (UTC+09:00)");
  EXPECT_EQ(local_time_stamp(local_time_at(system_clock::time_point(seconds(1797425858)))), "20261216-215738");
}
#else
TEST(LocalTime, FixedInstantsInFixedZones) {
  const struct {
    const char* zone;
    long long instant;
    const char* text;
  } cases[] = {
      {"Asia/Tokyo", 1797425858, "2026-12-16 21:57:38 (UTC+09:00)"},
      {"Asia/Kolkata", 1797425858, "2026-12-16 18:27:38 (UTC+05:30)"},
      {"America/New_York", 1797425858, "2026-12-16 07:57:38 (UTC-05:00)"},
      {"America/New_York", 1783000000, "2026-07-02 09:46:40 (UTC-04:00)"},  // summer time
      {"UTC", 0, "1970-01-01 00:00:00 (UTC+00:00)"},
  };
  for (const auto& c : cases) {
    testing::ScopedEnvironment zone("TZ", std::string(c.zone));
    tzset();
    EXPECT_EQ(local_text_of(c.instant), c.text) << c.zone;
  }
  tzset();
}
#endif

// The machine's own name, as the system gives it elsewhere; a machine may
// have none (wine under a host named "."), which the reports print as 未取得.
TEST(LocalTime, ComputerNameIsTheSystemsName) {
#ifdef _WIN32
  const char* expected = std::getenv("COMPUTERNAME");
  EXPECT_EQ(computer_name(), expected == nullptr ? "" : expected);
#else
  struct utsname names {};
  ASSERT_EQ(uname(&names), 0);
  EXPECT_EQ(computer_name(), names.nodename);
#endif
}

}  // namespace
}  // namespace korrin
