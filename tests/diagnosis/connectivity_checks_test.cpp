#include "diagnosis/connectivity_checks.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "support/fakes.hpp"
#include "support/fixtures.hpp"
#include "system/ping_reply.hpp"

namespace korrin {
namespace {

using testing::exited;
using testing::Invocation;
using testing::ScriptedConnector;
using testing::ScriptedRunner;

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

TEST(PingReply, NeedsExitZeroAndAnEchoReplyLine) {
  EXPECT_TRUE(is_echo_reply({0, kReply, ""}, "192.168.10.1"));
  EXPECT_TRUE(is_echo_reply({0, kReplyJapanese, ""}, "192.168.10.1"));
  EXPECT_FALSE(is_echo_reply({0, kUnreachable, ""}, "192.168.10.1"));
  EXPECT_FALSE(is_echo_reply({0, "", ""}, "192.168.10.1"));
  EXPECT_FALSE(is_echo_reply({1, kTimedOut, ""}, "192.168.10.1"));
  EXPECT_FALSE(is_echo_reply({1, kReply, ""}, "192.168.10.1"));
  EXPECT_FALSE(is_echo_reply({0, "Reply from 10.0.0.1: TTL expired in transit.\r\n", ""}, "192.168.10.1"));
  EXPECT_FALSE(is_echo_reply({0, "", "TTL=64"}, "192.168.10.1"));
}

TEST(GatewayPing, NoGatewayRunsNoTool) {
  ScriptedRunner runner;
  EXPECT_EQ(gateway_ping_item(runner, "", "7"),
            make_result("gateway-ping", "ルーター疎通", DiagnosticStatus::unknown,
                        "ルーターへの疎通確認は実行できませんでした。",
                        "デフォルトゲートウェイが取得できていないため、ping の送信先が分かりません。",
                        "先に Wi-Fi または LAN の接続状態と IP アドレスを確認してください。", {{"送信先", "未取得"}}, "7"));
  EXPECT_TRUE(runner.calls.empty());
}

TEST(GatewayPing, GatewayThatPingWouldMisreadIsNotPinged) {
  for (const std::string& gateway : {std::string("-t"), std::string("/t"), std::string("192.168.10.1\0-t", 15)}) {
    ScriptedRunner runner;
    const auto item = gateway_ping_item(runner, gateway, "7");
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_EQ(item.status, DiagnosticStatus::unknown);
    EXPECT_EQ(item.details, "読み取ったデフォルトゲートウェイはアドレスとして使えないため、ping を送信していません。");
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
      {exited(1, kTimedOut), DiagnosticStatus::error, no_reply_summary, "結果", "終了コード Some(1)"},
      {exited(-1, kReply), DiagnosticStatus::error, no_reply_summary, "結果", "終了コード Some(-1)"},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner{c.run};
    const auto item = gateway_ping_item(runner, "192.168.10.1", "7");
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
  EXPECT_EQ(gateway_ping_item(runner, " 192.168.10.1", "7"),
            make_result("gateway-ping", "ルーター疎通", DiagnosticStatus::unknown, "ルーター疎通を確認できませんでした。",
                        "ping コマンドを実行できませんでした。詳細: No such file or directory (os error 2)",
                        "Windows のネットワーク診断、またはコマンドプロンプトから ping を確認してください。",
                        {{"送信先", " 192.168.10.1"}}, "7"));
  // The gateway text goes to ping unchanged, as one argument.
  EXPECT_EQ(runner.calls[0].back(), " 192.168.10.1");
}

TEST(DnsCheckScript, IsTheExactBytes) {
  EXPECT_EQ(dns_check_script(),
            "\n"
            "$OutputEncoding = [Console]::OutputEncoding = [System.Text.UTF8Encoding]::new()\n"
            "Resolve-DnsName example.com -Type A -QuickTimeout -ErrorAction Stop |\n"
            "  Select-Object -First 1 -ExpandProperty IPAddress\n");
}

TEST(DnsResolve, Outcomes) {
  {
    ScriptedRunner runner{exited(0, "93.184.215.14\r\n")};
    const auto item = dns_resolve_item(runner, "7");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0], (Invocation{"powershell", "-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                           "-Command", std::string(dns_check_script())}));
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
    EXPECT_EQ(dns_resolve_item(runner, "7").evidence[1], (EvidenceItem{"取得 IP", "取得済み"}));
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
    EXPECT_EQ(dns_resolve_item(runner, "7"),
              make_result("dns-resolve", "DNS 名前解決", DiagnosticStatus::error,
                          "Web サイト名を IP アドレスに変換できませんでした。",
                          "DNS サーバーに到達できない、または DNS 応答が失敗している可能性があります。",
                          "ルーターを再起動し、改善しない場合は DNS 設定が自動取得になっているか確認してください。",
                          {{"確認先", "example.com"}, {"結果", f.result}}, "7"));
  }
  ScriptedRunner missing{failure("")};
  EXPECT_EQ(dns_resolve_item(missing, "7"),
            make_result("dns-resolve", "DNS 名前解決", DiagnosticStatus::unknown, "DNS 名前解決を確認できませんでした。",
                        "DNS 確認コマンドを実行できませんでした。詳細: ",
                        "Windows のネットワーク設定で DNS サーバーが設定されているか確認してください。",
                        {{"確認先", "example.com"}}, "7"));
}

TEST(InternetReachability, ConnectsOnceToTheFixedAddress) {
  ScriptedConnector connector;
  const auto item = internet_reachability_item(connector, "7");
  ASSERT_EQ(connector.endpoints.size(), 1u);
  EXPECT_EQ(connector.endpoints[0].address, (Ipv4Address{1, 1, 1, 1}));
  EXPECT_EQ(connector.endpoints[0].port, 53);
  EXPECT_EQ(connector.timeouts[0], std::chrono::milliseconds(3000));
  EXPECT_EQ(item.status, DiagnosticStatus::ok);
  EXPECT_EQ(item.summary, "外部ネットワークへ接続できました。");
  EXPECT_EQ(item.details, "DNS サービスとして広く使われる外部アドレスへの TCP 接続に成功しました。");
  EXPECT_EQ(item.suggestion, "基本的なインターネット到達性は確認できています。");
  ASSERT_EQ(item.evidence.size(), 3u);
  EXPECT_EQ(item.evidence[0], (EvidenceItem{"確認先", "1.1.1.1:53"}));
  EXPECT_EQ(item.evidence[1], (EvidenceItem{"方式", "TCP 接続"}));
  EXPECT_EQ(item.evidence[2].label, "所要時間");
  EXPECT_TRUE(is_ms(item.evidence[2].value));
}

TEST(InternetReachability, FailuresCarryTheConnectorText) {
  for (const std::string text : {"connection timed out", "Network is unreachable (os error 101)"}) {
    ScriptedConnector connector{text};
    EXPECT_EQ(internet_reachability_item(connector, "7"),
              make_result("internet-reachability", "インターネット到達性", DiagnosticStatus::error,
                          "外部ネットワークへ接続できませんでした。",
                          "ルーターまでは到達できても、インターネット側へ出られない状態の可能性があります。",
                          "ONU またはモデムのランプを確認し、プロバイダーの障害情報も確認してください。",
                          {{"確認先", "1.1.1.1:53"}, {"方式", "TCP 接続"}, {"結果", text}}, "7"));
  }
}

TEST(InternetReachability, UnpreparedAddressTriesNoConnection) {
  ScriptedConnector connector;
  const auto item = internet_reachability_item(
      connector, "7", [](const std::string&, std::uint16_t) -> std::optional<Ipv4Endpoint> { return std::nullopt; });
  EXPECT_TRUE(connector.endpoints.empty());
  EXPECT_EQ(item, make_result("internet-reachability", "インターネット到達性", DiagnosticStatus::unknown,
                              "外部接続の確認先を準備できませんでした。",
                              "アプリ内部で確認先アドレスを解決できませんでした。", "時間をおいて再診断してください。",
                              {{"確認先", "1.1.1.1:53"}}, "7"));
}

}  // namespace
}  // namespace korrin
