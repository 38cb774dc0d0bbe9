// Windows: finding WebView2. Needs advapi32 (registry) and kernel32.
//
// The runtime's updater records each installed Evergreen runtime under its
// release GUID in EdgeUpdate's ClientState key, per machine (HKLM) or per
// user (HKCU); the value "EBWebView" names the folder of that version. The
// updater is a 32-bit program, so on 64-bit Windows the per-machine entry
// sits in the 32-bit registry view; both views of both hives are read (the
// per-user hive shows the same key in both).
#include "app/runtime_discovery_webview2.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/runtime_discovery.hpp"
#include "app/shell.hpp"
#include "system/os_error.hpp"
#include "system/wide.hpp"

namespace korrin {

std::string hresult_text(HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  return os_error_message(static_cast<int>(hr)) + " (HRESULT " + code + ")";
}

namespace {

using namespace wv2;

// The Evergreen runtime's release GUID.
constexpr wchar_t kClientStateKey[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr wchar_t kLoaderDll[] = L"WebView2Loader.dll";

std::wstring exe_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// A string value, or empty when the key or value is missing or not text.
std::wstring registry_text(HKEY root, const wchar_t* subkey, const wchar_t* name, REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) return {};
  std::wstring text;
  DWORD bytes = 0;
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) == ERROR_SUCCESS && bytes > 0) {
    text.resize(bytes / sizeof(wchar_t));
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) == ERROR_SUCCESS) {
      text.resize(wcsnlen(text.c_str(), text.size()));
    } else {
      text.clear();
    }
  }
  RegCloseKey(key);
  return text;
}

bool is_file(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::vector<RuntimeCandidate> registered_runtimes() {
  struct Place {
    HKEY root;
    REGSAM view;
    const char* entry;
  };
  const Place places[] = {
      {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "HKLM (32-bit view)"},
      {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, "HKLM (64-bit view)"},
      {HKEY_CURRENT_USER, KEY_WOW64_32KEY, "HKCU"},
      {HKEY_CURRENT_USER, KEY_WOW64_64KEY, "HKCU"},
  };
  std::vector<RuntimeCandidate> found;
  for (const Place& place : places) {
    const std::wstring folder = registry_text(place.root, kClientStateKey, L"EBWebView", place.view);
    if (folder.empty()) continue;
    RuntimeCandidate candidate{narrow(folder), place.entry, false};
    const bool seen = std::any_of(found.begin(), found.end(), [&](const RuntimeCandidate& c) {
      return c.entry == candidate.entry && c.folder == candidate.folder;
    });
    if (seen) continue;
    candidate.complete = is_file(widen(runtime_client_dll(candidate.folder)));
    found.push_back(std::move(candidate));
  }
  return found;
}

WebView2Route loader_route(HMODULE dll, std::string name) {
  const auto create = reinterpret_cast<CreateCoreWebView2EnvironmentWithOptionsFn>(
      reinterpret_cast<void*>(GetProcAddress(dll, "CreateCoreWebView2EnvironmentWithOptions")));
  const auto browser_version = reinterpret_cast<GetAvailableCoreWebView2BrowserVersionStringFn>(
      reinterpret_cast<void*>(GetProcAddress(dll, "GetAvailableCoreWebView2BrowserVersionString")));
  if (create == nullptr || browser_version == nullptr) {
    throw ShellError("WebView2Loader.dll lacks the environment entry points (route: " + name + ")");
  }
  LPWSTR version = nullptr;
  const HRESULT found = browser_version(nullptr, &version);
  if (FAILED(found) || version == nullptr) {
    throw ShellError("the WebView2 Runtime is not installed" + (FAILED(found) ? ": " + hresult_text(found) : std::string()) +
                     " (route: " + name + ")");
  }
  WebView2Route route{std::move(name), narrow(version), nullptr};
  CoTaskMemFree(version);
  route.create_environment = [create](PCWSTR data, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
    return create(nullptr, data, nullptr, done);
  };
  return route;
}

// By full path; what it loads in turn comes from its own folder or System32
// (main has already narrowed every other search to System32).
HMODULE load_by_path(const std::wstring& path) {
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

WebView2Route find_webview2_route() {
  // 1. The documented route: the loader beside the exe (the USB stick).
  std::string tried = "no WebView2Loader.dll beside korrin.exe";
  const std::wstring folder = exe_folder();
  if (!folder.empty()) {
    const std::wstring beside = folder + L"\\" + kLoaderDll;
    if (HMODULE dll = load_by_path(beside)) {
      return loader_route(dll, "WebView2Loader.dll beside korrin.exe");
    }
    // A 32-bit or damaged copy: say so, and go on.
    const std::string error = last_os_error_text();
    if (is_file(beside)) tried = "WebView2Loader.dll beside korrin.exe could not be loaded: " + error;
  }

  // 2. The installed runtime's client DLL, found as the loader finds it.
  const std::vector<RuntimeCandidate> candidates = registered_runtimes();
  const RuntimeChoice choice = choose_runtime(candidates);
  if (choice.version) {
    HMODULE dll = load_by_path(widen(choice.client_dll));
    const std::string name = "the installed runtime (" + choice.client_dll + ")";
    if (dll == nullptr) {
      tried += "; built-in discovery: " + choice.client_dll + " could not be loaded: " + last_os_error_text();
    } else {
      const auto create = reinterpret_cast<CreateWebViewEnvironmentWithOptionsInternalFn>(
          reinterpret_cast<void*>(GetProcAddress(dll, "CreateWebViewEnvironmentWithOptionsInternal")));
      if (create == nullptr) {
        tried += "; built-in discovery: " + choice.client_dll + " lacks the environment entry point";
      } else {
        WebView2Route route{name, choice.version->text(), nullptr};
        route.create_environment = [create](PCWSTR data,
                                            ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
          return create(true, 0, data, nullptr, done);
        };
        return route;
      }
    }
  } else {
    tried += "; built-in discovery: " + choice.reason;
  }

  // No third route: a loader found along PATH could be anyone's.
  throw ShellError("the WebView2 Runtime is not installed (" + tried + ")");
}

}  // namespace korrin
