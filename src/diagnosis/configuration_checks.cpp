#include "diagnosis/configuration_checks.hpp"

#include <string>

#include "model/evidence_labels.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

const AdapterConfig& configuration_or_none(const AdapterRead& read) {
  static const AdapterConfig none;
  return read ? *read : none;
}

}  // namespace

DiagnosticResult adapter_item(const AdapterRead& read, std::string_view ran_at) {
  const AdapterConfig& adapter = configuration_or_none(read);
  constexpr std::string_view id = "adapter", title = "ネットワーク接続";
  if (!read) {
    return make_result(id, title, DiagnosticStatus::unknown, "ネットワークアダプター情報を取得できませんでした。",
                       "Windows から接続情報を読み取れませんでした。詳細: " + read.error(),
                       "アプリを再起動しても改善しない場合は、Windows のネットワーク設定画面で接続状態を確認してください。",
                       {make_evidence(label::how_checked, "Get-NetIPConfiguration")}, ran_at);
  }
  if (adapter.interface_alias.empty()) {
    return make_result(id, title, DiagnosticStatus::error, "有効なネットワーク接続が見つかりません。",
                       "Wi-Fi または有線 LAN が接続されていない可能性があります。",
                       "Wi-Fi がオンになっているか、LAN ケーブルが接続されているか確認してください。",
                       {make_evidence(label::state, "未接続")}, ran_at);
  }
  return make_result(id, title, DiagnosticStatus::ok, adapter.interface_alias + " が利用可能です。",
                     "Windows から有効なネットワークアダプターを読み取れました。",
                     "次に IP アドレスとルーター情報を確認します。",
                     {make_evidence(label::adapter, adapter.interface_alias),
                      make_evidence(label::description, adapter.interface_description),
                      make_evidence(label::state, non_blank_or(adapter.net_adapter_status, "取得済み"))},
                     ran_at);
}

DiagnosticResult ip_config_item(const AdapterRead& read, std::string_view ran_at) {
  const AdapterConfig& adapter = configuration_or_none(read);
  constexpr std::string_view id = "ip-config", title = "IP アドレス";
  const std::string& address = adapter.ipv4_address;
  if (address.empty()) {
    return make_result(id, title, DiagnosticStatus::error, "IPv4 アドレスを取得できていません。",
                       "端末がルーターからネットワーク上の住所を受け取れていない可能性があります。",
                       "Wi-Fi を一度オフにしてオンにしてください。改善しない場合はルーターの電源を確認してください。",
                       {make_evidence(label::ipv4, "未取得")}, ran_at);
  }
  // Leading bytes only, no address parse: "169.2541.0.1" is not self-assigned.
  if (address.starts_with("169.254.")) {
    return make_result(id, title, DiagnosticStatus::warning, "自動構成アドレスになっています。",
                       "169.254 で始まるアドレスは、ルーターから IP アドレスを受け取れなかった時に使われることがあります。",
                       "ルーターの電源を確認し、端末の Wi-Fi または LAN 接続をつなぎ直してください。",
                       {make_evidence(label::ipv4, address)}, ran_at);
  }
  return make_result(id, title, DiagnosticStatus::ok, "IPv4 アドレスを取得しています。",
                     "端末はネットワーク内で使う住所を取得できています。", "次にルーターへ届くか確認します。",
                     {make_evidence(label::ipv4, address),
                      make_evidence(label::prefix, non_blank_or(adapter.ipv4_prefix_length, "未取得"))},
                     ran_at);
}

DiagnosticResult gateway_item(const AdapterRead& read, std::string_view ran_at) {
  const AdapterConfig& adapter = configuration_or_none(read);
  constexpr std::string_view id = "gateway", title = "ルーター";
  if (adapter.ipv4_default_gateway.empty()) {
    return make_result(id, title, DiagnosticStatus::warning, "ルーターのアドレスが見つかりません。",
                       "インターネットへ出るためのルーター情報が取得できていません。",
                       "Wi-Fi または LAN の接続を確認し、必要に応じてルーターを再起動してください。",
                       {make_evidence(label::gateway, "未取得")}, ran_at);
  }
  return make_result(id, title, DiagnosticStatus::ok, "ルーター情報を取得しています。",
                     "端末にはインターネットへ出るためのルーターアドレスが設定されています。",
                     "続く項目で、ルーターへ実際に届くか確認します。",
                     {make_evidence(label::gateway, adapter.ipv4_default_gateway)}, ran_at);
}

DiagnosticResult dns_item(const AdapterRead& read, std::string_view ran_at) {
  const AdapterConfig& adapter = configuration_or_none(read);
  constexpr std::string_view id = "dns", title = "DNS";
  if (adapter.dns_servers.empty()) {
    return make_result(id, title, DiagnosticStatus::warning, "DNS サーバーが見つかりません。",
                       "Web サイト名を IP アドレスに変換するための情報が不足している可能性があります。",
                       "ルーターの再起動、またはネットワーク設定の DNS 自動取得を確認してください。",
                       {make_evidence(label::dns, "未取得")}, ran_at);
  }
  // The list is as long as the tool made it: one free text's worth is kept,
  // ending in "…" when cut.
  std::string servers;
  for (const auto& server : adapter.dns_servers) {
    if (servers.size() > kToolFreeTextCap) break;
    if (!servers.empty()) servers += ", ";
    servers += server;
  }
  return make_result(id, title, DiagnosticStatus::ok, "DNS サーバーが設定されています。",
                     "Web サイト名を調べるための DNS 設定を読み取れました。",
                     "続く項目で、実際に名前解決できるか確認します。",
                     {make_evidence(label::dns, tool_text(servers, kToolFreeTextCap))}, ran_at);
}

}  // namespace korrin
