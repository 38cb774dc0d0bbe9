// POSIX sockets are ready without any set-up.
#include "system/sockets.hpp"

namespace korrin {

bool sockets_ready() { return true; }

}  // namespace korrin
