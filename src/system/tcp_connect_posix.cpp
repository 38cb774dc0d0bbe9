// POSIX sockets: non-blocking connect, poll for completion, SO_ERROR for the
// outcome; the same poll bounds the sending and reading of an exchange.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "system/os_error.hpp"
#include "system/sockets.hpp"
#include "system/tcp_connect.hpp"
#include "system/clock.hpp"

namespace korrin {

namespace {

struct Closer {
  int fd;
  ~Closer() { ::close(fd); }
};

// Waits for `events` on fd until the deadline: success when ready, else the
// failure text.
Expected<void> wait_for(int fd, short events, MonotonicClock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - MonotonicClock::now());
    if (left.count() <= 0) return failure(kConnectTimedOut);
    pollfd p{fd, events, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return failure(last_os_error_text());
    }
    if (ready == 0) return failure(kConnectTimedOut);
    return {};
  }
}

// Connects the non-blocking socket fd before the deadline.
Expected<void> connect_until(int fd, const Ipv4Endpoint& endpoint, MonotonicClock::time_point deadline) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  std::memcpy(&address.sin_addr, endpoint.address.data(), 4);

  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return {};
  if (errno != EINPROGRESS) return failure(last_os_error_text());
  if (auto waited = wait_for(fd, POLLOUT, deadline); !waited) return waited;
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return failure(last_os_error_text());
  if (error == 0) return {};
  if (error == ETIMEDOUT) return failure(kConnectTimedOut);
  return failure(os_error_text(error));
}

}  // namespace

Expected<void> SystemConnector::connect(const Ipv4Endpoint& endpoint, std::chrono::milliseconds timeout) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return failure(last_os_error_text());
  Closer closer{fd};
  return connect_until(fd, endpoint, MonotonicClock::now() + timeout);
}

Expected<std::string> tcp_exchange(const Ipv4Endpoint& address, std::string_view request, std::size_t limit,
                                   bool (*complete)(std::string_view), MonotonicClock::time_point deadline) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return failure(last_os_error_text());
  Closer closer{fd};
  if (auto done = connect_until(fd, address, deadline); !done) return failure(done.error());

  while (!request.empty()) {
    if (auto done = wait_for(fd, POLLOUT, deadline); !done) return failure(done.error());
    const auto sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return failure(last_os_error_text());
    }
    request.remove_prefix(static_cast<std::size_t>(sent));
  }

  std::string answer;
  while (answer.size() < limit && !complete(answer)) {
    if (auto done = wait_for(fd, POLLIN, deadline); !done) return failure(done.error());
    char buffer[1024];
    const auto got = ::recv(fd, buffer, std::min(sizeof buffer, limit - answer.size()), 0);
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return failure(last_os_error_text());
    }
    if (got == 0) break;  // the peer closed
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer;
}

}  // namespace korrin
