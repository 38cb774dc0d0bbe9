#include "diagnosis/connectivity_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "readers/ping_reply.hpp"
#include "report/evidence_mask.hpp"
#include "support/fakes.hpp"
#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::exited;
using testing::tools_of;
using testing::Invocation;
using testing::PortConnector;
using testing::ScriptedConnector;
using testing::ScriptedHttp;
using testing::ScriptedRunner;

// No proxy applies, whatever the machine's settings.
DirectOnly direct;

// Names one proxy for every address and keeps what it was asked.
class OneProxy final : public ProxyReader {
 public:
  explicit OneProxy(ProxyServer proxy) : proxy_(std::move(proxy)) {}
  std::optional<ProxyServer> proxy_for(std::string_view host, std::string_view path,
                                       std::chrono::milliseconds bound) override {
    asked.push_back({std::string(host), std::string(path), bound});
    return proxy_;
  }
  std::vector<testing::HttpCall> asked;

 private:
  ProxyServer proxy_;
};

const std::string kReply =
    "\r\nPinging 192.168.10.1 with 32 bytes of data:\r\n"
    "Reply from 192.168.10.1: bytes=32 time=2ms TTL=64\r\n\r\n"
    "Ping statistics for 192.168.10.1:\r\n"
    "    Packets: Sent = 1, Received = 1, Lost = 0 (0% loss),\r\n"
    "Approximate round trip times in milli-seconds:\r\n"
    "    Minimum = 2ms, Maximum = 2ms, Average = 2ms\r\n";
const std::string kUnreachable =
    "\r\nPinging 192.168.10.1 with 32 bytes of data:\r\n"
    "Reply from 192.168.10.24: Destination host unreachable.\r\n\r\n"
    "Ping statistics for 192.168.10.1:\r\n"
    "    Packets: Sent = 1, Received = 1, Lost = 0 (0% loss),\r\n";
const std::string kTimedOut =
    "\r\nPinging 192.168.10.1 with 32 bytes of data:\r\nRequest timed out.\r\n\r\n"
    "Ping statistics for 192.168.10.1:\r\n"
    "    Packets: Sent = 1, Received = 0, Lost = 1 (100% loss),\r\n";
// A Japanese console's cp932 bytes after UTF-8-with-replacement decoding.
const std::string kR = "\xEF\xBF\xBD";
const std::string kReplyJapanese = "\r\n192.168.10.1 " + kR + kR + " 32 " + kR + "o" + kR + "C" + kR + "g:\r\n" +
                                   "192.168.10.1 " + kR + kR + kR + kR + kR + kR + ": " + kR + "o" + kR + "C" + kR +
                                   "g" + kR + kR + " =32 " + kR + kR + kR + kR + " =2ms TTL=64\r\n";

bool is_ms(const std::string& value) { return std::regex_match(value, std::regex("[0-9]+ ms")); }

TEST(GatewayPing, NoGatewayRunsNoTool) {
  ScriptedRunner runner;
  EXPECT_EQ(gateway_ping_item(tools_of(runner), "", "7"),
            make_result("gateway-ping", "ルーター疎通", DiagnosticStatus::unknown,
                        "ルーターへの疎通確認は実行できませんでした。",
                        "ルーターのアドレスが取得できていないため、ping の送信先が分かりません。",
                        "先に Wi-Fi または LAN の接続状態と IP アドレスを確認してください。", {{"送信先", "未取得"}}, "7"));
  EXPECT_TRUE(runner.calls.empty());
}

TEST(GatewayPing, GatewayThatPingWouldMisreadIsNotPinged) {
  for (const std::string& gateway : {std::string("-t"), std::string("/t"), std::string("192.168.10.1\0-t", 15)}) {
    ScriptedRunner runner;
    const auto item = gateway_ping_item(tools_of(runner), gateway, "7");
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_EQ(item.status, DiagnosticStatus::unknown);
    EXPECT_EQ(item.details, "読み取ったルーターのアドレスは使えない形式のため、ping を送信していません。");
    EXPECT_EQ(item.evidence, (std::vector<EvidenceItem>{{"送信先", gateway}}));
  }
}

