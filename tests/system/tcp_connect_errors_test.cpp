// The real connector against listeners on 127.0.0.1 that the test opens: the
// error texts the internet check shows must be the platform's own.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using Socket = SOCKET;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
using Socket = int;
#endif

#include "support/expected_text.hpp"
#include "system/os_error.hpp"
#include "system/tcp_connect.hpp"

namespace korrin {
namespace {

void close_socket(Socket s) {
#ifdef _WIN32
  ::closesocket(s);
#else
  ::close(s);
#endif
}

// A listener on a free loopback port; backlog as given, never accepting.
struct Listener {
  Socket socket;
  std::uint16_t port = 0;

  explicit Listener(int backlog) {
#ifdef _WIN32
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
#endif
    socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(socket, backlog), 0);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~Listener() { close_socket(socket); }
};

Ipv4Endpoint loopback(std::uint16_t port) { return Ipv4Endpoint{{127, 0, 0, 1}, port}; }

TEST(SystemConnector, ConnectsAndRefuses) {
  SystemConnector connector;
  std::uint16_t port;
  {
    Listener listener(8);
    port = listener.port;
    EXPECT_EQ(testing::failure_text(connector.connect(loopback(port), std::chrono::seconds(3))), std::nullopt);
  }
  // The port is closed now: refused, in the system's words with its code.
#ifdef _WIN32
  const int refused = WSAECONNREFUSED;
#else
  const int refused = ECONNREFUSED;
#endif
  EXPECT_EQ(testing::failure_text(connector.connect(loopback(port), std::chrono::seconds(3))), os_error_text(refused));
  EXPECT_TRUE(os_error_text(refused).ends_with(" (os error " + std::to_string(refused) + ")"));
}

// A full accept queue makes Linux drop further SYNs, so the attempt waits out
// its time-out; under Wine the host's stack does the same for the Windows code.
TEST(SystemConnector, TimeOutReadsConnectionTimedOut) {
  Listener listener(0);
  SystemConnector connector;
  std::optional<std::string> last;
  for (int i = 0; i < 8 && last != std::optional<std::string>(kConnectTimedOut); ++i) {
    last = testing::failure_text(connector.connect(loopback(listener.port), std::chrono::milliseconds(200)));
  }
#ifdef _WIN32
  // A Windows stack of its own refuses at a full queue instead.
  if (last != std::optional<std::string>(kConnectTimedOut)) GTEST_SKIP() << "no time-out here: " << last.value_or("connected");
#endif
  EXPECT_EQ(last, std::optional<std::string>("connection timed out"));
}

TEST(ResolveFirstIpv4, LiteralAddressNeedsNoLookup) {
  const auto endpoint = resolve_first_ipv4("1.1.1.1", 53);
  ASSERT_TRUE(endpoint);
  EXPECT_EQ(endpoint->address, (Ipv4Address{1, 1, 1, 1}));
  EXPECT_EQ(endpoint->port, 53);
}

}  // namespace
}  // namespace korrin
