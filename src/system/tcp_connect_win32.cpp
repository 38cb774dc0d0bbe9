// Windows sockets: non-blocking connect, select for completion (writable =
// connected, except set = refused), SO_ERROR for the outcome. WSAStartup once
// per process, on first use.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

#include "system/os_error.hpp"
#include "system/sockets.hpp"
#include "system/tcp_connect.hpp"

namespace korrin {

bool sockets_ready() {
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

std::optional<std::string> SystemConnector::connect(const Ipv4Endpoint& endpoint,
                                                    std::chrono::milliseconds timeout) {
  if (!sockets_ready()) return os_error_text(WSAGetLastError());
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return os_error_text(WSAGetLastError());
  struct Closer {
    SOCKET s;
    ~Closer() { ::closesocket(s); }
  } closer{s};
  u_long non_blocking = 1;
  ::ioctlsocket(s, FIONBIO, &non_blocking);

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  std::memcpy(&address.sin_addr, endpoint.address.data(), 4);
  if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return std::nullopt;
  const int started = WSAGetLastError();
  if (started != WSAEWOULDBLOCK) return os_error_text(started);

  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(s, &writable);
  FD_SET(s, &failed);
  const auto ms = timeout.count();
  timeval wait{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
  const int ready = ::select(0, nullptr, &writable, &failed, &wait);
  if (ready == SOCKET_ERROR) return os_error_text(WSAGetLastError());
  if (ready == 0) return std::string(kConnectTimedOut);
  if (FD_ISSET(s, &writable)) return std::nullopt;
  int error = 0;
  int length = sizeof error;
  ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
  if (error == WSAETIMEDOUT) return std::string(kConnectTimedOut);
  return os_error_text(error);
}

}  // namespace korrin
