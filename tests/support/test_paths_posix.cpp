// POSIX: /proc/self/exe names the running binary.
#include <unistd.h>

#include "support/test_paths.hpp"

namespace korrin::testing {

std::string binary_dir() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  return path.substr(0, path.find_last_of('/') + 1);
}

std::string helper_path(const std::string& name) { return binary_dir() + name; }

char path_list_separator() { return ':'; }

}  // namespace korrin::testing
