#include "diagnosis/basic_diagnosis.hpp"

#include "diagnosis/configuration_checks.hpp"
#include "diagnosis/connectivity_checks.hpp"
#include "diagnosis/wifi_check.hpp"
#include "diagnosis/wifi_link.hpp"
#include "system/ip_configuration.hpp"

namespace korrin {

std::vector<DiagnosticResult> run_basic_diagnosis(ProcessRunner& runner, TcpConnector& connector, HttpClient& http) {
  const std::string ran_at = unix_seconds_text();
  const AdapterConfig adapter = read_ip_configuration(runner);
  // Read before any item is built; judged in its place, fifth.
  const WifiLinkInfo link = read_wifi_link(runner);

  std::vector<DiagnosticResult> items;
  items.reserve(8);
  items.push_back(adapter_item(adapter, ran_at));
  items.push_back(ip_config_item(adapter, ran_at));
  items.push_back(gateway_item(adapter, ran_at));
  items.push_back(dns_item(adapter, ran_at));
  items.push_back(wifi_item(link, ran_at));
  items.push_back(gateway_ping_item(runner, adapter.ipv4_default_gateway, ran_at));
  items.push_back(dns_resolve_item(runner, ran_at));
  items.push_back(internet_reachability_item(connector, http, ran_at));
  return items;
}

}  // namespace korrin