TEST(GatewayPing, Outcomes) {
  const std::string no_reply_summary = "ルーターから応答がありません。";
  const struct {
    ToolRun run;
    DiagnosticStatus status;
    std::string summary;
    std::string last_label;
    std::string last_value;  // empty: a duration
  } cases[] = {
      {exited(0, kReply), DiagnosticStatus::ok, "ルーターから応答がありました。", "所要時間", ""},
      {exited(0, kReplyJapanese), DiagnosticStatus::ok, "ルーターから応答がありました。", "所要時間", ""},
      {exited(0, kUnreachable), DiagnosticStatus::error, no_reply_summary, "結果", "到達不能"},
      {exited(0, ""), DiagnosticStatus::error, no_reply_summary, "結果", "到達不能"},
      {exited(1, kTimedOut), DiagnosticStatus::error, no_reply_summary, "結果", "終了コード 1"},
      {exited(-1, kReply), DiagnosticStatus::error, no_reply_summary, "結果", "終了コード -1"},
      // Ended at its bound: a ping that ran and got no reply, not one that could not run.
      {ToolRun(failure(time_limit_text(ping_time_limit(2000)))), DiagnosticStatus::error, no_reply_summary, "結果",
       "タイムアウト"},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner{c.run};
    const auto item = gateway_ping_item(tools_of(runner), "192.168.10.1", "7");
    EXPECT_EQ(runner.calls, (std::vector<Invocation>{{"ping", "-n", "1", "-w", "2000", "192.168.10.1"}}));
    EXPECT_EQ(item.status, c.status) << c.last_value;
    EXPECT_EQ(item.summary, c.summary);
    ASSERT_EQ(item.evidence.size(), 3u);
    EXPECT_EQ(item.evidence[0], (EvidenceItem{"送信先", "192.168.10.1"}));
    EXPECT_EQ(item.evidence[1], (EvidenceItem{"確認方法", "ping 1 回"}));
    EXPECT_EQ(item.evidence[2].label, c.last_label);
    if (c.last_value.empty()) {
      EXPECT_TRUE(is_ms(item.evidence[2].value)) << item.evidence[2].value;
      EXPECT_EQ(item.details, "端末からルーターまでは通信できています。");
      EXPECT_EQ(item.suggestion, "次に DNS とインターネット側の到達性を確認します。");
    } else {
      EXPECT_EQ(item.evidence[2].value, c.last_value);
      EXPECT_EQ(item.details, "Wi-Fi には接続していても、ルーターとの通信が不安定または遮断されている可能性があります。");
      EXPECT_EQ(item.suggestion, "ルーターの電源ランプを確認し、端末をルーターに近づけてから再診断してください。");
    }
  }
}

TEST(GatewayPing, StartFailure) {
  ScriptedRunner runner{failure("No such file or directory (os error 2)")};
  EXPECT_EQ(gateway_ping_item(tools_of(runner), " 192.168.10.1", "7"),
            make_result("gateway-ping", "ルーター疎通", DiagnosticStatus::unknown, "ルーター疎通を確認できませんでした。",
                        "ping コマンドを実行できませんでした。詳細: No such file or directory (os error 2)",
                        "Windows のネットワーク診断、またはコマンドプロンプトから ping を確認してください。",
                        {{"送信先", " 192.168.10.1"}}, "7"));
  // The gateway text goes to ping unchanged, as one argument.
  EXPECT_EQ(runner.calls[0].back(), " 192.168.10.1");
}

TEST(DnsCheckScript, IsTheExactBytes) {
  EXPECT_EQ(name_lookup_script(kDnsTestName),
            "\n"
            "$OutputEncoding = [Console]::OutputEncoding = [System.Text.UTF8Encoding]::new()\n"
            "Resolve-DnsName example.com -Type A -QuickTimeout -ErrorAction Stop |\n"
            "  Select-Object -First 1 -ExpandProperty IPAddress\n");
}

