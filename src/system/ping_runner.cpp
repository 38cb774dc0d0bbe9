#include "system/ping_runner.hpp"

#include "system/ping_reply.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

PingSample ping_attempt(ProcessRunner& runner, const std::string& target, std::uint64_t sequence,
                        const std::string& timeout) {
  const auto start = MonotonicClock::now();
  const ToolRun run = runner.run_tool("ping", {"-n", "1", "-w", timeout, target});
  PingSample sample;
  sample.sequence = sequence;
  sample.elapsed_ms = elapsed_ms(start);
  if (!run) {
    sample.message = "実行エラー: " + run.error();
  } else if (is_echo_reply(*run, target)) {
    sample.success = true;
    sample.message = "応答あり";
  } else if (run->exit_code == 0) {
    // Exit 0 without an echo reply line: only the local stack answered.
    sample.message = "応答なし (到達不能)";
  } else {
    sample.message = "応答なし (" + exit_code_text(run->exit_code) + ")";
  }
  return sample;
}

}  // namespace

bool is_pingable_target(std::string_view target) {
  if (!target.empty() && (target.front() == '-' || target.front() == '/')) return false;
  for (const char c : target) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::vector<PingSample> run_ping_series(ProcessRunner& runner, const std::string& target, std::uint64_t count,
                                        std::uint32_t timeout_ms) {
  const std::string timeout = std::to_string(timeout_ms);
  std::vector<PingSample> samples;
  for (std::uint64_t k = 0; k < count; ++k) samples.push_back(ping_attempt(runner, target, k + 1, timeout));
  return samples;
}

json to_json(const PingSample& sample) {
  json j = json::object();
  j["sequence"] = sample.sequence;
  j["success"] = sample.success;
  j["elapsedMs"] = sample.elapsed_ms;
  j["message"] = sample.message;
  return j;
}

}  // namespace korrin
