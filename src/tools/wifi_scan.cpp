#include "tools/wifi_scan.hpp"

#include <algorithm>
#include <future>
#include <optional>
#include <unordered_map>

#include "system/text.hpp"
#include "system/wlan_text.hpp"

namespace korrin {

namespace {

constexpr std::string_view kUnknown = "不明";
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
    std::string value = trim(std::string_view(text).substr(colon + 1));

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
  std::string network_name_;
  std::string authentication_;
  std::optional<WifiNetwork> current_;
};

// Strongest first; stable, so equal signals keep their order. The values are
// computed once per entry, not once per comparison.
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

std::string location_denied_message() {
  return "位置情報のアクセス許可がないため、Windows が周辺 Wi-Fi 情報の読み取りを許可しませんでした。" +
         std::string(kLocationSettingsPath);
}

}  // namespace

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

std::vector<WifiNetwork> parse_network_list(std::string_view text) {
  NetworkListParser parser;
  for (const std::string_view line : lines_of(text)) parser.line(line);
  auto networks = parser.finish();
  sort_by_signal(networks);
  if (networks.size() > kMaxNetworks) networks.resize(kMaxNetworks);
  return networks;
}

std::vector<WifiNetwork> merge_network_lists(const std::vector<std::vector<WifiNetwork>>& lists) {
  struct Entry {
    std::string bssid_key;
    std::int32_t signal;
    const WifiNetwork* network;
  };
  std::vector<Entry> entries;
  for (const auto& list : lists) {
    for (const auto& n : list) entries.push_back({ascii_lower(n.bssid), signal_sort_value(n.signal), &n});
  }
  // Stable, so of two equally strong copies the earlier route's is kept.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.bssid_key != b.bssid_key) return a.bssid_key < b.bssid_key;
    return a.signal > b.signal;
  });
  std::vector<WifiNetwork> merged;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && entries[i].bssid_key == entries[i - 1].bssid_key) continue;
    merged.push_back(*entries[i].network);
  }
  sort_by_signal(merged);
  if (merged.size() > kMaxNetworks) merged.resize(kMaxNetworks);
  return merged;
}

std::vector<ChannelSummary> build_channel_summary(const std::vector<WifiNetwork>& networks) {
  struct Group {
    ChannelSummary summary;
    std::int32_t best = -1;
  };
  std::vector<Group> groups;
  std::unordered_map<std::string, std::size_t> index;
  for (const auto& n : networks) {
    if (trim(n.channel).empty() || n.channel == kUnknown) continue;
    auto [it, inserted] = index.try_emplace(n.channel, groups.size());
    if (inserted) groups.push_back({ChannelSummary{n.channel, 0, std::string(kUnknown)}, -1});
    Group& g = groups[it->second];
    ++g.summary.count;
    const auto value = signal_sort_value(n.signal);
    if (value > g.best) {
      g.best = value;
      g.summary.strongest_signal = n.signal;
    }
  }
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.summary.count != b.summary.count) return a.summary.count > b.summary.count;
    if (a.best != b.best) return a.best > b.best;
    return a.summary.channel < b.summary.channel;
  });
  std::vector<ChannelSummary> summary;
  for (std::size_t i = 0; i < groups.size() && i < kMaxChannels; ++i) summary.push_back(std::move(groups[i].summary));
  return summary;
}

WifiScanResult scan_nearby_wifi(ProcessRunner& runner) {
  bool location_denied = false;
  // Every route runs even after one succeeded: each may see access points the
  // others missed, and the merge removes the repeats. They run at once and are
  // taken in route order, so the answer does not depend on which ends first.
  std::vector<std::future<ToolRun>> runs;
  for (const auto& route : scan_routes()) {
    runs.push_back(
        std::async(std::launch::async, [&runner, &route] { return runner.run_tool(route.program, route.arguments); }));
  }
  std::vector<std::vector<WifiNetwork>> lists;
  for (auto& pending : runs) {
    const auto run = pending.get();
    if (run.ok() && mentions_location_permission(run->stdout_text)) location_denied = true;
    if (!run.ok() || run->exit_code != 0) continue;
    if (run->stdout_text.find("SSID") == std::string::npos) continue;
    lists.push_back(parse_network_list(run->stdout_text));
  }
  WifiScanResult result;
  result.networks = merge_network_lists(lists);
  if (result.networks.empty()) {
    result.message = location_denied ? location_denied_message()
                                     : "Wi-Fi 情報を読み取れませんでした。WindowsのWi-Fi一覧を開いて周辺APが見えるか確認してください。";
    return result;
  }
  result.count = result.networks.size();
  result.channel_summary = build_channel_summary(result.networks);
  result.message = "周辺 Wi-Fi 情報を読み取りました。" + std::to_string(lists.size()) + "経路で確認";
  return result;
}

json to_json(const WifiNetwork& n) {
  json j = json::object();
  j["ssid"] = n.ssid;
  j["bssid"] = n.bssid;
  j["signal"] = n.signal;
  j["channel"] = n.channel;
  j["band"] = n.band;
  j["radioType"] = n.radio_type;
  j["authentication"] = n.authentication;
  return j;
}

json to_json(const ChannelSummary& s) {
  json j = json::object();
  j["channel"] = s.channel;
  j["count"] = s.count;
  j["strongestSignal"] = s.strongest_signal;
  return j;
}

json to_json(const WifiScanResult& r) {
  json j = json::object();
  j["count"] = r.count;
  json networks = json::array();
  for (const auto& n : r.networks) networks.push_back(to_json(n));
  j["networks"] = std::move(networks);
  json channels = json::array();
  for (const auto& s : r.channel_summary) channels.push_back(to_json(s));
  j["channelSummary"] = std::move(channels);
  j["message"] = r.message;
  return j;
}

}  // namespace korrin
