#include "readers/netsh_networks.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "readers/tool_run.hpp"
#include "readers/wlan_text.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

constexpr std::string_view kUnknown = kUnknownValue;
constexpr std::string_view kHidden = "Hidden network";
constexpr std::string_view kListing = "netsh wlan show networks mode=bssid";

bool all_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "SSID", "SSID 1", "BSSID 12": the prefix, then nothing but a number.
bool is_numbered_key(std::string_view key, std::string_view prefix) {
  if (key.substr(0, prefix.size()) != prefix) return false;
  return all_digits(trim(key.substr(prefix.size())));
}

class NetworkListParser {
 public:
  void line(std::string_view raw) {
    const std::string text = trim(raw);
    const auto colon = text.find(':');
    if (colon == std::string::npos) return;
    const std::string key = trim(std::string_view(text).substr(0, colon));
    std::string value = tool_field(trim(std::string_view(text).substr(colon + 1)));

    if (is_numbered_key(key, "SSID")) {
      finish_network();
      network_name_ = std::move(value);
      authentication_.clear();
    } else if (equals_ignoring_ascii_case(key, "Authentication") || key == "認証") {
      // Applies to the access point being read as well as to later ones.
      if (current_) current_->authentication = value;
      authentication_ = std::move(value);
    } else if (is_numbered_key(key, "BSSID")) {
      finish_network();
      if (++headers_ > kMaxReadNetworks) {
        done_ = true;
        return;
      }
      current_ = WifiNetwork{non_blank_or(network_name_, kHidden), std::move(value), "", "", "", "", authentication_};
    } else if (current_) {
      // English and Japanese keys; some builds print the radio type as 無線の種類.
      if (key == "Signal" || key == "シグナル") {
        current_->signal = std::move(value);
      } else if (key == "Channel" || key == "チャネル") {
        current_->channel = std::move(value);
      } else if (key == "Band" || key == "バンド") {
        current_->band = std::move(value);
      } else if (key == "Radio type" || key == "無線タイプ" || key == "無線の種類") {
        current_->radio_type = std::move(value);
      }
    }
  }

  // True at the header past the bound: the rest of the text is not read.
  bool done() const { return done_; }

  std::vector<WifiNetwork> finish() {
    finish_network();
    return std::move(networks_);
  }

 private:
  void finish_network() {
    if (!current_) return;
    WifiNetwork n = std::move(*current_);
    current_.reset();
    // An access point header without an address names nothing to list.
    if (n.bssid.empty()) return;
    n.signal = non_blank_or(n.signal, kUnknown);
    n.channel = non_blank_or(n.channel, kUnknown);
    n.band = non_blank_or(n.band, kUnknown);
    n.radio_type = non_blank_or(n.radio_type, kUnknown);
    n.authentication = non_blank_or(n.authentication, kUnknown);
    networks_.push_back(std::move(n));
  }

  std::vector<WifiNetwork> networks_;
  std::size_t headers_ = 0;
  bool done_ = false;
  std::string network_name_;
  std::string authentication_;
  std::optional<WifiNetwork> current_;
};

}  // namespace

void sort_by_signal(std::vector<WifiNetwork>& networks) {
  std::vector<std::pair<std::int32_t, std::size_t>> keys;
  keys.reserve(networks.size());
  for (std::size_t i = 0; i < networks.size(); ++i) keys.emplace_back(signal_sort_value(networks[i].signal), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<WifiNetwork> sorted;
  sorted.reserve(networks.size());
  for (const auto& k : keys) sorted.push_back(std::move(networks[k.second]));
  networks = std::move(sorted);
}

const std::vector<ScanRoute>& scan_routes() {
  static const std::vector<ScanRoute> routes = {
      {"netsh", {"wlan", "show", "networks", "mode=bssid"}},
      {"powershell", {"-NoProfile", "-ExecutionPolicy", "Bypass", "-Command", std::string(kListing)}},
      {"cmd", {"/C", std::string(kListing)}},
  };
  return routes;
}

std::int32_t signal_sort_value(std::string_view signal) {
  const std::string trimmed = trim(signal);
  std::string_view s = trimmed;
  while (!s.empty() && s.back() == '%') s.remove_suffix(1);
  return parse_int32(s).value_or(-1);
}

std::vector<WifiNetwork> parse_whole_network_list(std::string_view text) {
  NetworkListParser parser;
  for (const std::string_view line : lines_of(text)) {
    parser.line(line);
    if (parser.done()) break;
  }
  auto networks = parser.finish();
  sort_by_signal(networks);
  return networks;
}

std::vector<WifiNetwork> parse_network_list(std::string_view text) {
  auto networks = parse_whole_network_list(text);
  if (networks.size() > kMaxNetworks) networks.resize(kMaxNetworks);
  return networks;
}

NetworkListRead read_network_list(ProcessRunner& runner, const ScanRoute& route) {
  const ToolRun run = runner.run_tool(route.program, route.arguments);
  const auto text = stdout_or_error(run);
  NetworkListRead read;
  read.location_denied = run.ok() && mentions_location_permission(run->stdout_text);
  if (text && text->find("SSID") != std::string::npos) read.networks = parse_whole_network_list(*text);
  return read;
}

}  // namespace korrin
