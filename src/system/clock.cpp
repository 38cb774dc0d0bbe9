#include "system/clock.hpp"

namespace korrin {

std::uint64_t whole_ms(std::chrono::nanoseconds d) {
  if (d.count() < 0) return 0;
  const auto ns = static_cast<std::uint64_t>(d.count());
  return ns / 1'000'000'000u * 1000u + ns % 1'000'000'000u / 1'000'000u;
}

std::uint64_t elapsed_ms(MonotonicClock::time_point start) {
  return whole_ms(MonotonicClock::now() - start);
}

}  // namespace korrin
