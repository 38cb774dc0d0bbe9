#include "app/navigation.hpp"

#include <string>

#include "system/text.hpp"

namespace korrin {

bool is_app_url(std::string_view url, std::string_view app_origin) {
  if (url.size() < app_origin.size()) return false;
  if (!equals_ignoring_ascii_case(url.substr(0, app_origin.size()), app_origin)) return false;
  // "korrin://app.evil" must not pass for "korrin://app".
  return url.size() == app_origin.size() || url[app_origin.size()] == '/';
}

NavigationDecision decide_navigation(std::string_view url, std::string_view app_origin) {
  if (is_app_url(url, app_origin)) return NavigationDecision::allow;
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return NavigationDecision::refuse;
  const std::string scheme = ascii_lower(url.substr(0, colon));
  if (scheme == "http" || scheme == "https") {
    // Only real web addresses go out: "https:foo" without "//" is not one.
    return url.substr(colon, 3) == "://" && url.size() > colon + 3 ? NavigationDecision::open_externally
                                                                    : NavigationDecision::refuse;
  }
  if (scheme == "mailto" || scheme == "tel") {
    return url.size() > colon + 1 ? NavigationDecision::open_externally : NavigationDecision::refuse;
  }
  // The one settings page the page may open: where location access is turned
  // on, which Windows needs before it lists Wi-Fi. Any other settings target
  // stays refused.
  if (url == kLocationSettingsUrl) return NavigationDecision::open_externally;
  return NavigationDecision::refuse;
}

}  // namespace korrin
