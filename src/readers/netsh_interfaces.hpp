#pragma once
// The Wi-Fi link as `netsh wlan show interfaces` reports it, in English or
// Japanese.
#include <string>
#include <string_view>

#include "base/expected.hpp"
#include "model/wifi_records.hpp"
#include "system/process.hpp"

namespace korrin {

// The "Key : value" lines of netsh's output, one block per interface (from
// its Name line): the first connected interface, else the last one listed.
WifiLinkInfo parse_wlan_interfaces(std::string_view stdout_text);

// "connected" in any letter case, or Japanese 接続されました; nothing else.
bool is_connected_state(std::string_view state);

// The signal as a whole percent ("85%" gives 85); -1 when it does not read.
int signal_percent(std::string_view signal);

// The link read, or why netsh could not read it.
using WifiLinkRead = Expected<WifiLinkInfo>;

// Runs netsh wlan show interfaces; a start failure or non-zero exit is a
// failure, the location-permission refusal a record with location_denied.
WifiLinkRead read_wifi_link(ProcessRunner& runner);

}  // namespace korrin
