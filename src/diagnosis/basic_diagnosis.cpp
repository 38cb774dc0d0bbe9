#include "diagnosis/basic_diagnosis.hpp"

#include <future>
#include <mutex>

#include "diagnosis/configuration_checks.hpp"
#include "diagnosis/connectivity_checks.hpp"
#include "diagnosis/wifi_check.hpp"

namespace korrin {

std::vector<DiagnosticResult> run_basic_diagnosis(NetworkReaders& readers, TcpConnector& connector, HttpClient& http,
                                                  ProxyReader& proxies, const DiagnosisProgress& on_item) {
  const std::string ran_at = unix_seconds_text();
  std::mutex told;
  const auto finished = [&](DiagnosticResult item) {
    if (on_item) {
      const std::lock_guard lock(told);
      on_item(item);
    }
    return item;
  };
  // Only the router ping waits for another tool (the gateway comes from the
  // IP configuration); everything else starts at once, so the run takes as
  // long as its slowest chain instead of the sum of its tools.
  auto wifi = std::async(std::launch::async, [&] { return finished(wifi_item(readers.wifi_link(), ran_at)); });
  auto resolve = std::async(std::launch::async, [&] { return finished(dns_resolve_item(readers, ran_at)); });
  auto internet = std::async(std::launch::async, [&] {
    return finished(internet_reachability_item(connector, http, proxies, ran_at));
  });
  const AdapterRead adapter = readers.ip_configuration();

  std::vector<DiagnosticResult> items;
  items.reserve(8);
  items.push_back(finished(adapter_item(adapter, ran_at)));
  items.push_back(finished(ip_config_item(adapter, ran_at)));
  items.push_back(finished(gateway_item(adapter, ran_at)));
  items.push_back(finished(dns_item(adapter, ran_at)));
  DiagnosticResult gateway_ping = finished(gateway_ping_item(readers, gateway_of(adapter), ran_at));
  items.push_back(wifi.get());
  items.push_back(std::move(gateway_ping));
  items.push_back(resolve.get());
  items.push_back(internet.get());
  return items;
}

}  // namespace korrin
