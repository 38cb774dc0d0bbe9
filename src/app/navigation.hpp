#pragma once
// Where the webview may go: the app's own origin stays in the window, web,
// mail and telephone links and the location settings page go to the system's
// default handler, anything else is refused.
#include <string_view>

namespace korrin {

enum class NavigationDecision { allow, open_externally, refuse };

// The Windows settings page for location access, handed to the system as is.
inline constexpr std::string_view kLocationSettingsUrl = "ms-settings:privacy-location";

// `app_origin` is the shell's origin, e.g. "korrin://app" or
// "https://korrin.invalid", without a trailing slash.
NavigationDecision decide_navigation(std::string_view url, std::string_view app_origin);

// True when `url` belongs to the app's origin (the same scheme and host,
// followed by "/" or the end).
bool is_app_url(std::string_view url, std::string_view app_origin);

}  // namespace korrin
