#include "readers/ping_reply.hpp"

#include <algorithm>
#include <charconv>

#include "system/clock.hpp"
#include "system/text.hpp"

namespace korrin {

bool names_ipv6_exchange(std::string_view stdout_text) {
  for (const std::string_view raw : lines_of(stdout_text)) {
    const std::string line = trim(raw);
    if (!line.empty()) {
      // Localized words never hold ':' (a Shift_JIS character never contains
      // the byte), so the colons are the address's and the line's last one.
      return std::count(line.begin(), line.end(), ':') >= 3;
    }
  }
  return false;
}

bool is_echo_reply(const ToolOutput& output, std::string_view target) {
  if (output.exit_code != 0) return false;
  return target.find(':') != std::string_view::npos || names_ipv6_exchange(output.stdout_text) ||
         output.stdout_text.find("TTL=") != std::string::npos;
}

std::optional<std::uint64_t> reply_time_ms(std::string_view stdout_text) {
  static constexpr std::string_view kKeys[] = {"time", "時間"};
  for (const std::string_view line : lines_of(stdout_text)) {
    for (const std::string_view key : kKeys) {
      for (auto at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1)) {
        std::string_view rest = line.substr(at + key.size());
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (rest.empty() || (rest.front() != '=' && rest.front() != '<')) continue;
        const bool below = rest.front() == '<';
        rest.remove_prefix(1);
        std::uint64_t ms = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), ms);
        if (error != std::errc() || std::string_view(end, rest.data() + rest.size()).substr(0, 2) != "ms") continue;
        if (below) {
          if (ms == 1) return 0;
        } else if (ms <= kMaxSampleMs) {
          return ms;
        }
      }
    }
  }
  return std::nullopt;
}

PingSample read_ping(ProcessRunner& runner, const std::string& target, std::uint64_t sequence,
                     std::uint32_t timeout_ms) {
  const PingRun ping = run_ping(runner, target, timeout_ms);
  const ToolRun& run = ping.run;
  PingSample sample;
  sample.sequence = sequence;
  sample.elapsed_ms = ping.elapsed_ms;
  if (!run && run.error() == time_limit_text(ping_time_limit(timeout_ms))) {
    // Ended at its bound: as the system's own ping says of a lost reply.
    sample.message = "応答なし (タイムアウト)";
  } else if (!run) {
    sample.message = std::string(kPingNotRun) + cap_tool_text(run.error());
  } else if (is_echo_reply(*run, target)) {
    sample.success = true;
    sample.message = "応答あり";
    sample.reply_ms = reply_time_ms(run->stdout_text);
  } else if (run->exit_code == 0) {
    // Exit 0 without an echo reply line: only the local stack answered.
    sample.message = "応答なし (到達不能)";
  } else {
    sample.message = "応答なし (" + exit_code_text(run->exit_code) + ")";
  }
  return sample;
}

bool is_pingable_target(std::string_view target) {
  if (!target.empty() && (target.front() == '-' || target.front() == '/')) return false;
  for (const char c : target) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return target.find("\xEF\xBF\xBD") == std::string_view::npos;
}

std::chrono::milliseconds ping_time_limit(std::uint32_t timeout_ms) {
  return std::chrono::milliseconds(timeout_ms) + std::chrono::seconds(1);
}

PingRun run_ping(ProcessRunner& runner, const std::string& target, std::uint32_t timeout_ms) {
  const auto start = MonotonicClock::now();
  ToolRun run =
      runner.run_tool_within("ping", {"-n", "1", "-w", std::to_string(timeout_ms), target}, ping_time_limit(timeout_ms));
  const auto elapsed = elapsed_ms(start);
  return PingRun{std::move(run), elapsed};
}

}  // namespace korrin
