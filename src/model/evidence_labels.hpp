#pragma once
// Every label the checks write on their evidence, and which of them a masked
// report hides whatever the value: one list, so that a label renamed in a
// check is renamed for masking too.
#include <array>
#include <string_view>

namespace korrin::label {

inline constexpr std::string_view adapter = "アダプター";
inline constexpr std::string_view description = "説明";
inline constexpr std::string_view state = "状態";
inline constexpr std::string_view ipv4 = "IPv4";
inline constexpr std::string_view prefix = "プレフィックス";
inline constexpr std::string_view gateway = "ゲートウェイ";
inline constexpr std::string_view dns = "DNS";
inline constexpr std::string_view destination = "送信先";
inline constexpr std::string_view result = "結果";
inline constexpr std::string_view elapsed = "所要時間";
inline constexpr std::string_view checked_at = "確認先";
inline constexpr std::string_view method = "方式";
inline constexpr std::string_view resolved_ip = "取得 IP";
inline constexpr std::string_view further_check = "追加確認";
inline constexpr std::string_view how_checked = "確認方法";
inline constexpr std::string_view cause = "原因";
inline constexpr std::string_view proxy = "プロキシ";  // host:port; an address in it is masked as in any value
inline constexpr std::string_view proxy_check = "プロキシ確認";
inline constexpr std::string_view ssid = "SSID";
inline constexpr std::string_view signal = "信号";
inline constexpr std::string_view rssi = "RSSI";
inline constexpr std::string_view radio_type = "規格";
inline constexpr std::string_view channel = "チャンネル";
inline constexpr std::string_view authentication = "認証";

// Identifying fields: masked whole in a shared report.
inline constexpr std::array<std::string_view, 8> masked = {dns, ssid, ipv4, description, destination,
                                                            resolved_ip, adapter, gateway};

}  // namespace korrin::label
