#include "system/ping_reply.hpp"

#include <algorithm>

#include "system/text.hpp"

namespace korrin {

bool names_ipv6_exchange(std::string_view stdout_text) {
  std::size_t start = 0;
  while (start < stdout_text.size()) {
    const auto end = std::min(stdout_text.find('\n', start), stdout_text.size());
    const std::string line = trim(stdout_text.substr(start, end - start));
    if (!line.empty()) {
      // Localized words never hold ':' (a Shift_JIS character never contains
      // the byte), so the colons are the address's and the line's last one.
      return std::count(line.begin(), line.end(), ':') >= 3;
    }
    start = end + 1;
  }
  return false;
}

bool is_echo_reply(const ToolOutput& output, std::string_view target) {
  if (output.exit_code != 0) return false;
  return target.find(':') != std::string_view::npos || names_ipv6_exchange(output.stdout_text) ||
         output.stdout_text.find("TTL=") != std::string::npos;
}

}  // namespace korrin
