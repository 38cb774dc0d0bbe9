#pragma once
// One echo request through the system's ICMP API (Windows): IcmpSendEcho2,
// Icmp6SendEcho2 for an IPv6 target. No process runs, so the sample's reply
// time is the reply's own round-trip time and its elapsed time the attempt's
// wall time; the texts are the tool path's (ping_reply.hpp).
#include <cstdint>
#include <string>

#include "model/ping_records.hpp"

namespace korrin {

// The IP statuses of the ICMP API (ipexport.h) that get a message of their own.
namespace ip_status {
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kBase = 11000;
inline constexpr std::uint32_t kDestNetUnreachable = 11002;   // IPv6: no route
inline constexpr std::uint32_t kDestHostUnreachable = 11003;  // IPv6: address unreachable
inline constexpr std::uint32_t kDestProtUnreachable = 11004;  // IPv6: prohibited
inline constexpr std::uint32_t kDestPortUnreachable = 11005;
inline constexpr std::uint32_t kReqTimedOut = 11010;
inline constexpr std::uint32_t kTtlExpiredTransit = 11013;  // IPv6: hop limit exceeded
inline constexpr std::uint32_t kDestUnreachable = 11040;
inline constexpr std::uint32_t kTimeExceeded = 11041;
inline constexpr std::uint32_t kLast = 11255;  // IP_PENDING
}  // namespace ip_status

// The message of an attempt that got no echo reply from the target, by what
// the ICMP API answered: its IP status, or a system error code (below
// ip_status::kBase) when the request could not be made.
//   time-out                 応答なし (タイムアウト)
//   destination unreachable  応答なし (到達不能)
//   TTL expired              応答なし (TTL 超過)
//   any other IP status N    応答なし (状態 N)
//   a system error           実行エラー: <the system's text> (os error N)
std::string icmp_failure_message(std::uint32_t status);

#ifdef _WIN32
// One echo request to `target` (an address, or a host name resolved first,
// its first IPv4 address ahead of IPv6 ones) waiting at most `timeout_ms`
// for the reply, as the sample `sequence`. Success only for an echo reply
// from the target itself. Never fails: a refused target (is_pingable_target),
// a name that does not resolve (応答なし (名前解決失敗)) and every
// failure above become the sample's message.
PingSample read_ping_api(const std::string& target, std::uint64_t sequence, std::uint32_t timeout_ms);
#endif

}  // namespace korrin
