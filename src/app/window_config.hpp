#pragma once
// The application context fixed at build time: what both shells open.
#include <string_view>

namespace korrin {

struct WindowConfig {
  std::string_view title = "korrin";
  std::string_view page = "/index.html";
  int width = 800;  // logical pixels, inner size
  int height = 600;
  bool resizable = true;
  bool decorated = true;
  bool centered = false;  // the system places the window
};

// Sent with every page response.
inline constexpr std::string_view kContentSecurityPolicy =
#include "app/content_security_policy.inc"
    ;

}  // namespace korrin
