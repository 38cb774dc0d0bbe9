// Name resolution is the same call on both systems; only the headers differ,
// and the build names this system's (system/socket_api_<suffix>.hpp).
#include KORRIN_SOCKET_API

#include <cstring>

#include "system/sockets.hpp"
#include "system/tcp_connect.hpp"

namespace korrin {

std::optional<Ipv4Endpoint> resolve_first_ipv4(const std::string& host, std::uint16_t port) {
  if (!sockets_ready()) return std::nullopt;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  std::optional<Ipv4Endpoint> endpoint;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    if (a->ai_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    Ipv4Endpoint e;
    std::memcpy(e.address.data(), &in->sin_addr, 4);
    e.port = ntohs(in->sin_port);
    endpoint = e;
    break;
  }
  ::freeaddrinfo(found);
  return endpoint;
}

}  // namespace korrin
