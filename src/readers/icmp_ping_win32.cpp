#include "readers/icmp_ping.hpp"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on

#include <cstddef>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

#include "readers/ping_reply.hpp"
#include "system/clock.hpp"
#include "system/os_error.hpp"
#include "system/sockets.hpp"
#include "system/wide.hpp"

namespace korrin {

static_assert(ip_status::kSuccess == IP_SUCCESS && ip_status::kBase == IP_STATUS_BASE);
static_assert(ip_status::kDestNetUnreachable == IP_DEST_NET_UNREACHABLE &&
              ip_status::kDestHostUnreachable == IP_DEST_HOST_UNREACHABLE &&
              ip_status::kDestProtUnreachable == IP_DEST_PROT_UNREACHABLE &&
              ip_status::kDestPortUnreachable == IP_DEST_PORT_UNREACHABLE);
static_assert(ip_status::kReqTimedOut == IP_REQ_TIMED_OUT && ip_status::kTtlExpiredTransit == IP_TTL_EXPIRED_TRANSIT);
static_assert(ip_status::kDestUnreachable == IP_DEST_UNREACHABLE && ip_status::kTimeExceeded == IP_TIME_EXCEEDED);
static_assert(ip_status::kLast == IP_PENDING);

namespace {

// As much data as the system's ping sends.
constexpr WORD kRequestSize = 32;
// Room for one reply, its data, an ICMP error's 8 bytes and the I/O status
// block the call writes after them.
constexpr DWORD kReplySlack = kRequestSize + 8 + 64;

// ICMPV6_ECHO_REPLY as the system lays it out: the MinGW headers lack it,
// and their IPV6_ADDRESS_EX is not packed as the system's is.
#pragma pack(push, 1)
struct Ipv6AddressEx {
  USHORT sin6_port;
  ULONG sin6_flowinfo;
  USHORT sin6_addr[8];
  ULONG sin6_scope_id;
};
#pragma pack(pop)
struct Icmpv6EchoReply {
  Ipv6AddressEx Address;
  ULONG Status;
  unsigned int RoundTripTime;
};
static_assert(sizeof(Ipv6AddressEx) == 26 && offsetof(Icmpv6EchoReply, Status) == 28 && sizeof(Icmpv6EchoReply) == 36);

using Target = std::variant<sockaddr_in, sockaddr_in6>;

// The first IPv4 address of the target, else its first IPv6 one: the
// gateways and devices pinged here are IPv4, and a name the system lists with
// both answers there as well. An address resolves to itself.
std::optional<Target> resolve(const std::string& target) {
  if (!sockets_ready()) return std::nullopt;
  ADDRINFOW hints{};
  hints.ai_family = AF_UNSPEC;
  ADDRINFOW* found = nullptr;
  if (GetAddrInfoW(widen(target).c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  std::optional<Target> first_v6;
  std::optional<Target> chosen;
  for (const ADDRINFOW* a = found; a != nullptr && !chosen; a = a->ai_next) {
    if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
      sockaddr_in v4;
      std::memcpy(&v4, a->ai_addr, sizeof v4);
      chosen = v4;
    } else if (a->ai_family == AF_INET6 && a->ai_addrlen >= sizeof(sockaddr_in6) && !first_v6) {
      sockaddr_in6 v6;
      std::memcpy(&v6, a->ai_addr, sizeof v6);
      first_v6 = v6;
    }
  }
  FreeAddrInfoW(found);
  return chosen ? chosen : first_v6;
}

class IcmpHandle {
 public:
  explicit IcmpHandle(HANDLE handle) : handle_(handle) {}
  ~IcmpHandle() {
    if (ok()) IcmpCloseHandle(handle_);
  }
  IcmpHandle(const IcmpHandle&) = delete;
  IcmpHandle& operator=(const IcmpHandle&) = delete;
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// What one request came back with: the status (IP status or system error),
// whether the reply came from the target, and its round-trip time.
struct Echo {
  DWORD status = 0;
  bool from_target = false;
  ULONG round_trip_ms = 0;
};

Echo echo_v4(const IcmpHandle& icmp, const sockaddr_in& to, std::uint32_t timeout_ms) {
  char data[kRequestSize] = {};
  std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + kReplySlack);
  const DWORD count = IcmpSendEcho2(icmp.get(), nullptr, nullptr, nullptr, to.sin_addr.S_un.S_addr, data, kRequestSize,
                                    nullptr, reply.data(), static_cast<DWORD>(reply.size()), timeout_ms);
  if (count == 0) return Echo{GetLastError()};
  ICMP_ECHO_REPLY r;
  std::memcpy(&r, reply.data(), sizeof r);
  return Echo{r.Status, r.Address == to.sin_addr.S_un.S_addr, r.RoundTripTime};
}

Echo echo_v6(const IcmpHandle& icmp, const sockaddr_in6& to, std::uint32_t timeout_ms) {
  char data[kRequestSize] = {};
  std::vector<unsigned char> reply(sizeof(Icmpv6EchoReply) + kReplySlack);
  sockaddr_in6 source{};
  source.sin6_family = AF_INET6;
  sockaddr_in6 destination = to;
  const DWORD count = Icmp6SendEcho2(icmp.get(), nullptr, nullptr, nullptr, &source, &destination, data, kRequestSize,
                                     nullptr, reply.data(), static_cast<DWORD>(reply.size()), timeout_ms);
  if (count == 0) return Echo{GetLastError()};
  Icmpv6EchoReply r;
  std::memcpy(&r, reply.data(), sizeof r);
  static_assert(sizeof r.Address.sin6_addr == sizeof to.sin6_addr);
  return Echo{r.Status, std::memcmp(r.Address.sin6_addr, &to.sin6_addr, sizeof to.sin6_addr) == 0, r.RoundTripTime};
}

}  // namespace

PingSample read_ping_api(const std::string& target, std::uint64_t sequence, std::uint32_t timeout_ms) {
  const auto start = MonotonicClock::now();
  PingSample sample;
  sample.sequence = sequence;
  const auto done = [&](std::string message) {
    sample.message = std::move(message);
    sample.elapsed_ms = elapsed_ms(start);
    return sample;
  };
  if (!is_pingable_target(target)) return done(std::string(kUnpingableTargetText));
  const auto resolved = resolve(target);
  if (!resolved) return done("応答なし (名前解決失敗)");

  const bool v4 = std::holds_alternative<sockaddr_in>(*resolved);
  const IcmpHandle icmp(v4 ? IcmpCreateFile() : Icmp6CreateFile());
  if (!icmp.ok()) return done(std::string(kPingNotRun) + last_os_error_text());
  const Echo echo = v4 ? echo_v4(icmp, std::get<sockaddr_in>(*resolved), timeout_ms)
                       : echo_v6(icmp, std::get<sockaddr_in6>(*resolved), timeout_ms);
  if (echo.status != IP_SUCCESS) return done(icmp_failure_message(echo.status));
  // A success status for a reply from another address is no answer of the
  // target's, as the tool path reads a reply from the local stack.
  if (!echo.from_target) return done("応答なし (到達不能)");
  sample.success = true;
  if (echo.round_trip_ms <= kMaxSampleMs) sample.reply_ms = echo.round_trip_ms;
  return done("応答あり");
}

}  // namespace korrin
