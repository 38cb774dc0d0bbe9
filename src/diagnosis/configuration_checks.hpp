#pragma once
// The four items judged from the IP configuration alone; none runs a tool.
#include <string_view>

#include "model/diagnostic_result.hpp"
#include "readers/ip_configuration.hpp"

namespace korrin {

// Each takes the read as it came; the three after the first judge a failed
// read as no adapter.

// "adapter": a failed read is unknown, no adapter an error; the link status does not decide.
DiagnosticResult adapter_item(const AdapterRead& read, std::string_view ran_at);

// "ip-config": no address is an error, a 169.254. address a warning.
DiagnosticResult ip_config_item(const AdapterRead& read, std::string_view ran_at);

// "gateway": a missing default gateway is a warning.
DiagnosticResult gateway_item(const AdapterRead& read, std::string_view ran_at);

// "dns": no DNS server is a warning; the servers are listed joined by ", ".
DiagnosticResult dns_item(const AdapterRead& read, std::string_view ran_at);

}  // namespace korrin
