#pragma once
// The three items that use the network, near to far: one ping to the router,
// one name lookup, TCP connections to a public address and a connectivity
// test page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/diagnostic_result.hpp"
#include "readers/network_readers.hpp"
#include "system/http_get.hpp"
#include "system/proxy.hpp"
#include "system/tcp_connect.hpp"

namespace korrin {

// The name looked up by the DNS check, reserved for examples.
inline constexpr std::string_view kDnsTestName = "example.com";

// The public address the internet check connects to, and its two ports.
inline constexpr std::string_view kInternetHost = "1.1.1.1";
inline constexpr std::uint16_t kInternetDnsPort = 53;
inline constexpr std::uint16_t kInternetHttpsPort = 443;

// How the internet check words the HTTP failures that have no system text.
inline constexpr const char* kNameNotResolved = "名前解決失敗";
inline constexpr const char* kClosedWithoutAnswer = "応答なしで切断されました";
inline constexpr const char* kNotHttpAnswer = "HTTP の応答ではありません";

// The page the internet check fetches over plain HTTP, and the one body that
// shows nothing stands between the PC and the internet.
inline constexpr std::string_view kConnectTestHost = "www.msftconnecttest.com";
inline constexpr std::string_view kConnectTestPath = "/connecttest.txt";
inline constexpr std::string_view kConnectTestBody = "Microsoft Connect Test";

// "gateway-ping": one ping of 2000 ms; nothing is sent when the gateway is
// empty or not a target ping would take.
DiagnosticResult gateway_ping_item(NetworkReaders& readers, const std::string& gateway, std::string_view ran_at);

// "dns-resolve": one lookup of the test name; its first IPv4 address is the answer.
DiagnosticResult dns_resolve_item(NetworkReaders& readers, std::string_view ran_at);

// How the internet check turns host and port into an address.
using EndpointResolver = std::optional<Ipv4Endpoint> (*)(const std::string& host, std::uint16_t port);

// "internet-reachability": TCP connections to 1.1.1.1:53 and :443 at once,
// each with a 3 s time-out; when one is made, a GET of the connectivity test
// page within 3 s tells the open internet from a login page. When neither is
// made and `proxies` names a proxy for the test page, the same GET through it
// tells a network whose way out is that proxy.
DiagnosticResult internet_reachability_item(TcpConnector& connector, HttpClient& http, ProxyReader& proxies,
                                            std::string_view ran_at, EndpointResolver resolve = resolve_first_ipv4);

}  // namespace korrin
