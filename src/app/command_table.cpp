// The commands of the page, each decoding its arguments in table order and
// calling its module. Handlers use the system readers and connector.
#include "app/dispatcher.hpp"
#include "app/health_check.hpp"
#include "diagnosis/basic_diagnosis.hpp"
#include "readers/system_readers.hpp"
#include "report/csv_export.hpp"
#include "report/report_text.hpp"
#include "report/saved_report.hpp"
#include "report/work_report.hpp"
#include "system/http_get.hpp"
#include "system/proxy.hpp"
#include "system/tcp_connect.hpp"
#include "tools/lan_neighbors.hpp"
#include "tools/ping_commands.hpp"
#include "tools/port_check.hpp"
#include "tools/vendors.hpp"
#include "tools/wifi_scan.hpp"

namespace korrin {
namespace {

// The work report's arguments, in their listed order; every section may be
// absent or null.
WorkReportInput work_report_input(const Args& args) {
  WorkReportInput input;
  input.masked = args.boolean("masked");
  input.diagnosis = args.optional_record("diagnosis", decode_results);
  input.diagnosis_before = args.optional_record("diagnosisBefore", decode_results);
  input.stability = args.optional_record("stability", decode_stability_result);
  input.ping = args.optional_record("ping", decode_continuous_ping);
  input.wifi = args.optional_record("wifi", decode_wifi_scan_result);
  input.lan = args.optional_record("lan", decode_lan_neighbors_result);
  input.ports = args.optional_record("ports", decode_port_check_result);
  return input;
}

std::optional<std::string> registry_vendor(std::string_view address) {
  return vendor_of(embedded_vendors(), address);
}

}  // namespace

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"health_check", [](const Args&) -> Answer { return to_json(health_check()); }},
      {"run_basic_diagnosis",
       [](const Args& args) -> Answer {
         SystemConnector connector;
         SystemHttpClient http;
         SystemProxyReader proxies;
         return to_json(run_basic_diagnosis(system_readers(), connector, http, proxies,
                                            [&args](const DiagnosticResult& item) { args.progress(to_json(item)); }));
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
         return to_json(run_gateway_stability_check(system_readers()));
       }},
      {"run_limited_ping_check",
       [](const Args&) -> Answer {
         return to_json(run_limited_ping_check(system_readers()));
       }},
      {"ping_once",
       [](const Args& args) -> Answer {
         const auto target = args.optional_string("target");
         const std::uint64_t sequence = args.unsigned_integer("sequence");
         auto result = ping_once(system_readers(), target, sequence);
         if (!result) return failure(result.error());
         return to_json(*result);
       }},
      {"scan_nearby_wifi",
       [](const Args& args) -> Answer {
         const bool fresh = args.optional_boolean("fresh").value_or(false);
         return to_json(scan_nearby_wifi(system_readers(), fresh));
       }},
      {"read_lan_neighbors",
       [](const Args&) -> Answer {
         return to_json(read_neighbor_table(system_readers()));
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
      {"build_work_report",
       [](const Args& args) -> Answer { return json(build_work_report(work_report_input(args), registry_vendor)); }},
      {"save_work_report",
       [](const Args& args) -> Answer {
         auto saved = save_work_report(work_report_input(args), registry_vendor);
         if (!saved) return failure(saved.error());
         return to_json(saved.value());
       }},
      {"lookup_vendors",
       [](const Args& args) -> Answer {
         const auto addresses = args.string_list("addresses", kMaxVendorAddresses);
         return to_json(lookup_vendors(embedded_vendors(), addresses));
       }},
      {"save_csv",
       [](const Args& args) -> Answer {
         CsvInput input;
         const std::size_t kind = args.record("kind", decode_csv_kind);
         input.masked = args.boolean("masked");
         input.data = args.record("data", csv_data_decoder(kind));
         auto saved = save_csv(input, registry_vendor);
         if (!saved) return failure(saved.error());
         return to_json(saved.value());
       }},
  };
  return table;
}

}  // namespace korrin
