#pragma once
// Whether one `ping` run got an echo reply. Exit status 0 alone is not enough
// for IPv4: ping also exits 0 when the only answer is the local stack's
// "Destination host unreachable". IPv4 echo reply lines carry "TTL=" in every
// display language; IPv6 reply lines carry no TTL, so there the exit status
// alone decides. An exchange is IPv6 when the target is written as an IPv6
// address or when ping's first line names one (a host name such as
// "localhost" may resolve to ::1).
#include <string_view>

#include "system/process.hpp"

namespace korrin {

// True when the first non-blank line of ping's output ("Pinging ... with 32
// bytes of data:" in any language) names an IPv6 address: besides the line's
// final ':' it holds at least two more.
bool names_ipv6_exchange(std::string_view stdout_text);

// True when ping, given `target`, exited 0 and either the exchange was IPv6
// or its standard output holds an IPv4 echo reply line.
bool is_echo_reply(const ToolOutput& output, std::string_view target);

}  // namespace korrin
