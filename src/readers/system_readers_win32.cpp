#include <cstdlib>
#include <optional>

#include "readers/icmp_ping.hpp"
#include "readers/ip_helper.hpp"
#include "readers/name_lookup.hpp"
#include "readers/system_readers.hpp"
#include "readers/tool_readers.hpp"
#include "readers/wlan_api.hpp"

namespace korrin {
namespace {

// The system's network APIs; the WLAN API only where wlanapi.dll is present
// (Server editions lack it), the tools' listing otherwise.
class ApiReaders final : public NetworkReaders {
 public:
  ApiReaders(NetworkReaders& tools, std::optional<WlanFunctions> wlan) : tools_(tools), wlan_(std::move(wlan)) {}
  AdapterRead ip_configuration() override { return read_ip_configuration_api(); }
  WifiLinkRead wifi_link() override { return wlan_ ? read_wifi_link_api(*wlan_) : tools_.wifi_link(); }
  SurveyRead access_points(bool fresh) override {
    return wlan_ ? read_access_points_api(*wlan_, fresh) : tools_.access_points(fresh);
  }
  Expected<std::vector<LanNeighbor>> neighbors() override { return read_neighbor_table_api(); }
  PingSample ping(const std::string& target, std::uint64_t sequence, std::uint32_t timeout_ms) override {
    return read_ping_api(target, sequence, timeout_ms);
  }
  NameLookup lookup_name(std::string_view name) override { return lookup_name_api(name); }

 private:
  NetworkReaders& tools_;
  std::optional<WlanFunctions> wlan_;
};

ReaderChoice choice_at_start() {
  const char* setting = std::getenv("KORRIN_READERS");
  return reader_choice_of(setting ? std::optional<std::string_view>(setting) : std::nullopt);
}

}  // namespace

NetworkReaders& system_tool_readers() {
  static SystemRunner runner;
  static ToolReaders tools{runner};
  return tools;
}

NetworkReaders& system_api_readers() {
  static ApiReaders apis{system_tool_readers(), load_wlan_functions()};
  return apis;
}

NetworkReaders& system_readers() {
  static NetworkReaders& chosen =
      choice_at_start() == ReaderChoice::tools ? system_tool_readers() : system_api_readers();
  return chosen;
}

}  // namespace korrin
