#include "diagnosis/basic_diagnosis.hpp"

#include <future>

#include "diagnosis/configuration_checks.hpp"
#include "diagnosis/connectivity_checks.hpp"
#include "diagnosis/wifi_check.hpp"
#include "readers/netsh_interfaces.hpp"
#include "readers/ip_configuration.hpp"

namespace korrin {

std::vector<DiagnosticResult> run_basic_diagnosis(ProcessRunner& runner, TcpConnector& connector, HttpClient& http,
                                                  ProxyReader& proxies) {
  const std::string ran_at = unix_seconds_text();
  // Only the router ping waits for another tool (the gateway comes from the
  // IP configuration); everything else starts at once, so the run takes as
  // long as its slowest chain instead of the sum of its tools.
  auto link = std::async(std::launch::async, [&runner] { return read_wifi_link(runner); });
  auto resolve = std::async(std::launch::async, [&runner, &ran_at] { return dns_resolve_item(runner, ran_at); });
  auto internet = std::async(std::launch::async, [&connector, &http, &proxies, &ran_at] {
    return internet_reachability_item(connector, http, proxies, ran_at);
  });
  const AdapterRead adapter = read_ip_configuration(runner);
  DiagnosticResult gateway_ping = gateway_ping_item(runner, gateway_of(adapter), ran_at);

  std::vector<DiagnosticResult> items;
  items.reserve(8);
  items.push_back(adapter_item(adapter, ran_at));
  items.push_back(ip_config_item(adapter, ran_at));
  items.push_back(gateway_item(adapter, ran_at));
  items.push_back(dns_item(adapter, ran_at));
  items.push_back(wifi_item(link.get(), ran_at));
  items.push_back(std::move(gateway_ping));
  items.push_back(resolve.get());
  items.push_back(internet.get());
  return items;
}

}  // namespace korrin
