#include "readers/icmp_ping.hpp"

#include "readers/ping_reply.hpp"
#include "system/os_error.hpp"

namespace korrin {

std::string icmp_failure_message(std::uint32_t status) {
  using namespace ip_status;
  switch (status) {
    case kReqTimedOut:
      return "応答なし (タイムアウト)";
    case kDestNetUnreachable:
    case kDestHostUnreachable:
    case kDestProtUnreachable:
    case kDestPortUnreachable:
    case kDestUnreachable:
      return "応答なし (到達不能)";
    case kTtlExpiredTransit:
    case kTimeExceeded:
      return "応答なし (TTL 超過)";
    default:
      break;
  }
  if (status > kBase && status <= kLast) return "応答なし (状態 " + std::to_string(status) + ")";
  return std::string(kPingNotRun) + os_error_text(static_cast<int>(status));
}

}  // namespace korrin
