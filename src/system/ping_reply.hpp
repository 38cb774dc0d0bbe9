#pragma once
// Whether one `ping` run got an echo reply. Exit status 0 alone is not enough:
// ping also exits 0 when the only answer is the local stack's "Destination host
// unreachable". Echo reply lines carry "TTL=" in every display language.
// IPv4 only: ping's IPv6 reply lines carry no TTL.
#include "system/process.hpp"

namespace korrin {

// True when ping exited 0 and its standard output holds an echo reply line.
bool is_echo_reply(const ToolOutput& output);

}  // namespace korrin
