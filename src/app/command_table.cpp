// The commands of the page, each decoding its arguments in table order and
// calling its module. Handlers use the real runner and connector.
#include "app/dispatcher.hpp"
#include "app/health_check.hpp"
#include "diagnosis/basic_diagnosis.hpp"
#include "report/report_text.hpp"
#include "report/saved_report.hpp"
#include "system/process.hpp"
#include "system/tcp_connect.hpp"
#include "tools/lan_neighbors.hpp"
#include "tools/ping_commands.hpp"
#include "tools/port_check.hpp"
#include "tools/vendors.hpp"
#include "tools/wifi_scan.hpp"

namespace korrin {

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"health_check", [](const Args&) -> Answer { return to_json(health_check()); }},
      {"run_basic_diagnosis",
       [](const Args&) -> Answer {
         SystemRunner runner;
         SystemConnector connector;
         return to_json(run_basic_diagnosis(runner, connector));
       }},
      {"build_report",
       [](const Args& args) -> Answer {
         const auto results = args.results("results");
         const bool masked = args.boolean("masked");
         return json(build_report_text(results, masked));
       }},
      {"save_report",
       [](const Args& args) -> Answer {
         const auto results = args.results("results");
         const bool masked = args.boolean("masked");
         auto saved = save_report(results, masked);
         if (!saved) return failure(saved.error());
         return to_json(saved.value());
       }},
      {"run_gateway_stability_check",
       [](const Args&) -> Answer {
         SystemRunner runner;
         return to_json(run_gateway_stability_check(runner));
       }},
      {"run_limited_ping_check",
       [](const Args&) -> Answer {
         SystemRunner runner;
         return to_json(run_limited_ping_check(runner));
       }},
      {"ping_once",
       [](const Args& args) -> Answer {
         const auto target = args.optional_string("target");
         const std::uint64_t sequence = args.unsigned_integer("sequence");
         SystemRunner runner;
         auto result = ping_once(runner, target, sequence);
         if (!result) return failure(result.error());
         return to_json(*result);
       }},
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
      {"lookup_vendors",
       [](const Args& args) -> Answer {
         const auto addresses = args.string_list("addresses", kMaxVendorAddresses);
         return lookup_vendors(embedded_vendors(), addresses);
       }},
  };
  return table;
}

}  // namespace korrin
