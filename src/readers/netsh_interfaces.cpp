#include "readers/netsh_interfaces.hpp"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "readers/tool_run.hpp"
#include "readers/wlan_text.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

// English and Japanese keys; SSID, BSSID and Rssi are ASCII in both. Windows
// 11 24H2 names the BSSID line "AP BSSID", older releases "BSSID".
std::string* field_for(WifiLinkInfo& link, std::string_view key) {
  const std::array<std::pair<std::string_view, std::string*>, 14> fields = {{
      {"State", &link.state},
      {"状態", &link.state},
      {"SSID", &link.ssid},
      {"AP BSSID", &link.bssid},
      {"BSSID", &link.bssid},
      {"Signal", &link.signal},
      {"シグナル", &link.signal},
      {"Rssi", &link.rssi},
      {"Radio type", &link.radio_type},
      {"無線の種類", &link.radio_type},
      {"Channel", &link.channel},
      {"チャネル", &link.channel},
      {"Authentication", &link.authentication},
      {"認証", &link.authentication},
  }};
  for (const auto& [name, field] : fields) {
    if (key == name) return field;
  }
  return nullptr;
}

std::string without_spaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

WifiLinkInfo parse_wlan_interfaces(std::string_view stdout_text) {
  // One block per interface, so the fields of a USB adapter and the built-in
  // one never mix; lines before the first Name line belong to the first block.
  std::vector<WifiLinkInfo> blocks(1);
  bool block_has_fields = false;
  for (const std::string_view line : lines_of(stdout_text)) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string key = trim(line.substr(0, colon));
    if (key == "Name" || key == "名前") {
      if (block_has_fields) blocks.emplace_back();
      block_has_fields = false;
      continue;
    }
    WifiLinkInfo& link = blocks.back();
    std::string* field = field_for(link, key);
    if (field == nullptr) continue;
    *field = tool_field(trim(line.substr(colon + 1)));
    if (field == &link.signal) *field = without_spaces(std::move(*field));
    block_has_fields = true;
  }
  for (const auto& link : blocks) {
    if (is_connected_state(link.state)) return link;
  }
  return blocks.back();
}

bool is_connected_state(std::string_view state) {
  if (state == "接続されました") return true;
  // Exactly the nine letters, any case: "connected." and "disconnected" are not.
  return equals_ignoring_ascii_case(state, "connected");
}

int signal_percent(std::string_view signal) {
  while (!signal.empty() && signal.back() == '%') signal.remove_suffix(1);
  return parse_int32(trim(signal)).value_or(-1);
}

WifiLinkRead read_wifi_link(ProcessRunner& runner) {
  const ToolRun run = runner.run_tool("netsh", {"wlan", "show", "interfaces"});
  const auto text = stdout_or_error(run);
  WifiLinkInfo denied;
  denied.location_denied = true;
  // The refusal comes on stdout, with exit code 1 as far as is known. A link
  // that was read stays read, whatever its SSID says.
  if (!text) {
    if (run && (mentions_location_permission(run->stdout_text) || mentions_location_permission(run->stderr_text))) {
      return denied;
    }
    return failure(text.error());
  }
  WifiLinkInfo link = parse_wlan_interfaces(*text);
  if (link.state.empty() && mentions_location_permission(*text)) return denied;
  return link;
}

}  // namespace korrin
