// The HTTP exchange over real sockets against a one-connection server on
// 127.0.0.1 that the test runs. On Linux it runs inside a network namespace
// of its own (run_in_netns.sh); under wine on the host's loopback.
#include <gtest/gtest.h>

#include <cstdlib>

#include "diagnosis/connectivity_checks.hpp"
#include "report/report_text.hpp"
#include "system/http_get.hpp"
#include "system/http_one_shot_server.hpp"

namespace korrin {
namespace {

using testing::OneShotServer;
using testing::Then;

MonotonicClock::time_point in_3s() { return MonotonicClock::now() + std::chrono::seconds(3); }

// The internet item's way out taken as open, and its test page asked of the
// test's server.
struct OpenWayOut final : TcpConnector {
  Expected<void> connect(const Ipv4Endpoint&, std::chrono::milliseconds) override { return {}; }
};
struct LoopbackHttp final : HttpClient {
  Ipv4Endpoint server;
  Expected<HttpAnswer> get(const std::string& host, std::string_view path, std::chrono::milliseconds bound) override {
    return http_exchange(server, host, path, MonotonicClock::now() + bound);
  }
  Expected<HttpAnswer> get_through(const ProxyServer&, const std::string&, std::string_view,
                                   std::chrono::milliseconds) override {
    return failure("no proxy here");
  }
};

TEST(HttpExchange, SendsExactlyTheRequestAndReadsTheAnswer) {
  struct Case {
    const char* name;
    std::string answer;
    Then then;
    HttpAnswer expected;
  };
  const std::vector<Case> cases = {
      {"200, closed after the body",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nMicrosoft Connect Test", Then::answer_and_close,
       HttpAnswer{200, "", "Microsoft Connect Test"}},
      // Content-Length ends the read: no waiting for a close that never comes.
      {"200 with Content-Length, left open",
       "HTTP/1.1 200 OK\r\nContent-Length: 22\r\nConnection: keep-alive\r\n\r\nMicrosoft Connect Test",
       Then::answer_and_hold, HttpAnswer{200, "", "Microsoft Connect Test"}},
      {"302 to a login page",
       "HTTP/1.1 302 Found\r\nlocation: http://login.guest.example/?next=connecttest\r\nContent-Length: 0\r\n\r\n",
       Then::answer_and_hold, HttpAnswer{302, "http://login.guest.example/?next=connecttest", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OneShotServer server(c.answer, c.then);
    const auto start = MonotonicClock::now();
    const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, c.expected);
    EXPECT_LT(MonotonicClock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(server.request(),
              "GET /connecttest.txt HTTP/1.1\r\nHost: www.msftconnecttest.com\r\nConnection: close\r\n\r\n");
  }
}

// A relay that re-chunks the test page and keeps the connection open: the
// last chunk ends the read, and the page confirms the way out.
TEST(HttpExchange, ChunkedTestPageConfirmsTheInternet) {
  const std::string chunked =
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n"
      "9\r\nMicrosoft\r\nd;relay=1\r\n Connect Test\r\n0\r\n\r\n";
  {
    OneShotServer server(chunked, Then::answer_and_hold);
    const auto start = MonotonicClock::now();
    const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, (HttpAnswer{200, "", "Microsoft Connect Test"}));
    EXPECT_LT(MonotonicClock::now() - start, std::chrono::seconds(2));
  }

  // The item's way out is taken as open; its test page comes from the server.
  OpenWayOut connector;
  LoopbackHttp http;
  OneShotServer server(chunked, Then::answer_and_hold);
  http.server = server.endpoint();
  DirectOnly direct;
  const auto item = internet_reachability_item(connector, http, direct, "7");
  EXPECT_EQ(item.status, DiagnosticStatus::ok);
  EXPECT_EQ(item.summary, "外部ネットワークへ接続できました。");
  EXPECT_EQ(server.request(),
            "GET /connecttest.txt HTTP/1.1\r\nHost: www.msftconnecttest.com\r\nConnection: close\r\n\r\n");
}

// A guest portal's redirect names the PC, the access point and the site in
// its query: a masked report keeps the Location's scheme, host and path.
TEST(HttpExchange, LoginPageRedirectIsCutInAMaskedReport) {
  OneShotServer server(
      "HTTP/1.1 302 Found\r\nLocation: http://portal.example/guest/?ap=0a:3c:5e:71:20:11&id=4a:7e:21:9c:05:d3"
      "&ssid=SITE-OFFICE\r\nContent-Length: 0\r\n\r\n",
      Then::answer_and_hold);
  OpenWayOut connector;
  LoopbackHttp http;
  http.server = server.endpoint();
  DirectOnly direct;
  const auto item = internet_reachability_item(connector, http, direct, "7");
  EXPECT_EQ(item.status, DiagnosticStatus::warning);
  const std::string plain = build_report_text({item}, false);
  EXPECT_NE(plain.find("id=4a:7e:21:9c:05:d3&ssid=SITE-OFFICE"), std::string::npos) << plain;
  const std::string masked = build_report_text({item}, true);
  EXPECT_NE(masked.find("- 追加確認: 接続テスト: HTTP 302 http://portal.example/guest/?[マスク済み]\r\n"),
            std::string::npos)
      << masked;
  for (const char* part : {"0a:3c", "4a:7e", "SITE-OFFICE", "ssid="}) {
    EXPECT_EQ(masked.find(part), std::string::npos) << part << "\n" << masked;
  }
}

TEST(HttpExchange, ReadStopsAt4KiB) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
  OneShotServer server(head + std::string(10 * 1024 * 1024, 'x'), Then::answer_and_close);
  const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, std::string(kHttpReadLimit - head.size(), 'x'));
}

TEST(HttpExchange, SilentServerIsBoundedByTheDeadline) {
  OneShotServer server("", Then::hold);
  const auto start = MonotonicClock::now();
  const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
  const auto waited = MonotonicClock::now() - start;
  EXPECT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "connection timed out");
  EXPECT_GE(waited, std::chrono::milliseconds(2900));
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST(HttpExchange, ServerThatClosesGivesNoAnswer) {
  {
    // Closed after reading the request: an orderly end without a byte.
    OneShotServer server("", Then::answer_and_close);
    const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
    EXPECT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), kHttpClosedWithoutAnswer);
  }
  {
    // Closed before the request came: the end or a reset, whichever the stack saw first.
    OneShotServer server("", Then::close_at_once);
    const auto start = MonotonicClock::now();
    const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
    EXPECT_FALSE(answer.ok());
    EXPECT_TRUE(answer.error() == kHttpClosedWithoutAnswer || answer.error().find("(os error ") != std::string::npos)
        << answer.error();
    EXPECT_LT(MonotonicClock::now() - start, std::chrono::seconds(2));
  }
  {
    // Bytes that are no HTTP answer.
    OneShotServer server("SSH-2.0-OpenSSH_9.6\r\n", Then::answer_and_close);
    const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
    EXPECT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), kHttpNotAnAnswer);
  }
}

