// POSIX sockets: non-blocking connect, poll for completion, SO_ERROR for the
// outcome.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/os_error.hpp"
#include "system/sockets.hpp"
#include "system/tcp_connect.hpp"
#include "system/text.hpp"

namespace korrin {

std::optional<std::string> SystemConnector::connect(const Ipv4Endpoint& endpoint,
                                                    std::chrono::milliseconds timeout) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return last_os_error_text();
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  std::memcpy(&address.sin_addr, endpoint.address.data(), 4);

  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return std::nullopt;
  if (errno != EINPROGRESS) return last_os_error_text();

  const auto deadline = MonotonicClock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - MonotonicClock::now());
    if (left.count() <= 0) return std::string(kConnectTimedOut);
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return last_os_error_text();
    }
    if (ready == 0) return std::string(kConnectTimedOut);
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return last_os_error_text();
    if (error == 0) return std::nullopt;
    if (error == ETIMEDOUT) return std::string(kConnectTimedOut);
    return os_error_text(error);
  }
}

bool sockets_ready() { return true; }

}  // namespace korrin
