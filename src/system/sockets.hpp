#pragma once
// Windows sockets need WSAStartup once per process before first use; POSIX
// sockets need nothing.

namespace korrin {

bool sockets_ready();

}  // namespace korrin
