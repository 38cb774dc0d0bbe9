#include "tools/ping_commands.hpp"

#include <algorithm>

#include "readers/ip_configuration.hpp"
#include "readers/ping_reply.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

constexpr std::uint32_t kStabilityTimeoutMs = 2000;
constexpr std::uint32_t kPingTimeoutMs = 1000;

PingSample no_gateway_sample() {
  return PingSample{0, false, 0, "ルーターのアドレスが取得できないため実行できません。"};
}

// A failed reading shows only as an empty gateway, and so does a text that
// ping would misread.
std::string default_gateway(NetworkReaders& readers) {
  std::string gateway = gateway_of(readers.ip_configuration());
  return is_pingable_target(gateway) ? gateway : std::string();
}

}  // namespace

std::vector<PingSample> run_ping_series(NetworkReaders& readers, const std::string& target, std::uint64_t count,
                                        std::uint32_t timeout_ms) {
  std::vector<PingSample> samples;
  for (std::uint64_t k = 0; k < count; ++k) samples.push_back(readers.ping(target, k + 1, timeout_ms));
  return samples;
}

namespace {

// Both gateway checks: `count` pings to the default gateway and their
// figures, or without a gateway the placeholder sample and a loss of 100.
PingCheckResult ping_gateway(NetworkReaders& readers, std::uint64_t count, std::uint32_t timeout_ms) {
  PingCheckResult result;
  const std::string gateway = default_gateway(readers);
  PingSeriesSummary summary;
  if (gateway.empty()) {
    result.target = "未取得";
    result.samples.push_back(no_gateway_sample());
  } else {
    result.target = gateway;
    result.samples = run_ping_series(readers, gateway, count, timeout_ms);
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

StabilityCheckResult run_gateway_stability_check(NetworkReaders& readers) {
  return ping_gateway(readers, 5, kStabilityTimeoutMs);
}

PingCheckResult run_limited_ping_check(NetworkReaders& readers) {
  return ping_gateway(readers, 10, kPingTimeoutMs);
}

Expected<PingOnceResult> ping_once(NetworkReaders& readers, const std::optional<std::string>& target,
                                   std::uint64_t sequence) {
  std::string chosen = target ? trim(*target) : std::string();
  // No address or host name starts with "-" or "/" or holds a control character.
  if (!is_pingable_target(chosen)) {
    return failure("対象は IPv4 アドレスまたはホスト名で入力してください。");
  }
  if (chosen.empty()) {
    chosen = default_gateway(readers);
    if (chosen.empty()) return failure("ルーターのアドレスが取得できません。");
  }
  PingSample sample = readers.ping(chosen, sequence, kPingTimeoutMs);
  return PingOnceResult{std::move(chosen), std::move(sample)};
}

}  // namespace korrin
