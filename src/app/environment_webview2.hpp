#pragma once
// The WebView2 environment of one run: started through the route the
// discovery found, with its profile in the user's local application data.
#include "app/com_webview2.hpp"
#include "app/runtime_discovery_webview2.hpp"

namespace korrin {

// Creates the environment and waits for it on this thread's messages (there
// is no window yet), then writes the one start line naming the runtime and
// the route. Throws ShellError.
wv2::Com<wv2::ICoreWebView2Environment> start_webview2_environment(const WebView2Route& route);

}  // namespace korrin
