#pragma once
// The monotonic clock every measured duration is taken from, in whole
// milliseconds.
#include <chrono>
#include <cstdint>

namespace korrin {

using MonotonicClock = std::chrono::steady_clock;

// Whole milliseconds in `d`, fractions dropped; negative durations give 0.
std::uint64_t whole_ms(std::chrono::nanoseconds d);

// Whole milliseconds elapsed on the monotonic clock since `start`.
std::uint64_t elapsed_ms(MonotonicClock::time_point start);

}  // namespace korrin
