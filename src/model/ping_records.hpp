#pragma once
// The records of the ping commands (router stability, the limited check, the
// one-shot ping behind the continuous ping) and of the continuous ping's run
// that the work report takes back, with both JSON directions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "base/json.hpp"

namespace korrin {

// The longest sample time the record decoders take back: one day. Nothing
// measured here takes that long, and a report's figures stay sane. The second
// names the bound in the decoder's reason.
inline constexpr std::uint64_t kMaxSampleMs = 86'400'000;
inline constexpr std::string_view kMaxSampleMsText = "at most 86400000";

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

// The answer of run_gateway_stability_check.
struct StabilityCheckResult {
  std::string target;
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  std::uint64_t loss_percent = 0;
  std::optional<std::uint64_t> average_ms;
  std::vector<PingSample> samples;
  bool operator==(const StabilityCheckResult&) const = default;
};

// The answer of run_limited_ping_check: the same series with its maximum.
struct PingCheckResult : StabilityCheckResult {
  std::optional<std::uint64_t> max_ms;
  bool operator==(const PingCheckResult&) const = default;
};

// The answer of ping_once.
struct PingOnceResult {
  std::string target;
  PingSample sample;
};

// The continuous ping's latest run as the page holds it: its target and samples.
struct ContinuousPing {
  std::string target;
  std::vector<PingSample> samples;
};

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

// Counts, loss (remainder dropped), mean (remainder dropped) and maximum.
PingSeriesSummary summarize_ping_series(const std::vector<PingSample>& samples);

json to_json(const PingSample& sample);
// Without maxMs.
json to_json(const StabilityCheckResult& result);
// With maxMs after averageMs.
json to_json(const PingCheckResult& result);
json to_json(const PingOnceResult& result);

// The records as the page sends them back (keys in any order, unknown keys
// ignored, exact types); the failure text is the reason only.
Expected<StabilityCheckResult> decode_stability_result(const json& value);
Expected<ContinuousPing> decode_continuous_ping(const json& value);

}  // namespace korrin
