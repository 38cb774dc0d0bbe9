#pragma once
// What both netsh wlan readers share: the refusal Windows prints while
// location access is off, and where the worker lifts it.
#include <string_view>

namespace korrin {

// Since Windows 11 24H2 netsh wlan answers nothing but this message while
// location access is off. Matched loosely, in English and Japanese: the
// wording varies by build.
bool mentions_location_permission(std::string_view text);

// Where the worker turns location access on.
inline constexpr std::string_view kLocationSettingsPath =
    "設定 > プライバシーとセキュリティ > 位置情報 で「位置情報サービス」と"
    "「デスクトップ アプリに位置情報へのアクセスを許可する」をオンにしてください。";

}  // namespace korrin
