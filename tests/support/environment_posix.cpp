// POSIX: getenv, setenv and unsetenv on the process environment.
#include <cstdlib>

#include "support/environment.hpp"

namespace korrin::testing {

std::optional<std::string> get_environment(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return std::string(value);
  return std::nullopt;
}

void set_environment(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace korrin::testing
