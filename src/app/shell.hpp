#pragma once
// The window shell both platforms implement, and the start routine that
// drives it. GTK + WebKitGTK on Linux (shell_gtk), Win32 + WebView2 on
// Windows (shell_webview2).
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "app/assets.hpp"
#include "app/command_queue.hpp"
#include "app/window_config.hpp"

namespace korrin {

// What the shell is handed at start: built once, on the context thread.
struct AppContext {
  WindowConfig window;
  std::span<const EmbeddedAsset> assets;
};

// A shell that cannot start or run; its text follows the fixed sentence.
struct ShellError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Page calls go to `handler`, one at a time, off the UI thread.
  void set_command_handler(CommandHandler handler) { handler_ = std::move(handler); }
  // Ends the running command at once when the window closes, so the process
  // does not outlive its window.
  void set_cancel(std::function<void()> cancel) { cancel_ = std::move(cancel); }
  // Opens the window with the page and runs the event loop until the window
  // closes; web, mail and telephone links clicked in the page go to the
  // system. Throws ShellError.
  virtual void run(const AppContext& context) = 0;

 protected:
  CommandHandler handler_;
  std::function<void()> cancel_;
};

// The shell of this platform.
std::unique_ptr<Shell> make_shell();

// Builds the context: the fixed configuration and the embedded page.
// Throws when the page is missing from the executable.
AppContext build_app_context(std::span<const EmbeddedAsset> assets);

// The start routine: the steps in order, then the exit status (0 when the
// window was closed, 101 on a start-up failure, with one line on stderr).
int start_app(std::unique_ptr<Shell> shell, std::span<const EmbeddedAsset> assets);

}  // namespace korrin
