#include "readers/arp.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::decoded_fixture;

std::vector<std::string> addresses(const std::vector<LanNeighbor>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.ip_address);
  return out;
}

TEST(ParseNeighborTable, RecordedEnglishOutput) {
  const std::vector<LanNeighbor> expected = {
      {"172.22.175.255", "ff-ff-ff-ff-ff-ff", "static", "172.22.160.1"},
      {"192.168.10.1", "02-1a-7c-4e-00-01", "dynamic", "192.168.10.24"},
      {"192.168.10.12", "3e-a1-55-09-7b-c2", "dynamic", "192.168.10.24"},
      {"192.168.10.31", "0a-00-27-5d-11-e8", "dynamic", "192.168.10.24"},
      {"192.168.10.200", "12-6b-90-aa-04-3f", "static", "192.168.10.24"},
      {"192.168.10.255", "ff-ff-ff-ff-ff-ff", "static", "192.168.10.24"},
  };
  EXPECT_EQ(parse_neighbor_table(decoded_fixture("arp/en.txt")), expected);
  EXPECT_TRUE(parse_neighbor_table(decoded_fixture("arp/empty-en.txt")).empty());
}

TEST(ParseNeighborTable, JapaneseOutputGivesTheRowsOfTheEnglishOne) {
  // The Japanese recording, and the same table as an English system prints it.
  const std::string english =
      "\r\nInterface: 192.168.0.15 --- 0x9\r\n"
      "  Internet Address      Physical Address      Type\r\n"
      "  192.168.0.1           02-3b-5d-00-1a-01     dynamic   \r\n"
      "  192.168.0.7           4e-08-b1-6d-92-c0     dynamic   \r\n"
      "  192.168.0.21          2a-c4-7e-13-58-0d     dynamic   \r\n"
      "  192.168.0.255         ff-ff-ff-ff-ff-ff     static    \r\n"
      "  224.0.0.22            01-00-5e-00-00-16     static    \r\n"
      "  224.0.0.251           01-00-5e-00-00-fb     static    \r\n"
      "  239.255.255.250       01-00-5e-7f-ff-fa     static    \r\n"
      "  255.255.255.255       ff-ff-ff-ff-ff-ff     static    \r\n";
  const auto ja = parse_neighbor_table(decoded_fixture("arp/ja-cp932.txt"));
  const auto en = parse_neighbor_table(english);
  ASSERT_EQ(ja.size(), 4u);
  ASSERT_EQ(ja.size(), en.size());
  for (std::size_t i = 0; i < ja.size(); ++i) {
    EXPECT_EQ(ja[i].ip_address, en[i].ip_address);
    EXPECT_EQ(ja[i].mac_address, en[i].mac_address);
    EXPECT_EQ(ja[i].interface, en[i].interface);
  }
  // The entry types pass through as the runner decoded them: 動的 and 静的.
  EXPECT_EQ(ja[0].entry_type, "\uFFFD\uFFFD\uFFFDI");
  EXPECT_EQ(ja[3].entry_type, "\uFFFD\u00D3I");
}

