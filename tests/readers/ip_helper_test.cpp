// The IP helper readers' mappings from the system's terms, on both builds;
// the calls themselves are tested under wine in a site of their own.
#include "readers/ip_helper.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "readers/arp.hpp"
#include "system/text.hpp"

namespace korrin {
namespace {

AdapterConfig adapter(std::string alias, std::string status, std::string address, std::string gateway,
                      std::vector<std::string> dns) {
  return {alias, "", status, address, address.empty() ? "" : "24", gateway, dns};
}

TEST(ChooseAdapter, HighestScoreWinsAndTheLastOfEquals) {
  const auto full_a = adapter("A", "Up", "10.0.0.2", "10.0.0.1", {"10.0.0.1"});
  const auto full_b = adapter("B", "Up", "10.0.1.2", "10.0.1.1", {"10.0.1.1"});
  const auto no_gateway = adapter("C", "Up", "10.0.2.2", "", {"10.0.2.1"});
  const auto bare = adapter("D", "", "", "", {});
  const struct {
    std::vector<AdapterConfig> candidates;
    std::string chosen;
  } cases[] = {
      {{full_a, full_b}, "B"},
      {{full_b, full_a}, "A"},
      {{no_gateway, full_a}, "A"},
      {{full_a, no_gateway}, "A"},
      {{full_a, bare}, "A"},
      {{bare, adapter("E", "", "", "", {})}, "E"},
      {{bare}, "D"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_adapter(c.candidates).interface_alias, c.chosen) << c.chosen;
    EXPECT_EQ(choose_adapter(c.candidates), *std::find_if(c.candidates.begin(), c.candidates.end(), [&](const auto& a) {
      return a.interface_alias == c.chosen;
    })) << "the whole record of " << c.chosen;
  }
  EXPECT_EQ(choose_adapter({}), AdapterConfig{});
}

TEST(IpHelperMapping, AdapterStatusWordsAndTheDefaultList) {
  const struct {
    OperStatus status;
    std::string_view word;
  } words[] = {
      {OperStatus::up, "Up"},
      {OperStatus::down, "Disconnected"},
      {OperStatus::dormant, "Disconnected"},
      {OperStatus::lower_layer_down, "Disconnected"},
      {OperStatus::not_present, "Not Present"},
      {OperStatus::testing, ""},
      {OperStatus::unknown, ""},
      {static_cast<OperStatus>(99), ""},
  };
  for (const auto& w : words) {
    EXPECT_EQ(net_adapter_status_word(w.status), w.word) << static_cast<int>(w.status);
  }
  // An "Up" status is what adapter_score rewards.
  EXPECT_EQ(adapter_score(adapter("A", std::string(net_adapter_status_word(OperStatus::up)), "", "", {})), 20);

  constexpr std::uint32_t ethernet = 6, wifi = 71;
  const struct {
    std::uint32_t type;
    OperStatus status;
    bool listed;
  } list[] = {
      {ethernet, OperStatus::up, true},
      {wifi, OperStatus::up, true},
      {ethernet, OperStatus::down, false},
      {wifi, OperStatus::dormant, false},
      {ethernet, OperStatus::not_present, false},
      {kSoftwareLoopbackType, OperStatus::up, false},
      {kTunnelType, OperStatus::up, false},
  };
  for (const auto& l : list) {
    EXPECT_EQ(listed_by_default(l.type, l.status), l.listed) << l.type << " " << static_cast<int>(l.status);
  }
}

// Adapter names come from the user: a raw ESC or a 10 M-character name must
// not reach a record, as on the tool path.
TEST(IpHelperMapping, AdapterNamesKeepTheToolPathsFieldRules) {
  const std::wstring huge(10'000'000, L'ア');
  std::string kept;
  for (int i = 0; i < 84; ++i) kept += "ア";
  kept += "…";
  const struct {
    const wchar_t* name;
    std::string text;
  } cases[] = {
      {L"Wi-Fi 2", "Wi-Fi 2"},
      {L"イーサネット", "イーサネット"},
      {nullptr, ""},
      {L"", ""},
      {L"A\x1b[2J\x07\x7f\tB", "A\xEF\xBF\xBD[2J\xEF\xBF\xBD\x7f\tB"},
      {huge.c_str(), kept},
  };
  for (const auto& c : cases) EXPECT_EQ(adapter_name_text(c.name), c.text) << c.text;
  EXPECT_LE(kept.size(), kToolFieldCap);
}

TEST(IpHelperMapping, MacTextAsArpPrintsIt) {
  const struct {
    std::vector<std::uint8_t> bytes;
    std::string text;
  } cases[] = {
      {{0x02, 0x1a, 0x7c, 0x4e, 0x00, 0x79}, "02-1a-7c-4e-00-79"},
      {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "ff-ff-ff-ff-ff-ff"},
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "00-00-00-00-00-00"},
      {{}, ""},
      {{0x02, 0x1a, 0x7c, 0x4e, 0x00}, ""},
      {{0x02, 0x1a, 0x7c, 0x4e, 0x00, 0x79, 0x01, 0x02}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(neighbor_mac_text(c.bytes), c.text) << c.text;
}

SystemNeighbor entry(std::uint32_t address, std::vector<std::uint8_t> mac, NeighborState state,
                     std::string interface = "192.168.0.15", bool unreachable = false) {
  return {address, std::move(mac), state, unreachable, std::move(interface)};
}

TEST(IpHelperMapping, NeighborTableGivesTheToolPathsRows) {
  const std::vector<std::uint8_t> router = {0x02, 0x3b, 0x5d, 0x00, 0x1a, 0x01};
  const std::vector<std::uint8_t> printer = {0x4e, 0x08, 0xb1, 0x6d, 0x92, 0xc0};
  const std::vector<std::uint8_t> broadcast = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  const std::vector<SystemNeighbor> table = {
      entry(0xc0a80007, printer, NeighborState::stale),
      entry(0xc0a80001, router, NeighborState::reachable),
      entry(0xc0a800ff, broadcast, NeighborState::permanent),
      // Left out: no answer, still asking, and wine's stale-and-unreachable form of both.
      entry(0xc0a80030, {0, 0, 0, 0, 0, 0}, NeighborState::unreachable),
      entry(0xc0a80031, {0, 0, 0, 0, 0, 0}, NeighborState::incomplete),
      entry(0xc0a80032, {0, 0, 0, 0, 0, 0}, NeighborState::stale, "192.168.0.15", true),
      // Multicast and an entry without a physical address, as the tool path drops them.
      entry(0xe0000016, {}, NeighborState::permanent),
      entry(0xc0a80033, {}, NeighborState::reachable),
      // A repeat of the router, and the printer on an interface without an IPv4 address.
      entry(0xc0a80001, router, NeighborState::delay),
      entry(0xc0a80007, printer, NeighborState::probe, ""),
  };
  const std::vector<LanNeighbor> expected = {
      {"192.168.0.1", "02-3b-5d-00-1a-01", "動的", "192.168.0.15"},
      {"192.168.0.7", "4e-08-b1-6d-92-c0", "動的", "192.168.0.15"},
      {"192.168.0.255", "ff-ff-ff-ff-ff-ff", "静的", "192.168.0.15"},
  };
  EXPECT_EQ(neighbors_from_system(table), expected);
  // The same rows as arp prints them read the same on the tool path.
  const std::string arp_text =
      "\nInterface: 192.168.0.15 --- 0x9\n"
      "  192.168.0.7           4e-08-b1-6d-92-c0     動的\n"
      "  192.168.0.1           02-3b-5d-00-1a-01     動的\n"
      "  192.168.0.255         ff-ff-ff-ff-ff-ff     静的\n"
      "  224.0.0.22            01-00-5e-00-00-16     静的\n";
  EXPECT_EQ(parse_neighbor_table(arp_text), expected);

  // Without an interface address the row names it 不明, as arp's rows without a header.
  EXPECT_EQ(neighbors_from_system({entry(0xc0a80007, printer, NeighborState::reachable, "")}),
            (std::vector<LanNeighbor>{{"192.168.0.7", "4e-08-b1-6d-92-c0", "動的", "不明"}}));
}

TEST(IpHelperMapping, NeighborTableKeepsTheFiftyLowestAddresses) {
  std::vector<SystemNeighbor> table;
  for (std::uint32_t i = 60; i >= 1; --i) {
    table.push_back(entry(0x0a000000 + i, {0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(i)}, NeighborState::reachable));
  }
  const auto rows = neighbors_from_system(table);
  ASSERT_EQ(rows.size(), kMaxNeighbors);
  EXPECT_EQ(rows.front().ip_address, "10.0.0.1");
  EXPECT_EQ(rows.back().ip_address, "10.0.0.50");
}

}  // namespace
}  // namespace korrin
