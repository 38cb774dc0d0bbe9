#include "diagnosis/wifi_check.hpp"

#include "model/evidence_labels.hpp"
#include "system/text.hpp"
#include "readers/wlan_text.hpp"

namespace korrin {

DiagnosticResult wifi_item(const WifiLinkRead& read, std::string_view ran_at) {
  constexpr std::string_view id = "wifi", title = "Wi-Fi 状態";
  if (!read) {
    return make_result(id, title, DiagnosticStatus::unknown, "Wi-Fi 情報を取得できませんでした。",
                       "Wi-Fi 情報の読み取りに失敗しました。詳細: " + read.error(),
                       "有線接続中の場合は問題ありません。Wi-Fi 利用中の場合は Windows の Wi-Fi 設定を確認してください。",
                       {make_evidence(label::how_checked, "netsh wlan show interfaces")}, ran_at);
  }
  const WifiLinkInfo& link = *read;
  if (link.location_denied) {
    auto refused = make_result(id, title, DiagnosticStatus::warning,
                       "位置情報へのアクセスがオフのため、Wi-Fi 情報を読み取れませんでした。",
                       "位置情報へのアクセスがオフになっているため、Windows が Wi-Fi 情報の読み取りを許可しませんでした。",
                       std::string(kLocationSettingsPath),
                       {make_evidence(label::how_checked, "netsh wlan show interfaces"),
                        make_evidence(label::cause, "位置情報のアクセス許可がありません")},
                       ran_at);
    refused.cause = kCauseLocationPermission;
    return refused;
  }
  if (!is_connected_state(link.state)) {
    return make_result(id, title, DiagnosticStatus::unknown, "Wi-Fi 接続は確認できませんでした。",
                       "有線 LAN を利用しているか、Wi-Fi に接続されていない可能性があります。",
                       "Wi-Fi を利用したい場合は、画面右下の Wi-Fi アイコンから接続状態を確認してください。",
                       {make_evidence(label::state, non_blank_or(link.state, "未接続または未取得"))}, ran_at);
  }
  const int percent = signal_percent(link.signal);
  const DiagnosticStatus status = percent >= 70   ? DiagnosticStatus::ok
                                  : percent >= 40 ? DiagnosticStatus::warning
                                                  : DiagnosticStatus::error;
  const std::string_view summary = percent >= 70   ? "Wi-Fi の信号は良好です。"
                                   : percent >= 40 ? "Wi-Fi の信号がやや弱めです。"
                                                   : "Wi-Fi の信号が弱い状態です。";
  constexpr std::string_view missing = "未取得";
  return make_result(id, title, status, summary, "Windows から現在接続中の Wi-Fi 情報を読み取りました。",
                     "信号が弱い場合は、ルーターに近づくか、障害物の少ない場所で確認してください。",
                     {make_evidence(label::ssid, non_blank_or(link.ssid, missing)),
                      make_evidence(label::signal, non_blank_or(link.signal, missing)),
                      make_evidence(label::rssi, non_blank_or(link.rssi, missing)),
                      make_evidence(label::radio_type, non_blank_or(link.radio_type, missing)),
                      make_evidence(label::channel, non_blank_or(link.channel, missing)),
                      make_evidence(label::authentication, non_blank_or(link.authentication, missing))},
                     ran_at);
}

}  // namespace korrin
