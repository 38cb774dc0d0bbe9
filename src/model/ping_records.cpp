#include "model/ping_records.hpp"

#include <algorithm>

#include "model/json_fields.hpp"

namespace korrin {
namespace {

json optional_ms(const std::optional<std::uint64_t>& ms) { return ms ? json(*ms) : json(nullptr); }

json samples_json(const std::vector<PingSample>& samples) {
  json list = json::array();
  for (const auto& s : samples) list.push_back(to_json(s));
  return list;
}

// Both series answers; `maxMs` only where there is one to show.
json series_json(const StabilityCheckResult& r, const std::optional<std::uint64_t>* max_ms) {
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

PingSample decode_sample(const json& v) {
  using S = PingSample;
  static constexpr Field<S> fields[] = {
      {"sequence", [](S& s, const json& f) { s.sequence = read::unsigned_integer(f); }},
      {"success", [](S& s, const json& f) { s.success = read::boolean(f); }},
      {"elapsedMs", [](S& s, const json& f) { s.elapsed_ms = read::unsigned_integer(f, kMaxSampleMs, kMaxSampleMsText); }},
      {"message", [](S& s, const json& f) { s.message = read::text(f); }},
  };
  return decode_record(v, "PingSample", fields);
}

}  // namespace

PingSeriesSummary summarize_ping_series(const std::vector<PingSample>& samples) {
  PingSeriesSummary summary;
  summary.sent = samples.size();
  std::uint64_t total_ms = 0;
  for (const auto& s : samples) {
    if (!s.success) continue;
    ++summary.received;
    total_ms += s.elapsed_ms;
    summary.max_ms = std::max(summary.max_ms.value_or(0), s.elapsed_ms);
  }
  if (summary.sent > 0) summary.loss_percent = (summary.sent - summary.received) * 100 / summary.sent;
  if (summary.received > 0) summary.average_ms = total_ms / summary.received;
  return summary;
}

json to_json(const PingSample& sample) {
  json j = json::object();
  j["sequence"] = sample.sequence;
  j["success"] = sample.success;
  j["elapsedMs"] = sample.elapsed_ms;
  j["message"] = sample.message;
  return j;
}

json to_json(const StabilityCheckResult& r) { return series_json(r, nullptr); }

json to_json(const PingCheckResult& r) { return series_json(r, &r.max_ms); }

json to_json(const PingOnceResult& r) {
  json j = json::object();
  j["target"] = r.target;
  j["sample"] = to_json(r.sample);
  return j;
}

Expected<StabilityCheckResult> decode_stability_result(const json& value) {
  using R = StabilityCheckResult;
  static constexpr Field<R> fields[] = {
      {"target", [](R& r, const json& f) { r.target = read::text(f); }},
      {"sent", [](R& r, const json& f) { r.sent = read::unsigned_integer(f); }},
      {"received", [](R& r, const json& f) { r.received = read::unsigned_integer(f); }},
      {"lossPercent", [](R& r, const json& f) { r.loss_percent = read::unsigned_integer(f); }},
      {"averageMs", [](R& r, const json& f) { r.average_ms = read::optional_unsigned(f); }, false},
      {"samples", [](R& r, const json& f) { r.samples = read::list(f, decode_sample); }},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "StabilityCheckResult", fields); });
}

Expected<ContinuousPing> decode_continuous_ping(const json& value) {
  using P = ContinuousPing;
  static constexpr Field<P> fields[] = {
      {"target", [](P& p, const json& f) { p.target = read::text(f); }},
      {"samples", [](P& p, const json& f) { p.samples = read::list(f, decode_sample); }},
  };
  return decoded(value, [](const json& v) { return decode_record(v, "ContinuousPing", fields); });
}

}  // namespace korrin
