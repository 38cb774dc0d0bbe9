#pragma once
// Plain TCP connection attempts: connect with a time-out, close at once,
// nothing sent. POSIX and Windows sockets behind one interface.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/expected.hpp"
#include "system/ipv4.hpp"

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

}  // namespace korrin
