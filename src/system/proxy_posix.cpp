#include <cstdlib>

#include "system/proxy.hpp"

namespace korrin {

namespace {

// The lower-case name first, as most programs read it.
std::string_view variable(const char* lower, const char* upper) {
  for (const char* name : {lower, upper}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

std::optional<ProxyServer> SystemProxyReader::proxy_for(std::string_view host, std::string_view,
                                                        std::chrono::milliseconds) {
  return proxy_from_environment(variable("http_proxy", "HTTP_PROXY"), variable("no_proxy", "NO_PROXY"), host);
}

}  // namespace korrin