TEST(DnsResolve, Outcomes) {
  {
    ScriptedRunner runner{exited(0, "93.184.215.14\r\n")};
    const auto item = dns_resolve_item(tools_of(runner), "7");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0], (Invocation{"powershell", "-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                           "-Command", std::string(name_lookup_script(kDnsTestName))}));
    EXPECT_EQ(item.status, DiagnosticStatus::ok);
    EXPECT_EQ(item.summary, "Web サイト名を IP アドレスに変換できました。");
    ASSERT_EQ(item.evidence.size(), 3u);
    EXPECT_EQ(item.evidence[0], (EvidenceItem{"確認先", "example.com"}));
    EXPECT_EQ(item.evidence[1], (EvidenceItem{"取得 IP", "93.184.215.14"}));
    EXPECT_EQ(item.evidence[2].label, "所要時間");
    EXPECT_TRUE(is_ms(item.evidence[2].value));
  }
  {
    ScriptedRunner runner{exited(0, " \r\n")};
    EXPECT_EQ(dns_resolve_item(tools_of(runner), "7").evidence[1], (EvidenceItem{"取得 IP", "取得済み"}));
  }
  const struct {
    ToolRun run;
    std::string result;
  } failures[] = {
      {exited(1), "名前解決失敗"},
      {exited(1, "10.0.0.1", "\r\n"), "名前解決失敗"},
      {exited(9009, "", "Resolve-DnsName : example.com : DNS name does not exist\r\n"),
       "Resolve-DnsName : example.com : DNS name does not exist"},
  };
  for (const auto& f : failures) {
    ScriptedRunner runner{f.run};
    EXPECT_EQ(dns_resolve_item(tools_of(runner), "7"),
              make_result("dns-resolve", "DNS 名前解決", DiagnosticStatus::error,
                          "Web サイト名を IP アドレスに変換できませんでした。",
                          "DNS サーバーに到達できない、または DNS 応答が失敗している可能性があります。",
                          "ルーターを再起動し、改善しない場合は DNS 設定が自動取得になっているか確認してください。",
                          {{"確認先", "example.com"}, {"結果", f.result}}, "7"));
  }
  ScriptedRunner missing{failure("")};
  EXPECT_EQ(dns_resolve_item(tools_of(missing), "7"),
            make_result("dns-resolve", "DNS 名前解決", DiagnosticStatus::unknown, "DNS 名前解決を確認できませんでした。",
                        "DNS 確認コマンドを実行できませんでした。詳細: ",
                        "Windows のネットワーク設定で DNS サーバーが設定されているか確認してください。",
                        {{"確認先", "example.com"}}, "7"));
}

HttpAnswer answer(int status, std::string body, std::string location = "") {
  return HttpAnswer{status, std::move(location), std::move(body)};
}

const std::string kOkSummary = "外部ネットワークへ接続できました。";
const std::string kBlockedSummary = "インターネットには接続できますが、DNS 用のポート (53) への直接接続は遮断されています。";
const std::string kPortalSummary = "ログインが必要なネットワーク (キャプティブポータル) の可能性があります。";
const std::string kNoWayOutSummary = "外部ネットワークへ接続できませんでした。";
const std::string kUnreachable101 = "Network is unreachable (os error 101)";

TEST(InternetReachability, BothPortsAtOnceThenTheTestPage) {
  PortConnector connector;
  ScriptedHttp http{answer(200, "Microsoft Connect Test")};
  const auto item = internet_reachability_item(connector, http, direct, "7");
  ASSERT_EQ(connector.endpoints.size(), 2u);
  std::vector<std::uint16_t> ports;
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(connector.endpoints[i].address, (Ipv4Address{1, 1, 1, 1}));
    EXPECT_EQ(connector.timeouts[i], std::chrono::milliseconds(3000));
    ports.push_back(connector.endpoints[i].port);
  }
  std::sort(ports.begin(), ports.end());
  EXPECT_EQ(ports, (std::vector<std::uint16_t>{53, 443}));
  EXPECT_EQ(http.calls, (std::vector<testing::HttpCall>{
                            {"www.msftconnecttest.com", "/connecttest.txt", std::chrono::milliseconds(3000)}}));
  // Confirmed: the item as it always was.
  EXPECT_EQ(item.status, DiagnosticStatus::ok);
  EXPECT_EQ(item.summary, kOkSummary);
  EXPECT_EQ(item.details, "DNS サービスとして広く使われる外部アドレスへの TCP 接続に成功しました。");
  EXPECT_EQ(item.suggestion, "基本的なインターネット到達性は確認できています。");
  ASSERT_EQ(item.evidence.size(), 3u);
  EXPECT_EQ(item.evidence[0], (EvidenceItem{"確認先", "1.1.1.1:53"}));
  EXPECT_EQ(item.evidence[1], (EvidenceItem{"方式", "TCP 接続"}));
  EXPECT_EQ(item.evidence[2].label, "所要時間");
  EXPECT_TRUE(is_ms(item.evidence[2].value));
}

