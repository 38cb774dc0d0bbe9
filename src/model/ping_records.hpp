#pragma once
// The records of the ping commands (router stability, the limited check, the
// one-shot ping behind the continuous ping) and of the continuous ping's run
// that the work report takes back, with both JSON directions.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "base/json.hpp"
#include "model/json_fields.hpp"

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
  // Whole milliseconds of the whole attempt (a tool's start-up included);
  // never a latency figure.
  std::uint64_t elapsed_ms = 0;
  std::string message;
  // When the page received it, in milliseconds since the Unix epoch: the
  // page's own stamp on the continuous ping's samples, taken back for the
  // CSV's time column; never part of an answer.
  std::optional<std::uint64_t> taken_at_ms = std::nullopt;
  // The echo reply's own round-trip time, the latency every figure uses;
  // nothing without a reply or when the reply gave no readable time.
  std::optional<std::uint64_t> reply_ms = std::nullopt;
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
  // The reply times of the successful samples that have one; nothing when
  // there is none.
  std::optional<std::uint64_t> average_ms;
  std::optional<std::uint64_t> max_ms;
  bool operator==(const PingSeriesSummary&) const = default;
};

// Counts, loss (remainder dropped), mean of the reply times (remainder
// dropped) and their maximum.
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

// Definitions of the JSON directions above.
namespace detail {

inline json optional_ms(const std::optional<std::uint64_t>& ms) { return ms ? json(*ms) : json(nullptr); }

inline json samples_json(const std::vector<PingSample>& samples) {
  json list = json::array();
  for (const auto& s : samples) list.push_back(to_json(s));
  return list;
}

// Both series answers; `maxMs` only where there is one to show.
inline json series_json(const StabilityCheckResult& r, const std::optional<std::uint64_t>* max_ms) {
  json j = json::object();
  j["target"] = r.target;
  j["sent"] = r.sent;
  j["received"] = r.received;
  j["lossPercent"] = r.loss_percent;
  j["averageMs"] = optional_ms(r.average_ms);
  if (max_ms) j["maxMs"] = optional_ms(*max_ms);
  j["samples"] = samples_json(r.samples);
  return j;
}

inline PingSample decode_sample(const json& v) {
  using S = PingSample;
  static constexpr Field<S> fields[] = {
      {"sequence", [](S& s, const json& f) { s.sequence = read::unsigned_integer(f); }},
      {"success", [](S& s, const json& f) { s.success = read::boolean(f); }},
      {"elapsedMs", [](S& s, const json& f) { s.elapsed_ms = read::unsigned_integer(f, kMaxSampleMs, kMaxSampleMsText); }},
      {"message", [](S& s, const json& f) { s.message = read::text(f); }},
      {"takenAt", [](S& s, const json& f) { s.taken_at_ms = read::optional_unsigned(f); }, false},
      {"replyMs", [](S& s, const json& f) { s.reply_ms = read::optional_unsigned(f, kMaxSampleMs, kMaxSampleMsText); },
       false},
  };
  return decode_record(v, "PingSample", fields);
}

}  // namespace detail

inline PingSeriesSummary summarize_ping_series(const std::vector<PingSample>& samples) {
  PingSeriesSummary summary;
  summary.sent = samples.size();
  std::uint64_t total_ms = 0;
  std::uint64_t timed = 0;
  for (const auto& s : samples) {
    if (!s.success) continue;
    ++summary.received;
    if (!s.reply_ms) continue;
    ++timed;
    total_ms += *s.reply_ms;
    summary.max_ms = std::max(summary.max_ms.value_or(0), *s.reply_ms);
  }
  if (summary.sent > 0) summary.loss_percent = (summary.sent - summary.received) * 100 / summary.sent;
  if (timed > 0) summary.average_ms = total_ms / timed;
  return summary;
}

inline json to_json(const PingSample& sample) {
  json j = json::object();
  j["sequence"] = sample.sequence;
  j["success"] = sample.success;
  j["elapsedMs"] = sample.elapsed_ms;
  j["message"] = sample.message;
  j["replyMs"] = detail::optional_ms(sample.reply_ms);
  return j;
}

inline json to_json(const StabilityCheckResult& r) { return detail::series_json(r, nullptr); }

inline json to_json(const PingCheckResult& r) { return detail::series_json(r, &r.max_ms); }

inline json to_json(const PingOnceResult& r) {
  json j = json::object();
  j["target"] = r.target;
  j["sample"] = to_json(r.sample);
  return j;
}

inline Expected<StabilityCheckResult> decode_stability_result(const json& value) {
  using R = StabilityCheckResult;
  static constexpr Field<R> fields[] = {
      {"target", [](R& r, const json& f) { r.target = read::text(f); }},
      {"sent", [](R& r, const json& f) { r.sent = read::unsigned_integer(f); }},
      {"received", [](R& r, const json& f) { r.received = read::unsigned_integer(f); }},
      {"lossPercent", [](R& r, const json& f) { r.loss_percent = read::unsigned_integer(f); }},
      {"averageMs", [](R& r, const json& f) { r.average_ms = read::optional_unsigned(f); }, false},
      {"samples", [](R& r, const json& f) { r.samples = read::list(f, detail::decode_sample); }},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "StabilityCheckResult", fields); });
}

inline Expected<ContinuousPing> decode_continuous_ping(const json& value) {
  using P = ContinuousPing;
  static constexpr Field<P> fields[] = {
      {"target", [](P& p, const json& f) { p.target = read::text(f); }},
      {"samples", [](P& p, const json& f) { p.samples = read::list(f, detail::decode_sample); }},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "ContinuousPing", fields); });
}

}  // namespace korrin