// The client as the item uses it: a literal address needs no lookup, so this
// reaches port 80 of 127.0.0.1 only.
TEST(SystemHttpClient, ResolvesThenExchangesWithinTheBound) {
  OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 22\r\n\r\nMicrosoft Connect Test", Then::answer_and_hold, 80);
  if (!server.listening) GTEST_SKIP() << "port 80 of 127.0.0.1 is taken here";
  SystemHttpClient client;
  const auto answer = client.get("127.0.0.1", "/connecttest.txt", std::chrono::seconds(3));
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, (HttpAnswer{200, "", "Microsoft Connect Test"}));
  EXPECT_EQ(server.request(), "GET /connecttest.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

const std::string kConnectTestAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 22\r\n\r\nMicrosoft Connect Test";
const std::string kThroughProxyRequest =
    "GET http://www.msftconnecttest.com/connecttest.txt HTTP/1.1\r\nHost: www.msftconnecttest.com\r\n"
    "Connection: close\r\n\r\n";

TEST(SystemHttpClient, ThroughAProxyAsksForTheAbsoluteUri) {
  OneShotServer proxy(kConnectTestAnswer, Then::answer_and_hold);
  SystemHttpClient client;
  const auto answer =
      client.get_through({"127.0.0.1", proxy.port}, "www.msftconnecttest.com", "/connecttest.txt", std::chrono::seconds(3));
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, (HttpAnswer{200, "", "Microsoft Connect Test"}));
  EXPECT_EQ(proxy.request(), kThroughProxyRequest);
  // A silent proxy is bounded like any server.
  OneShotServer silent("", Then::hold);
  const auto start = MonotonicClock::now();
  const auto none = client.get_through({"127.0.0.1", silent.port}, "www.msftconnecttest.com", "/connecttest.txt",
                                       std::chrono::seconds(1));
  EXPECT_EQ(none.error(), "connection timed out");
  EXPECT_LT(MonotonicClock::now() - start, std::chrono::seconds(3));
}

#ifndef _WIN32
// The office whose way out is a proxy: inside the test's network namespace
// 1.1.1.1 is unreachable, and http_proxy names a proxy on 127.0.0.1.
TEST(InternetThroughProxy, TheEnvironmentsProxyDecides) {
  struct Case {
    const char* name;
    std::string answer;
    bool listening;
    DiagnosticStatus status;
    std::string check;
  };
  const std::vector<Case> cases = {
      {"the proxy answers the test page", kConnectTestAnswer, true, DiagnosticStatus::warning,
       "HTTP 200 Microsoft Connect Test"},
      {"the proxy refuses the request", "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", true,
       DiagnosticStatus::error, "HTTP 403"},
      {"nothing listens on the proxy's port", "", false, DiagnosticStatus::error, "Connection refused (os error 111)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<OneShotServer> server;
    std::uint16_t port = 0;
    {
      // A port that was free a moment ago, for the case without a listener.
      OneShotServer probe("", Then::close_at_once);
      port = probe.port;
    }
    if (c.listening) port = server.emplace(c.answer, Then::answer_and_hold).port;
    const std::string proxy = "127.0.0.1:" + std::to_string(port);
    ::setenv("http_proxy", ("http://" + proxy + "/").c_str(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    SystemConnector connector;
    SystemHttpClient http;
    SystemProxyReader proxies;
    const auto item = internet_reachability_item(connector, http, proxies, "7");
    ::unsetenv("http_proxy");
    EXPECT_EQ(item.status, c.status);
    EXPECT_EQ(item.summary, c.status == DiagnosticStatus::warning ? "プロキシ経由でインターネットに接続する環境です。"
                                                                   : "外部ネットワークへ接続できませんでした。");
    ASSERT_EQ(item.evidence.size(), 6u);
    EXPECT_EQ(item.evidence[2], (EvidenceItem{"結果", "Network is unreachable (os error 101)"}));
    EXPECT_EQ(item.evidence[4], (EvidenceItem{"プロキシ", proxy}));
    EXPECT_EQ(item.evidence[5], (EvidenceItem{"プロキシ確認", c.check}));
    if (server) {
      EXPECT_EQ(server->request(), kThroughProxyRequest);
    }
  }
}
#endif

}  // namespace
}  // namespace korrin
