// A stand-in WebView2Loader.dll for tests under wine, which has no WebView2.
// By default it finds no runtime; with KORRIN_FAKE_WEBVIEW2=runtime-broken it
// reports a runtime whose environment fails to start. With
// KORRIN_FAKE_WEBVIEW2_LOG set, each call appends its name to that file.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void log_call(const char* name) {
  const char* path = std::getenv("KORRIN_FAKE_WEBVIEW2_LOG");
  if (path == nullptr) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", name);
    std::fclose(f);
  }
}

bool runtime_present() {
  const char* mode = std::getenv("KORRIN_FAKE_WEBVIEW2");
  return mode != nullptr && std::strcmp(mode, "runtime-broken") == 0;
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(
    PCWSTR, LPWSTR* version) {
  log_call("GetAvailableCoreWebView2BrowserVersionString");
  *version = nullptr;
  if (!runtime_present()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  static const wchar_t kVersion[] = L"0.0.0.0";
  *version = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof kVersion));
  std::memcpy(*version, kVersion, sizeof kVersion);
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(PCWSTR, PCWSTR,
                                                                                                 void*, void*) {
  log_call("CreateCoreWebView2EnvironmentWithOptions");
  return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}
