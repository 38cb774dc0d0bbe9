#include "readers/tool_readers.hpp"

#include <future>

#include "readers/arp.hpp"
#include "readers/netsh_networks.hpp"
#include "readers/ping_reply.hpp"
#include "system/text.hpp"

namespace korrin {

std::string name_lookup_script(std::string_view name) {
  return "\n"
         "$OutputEncoding = [Console]::OutputEncoding = [System.Text.UTF8Encoding]::new()\n"
         "Resolve-DnsName " +
         std::string(name) +
         " -Type A -QuickTimeout -ErrorAction Stop |\n"
         "  Select-Object -First 1 -ExpandProperty IPAddress\n";
}

bool is_dns_name(std::string_view name) {
  if (name.empty() || name.size() > 253) return false;
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '.';
    if (!allowed) return false;
  }
  return true;
}

AdapterRead ToolReaders::ip_configuration() { return read_ip_configuration(runner_); }

WifiLinkRead ToolReaders::wifi_link() { return read_wifi_link(runner_); }

SurveyRead ToolReaders::access_points(bool) {
  // Every route runs even after one succeeded: each may see access points the
  // others missed, and the merge removes the repeats. They run at once and are
  // taken in route order, so the answer does not depend on which ends first.
  std::vector<std::future<NetworkListRead>> reads;
  for (const auto& route : scan_routes()) {
    reads.push_back(std::async(std::launch::async, [this, &route] { return read_network_list(runner_, route); }));
  }
  SurveyRead survey;
  for (auto& pending : reads) {
    auto read = pending.get();
    if (read.location_denied) survey.location_denied = true;
    if (read.networks) survey.lists.push_back(std::move(*read.networks));
  }
  return survey;
}

Expected<std::vector<LanNeighbor>> ToolReaders::neighbors() { return read_arp_table(runner_); }

PingSample ToolReaders::ping(const std::string& target, std::uint64_t sequence, std::uint32_t timeout_ms) {
  return read_ping(runner_, target, sequence, timeout_ms);
}

NameLookup ToolReaders::lookup_name(std::string_view name) {
  if (!is_dns_name(name)) return {NameLookup::Outcome::not_run, "名前の形式が正しくありません。"};
  const ToolRun run = runner_.run_powershell_script(name_lookup_script(name));
  if (!run) return {NameLookup::Outcome::not_run, run.error()};
  if (run->exit_code != 0) return {NameLookup::Outcome::refused, trim(run->stderr_text)};
  return {NameLookup::Outcome::resolved, trim(run->stdout_text)};
}

}  // namespace korrin
