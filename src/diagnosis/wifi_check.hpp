#pragma once
// The "wifi" item, judged from the link read early in the run.
#include <string_view>

#include "readers/netsh_interfaces.hpp"
#include "model/diagnostic_result.hpp"

namespace korrin {

// Connected: 70 % and up ok, 40-69 % warning, below (or unreadable) error.
// A failed read or no connection is unknown.
DiagnosticResult wifi_item(const WifiLinkRead& read, std::string_view ran_at);

}  // namespace korrin
