#include "system/os_error.hpp"

namespace korrin {

std::string os_error_text(int code) {
  return os_error_message(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace korrin
