#include <windows.h>
#include <winhttp.h>

#include <future>
#include <memory>
#include <thread>

#include "system/proxy.hpp"
#include "system/wide.hpp"

namespace korrin {

namespace {

// A string WinHTTP allocated for us: read, then given back.
std::string take(LPWSTR text) {
  if (text == nullptr) return {};
  std::string value = narrow(text);
  GlobalFree(text);
  return value;
}

struct Automatic {
  bool decided = false;  // the script or detection answered (a proxy or direct)
  std::optional<ProxyServer> proxy;
};

// The automatic configuration's answer for `url`. Detection and the script's
// download have no bound of their own that covers both, so this runs on a
// thread of its own, left to finish alone when the caller stops waiting.
Automatic automatic_proxy(const std::wstring& url, const std::wstring& script, bool detect, const std::string& host,
                          std::chrono::milliseconds bound) {
  auto answer = std::make_shared<std::promise<Automatic>>();
  auto future = answer->get_future();
  const int ms = static_cast<int>(bound.count());
  std::thread([answer, url, script, detect, host, ms] {
    Automatic result;
    HINTERNET session = WinHttpOpen(L"korrin", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    if (session != nullptr) {
      WinHttpSetTimeouts(session, ms, ms, ms, ms);
      WINHTTP_AUTOPROXY_OPTIONS options{};
      if (!script.empty()) {
        options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
        options.lpszAutoConfigUrl = script.c_str();
      }
      if (detect) {
        options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
      }
      options.fAutoLogonIfChallenged = TRUE;
      WINHTTP_PROXY_INFO info{};
      if (WinHttpGetProxyForUrl(session, url.c_str(), &options, &info)) {
        const std::string list = take(info.lpszProxy), bypass = take(info.lpszProxyBypass);
        result.decided = true;
        if (info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY) result.proxy = proxy_from_settings(list, bypass, host);
      }
      WinHttpCloseHandle(session);
    }
    answer->set_value(std::move(result));
  }).detach();
  if (future.wait_for(bound) != std::future_status::ready) return {};
  return future.get();
}

}  // namespace

std::optional<ProxyServer> SystemProxyReader::proxy_for(std::string_view host, std::string_view path,
                                                        std::chrono::milliseconds bound) {
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
  if (!WinHttpGetIEProxyConfigForCurrentUser(&config)) return std::nullopt;
  const std::string script = take(config.lpszAutoConfigUrl);
  const std::string list = take(config.lpszProxy), bypass = take(config.lpszProxyBypass);
  // As the system does: the automatic configuration when it answers, else the fixed proxy.
  if (config.fAutoDetect || !script.empty()) {
    std::string url = "http://";
    url.append(host);
    url.append(path);
    const auto automatic = automatic_proxy(widen(url), widen(script), config.fAutoDetect != FALSE, std::string(host), bound);
    if (automatic.decided) return automatic.proxy;
  }
  return proxy_from_settings(list, bypass, host);
}

}  // namespace korrin
