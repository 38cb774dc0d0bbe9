#pragma once
// The basic diagnosis: eight items from the local adapter out to the internet,
// always eight, always in the same order, all with one ranAt.
#include <vector>

#include "model/diagnostic_result.hpp"
#include "system/http_get.hpp"
#include "system/process.hpp"
#include "system/proxy.hpp"
#include "system/tcp_connect.hpp"

namespace korrin {

// adapter, ip-config, gateway, dns, wifi, gateway-ping, dns-resolve,
// internet-reachability. The tools run at once, the router ping as soon as
// the gateway is known; no failure stops the run. The runner, connector and
// HTTP client are called from several threads; `proxies` tells the internet
// check the user's proxy.
std::vector<DiagnosticResult> run_basic_diagnosis(ProcessRunner& runner, TcpConnector& connector, HttpClient& http,
                                                  ProxyReader& proxies);

}  // namespace korrin
