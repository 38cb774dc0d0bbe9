#pragma once
// The user's proxy for a plain http:// address: the Internet Settings on
// Windows, http_proxy / HTTP_PROXY on POSIX. Only the command table reads the
// system's; checks take a reader, so a proxy set where tests run changes
// nothing but the tests that set one.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korrin {

struct ProxyServer {
  std::string host;
  std::uint16_t port = 0;
  bool operator==(const ProxyServer&) const = default;
};

// "proxy.example:8080", as the evidence shows it.
std::string proxy_text(const ProxyServer& proxy);

class ProxyReader {
 public:
  virtual ~ProxyReader() = default;
  // The proxy a GET of http://host/path goes through, nothing when it goes
  // direct; answered within `bound`.
  virtual std::optional<ProxyServer> proxy_for(std::string_view host, std::string_view path,
                                               std::chrono::milliseconds bound) = 0;
};

// No proxy applies: for callers that must not depend on the machine's settings.
class DirectOnly final : public ProxyReader {
 public:
  std::optional<ProxyServer> proxy_for(std::string_view, std::string_view, std::chrono::milliseconds) override {
    return std::nullopt;
  }
};

// Per platform. Windows: the user's settings, the automatic configuration
// first (a script or detection, bounded by `bound`), else the fixed proxy
// and its bypass list. POSIX: http_proxy, else HTTP_PROXY, unless no_proxy
// (or NO_PROXY) names the host.
class SystemProxyReader final : public ProxyReader {
 public:
  std::optional<ProxyServer> proxy_for(std::string_view host, std::string_view path,
                                       std::chrono::milliseconds bound) override;
};

// One proxy address, "[http://][user@]host[:port][/]"; port 80 when none is
// given. Nothing without a host, with a port that is no number in 1-65535, or
// with a scheme other than http.
std::optional<ProxyServer> parse_proxy_address(std::string_view text);

// The proxy of a WinHTTP proxy list ("host:port", or per scheme
// "http=host:port;https=host:port", entries split by ';' or blanks) for
// `host`: the http= entry, else the first entry without a scheme; nothing
// when the bypass list ("<local>;*.example.com;10.*") names the host.
std::optional<ProxyServer> proxy_from_settings(std::string_view proxy_list, std::string_view bypass_list,
                                               std::string_view host);

// The proxy of http_proxy for `host`, unless no_proxy holds "*" or a name
// that is the host or one of its parent domains ("example.com" and
// ".example.com" both cover "www.example.com"). Ports and address ranges in
// no_proxy are not understood.
std::optional<ProxyServer> proxy_from_environment(std::string_view http_proxy, std::string_view no_proxy,
                                                  std::string_view host);

}  // namespace korrin
