#pragma once
// The bridge's own command: fixed values that show the native side answers.
#include <string>

#include "model/diagnostic_result.hpp"

namespace korrin {

struct HealthStatus {
  std::string status;
  std::string app;
  std::string platform;  // the family this binary was built for
  std::string message;
};

HealthStatus health_check();

json to_json(const HealthStatus& health);

}  // namespace korrin
