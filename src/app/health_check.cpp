#include "app/health_check.hpp"

namespace korrin {

HealthStatus health_check() {
  // KORRIN_PLATFORM comes from the build: "windows" or "linux".
  return HealthStatus{"ok", "Korrin", KORRIN_PLATFORM, "The native command bridge is ready."};
}

json to_json(const HealthStatus& health) {
  json out = json::object();
  out["status"] = health.status;
  out["app"] = health.app;
  out["platform"] = health.platform;
  out["message"] = health.message;
  return out;
}

}  // namespace korrin
