// Windows sockets: WSAStartup once per process, on first use.
#include <winsock2.h>

#include "system/sockets.hpp"

namespace korrin {

bool sockets_ready() {
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

}  // namespace korrin
