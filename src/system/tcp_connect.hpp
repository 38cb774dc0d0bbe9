#pragma once
// Plain TCP connection attempts (connect with a time-out, close at once,
// nothing sent) and one bounded request-answer exchange. POSIX and Windows
// sockets behind one interface.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.hpp"
#include "system/ipv4.hpp"
#include "system/clock.hpp"

namespace korrin {

struct Ipv4Endpoint {
  Ipv4Address address{};
  std::uint16_t port = 0;
};

// Checks take a connector so that tests can answer without sockets.
class TcpConnector {
 public:
  virtual ~TcpConnector() = default;
  // Success when the connection was established (and closed), else the error
  // text: "connection timed out" at the time-out, otherwise the system's
  // message with " (os error N)".
  virtual Expected<void> connect(const Ipv4Endpoint& endpoint, std::chrono::milliseconds timeout) = 0;
};

class SystemConnector final : public TcpConnector {
 public:
  Expected<void> connect(const Ipv4Endpoint& endpoint, std::chrono::milliseconds timeout) override;
};

inline constexpr const char* kConnectTimedOut = "connection timed out";

// The first IPv4 address the system resolver gives for host and port (a
// literal address resolves to itself without a lookup); nothing on failure.
std::optional<Ipv4Endpoint> resolve_first_ipv4(const std::string& host, std::uint16_t port);

// Connects to `address`, sends `request`, reads until the peer closes, `limit`
// bytes have come or `complete` says the answer is whole; all before
// `deadline`, else "connection timed out". Other failures are the system's
// texts. Per platform.
Expected<std::string> tcp_exchange(const Ipv4Endpoint& address, std::string_view request, std::size_t limit,
                                   bool (*complete)(std::string_view), MonotonicClock::time_point deadline);

}  // namespace korrin
