#pragma once
// The application context fixed at build time: what both shells open.
#include <cstdint>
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
  // Shown natively until the page is ready: the page's root colours
  // (ui/src/components/App.css) and a word that it is on its way.
  std::uint32_t background_rgb = 0x202328;
  std::uint32_t text_rgb = 0xEDF0F3;
  std::string_view starting_text = "起動中…";
};

// Sent with every page response.
inline constexpr std::string_view kContentSecurityPolicy =
#include "app/content_security_policy.inc"
    ;

}  // namespace korrin
