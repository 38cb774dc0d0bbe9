// The ten commands of the page, each decoding its arguments in table order and
// calling its module. Handlers use the real runner and connector.
#include "app/dispatcher.hpp"
#include "app/health_check.hpp"
#include "diagnosis/basic_diagnosis.hpp"
#include "system/process.hpp"
#include "system/tcp_connect.hpp"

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
  };
  return table;
}

}  // namespace korrin
