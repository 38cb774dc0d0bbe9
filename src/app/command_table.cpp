// The ten commands of the page, each decoding its arguments in table order and
// calling its module. Handlers use the real runner and connector.
#include "app/dispatcher.hpp"
#include "app/health_check.hpp"
#include "system/process.hpp"
#include "system/tcp_connect.hpp"
#include "tools/lan_neighbors.hpp"
#include "tools/port_check.hpp"
#include "tools/wifi_scan.hpp"

namespace korrin {

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"health_check", [](const Args&) -> Answer { return to_json(health_check()); }},
      {"scan_nearby_wifi",
       [](const Args&) -> Answer {
         SystemRunner runner;
         return to_json(scan_nearby_wifi(runner));
       }},
      {"read_lan_neighbors",
       [](const Args&) -> Answer {
         SystemRunner runner;
         return to_json(read_neighbor_table(runner));
       }},
      {"check_common_ports",
       [](const Args& args) -> Answer {
         const std::string target = args.required_string("target");
         const bool confirmed = args.boolean("confirmed");
         SystemConnector connector;
         const auto result = check_common_ports(connector, target, confirmed);
         if (!result) return failure(result.error());
         return to_json(*result);
       }},
  };
  return table;
}

}  // namespace korrin
