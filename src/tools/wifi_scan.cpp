#include "tools/wifi_scan.hpp"

#include <algorithm>
#include <future>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "readers/wlan_text.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

constexpr std::string_view kUnknown = kUnknownValue;

std::string location_denied_message() {
  return "位置情報のアクセス許可がないため、Windows が周辺 Wi-Fi 情報の読み取りを許可しませんでした。" +
         std::string(kLocationSettingsPath);
}

// The BSSID of a link that is connected and names one; nothing otherwise.
std::optional<std::string> connected_bssid(const WifiLinkRead& link) {
  if (!link || !is_connected_state(link->state) || link->bssid.empty()) return std::nullopt;
  return link->bssid;
}

}  // namespace

std::vector<WifiNetwork> merge_network_lists(const std::vector<std::vector<WifiNetwork>>& lists) {
  return merge_and_count(lists).networks;
}

MergedNetworks merge_and_count(const std::vector<std::vector<WifiNetwork>>& lists) {
  struct Entry {
    std::string bssid_key;
    std::int32_t signal;
    const WifiNetwork* network;
  };
  std::vector<Entry> entries;
  std::unordered_set<std::string> seen;
  for (const auto& list : lists) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string key = ascii_lower(list[i].bssid);
      if (i < kMaxNetworks) entries.push_back({key, signal_sort_value(list[i].signal), &list[i]});
      seen.insert(std::move(key));
    }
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
  return {std::move(merged), seen.size()};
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

WifiScanResult scan_nearby_wifi(NetworkReaders& readers, bool fresh) {
  // The link is read beside the access points, so the connected access point
  // is the one of this survey, not of an earlier diagnosis.
  auto link = std::async(std::launch::async, [&readers] { return readers.wifi_link(); });
  const SurveyRead survey = readers.access_points(fresh);
  const bool location_denied = survey.location_denied;
  const auto& lists = survey.lists;
  WifiScanResult result;
  auto merged = merge_and_count(lists);
  result.networks = std::move(merged.networks);
  result.total_seen = merged.total_seen;
  result.connected_bssid = connected_bssid(link.get());
  if (result.networks.empty()) {
    if (location_denied) {
      result.message = location_denied_message();
      result.cause = kCauseLocationPermission;
    } else {
      result.message = "Wi-Fi 情報を読み取れませんでした。Windows の Wi-Fi 一覧を開いて周辺のアクセスポイントが見えるか確認してください。";
    }
    return result;
  }
  result.count = result.networks.size();
  result.channel_summary = build_channel_summary(result.networks);
  result.message = "周辺 Wi-Fi 情報を読み取りました (" + std::to_string(lists.size()) + " 通りの方法で確認)";
  return result;
}

}  // namespace korrin