TEST(InternetReachability, PortsAndTestPageDecideTheBranch) {
  const std::string big_head = "HTTP/1.1 200 OK\r\nContent-Length: 10485760\r\n\r\n";
  const std::string big = big_head + std::string(10 * 1024 * 1024 - big_head.size(), 'x');
  const auto cut = parse_http_answer(big);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->body.size(), kHttpReadLimit - big_head.size());
  const std::string login =
      "<html>\r\n  <head><title>ゲスト Wi-Fi ログイン</title></head>\r\n  <body>利用規約に同意してください。</body></html>";

  struct Case {
    const char* name;
    std::map<std::uint16_t, std::string> failures;
    Expected<HttpAnswer> page;
    DiagnosticStatus status;
    std::string summary;
    std::vector<EvidenceItem> added;  // after the rows of port 53
  };
  const std::vector<Case> cases = {
      {"53 ok, test page redirected", {}, answer(302, "", "http://login.guest.example/portal?mac=1"),
       DiagnosticStatus::warning, kPortalSummary,
       {{"追加確認", "接続テスト: HTTP 302 http://login.guest.example/portal?mac=1"}}},
      {"53 ok, another body", {}, answer(200, login), DiagnosticStatus::warning, kPortalSummary,
       {{"追加確認", "接続テスト: HTTP 200 <html> <head><title>ゲスト Wi-Fi ログイン</title></head> <body>利用規約"}}},
      {"53 ok, body with a line feed", {}, answer(200, "Microsoft Connect Test\n"), DiagnosticStatus::warning,
       kPortalSummary, {{"追加確認", "接続テスト: HTTP 200 Microsoft Connect Test"}}},
      {"53 ok, 10 MiB answer", {}, *cut, DiagnosticStatus::warning, kPortalSummary,
       {{"追加確認", "接続テスト: HTTP 200 " + std::string(60, 'x')}}},
      {"53 ok, name not resolved", {}, failure("名前解決失敗"), DiagnosticStatus::ok, kOkSummary,
       {{"追加確認", "接続テスト: 名前解決失敗"}}},
      {"53 ok, time-out while reading", {}, failure("connection timed out"), DiagnosticStatus::ok, kOkSummary,
       {{"追加確認", "接続テスト: connection timed out"}}},
      // The client's conditions without a system text, in the check's words.
      {"53 ok, client: name not resolved", {}, failure(kHttpNameNotResolved), DiagnosticStatus::ok, kOkSummary,
       {{"追加確認", "接続テスト: 名前解決失敗"}}},
      {"53 ok, client: closed without an answer", {}, failure(kHttpClosedWithoutAnswer), DiagnosticStatus::ok,
       kOkSummary, {{"追加確認", "接続テスト: 応答なしで切断されました"}}},
      {"53 ok, client: not HTTP", {}, failure(kHttpNotAnAnswer), DiagnosticStatus::ok, kOkSummary,
       {{"追加確認", "接続テスト: HTTP の応答ではありません"}}},
      {"53 blocked, 443 ok", {{53, "connection timed out"}}, answer(200, "Microsoft Connect Test"),
       DiagnosticStatus::warning, kBlockedSummary,
       {{"結果", "connection timed out"}, {"追加確認", "1.1.1.1:443 (HTTPS) に TCP 接続できました"}}},
      {"53 blocked, 443 ok, login page", {{53, "connection timed out"}}, answer(302, "", "/login"),
       DiagnosticStatus::warning, kPortalSummary,
       {{"結果", "connection timed out"},
        {"追加確認", "1.1.1.1:443 (HTTPS) に TCP 接続できました"},
        {"追加確認", "接続テスト: HTTP 302 /login"}}},
      {"both fail", {{53, kUnreachable101}, {443, "connection timed out"}}, answer(200, "Microsoft Connect Test"),
       DiagnosticStatus::error, kNoWayOutSummary,
       {{"結果", kUnreachable101}, {"追加確認", "1.1.1.1:443: connection timed out"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortConnector connector{c.failures};
    ScriptedHttp http{c.page};
    const auto item = internet_reachability_item(connector, http, direct, "7");
    EXPECT_EQ(item.id, "internet-reachability");
    EXPECT_EQ(item.title, "インターネット到達性");
    EXPECT_EQ(item.ran_at, "7");
    EXPECT_EQ(item.status, c.status);
    EXPECT_EQ(item.summary, c.summary);
    // The test page is fetched only when some connection was made.
    EXPECT_EQ(http.calls.size(), c.status == DiagnosticStatus::error ? 0u : 1u);
    ASSERT_GE(item.evidence.size(), 2u);
    EXPECT_EQ(item.evidence[0], (EvidenceItem{"確認先", "1.1.1.1:53"}));
    EXPECT_EQ(item.evidence[1], (EvidenceItem{"方式", "TCP 接続"}));
    std::vector<EvidenceItem> rest(item.evidence.begin() + 2, item.evidence.end());
    if (!c.failures.contains(53)) {
      ASSERT_FALSE(rest.empty());
      EXPECT_EQ(rest.front().label, "所要時間");
      EXPECT_TRUE(is_ms(rest.front().value));
      rest.erase(rest.begin());
    }
    EXPECT_EQ(rest, c.added);
    if (c.summary == kPortalSummary) {
      EXPECT_EQ(item.suggestion, "ブラウザーを開き、表示されるネットワークのログインページでログインを完了してください。");
    }
  }
}

TEST(InternetReachability, TextsOfTheWarningAndErrorBranches) {
  PortConnector blocked{{{53, "connection timed out"}}};
  ScriptedHttp confirmed{answer(200, "Microsoft Connect Test")};
  EXPECT_EQ(internet_reachability_item(blocked, confirmed, direct, "7"),
            make_result("internet-reachability", "インターネット到達性", DiagnosticStatus::warning, kBlockedSummary,
                        "会社や工場のネットワークでは、外部の DNS サーバーへの直接接続が遮断されていることがよくあります。"
                        "Web の利用には通常影響ありません。",
                        "Web サイトが開けない場合は、ネットワーク管理者に DNS とプロキシの設定を確認してください。",
                        {{"確認先", "1.1.1.1:53"},
                         {"方式", "TCP 接続"},
                         {"結果", "connection timed out"},
                         {"追加確認", "1.1.1.1:443 (HTTPS) に TCP 接続できました"}},
                        "7"));
  for (const std::string text : {"connection timed out", "Network is unreachable (os error 101)"}) {
    ScriptedConnector connector{text};
    ScriptedHttp http;
    EXPECT_EQ(internet_reachability_item(connector, http, direct, "7"),
              make_result("internet-reachability", "インターネット到達性", DiagnosticStatus::error,
                          "外部ネットワークへ接続できませんでした。",
                          "ルーターまでは到達できても、インターネット側へ出られない状態の可能性があります。",
                          "ONU またはモデムのランプを確認し、プロバイダーの障害情報も確認してください。",
                          {{"確認先", "1.1.1.1:53"}, {"方式", "TCP 接続"}, {"結果", text}, {"追加確認", "1.1.1.1:443: " + text}},
                          "7"));
  }
}

TEST(InternetReachability, UnpreparedAddressTriesNoConnection) {
  ScriptedConnector connector;
  ScriptedHttp http;
  const auto item = internet_reachability_item(connector, http, direct, "7", [](const std::string&, std::uint16_t) -> std::optional<Ipv4Endpoint> { return std::nullopt; });
  EXPECT_TRUE(connector.endpoints.empty());
  EXPECT_TRUE(http.calls.empty());
  EXPECT_EQ(item, make_result("internet-reachability", "インターネット到達性", DiagnosticStatus::unknown,
                              "外部接続の確認先を準備できませんでした。",
                              "アプリ内部で確認先アドレスを解決できませんでした。", "時間をおいて再診断してください。",
                              {{"確認先", "1.1.1.1:53"}}, "7"));
}

const std::string kProxySummary = "プロキシ経由でインターネットに接続する環境です。";

TEST(InternetReachability, ThroughTheProxyWhenBothPortsFail) {
  const std::map<std::uint16_t, std::string> blocked = {{53, "connection timed out"}, {443, "connection timed out"}};
  const ProxyServer proxy{"10.20.0.8", 8080};
  const std::vector<EvidenceItem> direct_rows = {{"確認先", "1.1.1.1:53"},
                                                 {"方式", "TCP 接続"},
                                                 {"結果", "connection timed out"},
                                                 {"追加確認", "1.1.1.1:443: connection timed out"}};
  struct Case {
    const char* name;
    Expected<HttpAnswer> through_proxy;
    DiagnosticStatus status;
    std::string check;  // the value of プロキシ確認
  };
  const std::vector<Case> cases = {
      {"the proxy answers the test page", answer(200, "Microsoft Connect Test"), DiagnosticStatus::warning,
       "HTTP 200 Microsoft Connect Test"},
      {"the proxy wants credentials", answer(407, "", ""), DiagnosticStatus::error, "HTTP 407"},
      {"the proxy answers a login page", answer(302, "", "http://login.corp.example/"), DiagnosticStatus::error,
       "HTTP 302 http://login.corp.example/"},
      {"the proxy's port is closed", failure("Connection refused (os error 111)"), DiagnosticStatus::error,
       "Connection refused (os error 111)"},
      {"the proxy is silent", failure("connection timed out"), DiagnosticStatus::error, "connection timed out"},
      {"the proxy's name does not resolve", failure(kHttpNameNotResolved), DiagnosticStatus::error, "名前解決失敗"},
      {"the proxy answers no HTTP", failure(kHttpNotAnAnswer), DiagnosticStatus::error, "HTTP の応答ではありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortConnector connector{blocked};
    ScriptedHttp http{c.through_proxy};
    OneProxy proxies{proxy};
    const auto item = internet_reachability_item(connector, http, proxies, "7");
    const std::vector<testing::HttpCall> test_page = {
        {"www.msftconnecttest.com", "/connecttest.txt", std::chrono::milliseconds(3000)}};
    EXPECT_EQ(proxies.asked, test_page);
    ASSERT_EQ(http.proxied.size(), 1u);
    EXPECT_EQ(http.proxied[0].first, proxy);
    EXPECT_EQ(http.proxied[0].second, test_page[0]);
    EXPECT_TRUE(http.calls.empty());
    auto evidence = direct_rows;
    evidence.push_back({"プロキシ", "10.20.0.8:8080"});
    evidence.push_back({"プロキシ確認", c.check});
    if (c.status == DiagnosticStatus::warning) {
      EXPECT_EQ(item, make_result("internet-reachability", "インターネット到達性", DiagnosticStatus::warning,
                                  kProxySummary,
                                  "外部アドレスへの直接の TCP 接続は遮断されていますが、設定されたプロキシ経由で"
                                  "接続テストの応答を確認できました。会社のネットワークでよくある構成です。",
                                  "Web の利用には通常影響ありません。プロキシを使わないアプリが通信できない場合は、"
                                  "ネットワーク管理者に確認してください。",
                                  evidence, "7"));
    } else {
      // Today's error branch, with what the proxy did beside it.
      EXPECT_EQ(item, make_result("internet-reachability", "インターネット到達性", DiagnosticStatus::error,
                                  kNoWayOutSummary,
                                  "ルーターまでは到達できても、インターネット側へ出られない状態の可能性があります。",
                                  "ONU またはモデムのランプを確認し、プロバイダーの障害情報も確認してください。",
                                  evidence, "7"));
    }
  }
}

TEST(InternetReachability, ProxyIsNotAskedWhileADirectPortWorks) {
  for (const auto& failures : {std::map<std::uint16_t, std::string>{},
                               std::map<std::uint16_t, std::string>{{53, "connection timed out"}},
                               std::map<std::uint16_t, std::string>{{443, "connection timed out"}}}) {
    PortConnector connector{failures};
    ScriptedHttp http{answer(200, "Microsoft Connect Test")};
    OneProxy proxies{{"proxy.corp.example", 3128}};
    const auto item = internet_reachability_item(connector, http, proxies, "7");
    EXPECT_TRUE(proxies.asked.empty());
    EXPECT_TRUE(http.proxied.empty());
    EXPECT_EQ(http.calls.size(), 1u);
    EXPECT_NE(item.summary, kProxySummary);
    for (const auto& e : item.evidence) EXPECT_NE(e.label, "プロキシ");
  }
}

TEST(InternetReachability, ProxyRowIsMaskedOnlyForAnAddress) {
  const std::map<std::uint16_t, std::string> blocked = {{53, "connection timed out"}, {443, "connection timed out"}};
  for (const auto& [proxy, shown] : {std::pair{ProxyServer{"10.20.0.8", 8080}, std::string(kMaskText)},
                                     std::pair{ProxyServer{"proxy.corp.example", 3128}, std::string("proxy.corp.example:3128")}}) {
    PortConnector connector{blocked};
    ScriptedHttp http{answer(200, "Microsoft Connect Test")};
    OneProxy proxies{proxy};
    const auto item = internet_reachability_item(connector, http, proxies, "7");
    ASSERT_EQ(item.evidence.size(), 6u);
    EXPECT_EQ(item.evidence[4].label, "プロキシ");
    EXPECT_EQ(mask_evidence_value(item.evidence[4].label, item.evidence[4].value), shown);
    EXPECT_EQ(mask_evidence_value(item.evidence[5].label, item.evidence[5].value), "HTTP 200 Microsoft Connect Test");
  }
}

}  // namespace
}  // namespace korrin
