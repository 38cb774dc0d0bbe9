#include "app/environment_webview2.hpp"

#include <shlobj.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/shell.hpp"

namespace korrin {

using namespace wv2;

namespace {

// The runtime keeps its profile here, not beside the exe: a USB stick may
// be read-only.
std::wstring user_data_folder() {
  PWSTR local = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local)) || local == nullptr) {
    CoTaskMemFree(local);
    throw ShellError("the local application data folder is not available for the WebView2 profile");
  }
  std::wstring folder = std::wstring(local) + L"\\korrin\\WebView2";
  CoTaskMemFree(local);
  SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);  // the runtime reports a real failure
  return folder;
}

}  // namespace

Com<ICoreWebView2Environment> start_webview2_environment(const WebView2Route& route) {
  struct Outcome {
    bool done = false;
    HRESULT hr = E_FAIL;
    Com<ICoreWebView2Environment> environment;
  };
  auto outcome = std::make_shared<Outcome>();
  auto handler = make_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [outcome](HRESULT hr, ICoreWebView2Environment* environment) {
        outcome->done = true;
        outcome->hr = environment != nullptr ? hr : (FAILED(hr) ? hr : E_POINTER);
        if (SUCCEEDED(outcome->hr)) outcome->environment = Com<ICoreWebView2Environment>::retain(environment);
        return S_OK;
      });
  const std::wstring data = user_data_folder();
  const HRESULT started = route.create_environment(data.c_str(), handler.get());
  if (FAILED(started)) {
    throw ShellError("the WebView2 environment could not be created: " + hresult_text(started) +
                     " (route: " + route.name + ")");
  }
  MSG msg;
  while (!outcome->done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (!outcome->done || FAILED(outcome->hr)) {
    throw ShellError("the WebView2 environment could not be created: " + hresult_text(outcome->hr) +
                     " (route: " + route.name + ")");
  }
  // The one start line: which runtime this run uses, for whoever reads a
  // redirected stderr on a PC where the window misbehaves.
  std::fprintf(stderr, "korrin %s: WebView2 Runtime %s through %s\n", KORRIN_VERSION, route.version.c_str(),
               route.name.c_str());
  std::fflush(stderr);
  return std::move(outcome->environment);
}

}  // namespace korrin
