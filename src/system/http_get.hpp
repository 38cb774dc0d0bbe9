#pragma once
// One plain HTTP/1.1 GET, no redirect followed: the request, the reading of
// the answer's first bytes and their parsing. The socket part is per
// platform (tcp_connect_posix/_win32); everything else is shared.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.hpp"
#include "system/clock.hpp"
#include "system/proxy.hpp"
#include "system/tcp_connect.hpp"

namespace korrin {

// At most this many bytes of an answer are read: status line, headers and body.
inline constexpr std::size_t kHttpReadLimit = 4096;

struct HttpAnswer {
  int status = 0;        // the code of the status line
  std::string location;  // the Location header as sent, empty without one
  std::string body;      // what followed the headers, within the read limit
  bool operator==(const HttpAnswer&) const = default;
};

// The request bytes: GET, Host header, Connection: close, nothing else.
// `path` is the request target: "/x", or "http://host/x" for a proxy.
std::string http_get_request(std::string_view host, std::string_view path);

// The answer in the first kHttpReadLimit bytes of `raw`; nothing when they do
// not start with an HTTP status line. A Content-Length shortens the body.
std::optional<HttpAnswer> parse_http_answer(std::string_view raw);

// Whether `raw` already holds a whole answer (headers and Content-Length
// bytes of body), so reading can stop before the peer closes.
bool http_answer_complete(std::string_view raw);

// A GET of http://host/path over a connection to `address`, with `host` in the
// Host header. An empty answer fails with kHttpClosedWithoutAnswer, one that
// is no HTTP with kHttpNotAnAnswer.
Expected<HttpAnswer> http_exchange(const Ipv4Endpoint& address, std::string_view host, std::string_view path,
                                   MonotonicClock::time_point deadline);

// Checks take a client so that tests can answer without the network.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // GET http://host/path on port 80; `bound` covers resolving, connecting and
  // reading together. Failures: kHttpNameNotResolved when the name does not
  // resolve, "connection timed out" at the bound, else as http_exchange.
  virtual Expected<HttpAnswer> get(const std::string& host, std::string_view path,
                                   std::chrono::milliseconds bound) = 0;
  // The same GET through `proxy`: the absolute URI to the proxy's port, with
  // the bound and failures of get (kHttpNameNotResolved for the proxy's name).
  virtual Expected<HttpAnswer> get_through(const ProxyServer& proxy, const std::string& host, std::string_view path,
                                           std::chrono::milliseconds bound) = 0;
};

class SystemHttpClient final : public HttpClient {
 public:
  Expected<HttpAnswer> get(const std::string& host, std::string_view path, std::chrono::milliseconds bound) override;
  Expected<HttpAnswer> get_through(const ProxyServer& proxy, const std::string& host, std::string_view path,
                                   std::chrono::milliseconds bound) override;
};

// The failures that have no system text of their own; the checks word them.
inline constexpr const char* kHttpNameNotResolved = "name not resolved";
inline constexpr const char* kHttpClosedWithoutAnswer = "closed without an answer";
inline constexpr const char* kHttpNotAnAnswer = "not an HTTP answer";

}  // namespace korrin
