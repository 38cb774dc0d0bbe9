// The ten commands of the page, each decoding its arguments in table order and
// calling its module. Handlers use the real runner and connector.
#include "app/dispatcher.hpp"
#include "app/health_check.hpp"
#include "report/report_text.hpp"
#include "report/saved_report.hpp"

namespace korrin {

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"health_check", [](const Args&) -> Answer { return to_json(health_check()); }},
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
  };
  return table;
}

}  // namespace korrin
