#include "tools/ping_commands.hpp"

#include <algorithm>

#include "readers/ip_configuration.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

constexpr std::uint32_t kStabilityTimeoutMs = 2000;
constexpr std::uint32_t kPingTimeoutMs = 1000;

PingSample no_gateway_sample() {
  return PingSample{0, false, 0, "デフォルトゲートウェイが取得できないため実行できません。"};
}

// A failed reading shows only as an empty gateway, and so does a text that
// ping would misread.
std::string default_gateway(ProcessRunner& runner) {
  std::string gateway = gateway_of(read_ip_configuration(runner));
  return is_pingable_target(gateway) ? gateway : std::string();
}

json optional_ms(const std::optional<std::uint64_t>& ms) { return ms ? json(*ms) : json(nullptr); }

json samples_json(const std::vector<PingSample>& samples) {
  json list = json::array();
  for (const auto& s : samples) list.push_back(to_json(s));
  return list;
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

namespace {

// Both gateway checks: `count` pings to the default gateway and their
// figures, or without a gateway the placeholder sample and a loss of 100.
PingSeriesResult ping_gateway(ProcessRunner& runner, std::uint64_t count, std::uint32_t timeout_ms) {
  PingSeriesResult result;
  const std::string gateway = default_gateway(runner);
  PingSeriesSummary summary;
  if (gateway.empty()) {
    result.target = "未取得";
    result.samples.push_back(no_gateway_sample());
  } else {
    result.target = gateway;
    result.samples = run_ping_series(runner, gateway, count, timeout_ms);
    summary = summarize_ping_series(result.samples);
  }
  result.sent = summary.sent;
  result.received = summary.received;
  result.loss_percent = summary.loss_percent;
  result.average_ms = summary.average_ms;
  result.max_ms = summary.max_ms;
  return result;
}

}  // namespace

PingSeriesResult run_gateway_stability_check(ProcessRunner& runner) {
  return ping_gateway(runner, 5, kStabilityTimeoutMs);
}

PingSeriesResult run_limited_ping_check(ProcessRunner& runner) {
  return ping_gateway(runner, 10, kPingTimeoutMs);
}

Expected<PingOnceResult> ping_once(ProcessRunner& runner, const std::optional<std::string>& target,
                                   std::uint64_t sequence) {
  std::string chosen = target ? trim(*target) : std::string();
  // No address or host name starts with "-" or "/" or holds a control character.
  if (!is_pingable_target(chosen)) {
    return failure("対象は IPv4 アドレスまたはホスト名で入力してください。");
  }
  if (chosen.empty()) {
    chosen = default_gateway(runner);
    if (chosen.empty()) return failure("デフォルトゲートウェイが取得できません。");
  }
  auto samples = run_ping_series(runner, chosen, 1, kPingTimeoutMs);
  PingOnceResult result{chosen, std::move(samples.front())};
  result.sample.sequence = sequence;
  return result;
}

namespace {

// Both series answers; `maxMs` only where asked for.
json series_json(const PingSeriesResult& r, bool with_max) {
  json j = json::object();
  j["target"] = r.target;
  j["sent"] = r.sent;
  j["received"] = r.received;
  j["lossPercent"] = r.loss_percent;
  j["averageMs"] = optional_ms(r.average_ms);
  if (with_max) j["maxMs"] = optional_ms(r.max_ms);
  j["samples"] = samples_json(r.samples);
  return j;
}

}  // namespace

json to_json(const PingSample& sample) {
  json j = json::object();
  j["sequence"] = sample.sequence;
  j["success"] = sample.success;
  j["elapsedMs"] = sample.elapsed_ms;
  j["message"] = sample.message;
  return j;
}

json stability_json(const PingSeriesResult& r) { return series_json(r, false); }

json ping_check_json(const PingSeriesResult& r) { return series_json(r, true); }

json to_json(const PingOnceResult& r) {
  json j = json::object();
  j["target"] = r.target;
  j["sample"] = to_json(r.sample);
  return j;
}

}  // namespace korrin
