#include "system/ping_reply.hpp"

namespace korrin {

bool is_echo_reply(const ToolOutput& output) {
  return output.exit_code == 0 && output.stdout_text.find("TTL=") != std::string::npos;
}

}  // namespace korrin
