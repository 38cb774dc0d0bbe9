#pragma once
// The WebView2 environment of one run: started through the route the
// discovery found, with its profile in the user's local application data.
#include <functional>
#include <string>

#include "app/com_webview2.hpp"
#include "app/runtime_discovery_webview2.hpp"

namespace korrin {

using EnvironmentDone = std::function<void(HRESULT, wv2::Com<wv2::ICoreWebView2Environment>)>;

// Starts creating the environment; `done` gets the outcome on this thread's
// message loop (an environment only with a success). When the start itself
// is refused, its HRESULT is returned and `done` never runs. Throws
// ShellError when the profile folder is not available.
HRESULT begin_webview2_environment(const WebView2Route& route, EnvironmentDone done);

// The failure line of an environment that could not be created.
std::string environment_failure_text(HRESULT hr, const WebView2Route& route);

// The one start line: which runtime this run uses, through which route.
void write_start_line(const WebView2Route& route);

}  // namespace korrin
