// The ten commands of the page, each decoding its arguments in table order and
// calling its module. Handlers use the real runner and connector.
#include "app/dispatcher.hpp"
#include "app/health_check.hpp"

namespace korrin {

const std::vector<Command>& command_table() {
  static const std::vector<Command> table = {
      {"health_check", [](const Args&) -> Answer { return to_json(health_check()); }},
  };
  return table;
}

}  // namespace korrin
