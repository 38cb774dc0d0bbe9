#include "app/environment_webview2.hpp"

#include <shlobj.h>

#include <cstdio>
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

HRESULT begin_webview2_environment(const WebView2Route& route, EnvironmentDone done) {
  auto handler = make_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [done = std::move(done)](HRESULT hr, ICoreWebView2Environment* environment) {
        if (SUCCEEDED(hr) && environment == nullptr) hr = E_POINTER;
        done(hr, SUCCEEDED(hr) ? Com<ICoreWebView2Environment>::retain(environment) : Com<ICoreWebView2Environment>());
        return S_OK;
      });
  const std::wstring data = user_data_folder();
  return route.create_environment(data.c_str(), handler.get());
}

std::string environment_failure_text(HRESULT hr, const WebView2Route& route) {
  return "the WebView2 environment could not be created: " + hresult_text(hr) + " (route: " + route.name + ")";
}

void write_start_line(const WebView2Route& route) {
  // For whoever reads a redirected stderr on a PC where the window misbehaves.
  std::fprintf(stderr, "korrin %s: WebView2 Runtime %s through %s\n", KORRIN_VERSION, route.version.c_str(),
               route.name.c_str());
  std::fflush(stderr);
}

}  // namespace korrin
