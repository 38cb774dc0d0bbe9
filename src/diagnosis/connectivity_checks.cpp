#include "diagnosis/connectivity_checks.hpp"

#include <chrono>

#include "system/ping_reply.hpp"
#include "system/ping_runner.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

constexpr std::string_view kDnsScript =
    "\n"
    "$OutputEncoding = [Console]::OutputEncoding = [System.Text.UTF8Encoding]::new()\n"
    "Resolve-DnsName example.com -Type A -QuickTimeout -ErrorAction Stop |\n"
    "  Select-Object -First 1 -ExpandProperty IPAddress\n";

std::string ms_text(std::uint64_t ms) { return std::to_string(ms) + " ms"; }

}  // namespace

std::string_view dns_check_script() { return kDnsScript; }

DiagnosticResult gateway_ping_item(ProcessRunner& runner, const std::string& gateway, std::string_view ran_at) {
  constexpr std::string_view id = "gateway-ping", title = "ルーター疎通";
  if (gateway.empty()) {
    return make_result(id, title, DiagnosticStatus::unknown, "ルーターへの疎通確認は実行できませんでした。",
                       "デフォルトゲートウェイが取得できていないため、ping の送信先が分かりません。",
                       "先に Wi-Fi または LAN の接続状態と IP アドレスを確認してください。",
                       {make_evidence("送信先", "未取得")}, ran_at);
  }
  if (!is_pingable_target(gateway)) {
    return make_result(id, title, DiagnosticStatus::unknown, "ルーターへの疎通確認は実行できませんでした。",
                       "読み取ったデフォルトゲートウェイはアドレスとして使えないため、ping を送信していません。",
                       "Windows のネットワーク設定でデフォルトゲートウェイを確認してください。",
                       {make_evidence("送信先", gateway)}, ran_at);
  }
  const auto start = MonotonicClock::now();
  const ToolRun run = runner.run_tool("ping", {"-n", "1", "-w", "2000", gateway});
  const auto elapsed = elapsed_ms(start);
  if (!run) {
    return make_result(id, title, DiagnosticStatus::unknown, "ルーター疎通を確認できませんでした。",
                       "ping コマンドを実行できませんでした。詳細: " + run.error(),
                       "Windows のネットワーク診断、またはコマンドプロンプトから ping を確認してください。",
                       {make_evidence("送信先", gateway)}, ran_at);
  }
  if (is_echo_reply(*run, gateway)) {
    return make_result(id, title, DiagnosticStatus::ok, "ルーターから応答がありました。",
                       "端末からルーターまでは通信できています。", "次に DNS とインターネット側の到達性を確認します。",
                       {make_evidence("送信先", gateway), make_evidence("確認方法", "ping 1 回"),
                        make_evidence("所要時間", ms_text(elapsed))},
                       ran_at);
  }
  // Exit 0 without an echo reply: only the local stack answered (unreachable).
  const std::string outcome = run->exit_code == 0 ? std::string("到達不能") : "終了コード " + exit_code_text(run->exit_code);
  return make_result(id, title, DiagnosticStatus::error, "ルーターから応答がありません。",
                     "Wi-Fi には接続していても、ルーターとの通信が不安定または遮断されている可能性があります。",
                     "ルーターの電源ランプを確認し、端末をルーターに近づけてから再診断してください。",
                     {make_evidence("送信先", gateway), make_evidence("確認方法", "ping 1 回"),
                      make_evidence("結果", outcome)},
                     ran_at);
}

DiagnosticResult dns_resolve_item(ProcessRunner& runner, std::string_view ran_at) {
  constexpr std::string_view id = "dns-resolve", title = "DNS 名前解決";
  const auto start = MonotonicClock::now();
  const ToolRun run = runner.run_powershell_script(std::string(kDnsScript));
  const auto elapsed = elapsed_ms(start);
  if (!run) {
    return make_result(id, title, DiagnosticStatus::unknown, "DNS 名前解決を確認できませんでした。",
                       "DNS 確認コマンドを実行できませんでした。詳細: " + run.error(),
                       "Windows のネットワーク設定で DNS サーバーが設定されているか確認してください。",
                       {make_evidence("確認先", kDnsTestName)}, ran_at);
  }
  if (run->exit_code != 0) {
    return make_result(id, title, DiagnosticStatus::error, "Web サイト名を IP アドレスに変換できませんでした。",
                       "DNS サーバーに到達できない、または DNS 応答が失敗している可能性があります。",
                       "ルーターを再起動し、改善しない場合は DNS 設定が自動取得になっているか確認してください。",
                       {make_evidence("確認先", kDnsTestName),
                        make_evidence("結果", non_blank_or(cap_tool_text(trim(run->stderr_text)), "名前解決失敗"))},
                       ran_at);
  }
  return make_result(id, title, DiagnosticStatus::ok, "Web サイト名を IP アドレスに変換できました。",
                     "DNS は少なくとも基本的な名前解決に応答しています。", "次にインターネット側へ接続できるか確認します。",
                     {make_evidence("確認先", kDnsTestName),
                      make_evidence("取得 IP", non_blank_or(trim(run->stdout_text), "取得済み")),
                      make_evidence("所要時間", ms_text(elapsed))},
                     ran_at);
}

DiagnosticResult internet_reachability_item(TcpConnector& connector, std::string_view ran_at,
                                            EndpointResolver resolve) {
  constexpr std::string_view id = "internet-reachability", title = "インターネット到達性";
  const auto start = MonotonicClock::now();
  const auto endpoint = resolve("1.1.1.1", 53);
  if (!endpoint) {
    return make_result(id, title, DiagnosticStatus::unknown, "外部接続の確認先を準備できませんでした。",
                       "アプリ内部で確認先アドレスを解決できませんでした。", "時間をおいて再診断してください。",
                       {make_evidence("確認先", kInternetTarget)}, ran_at);
  }
  const auto failure = connector.connect(*endpoint, std::chrono::seconds(3));
  const auto elapsed = elapsed_ms(start);
  if (failure) {
    return make_result(id, title, DiagnosticStatus::error, "外部ネットワークへ接続できませんでした。",
                       "ルーターまでは到達できても、インターネット側へ出られない状態の可能性があります。",
                       "ONU またはモデムのランプを確認し、プロバイダーの障害情報も確認してください。",
                       {make_evidence("確認先", kInternetTarget), make_evidence("方式", "TCP 接続"),
                        make_evidence("結果", *failure)},
                       ran_at);
  }
  return make_result(id, title, DiagnosticStatus::ok, "外部ネットワークへ接続できました。",
                     "DNS サービスとして広く使われる外部アドレスへの TCP 接続に成功しました。",
                     "基本的なインターネット到達性は確認できています。",
                     {make_evidence("確認先", kInternetTarget), make_evidence("方式", "TCP 接続"),
                      make_evidence("所要時間", ms_text(elapsed))},
                     ran_at);
}

}  // namespace korrin
