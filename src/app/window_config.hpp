#pragma once
// The application context fixed at build time: what both shells open.
#include <string_view>

namespace korrin {

struct WindowConfig {
  std::string_view label = "main";
  std::string_view title = "korrin";
  std::string_view page = "/index.html";
  int width = 800;  // logical pixels, inner size
  int height = 600;
  bool resizable = true;
  bool decorated = true;
  bool centered = false;  // the system places the window
};

struct AppInfo {
  std::string_view product_name = "korrin";
  std::string_view version = "0.1.0";
  std::string_view identifier = "com.valdor.korrin";
};

// Content Security Policy sent with every page response: only the app's own
// scripts and styles, no inline script, no eval, nothing remote. Tool output
// (nearby SSIDs) is text chosen by strangers.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
    "font-src 'self'; connect-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

}  // namespace korrin
