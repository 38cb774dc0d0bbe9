#pragma once
// The IP configuration of the adapter in use: one PowerShell run lists every
// adapter as JSON, and the one with the best score is chosen.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "system/process.hpp"

namespace korrin {

// Bytes of the configuration script's output that are read at most.
inline constexpr std::size_t kConfigurationReadLimit = 1 << 20;

// One adapter as the script reports it; texts are empty where a value is missing.
struct AdapterConfig {
  std::string interface_alias;
  std::string interface_description;
  std::string net_adapter_status;
  std::string ipv4_address;
  std::string ipv4_prefix_length;
  std::string ipv4_default_gateway;
  std::vector<std::string> dns_servers;
  bool operator==(const AdapterConfig&) const = default;
};

// The configuration read, or why it could not be read.
using AdapterRead = Expected<AdapterConfig>;

// The read's IPv4 default gateway; empty when the read failed.
std::string gateway_of(const AdapterRead& read);

// The script given to run_powershell_script: UTF-8 output, compressed JSON.
std::string_view ip_configuration_script();

// 20 for an "up" status, 40 for an address, 30 for a gateway, 10 for DNS servers.
int adapter_score(const AdapterConfig& adapter);

// The adapter in use among `candidates`: highest score, the last of equals;
// none gives an empty record.
AdapterConfig choose_adapter(const std::vector<AdapterConfig>& candidates);

// The script's standard output to the adapter choose_adapter picks; a JSON
// fault is a failure.
AdapterRead parse_ip_configuration(std::string_view stdout_text);

// Runs the script; a start failure or non-zero exit is a failure (its text
// possibly empty).
AdapterRead read_ip_configuration(ProcessRunner& runner);

}  // namespace korrin
