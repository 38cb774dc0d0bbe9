#include "diagnosis/connectivity_checks.hpp"

#include <chrono>
#include <future>

#include "model/evidence_labels.hpp"
#include "readers/ping_reply.hpp"
#include "system/clock.hpp"
#include "system/text.hpp"
#include "system/utf8.hpp"

namespace korrin {

namespace {

std::string ms_text(std::uint64_t ms) { return std::to_string(ms) + " ms"; }

// One line of evidence from text a server chose: decoded, each run of
// control characters and spaces as one space, trimmed.
std::string one_line(std::string_view bytes) {
  std::string line;
  for (const char c : decode_utf8_lossy(bytes)) {
    const bool blank = static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
    if (!blank) {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  return trim(line);
}

// The first `count` characters of UTF-8 text.
std::string first_characters(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (; at < text.size() && count > 0; --count) at += utf8_sequence_at(text, at).length;
  return text.substr(0, at);
}

// "HTTP 302 http://login.example/", or the status and the body's first 60 characters.
std::string answer_text(const HttpAnswer& answer) {
  const std::string location = one_line(answer.location);
  const std::string shown = location.empty() ? first_characters(one_line(answer.body), 60) : location;
  std::string text = "HTTP " + std::to_string(answer.status);
  if (!shown.empty()) text += " " + shown;
  return text;
}

// "1.1.1.1:53", as the evidence shows a port of the internet check.
std::string internet_target(std::uint16_t port) { return std::string(kInternetHost) + ":" + std::to_string(port); }

// An HTTP failure in the check's words: the system's text unless it has none.
std::string http_failure_text(const std::string& failure) {
  for (const auto& [condition, text] : {std::pair{kHttpNameNotResolved, kNameNotResolved},
                                        std::pair{kHttpClosedWithoutAnswer, kClosedWithoutAnswer},
                                        std::pair{kHttpNotAnAnswer, kNotHttpAnswer}}) {
    if (failure == condition) return text;
  }
  return failure;
}

// The answer of the open internet: nothing in the way rewrote the test page.
bool is_connect_test_answer(const HttpAnswer& answer) {
  return answer.status == 200 && answer.body == kConnectTestBody;
}

// What a sample without a reply names in its message's brackets:
// 「応答なし (到達不能)」 gives 到達不能.
std::string no_reply_reason(const std::string& message) {
  constexpr std::string_view head = "応答なし (";
  if (message.starts_with(head) && message.ends_with(")")) {
    return message.substr(head.size(), message.size() - head.size() - 1);
  }
  return message;
}

}  // namespace

DiagnosticResult gateway_ping_item(NetworkReaders& readers, const std::string& gateway, std::string_view ran_at) {
  constexpr std::string_view id = "gateway-ping", title = "ルーター疎通";
  if (gateway.empty()) {
    return make_result(id, title, DiagnosticStatus::unknown, "ルーターへの疎通確認は実行できませんでした。",
                       "ルーターのアドレスが取得できていないため、ping の送信先が分かりません。",
                       "先に Wi-Fi または LAN の接続状態と IP アドレスを確認してください。",
                       {make_evidence(label::destination, "未取得")}, ran_at);
  }
  if (!is_pingable_target(gateway)) {
    return make_result(id, title, DiagnosticStatus::unknown, "ルーターへの疎通確認は実行できませんでした。",
                       "読み取ったルーターのアドレスは使えない形式のため、ping を送信していません。",
                       "Windows のネットワーク設定で、ルーターのアドレス（デフォルト ゲートウェイ）を確認してください。",
                       {make_evidence(label::destination, gateway)}, ran_at);
  }
  const PingSample ping = readers.ping(gateway, 1, 2000);
  if (ping.message.starts_with(kPingNotRun)) {
    return make_result(id, title, DiagnosticStatus::unknown, "ルーター疎通を確認できませんでした。",
                       "ping コマンドを実行できませんでした。詳細: " + ping.message.substr(kPingNotRun.size()),
                       "Windows のネットワーク診断、またはコマンドプロンプトから ping を確認してください。",
                       {make_evidence(label::destination, gateway)}, ran_at);
  }
  if (ping.success) {
    return make_result(id, title, DiagnosticStatus::ok, "ルーターから応答がありました。",
                       "端末からルーターまでは通信できています。", "次に DNS とインターネット側の到達性を確認します。",
                       {make_evidence(label::destination, gateway), make_evidence(label::how_checked, "ping 1 回"),
                        make_evidence(label::elapsed, ms_text(ping.reply_ms.value_or(ping.elapsed_ms)))},
                       ran_at);
  }
  return make_result(id, title, DiagnosticStatus::error, "ルーターから応答がありません。",
                     "Wi-Fi には接続していても、ルーターとの通信が不安定または遮断されている可能性があります。",
                     "ルーターの電源ランプを確認し、端末をルーターに近づけてから再診断してください。",
                     {make_evidence(label::destination, gateway), make_evidence(label::how_checked, "ping 1 回"),
                      make_evidence(label::result, no_reply_reason(ping.message))},
                     ran_at);
}

DiagnosticResult dns_resolve_item(NetworkReaders& readers, std::string_view ran_at) {
  constexpr std::string_view id = "dns-resolve", title = "DNS 名前解決";
  const auto start = MonotonicClock::now();
  const NameLookup lookup = readers.lookup_name(kDnsTestName);
  const auto elapsed = elapsed_ms(start);
  if (lookup.outcome == NameLookup::Outcome::not_run) {
    return make_result(id, title, DiagnosticStatus::unknown, "DNS 名前解決を確認できませんでした。",
                       "DNS 確認コマンドを実行できませんでした。詳細: " + lookup.text,
                       "Windows のネットワーク設定で DNS サーバーが設定されているか確認してください。",
                       {make_evidence(label::checked_at, kDnsTestName)}, ran_at);
  }
  if (lookup.outcome == NameLookup::Outcome::refused) {
    return make_result(id, title, DiagnosticStatus::error, "Web サイト名を IP アドレスに変換できませんでした。",
                       "DNS サーバーに到達できない、または DNS 応答が失敗している可能性があります。",
                       "ルーターを再起動し、改善しない場合は DNS 設定が自動取得になっているか確認してください。",
                       {make_evidence(label::checked_at, kDnsTestName),
                        make_evidence(label::result, non_blank_or(cap_tool_text(lookup.text), kNameNotResolved))},
                       ran_at);
  }
  return make_result(id, title, DiagnosticStatus::ok, "Web サイト名を IP アドレスに変換できました。",
                     "DNS は少なくとも基本的な名前解決に応答しています。", "次にインターネット側へ接続できるか確認します。",
                     {make_evidence(label::checked_at, kDnsTestName),
                      make_evidence(label::resolved_ip, non_blank_or(tool_field(lookup.text), "取得済み")),
                      make_evidence(label::elapsed, ms_text(elapsed))},
                     ran_at);
}

DiagnosticResult internet_reachability_item(TcpConnector& connector, HttpClient& http, ProxyReader& proxies,
                                            std::string_view ran_at, EndpointResolver resolve) {
  constexpr std::string_view id = "internet-reachability", title = "インターネット到達性";
  constexpr auto kBound = std::chrono::seconds(3);
  const auto start = MonotonicClock::now();
  const auto endpoint = resolve(std::string(kInternetHost), kInternetDnsPort);
  if (!endpoint) {
    return make_result(id, title, DiagnosticStatus::unknown, "外部接続の確認先を準備できませんでした。",
                       "アプリ内部で確認先アドレスを解決できませんでした。", "時間をおいて再診断してください。",
                       {make_evidence(label::checked_at, internet_target(kInternetDnsPort))}, ran_at);
  }
  // 443 tells a network that only blocks outside DNS from one without a way
  // out; it runs beside 53 so the pair costs no more than one attempt.
  Ipv4Endpoint https = *endpoint;
  https.port = kInternetHttpsPort;
  auto secure = std::async(std::launch::async, [&connector, https, kBound] { return connector.connect(https, kBound); });
  const auto connected = connector.connect(*endpoint, kBound);
  const auto elapsed = elapsed_ms(start);

  DiagnosticResult item;
  if (connected) {
    item = make_result(id, title, DiagnosticStatus::ok, "外部ネットワークへ接続できました。",
                       "DNS サービスとして広く使われる外部アドレスへの TCP 接続に成功しました。",
                       "基本的なインターネット到達性は確認できています。",
                       {make_evidence(label::checked_at, internet_target(kInternetDnsPort)), make_evidence(label::method, "TCP 接続"),
                        make_evidence(label::elapsed, ms_text(elapsed))},
                       ran_at);
  } else {
    std::vector<EvidenceItem> evidence = {make_evidence(label::checked_at, internet_target(kInternetDnsPort)), make_evidence(label::method, "TCP 接続"),
                                          make_evidence(label::result, connected.error())};
    const auto secure_connected = secure.get();
    if (!secure_connected) {
      evidence.push_back(make_evidence(label::further_check, internet_target(kInternetHttpsPort) + ": " + secure_connected.error()));
      // Where a proxy is the only way out, the test page through it decides.
      if (const auto proxy = proxies.proxy_for(kConnectTestHost, kConnectTestPath, kBound)) {
        const auto answer = http.get_through(*proxy, std::string(kConnectTestHost), kConnectTestPath, kBound);
        evidence.push_back(make_evidence(label::proxy, proxy_text(*proxy)));
        evidence.push_back(
            make_evidence(label::proxy_check, answer ? answer_text(*answer) : http_failure_text(answer.error())));
        if (answer && is_connect_test_answer(*answer)) {
          return make_result(id, title, DiagnosticStatus::warning, "プロキシ経由でインターネットに接続する環境です。",
                             "外部アドレスへの直接の TCP 接続は遮断されていますが、設定されたプロキシ経由で"
                             "接続テストの応答を確認できました。会社のネットワークでよくある構成です。",
                             "Web の利用には通常影響ありません。プロキシを使わないアプリが通信できない場合は、"
                             "ネットワーク管理者に確認してください。",
                             std::move(evidence), ran_at);
        }
      }
      return make_result(id, title, DiagnosticStatus::error, "外部ネットワークへ接続できませんでした。",
                         "ルーターまでは到達できても、インターネット側へ出られない状態の可能性があります。",
                         "ONU またはモデムのランプを確認し、プロバイダーの障害情報も確認してください。",
                         std::move(evidence), ran_at);
    }
    evidence.push_back(make_evidence(label::further_check, internet_target(kInternetHttpsPort) + " (HTTPS) に TCP 接続できました"));
    item = make_result(id, title, DiagnosticStatus::warning,
                       "インターネットには接続できますが、DNS 用のポート (53) への直接接続は遮断されています。",
                       "会社や工場のネットワークでは、外部の DNS サーバーへの直接接続が遮断されていることがよくあります。"
                       "Web の利用には通常影響ありません。",
                       "Web サイトが開けない場合は、ネットワーク管理者に DNS とプロキシの設定を確認してください。",
                       std::move(evidence), ran_at);
  }

  // A way out exists; a login page in the way still keeps the web from the worker.
  // When 53 connected, the page is fetched while 443 may still be trying;
  // that answer is no longer needed, only waited for.
  const auto answer = http.get(std::string(kConnectTestHost), kConnectTestPath, kBound);
  if (secure.valid()) secure.wait();
  if (!answer) {
    item.evidence.push_back(make_evidence(label::further_check, "接続テスト: " + http_failure_text(answer.error())));
    return item;
  }
  if (is_connect_test_answer(*answer)) return item;
  item.status = DiagnosticStatus::warning;
  item.summary = "ログインが必要なネットワーク (キャプティブポータル) の可能性があります。";
  item.details =
      "外部への TCP 接続はできましたが、接続テストの応答が本来の内容と違いました。"
      "ホテルやゲスト用のネットワークでは、ログインするまで Web ページがログインページに置き換えられます。";
  item.suggestion = "ブラウザーを開き、表示されるネットワークのログインページでログインを完了してください。";
  item.evidence.push_back(make_evidence(label::further_check, "接続テスト: " + answer_text(*answer)));
  return item;
}

}  // namespace korrin
