#pragma once
// Echo requests through the system's own ping, one process per attempt, each
// attempt timed around the whole process run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "system/process.hpp"

namespace korrin {

// One attempt of a series.
struct PingSample {
  // 1-based position in the series; 0 only in a placeholder for a series not run.
  std::uint64_t sequence = 0;
  bool success = false;
  // Whole milliseconds of the process run, start-up included.
  std::uint64_t elapsed_ms = 0;
  std::string message;
  bool operator==(const PingSample&) const = default;
};

// False for a text that ping would not read as one target: one starting with
// "-" or "/" (an option: "-t" pings without end) or holding a control
// character U+0000-U+001F or U+007F (a NUL cuts the argument short).
bool is_pingable_target(std::string_view target);

// `count` attempts of "ping -n 1 -w <timeout_ms> <target>", back to back, the
// target passed unchanged as one argument. Never fails as a whole: a start
// failure, no reply or an unreachable answer become the attempt's sample.
std::vector<PingSample> run_ping_series(ProcessRunner& runner, const std::string& target, std::uint64_t count,
                                        std::uint32_t timeout_ms);

json to_json(const PingSample& sample);

}  // namespace korrin
