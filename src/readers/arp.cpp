#include "readers/arp.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "readers/tool_run.hpp"
#include "system/ipv4.hpp"
#include "system/mac_address.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

constexpr std::string_view kUnknown = "不明";

// Up to three tokens of `line`, split at runs of white space.
std::size_t row_tokens(std::string_view line, std::array<std::string_view, 3>& tokens) {
  std::size_t found = 0;
  std::size_t i = 0;
  while (i < line.size() && found < tokens.size()) {
    if (const auto w = white_space_length_at(line, i)) {
      i += w;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && white_space_length_at(line, i) == 0) ++i;
    tokens[found++] = line.substr(start, i - start);
  }
  return found;
}

// The first usable address among the tokens of a header line, split at every
// white-space character and every ":".
std::optional<std::string_view> header_address(std::string_view line) {
  std::size_t start = 0;
  for (std::size_t i = 0;; ) {
    std::size_t width = 0;
    if (i < line.size()) width = line[i] == ':' ? 1 : white_space_length_at(line, i);
    if (i >= line.size() || width > 0) {
      const auto token = line.substr(start, i - start);
      if (is_usable_unicast_ipv4(token)) return token;
      if (i >= line.size()) return std::nullopt;
      i += width;
      start = i;
    } else {
      ++i;
    }
  }
}

// The MAC as one number with its separator in bit 48: equal keys mean texts
// equal when letter case is ignored.
std::optional<std::uint64_t> mac_key(std::string_view text) {
  const auto value = parse_mac_address(text);
  if (!value) return std::nullopt;
  return *value | (text[2] == '-' ? (std::uint64_t{1} << 48) : 0);
}

struct Row {
  std::uint32_t address;
  std::uint64_t mac;
  std::size_t order;
  const NeighborRow* text;
};

}  // namespace

bool is_usable_unicast_ipv4(std::string_view text) {
  const auto a = parse_ipv4(text);
  if (!a) return false;
  const auto& q = *a;
  if (q[0] == 0 && q[1] == 0 && q[2] == 0 && q[3] == 0) return false;
  if (q[0] == 255 && q[1] == 255 && q[2] == 255 && q[3] == 255) return false;
  return q[0] < 224 || q[0] > 239;
}

std::vector<LanNeighbor> parse_neighbor_table(std::string_view text) {
  std::vector<NeighborRow> rows;
  std::string_view interface;
  for (const std::string_view line : lines_of(text)) {
    if (line.find("---") != std::string_view::npos) {
      // A header without a readable address keeps the interface: a localized
      // dashed rule under the headings must not lose it.
      if (const auto address = header_address(line)) interface = *address;
    } else {
      std::array<std::string_view, 3> tokens;
      const auto n = row_tokens(line, tokens);
      if (n >= 2) rows.push_back({tokens[0], tokens[1], n >= 3 ? tokens[2] : kUnknown, interface});
    }
  }
  return ordered_neighbors(rows);
}

std::vector<LanNeighbor> ordered_neighbors(const std::vector<NeighborRow>& table) {
  std::vector<Row> rows;
  for (const NeighborRow& row : table) {
    if (!is_usable_unicast_ipv4(row.ip_address)) continue;
    if (const auto mac = mac_key(row.mac_address)) {
      const auto a = *parse_ipv4(row.ip_address);
      const std::uint32_t value = (std::uint32_t{a[0]} << 24) | (std::uint32_t{a[1]} << 16) |
                                  (std::uint32_t{a[2]} << 8) | std::uint32_t{a[3]};
      rows.push_back({value, *mac, rows.size(), &row});
    }
  }

  // One row per address and MAC, the first in the output kept, even when the
  // same address shows another MAC in between (two sorts, never a pairwise scan).
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.address != b.address) return a.address < b.address;
    if (a.mac != b.mac) return a.mac < b.mac;
    return a.order < b.order;
  });
  rows.erase(std::unique(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.address == b.address && a.mac == b.mac; }),
             rows.end());
  const std::size_t kept = std::min(rows.size(), kMaxNeighbors);
  // Same addresses stay in order of appearance; only the lowest 50 need it.
  std::partial_sort(rows.begin(), rows.begin() + kept, rows.end(), [](const Row& a, const Row& b) {
    if (a.address != b.address) return a.address < b.address;
    return a.order < b.order;
  });

  std::vector<LanNeighbor> devices;
  devices.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const NeighborRow& r = *rows[i].text;
    // Address, MAC and interface are checked shapes; the type is any word.
    devices.push_back({std::string(r.ip_address), std::string(r.mac_address), tool_field(r.entry_type),
                       non_blank_or(r.interface, kUnknown)});
  }
  return devices;
}

Expected<std::vector<LanNeighbor>> read_arp_table(ProcessRunner& runner) {
  const ToolRun run = runner.run_tool("arp", {"-a"});
  const auto text = stdout_or_error(run);
  if (!text) {
    if (run) return failure("LAN 内端末情報を読み取れませんでした。" + exit_code_text(run->exit_code));
    return failure("LAN 内端末情報の読み取りに失敗しました: " + text.error());
  }
  return parse_neighbor_table(*text);
}

}  // namespace korrin
