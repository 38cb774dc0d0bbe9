#pragma once
// How the Windows shell reaches WebView2: through WebView2Loader.dll beside
// korrin.exe when it is there, else through the client DLL of the newest
// installed runtime found in the registry; both loaded by full path.
#include <windows.h>

#include <functional>
#include <string>

#include "app/com_webview2.hpp"

namespace korrin {

struct WebView2Route {
  std::string name;     // how it was reached, for the start line
  std::string version;  // the runtime's version
  // Starts creating the environment with default options; the handler gets
  // the result on this thread's message loop.
  std::function<HRESULT(PCWSTR user_data_folder, wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*)>
      create_environment;
};

// A failed HRESULT as failures show it: the system's message and the code.
std::string hresult_text(HRESULT hr);

// The first route that leads to a runtime. Throws ShellError naming every
// route tried when none does.
WebView2Route find_webview2_route();

}  // namespace korrin
