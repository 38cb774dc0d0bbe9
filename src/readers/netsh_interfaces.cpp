#include "readers/netsh_interfaces.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "readers/tool_run.hpp"
#include "readers/wlan_text.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

// English and Japanese keys; SSID and Rssi are ASCII in both.
std::string* field_for(WifiLinkInfo& link, std::string_view key) {
  const std::array<std::pair<std::string_view, std::string*>, 12> fields = {{
      {"State", &link.state},
      {"状態", &link.state},
      {"SSID", &link.ssid},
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
  std::size_t start = 0;
  while (start < stdout_text.size()) {
    const auto end = stdout_text.find('\n', start);
    std::string_view line = stdout_text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? stdout_text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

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
    *field = trim(line.substr(colon + 1));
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
  constexpr std::string_view word = "connected";
  if (state.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = state[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

int signal_percent(std::string_view signal) {
  while (!signal.empty() && signal.back() == '%') signal.remove_suffix(1);
  const std::string text = trim(signal);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return -1;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
    // Past the 32-bit range already; stop before the 64-bit one overflows.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return -1;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return -1;
  return static_cast<int>(value);
}

WifiLinkInfo read_wifi_link(ProcessRunner& runner) {
  const ToolRun run = runner.run_tool("netsh", {"wlan", "show", "interfaces"});
  const auto text = stdout_or_error(run);
  WifiLinkInfo failed;
  // The refusal comes on stdout, with exit code 1 as far as is known. A link
  // that was read stays read, whatever its SSID says.
  if (!text) {
    if (run && (mentions_location_permission(run->stdout_text) || mentions_location_permission(run->stderr_text))) {
      failed.location_denied = true;
    } else {
      failed.error = text.error();
    }
    return failed;
  }
  WifiLinkInfo link = parse_wlan_interfaces(*text);
  if (link.state.empty() && mentions_location_permission(*text)) {
    failed.location_denied = true;
    return failed;
  }
  return link;
}

}  // namespace korrin
