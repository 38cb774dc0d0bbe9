#pragma once
// One echo request through the system's own ping, timed around the whole
// process run, and whether that `ping` run got an echo reply. Exit status 0 alone is not enough
// for IPv4: ping also exits 0 when the only answer is the local stack's
// "Destination host unreachable". IPv4 echo reply lines carry "TTL=" in every
// display language; IPv6 reply lines carry no TTL, so there the exit status
// alone decides. An exchange is IPv6 when the target is written as an IPv6
// address or when ping's first line names one (a host name such as
// "localhost" may resolve to ::1).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/ping_records.hpp"
#include "system/process.hpp"

namespace korrin {

// True when the first non-blank line of ping's output ("Pinging ... with 32
// bytes of data:" in any language) names an IPv6 address: besides the line's
// final ':' it holds at least two more.
bool names_ipv6_exchange(std::string_view stdout_text);

// True when ping, given `target`, exited 0 and either the exchange was IPv6
// or its standard output holds an IPv4 echo reply line.
bool is_echo_reply(const ToolOutput& output, std::string_view target);

// The round-trip time ping printed on its echo reply line: "time=2ms" or
// "time<1ms" (English), "時間 =2ms" or "時間 <1ms" (Japanese, read from code
// page 932), "<1ms" as 0. Nothing when no line holds such a time, or one
// beyond kMaxSampleMs, which no record would take back.
std::optional<std::uint64_t> reply_time_ms(std::string_view stdout_text);

// What a target refused by is_pingable_target is told.
inline constexpr std::string_view kUnpingableTargetText = "対象は IPv4 アドレスまたはホスト名で入力してください。";

// False for a text that ping would not read as one target: one starting with
// "-" or "/" (an option: "-t" pings without end) or holding a control
// character U+0000-U+001F or U+007F (a NUL cuts the argument short), or
// U+FFFD, which the readers put in place of such a character.
bool is_pingable_target(std::string_view target);

// How long one ping run may take: its reply time-out and 1 s to start and
// end. A ping still running then is ended, so a hung ping costs no more.
std::chrono::milliseconds ping_time_limit(std::uint32_t timeout_ms);

// One run of "ping -n 1 -w <timeout_ms> <target>", the target passed
// unchanged as one argument, within ping_time_limit, and its whole
// milliseconds, start-up included.
struct PingRun {
  ToolRun run;
  std::uint64_t elapsed_ms = 0;
};
PingRun run_ping(ProcessRunner& runner, const std::string& target, std::uint32_t timeout_ms);

// How a sample's message starts when ping could not run at all; the rest is why.
inline constexpr std::string_view kPingNotRun = "実行エラー: ";

// One attempt of run_ping as a sample with `sequence`, its reply time from
// reply_time_ms. Never fails: a start failure, no reply, an unreachable
// answer or a run ended at its time limit (no reply) become the sample's
// message.
PingSample read_ping(ProcessRunner& runner, const std::string& target, std::uint64_t sequence,
                     std::uint32_t timeout_ms);

}  // namespace korrin