TEST(ParseNeighborTable, RowShapesAndHeaders) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<LanNeighbor> expected;
  };
  const std::string header = "Interface: 192.168.1.10 --- 0x5\r\n";
  const std::vector<Case> cases = {
      {"header and one padded row", header + "    192.168.1.1     00-11-22-33-44-55     dynamic   \r\n",
       {{"192.168.1.1", "00-11-22-33-44-55", "dynamic", "192.168.1.10"}}},
      {"row before any header", "  192.168.1.1  00-11-22-33-44-55  dynamic\n",
       {{"192.168.1.1", "00-11-22-33-44-55", "dynamic", "不明"}}},
      {"address and MAC only; later tokens ignored; last line without line feed",
       header + "192.168.1.1 00-11-22-33-44-55\n192.168.1.2 00-11-22-33-44-56 static extra words",
       {{"192.168.1.1", "00-11-22-33-44-55", "不明", "192.168.1.10"},
        {"192.168.1.2", "00-11-22-33-44-56", "static", "192.168.1.10"}}},
      {"subnet broadcast stays; multicast, limited broadcast and 0.0.0.0 go",
       header + "192.168.1.255 ff-ff-ff-ff-ff-ff static\n224.0.0.22 01-00-5e-00-00-16 static\n"
                "239.255.255.250 01-00-5e-7f-ff-fa static\n255.255.255.255 ff-ff-ff-ff-ff-ff static\n"
                "0.0.0.0 00-00-00-00-00-00 invalid\n223.255.255.255 00-00-00-00-00-01 static\n"
                "240.0.0.1 00-00-00-00-00-02 static\n",
       {{"192.168.1.255", "ff-ff-ff-ff-ff-ff", "static", "192.168.1.10"},
        {"223.255.255.255", "00-00-00-00-00-01", "static", "192.168.1.10"},
        {"240.0.0.1", "00-00-00-00-00-02", "static", "192.168.1.10"}}},
      {"MAC forms: only six two-digit hex parts with one separator",
       header + "192.168.1.1 00-11-22-33-44 dynamic\n192.168.1.2 00-11-22-33-44-5g dynamic\n"
                "192.168.1.3 0011.2233.4455 dynamic\n192.168.1.4 00:11:22:33:44:55 dynamic\n"
                "192.168.1.5 00-11:22-33-44-55 dynamic\n192.168.1.6 00-11-22-33-44-55-66 dynamic\n"
                "192.168.1.7 0-11-22-33-44-555 dynamic\n192.168.1.8 AA-BB-CC-DD-EE-FF dynamic\n"
                "192.168.1.9 001122334455 dynamic\n192.168.1.11 00:11:22:33:44:55: dynamic\n",
       {{"192.168.1.4", "00:11:22:33:44:55", "dynamic", "192.168.1.10"},
        {"192.168.1.8", "AA-BB-CC-DD-EE-FF", "dynamic", "192.168.1.10"}}},
      {"strict addresses only",
       header + "192.168.001.001 00-11-22-33-44-55 dynamic\n192.168.1 00-11-22-33-44-55 dynamic\n"
                "192.168.1.1. 00-11-22-33-44-55 dynamic\nrouter 00-11-22-33-44-55 dynamic\n"
                "Internet Address Physical Address Type\n",
       {}},
      {"Unicode white space separates tokens",
       header + "\u3000192.168.1.1\u300000-11-22-33-44-55\u00A0dynamic\t\r\n",
       {{"192.168.1.1", "00-11-22-33-44-55", "dynamic", "192.168.1.10"}}},
      {"header address after a colon without space; a header without one keeps the interface",
       "Interface:192.168.1.10 --- 0x5\n192.168.1.1 00-11-22-33-44-55 dynamic\n----------\n"
       "192.168.1.2 00-11-22-33-44-56 dynamic\nInterface: 224.0.0.1 --- 0x6\n192.168.1.3 00-11-22-33-44-57 dynamic\n",
       {{"192.168.1.1", "00-11-22-33-44-55", "dynamic", "192.168.1.10"},
        {"192.168.1.2", "00-11-22-33-44-56", "dynamic", "192.168.1.10"},
        {"192.168.1.3", "00-11-22-33-44-57", "dynamic", "192.168.1.10"}}},
      {"a header line never yields a row", "192.168.1.1 00-11-22-33-44-55 --- 0x5\n", {}},
      {"empty output", "", {}},
      {"headers only", header + "  Internet Address      Physical Address      Type\r\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_neighbor_table(c.text), c.expected) << c.name;
}

TEST(ParseNeighborTable, NumericOrderAndRepeats) {
  EXPECT_EQ(addresses(parse_neighbor_table("192.168.1.20 00-00-00-00-00-20 d\n192.168.1.3 00-00-00-00-00-03 d\n"
                                           "10.0.0.1 00-00-00-00-00-01 d\n192.168.1.100 00-00-00-00-00-64 d\n")),
            (std::vector<std::string>{"10.0.0.1", "192.168.1.3", "192.168.1.20", "192.168.1.100"}));

  // The same device under two interfaces: once, with the first interface and
  // its entry type; MAC letter case ignored. Two MACs for one address: both,
  // in order of appearance.
  const std::string two_interfaces =
      "Interface: 192.168.1.10 --- 0x5\n192.168.1.1 00-aa-bb-cc-dd-ee dynamic\n192.168.1.2 00-00-00-00-00-01 dynamic\n"
      "Interface: 10.0.0.5 --- 0x6\n192.168.1.1 00-AA-BB-CC-DD-EE static\n192.168.1.2 00-00-00-00-00-02 dynamic\n";
  const std::vector<LanNeighbor> expected = {
      {"192.168.1.1", "00-aa-bb-cc-dd-ee", "dynamic", "192.168.1.10"},
      {"192.168.1.2", "00-00-00-00-00-01", "dynamic", "192.168.1.10"},
      {"192.168.1.2", "00-00-00-00-00-02", "dynamic", "10.0.0.5"},
  };
  EXPECT_EQ(parse_neighbor_table(two_interfaces), expected);

  // A repeat stays removed when another MAC for the address comes between.
  const std::string interleaved =
      "Interface: 10.0.0.1 --- 0x1\n10.0.0.9 00-00-00-00-00-0a d\nInterface: 10.0.0.2 --- 0x2\n10.0.0.9 00-00-00-00-00-0b d\n"
      "Interface: 10.0.0.3 --- 0x3\n10.0.0.9 00-00-00-00-00-0A d\n";
  const std::vector<LanNeighbor> expected_interleaved = {
      {"10.0.0.9", "00-00-00-00-00-0a", "d", "10.0.0.1"},
      {"10.0.0.9", "00-00-00-00-00-0b", "d", "10.0.0.2"},
  };
  EXPECT_EQ(parse_neighbor_table(interleaved), expected_interleaved);

  // Dash and colon forms of one MAC are different texts: both stay.
  EXPECT_EQ(parse_neighbor_table("10.0.0.9 00-00-00-00-00-0a d\n10.0.0.9 00:00:00:00:00:0a d\n").size(), 2u);
}

TEST(ParseNeighborTable, SixtyRowsKeepTheFiftyLowestAddresses) {
  std::string text = "Interface: 10.1.0.1 --- 0x3\n";
  for (int i = 60; i >= 1; --i) {
    char row[80];
    std::snprintf(row, sizeof row, "  10.1.0.%d   02-00-00-00-00-%02x   dynamic\n", i, i);
    text += row;
  }
  const auto rows = parse_neighbor_table(text);
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows.front().ip_address, "10.1.0.1");
  EXPECT_EQ(rows.back().ip_address, "10.1.0.50");
}

}  // namespace
}  // namespace korrin
