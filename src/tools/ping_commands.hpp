#pragma once
// Router stability, the limited ping check and the one-shot ping behind the
// continuous ping. The default gateway is read afresh on every call.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "base/expected.hpp"
#include "readers/ping_reply.hpp"
#include "system/process.hpp"

namespace korrin {

// The figures of one series.
struct PingSeriesSummary {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  // Whole percent without a reply; 100 for an empty series.
  std::uint64_t loss_percent = 100;
  // Over the successful samples only; nothing when there is none.
  std::optional<std::uint64_t> average_ms;
  std::optional<std::uint64_t> max_ms;
  bool operator==(const PingSeriesSummary&) const = default;
};

// The answer of run_gateway_stability_check and of run_limited_ping_check;
// only the latter's JSON form shows max_ms.
struct PingSeriesResult {
  std::string target;
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  std::uint64_t loss_percent = 0;
  std::optional<std::uint64_t> average_ms;
  std::optional<std::uint64_t> max_ms;
  std::vector<PingSample> samples;
};

// The answer of ping_once.
struct PingOnceResult {
  std::string target;
  PingSample sample;
};

// Counts, loss (remainder dropped), mean (remainder dropped) and maximum.
PingSeriesSummary summarize_ping_series(const std::vector<PingSample>& samples);

// Five pings of 2000 ms to the default gateway; without one, the placeholder.
PingSeriesResult run_gateway_stability_check(ProcessRunner& runner);

// Ten pings of 1000 ms to the default gateway; without one, the placeholder.
PingSeriesResult run_limited_ping_check(ProcessRunner& runner);

// One ping of 1000 ms to the trimmed target, or to the default gateway when
// the target is absent or blank; the sample carries the caller's sequence.
// Fails without a target and without a gateway, and refuses a target that
// would reach ping as an option.
Expected<PingOnceResult> ping_once(ProcessRunner& runner, const std::optional<std::string>& target,
                                   std::uint64_t sequence);

json to_json(const PingSample& sample);
// The stability check's answer: the series without maxMs.
json stability_json(const PingSeriesResult& result);
// The limited ping check's answer: the series with maxMs.
json ping_check_json(const PingSeriesResult& result);
json to_json(const PingOnceResult& result);

}  // namespace korrin
