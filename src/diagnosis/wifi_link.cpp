#include "diagnosis/wifi_link.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "system/text.hpp"

namespace korrin {

namespace {

std::string* field_for(WifiLinkInfo& link, std::string_view key) {
  const std::array<std::pair<std::string_view, std::string*>, 7> fields = {{
      {"State", &link.state},
      {"SSID", &link.ssid},
      {"Signal", &link.signal},
      {"Rssi", &link.rssi},
      {"Radio type", &link.radio_type},
      {"Channel", &link.channel},
      {"Authentication", &link.authentication},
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
  WifiLinkInfo link;
  std::size_t start = 0;
  while (start < stdout_text.size()) {
    const auto end = stdout_text.find('\n', start);
    std::string_view line = stdout_text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? stdout_text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string* field = field_for(link, trim(line.substr(0, colon)));
    if (field == nullptr) continue;
    *field = trim(line.substr(colon + 1));
    if (field == &link.signal) *field = without_spaces(std::move(*field));
  }
  return link;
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
  WifiLinkInfo failed;
  if (!run) {
    failed.error = run.error();
    return failed;
  }
  if (run->exit_code != 0) {
    failed.error = cap_tool_text(trim(run->stderr_text));
    return failed;
  }
  return parse_wlan_interfaces(run->stdout_text);
}

}  // namespace korrin
