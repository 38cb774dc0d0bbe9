// Windows sockets: non-blocking connect, select for completion (writable =
// connected, except set = refused), SO_ERROR for the outcome. WSAStartup once
// per process, on first use. The sending and reading of an exchange wait
// on select too.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>

#include "system/os_error.hpp"
#include "system/sockets.hpp"
#include "system/tcp_connect.hpp"

namespace korrin {

namespace {

struct Closer {
  SOCKET s;
  ~Closer() { ::closesocket(s); }
};

timeval time_left(MonotonicClock::time_point deadline) {
  const auto ms = std::max<long long>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - MonotonicClock::now()).count());
  return timeval{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
}

// Connects the non-blocking socket s before the deadline.
Expected<void> connect_until(SOCKET s, const Ipv4Endpoint& endpoint, MonotonicClock::time_point deadline) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  std::memcpy(&address.sin_addr, endpoint.address.data(), 4);
  if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return {};
  const int started = WSAGetLastError();
  if (started != WSAEWOULDBLOCK) return failure(os_error_text(started));

  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(s, &writable);
  FD_SET(s, &failed);
  timeval wait = time_left(deadline);
  const int ready = ::select(0, nullptr, &writable, &failed, &wait);
  if (ready == SOCKET_ERROR) return failure(os_error_text(WSAGetLastError()));
  if (ready == 0) return failure(kConnectTimedOut);
  if (FD_ISSET(s, &writable)) return {};
  int error = 0;
  int length = sizeof error;
  ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
  if (error == WSAETIMEDOUT) return failure(kConnectTimedOut);
  return failure(os_error_text(error));
}

// Waits until s can be written (or read) before the deadline.
Expected<void> wait_for(SOCKET s, bool write, MonotonicClock::time_point deadline) {
  fd_set ready_set;
  FD_ZERO(&ready_set);
  FD_SET(s, &ready_set);
  timeval wait = time_left(deadline);
  const int ready = write ? ::select(0, nullptr, &ready_set, nullptr, &wait) : ::select(0, &ready_set, nullptr, nullptr, &wait);
  if (ready == SOCKET_ERROR) return failure(os_error_text(WSAGetLastError()));
  if (ready == 0) return failure(kConnectTimedOut);
  return {};
}

SOCKET non_blocking_socket() {
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return s;
  u_long non_blocking = 1;
  ::ioctlsocket(s, FIONBIO, &non_blocking);
  return s;
}

}  // namespace

Expected<void> SystemConnector::connect(const Ipv4Endpoint& endpoint, std::chrono::milliseconds timeout) {
  if (!sockets_ready()) return failure(os_error_text(WSAGetLastError()));
  SOCKET s = non_blocking_socket();
  if (s == INVALID_SOCKET) return failure(os_error_text(WSAGetLastError()));
  Closer closer{s};
  return connect_until(s, endpoint, MonotonicClock::now() + timeout);
}

Expected<std::string> tcp_exchange(const Ipv4Endpoint& address, std::string_view request, std::size_t limit,
                                   bool (*complete)(std::string_view), MonotonicClock::time_point deadline) {
  if (!sockets_ready()) return failure(os_error_text(WSAGetLastError()));
  SOCKET s = non_blocking_socket();
  if (s == INVALID_SOCKET) return failure(os_error_text(WSAGetLastError()));
  Closer closer{s};
  if (auto done = connect_until(s, address, deadline); !done) return failure(done.error());

  while (!request.empty()) {
    if (auto done = wait_for(s, true, deadline); !done) return failure(done.error());
    const int sent = ::send(s, request.data(), static_cast<int>(request.size()), 0);
    if (sent == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (error == WSAEWOULDBLOCK) continue;
      return failure(os_error_text(error));
    }
    request.remove_prefix(static_cast<std::size_t>(sent));
  }

  std::string answer;
  while (answer.size() < limit && !complete(answer)) {
    if (auto done = wait_for(s, false, deadline); !done) return failure(done.error());
    char buffer[1024];
    const int got = ::recv(s, buffer, static_cast<int>(std::min(sizeof buffer, limit - answer.size())), 0);
    if (got == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (error == WSAEWOULDBLOCK) continue;
      return failure(os_error_text(error));
    }
    if (got == 0) break;  // the peer closed
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer;
}

}  // namespace korrin
