#include "readers/ip_configuration.hpp"

#include "base/json.hpp"
#include "readers/tool_run.hpp"
#include "system/json_depth.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

constexpr std::string_view kScript =
    "\n"
    "$OutputEncoding = [Console]::OutputEncoding = [System.Text.UTF8Encoding]::new()\n"
    "$items = Get-NetIPConfiguration | ForEach-Object {\n"
    "  [PSCustomObject]@{\n"
    "    InterfaceAlias = $_.InterfaceAlias\n"
    "    InterfaceDescription = $_.InterfaceDescription\n"
    "    NetAdapterStatus = $_.NetAdapter.Status\n"
    "    IPv4Address = ($_.IPv4Address | Select-Object -First 1).IPAddress\n"
    "    IPv4PrefixLength = ($_.IPv4Address | Select-Object -First 1).PrefixLength\n"
    "    IPv4DefaultGateway = ($_.IPv4DefaultGateway | Select-Object -First 1).NextHop\n"
    "    DnsServers = @($_.DNSServer.ServerAddresses)\n"
    "  }\n"
    "}\n"
    "$items | ConvertTo-Json -Compress -Depth 4\n";

std::string text_field(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return {};
  const json& value = *found;
  if (value.is_string()) return tool_field(value.get_ref<const std::string&>());
  if (value.is_number() || value.is_boolean()) return tool_field(value.dump());
  return {};
}

std::vector<std::string> dns_field(const json& object) {
  std::vector<std::string> servers;
  const auto found = object.find("DnsServers");
  if (found == object.end() || !found->is_array()) return servers;
  for (const json& entry : *found) {
    if (entry.is_string() && !entry.get_ref<const std::string&>().empty()) {
      servers.push_back(tool_field(entry.get_ref<const std::string&>()));
    }
  }
  return servers;
}

AdapterConfig read_candidate(const json& value) {
  AdapterConfig adapter;
  if (!value.is_object()) return adapter;
  adapter.interface_alias = text_field(value, "InterfaceAlias");
  adapter.interface_description = text_field(value, "InterfaceDescription");
  adapter.net_adapter_status = text_field(value, "NetAdapterStatus");
  adapter.ipv4_address = text_field(value, "IPv4Address");
  adapter.ipv4_prefix_length = text_field(value, "IPv4PrefixLength");
  adapter.ipv4_default_gateway = text_field(value, "IPv4DefaultGateway");
  adapter.dns_servers = dns_field(value);
  return adapter;
}

bool is_up(const std::string& status) {
  return status.size() == 2 && (status[0] == 'u' || status[0] == 'U') &&
         (status[1] == 'p' || status[1] == 'P');
}

Failure failed(std::string_view error) { return failure(cap_tool_text(error)); }

// The library's message without its "[json.exception.parse_error.101] " tag.
// Out-of-range numbers (1e999) come as another exception kind, so take any.
std::string parse_fault(const json::exception& e) {
  std::string_view what = e.what();
  const auto tag_end = what.find("] ");
  if (!what.empty() && what.front() == '[' && tag_end != std::string_view::npos) what.remove_prefix(tag_end + 2);
  return std::string(what);
}

}  // namespace

std::string_view ip_configuration_script() { return kScript; }

int adapter_score(const AdapterConfig& adapter) {
  int score = 0;
  if (is_up(adapter.net_adapter_status)) score += 20;
  if (!adapter.ipv4_address.empty()) score += 40;
  if (!adapter.ipv4_default_gateway.empty()) score += 30;
  if (!adapter.dns_servers.empty()) score += 10;
  return score;
}

AdapterRead parse_ip_configuration(std::string_view stdout_text) {
  // The real answer is a few KiB; a read bounded well below the runner's
  // 16 MiB keeps a hostile one from holding the diagnosis, and a window
  // closing during it, for seconds.
  if (stdout_text.size() > kConfigurationReadLimit) {
    return failed("JSON parse error: " + std::to_string(stdout_text.size()) + " bytes, more than " +
                  std::to_string(kConfigurationReadLimit) + " are not read");
  }
  json value;
  try {
    value = parse_json_bounded<json>(stdout_text);
  } catch (const json::exception& e) {
    return failed("JSON parse error: " + parse_fault(e));
  } catch (const JsonTooDeep& e) {
    return failed(std::string("JSON parse error: ") + e.what());
  }

  std::vector<AdapterConfig> candidates;
  if (value.is_array()) {
    for (const json& element : value) candidates.push_back(read_candidate(element));
  } else if (value.is_object()) {
    candidates.push_back(read_candidate(value));
  }
  return choose_adapter(candidates);
}

AdapterConfig choose_adapter(const std::vector<AdapterConfig>& candidates) {
  const AdapterConfig* chosen = nullptr;
  int best = -1;
  for (const AdapterConfig& adapter : candidates) {
    const int score = adapter_score(adapter);
    // Ties go to the later adapter.
    if (score >= best) {
      best = score;
      chosen = &adapter;
    }
  }
  return chosen ? *chosen : AdapterConfig{};
}

std::string gateway_of(const AdapterRead& read) { return read ? read->ipv4_default_gateway : std::string(); }

AdapterRead read_ip_configuration(ProcessRunner& runner) {
  const auto text = stdout_or_error(runner.run_powershell_script(std::string(kScript)));
  if (!text) return failure(text.error());
  return parse_ip_configuration(*text);
}

}  // namespace korrin
