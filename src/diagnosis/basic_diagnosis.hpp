#pragma once
// The basic diagnosis: eight items from the local adapter out to the internet,
// always eight, always in the same order, all with one ranAt.
#include <functional>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "readers/network_readers.hpp"
#include "system/http_get.hpp"
#include "system/proxy.hpp"
#include "system/tcp_connect.hpp"

namespace korrin {

// Told each item as soon as it is finished, one call at a time, from
// whichever thread finished it.
using DiagnosisProgress = std::function<void(const DiagnosticResult& item)>;

// adapter, ip-config, gateway, dns, wifi, gateway-ping, dns-resolve,
// internet-reachability. The readings run at once, the router ping as soon as
// the gateway is known; no failure stops the run. The readers, connector and
// HTTP client are called from several threads; `proxies` tells the internet
// check the user's proxy. `on_item` sees every item in the order they
// finish; the answer is the same with or without it.
std::vector<DiagnosticResult> run_basic_diagnosis(NetworkReaders& readers, TcpConnector& connector, HttpClient& http,
                                                  ProxyReader& proxies, const DiagnosisProgress& on_item = {});

}  // namespace korrin
