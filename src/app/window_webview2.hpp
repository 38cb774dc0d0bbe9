#pragma once
// The app's one top-level window on Windows, before the web view fills it,
// and the lock that keeps it one per user session.
#include <windows.h>

#include "app/window_config.hpp"

namespace korrin {

// Registers the window class "korrin" (painted in the page's background
// colour) and creates the window with `config`'s title, frame and inner size
// at its monitor's DPI, hidden, at the system's place. `self` reaches
// `procedure` as the creation parameter. Throws ShellError.
HWND create_app_window(const WindowConfig& config, WNDPROC procedure, void* self);

// Paints what shows until the page does: `config`'s starting text on the
// page's background. For WM_PAINT.
void paint_starting(HWND hwnd, const WindowConfig& config);

// The session's one window: the lock, held until the handle is closed (or
// the process ends). Null when another korrin of this session holds it;
// then that one's window was brought to the front, restored if minimised.
// Throws ShellError when the lock cannot be made at all.
HANDLE claim_the_window();

}  // namespace korrin
