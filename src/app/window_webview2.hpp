#pragma once
// The app's one top-level window on Windows, before the web view fills it.
#include <windows.h>

#include "app/window_config.hpp"

namespace korrin {

// Registers the window class "korrin" and creates the window with `config`'s
// title, frame and inner size at its monitor's DPI, shown at the system's
// place. `self` reaches `procedure` as the creation parameter. Throws
// ShellError.
HWND create_app_window(const WindowConfig& config, WNDPROC procedure, void* self);

}  // namespace korrin
