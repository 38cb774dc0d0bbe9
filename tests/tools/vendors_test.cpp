// The vendor look-up over a table built from a small registry fixture, and
// the embedded table against the installed registry files themselves.
#include "tools/vendors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>

#include "support/fixtures.hpp"

namespace korrin {

// Built from tests/fixtures/vendors by the same script as the embedded table.
PackedVendorTable fixture_vendor_table();

namespace {

const VendorTable& fixture_table() {
  static const VendorTable table(fixture_vendor_table());
  return table;
}

TEST(Vendors, LookUpOverTheFixtureRegistry) {
  const std::optional<std::string> none;
  const std::string local(kLocallyAdministered);
  const struct {
    const char* address;
    std::optional<std::string> vendor;
  } cases[] = {
      // MA-S inside MA-M inside MA-L: the longest prefix wins.
      {"70-b3-d5-a1-f0-01", "Small \"Block\" KK"},
      {"70-b3-d5-a1-ff-ff", "Small \"Block\" KK"},
      {"70-b3-d5-a2-00-00", "Mid Block Co."},
      {"70-b3-d5-af-ff-ff", "Mid Block Co."},
      {"70-b3-d5-b0-00-00", "IEEE Registration Authority"},
      {"70-b3-d5-00-00-00", "IEEE Registration Authority"},
      {"70-b3-d6-a1-f0-01", none},
      {"00-1a-2b-80-00-01", "Example Networks, Inc."},
      {"00-1a-2b-7f-ff-ff", "Example Networks, Inc."},
      {"3c-5a-37-00-00-01", "Example Networks, Inc."},
      {"f8-a2-d6-12-34-56", "株式会社サンプル電機"},
      // A prefix listed twice: the first listing.
      {"00-01-c8-00-00-01", "First Listed Corp."},
      // Every separator and letter case that arp and netsh print.
      {"00:1a:2b:3c:4d:5e", "Example Networks, Inc."},
      {"00:1A:2B:3C:4D:5E", "Example Networks, Inc."},
      {"00-1A-2B-3C-4D-5E", "Example Networks, Inc."},
      {"00-1a-2B-3c-4D-5e", "Example Networks, Inc."},
      // Locally administered, even under a registered prefix; multicast and
      // broadcast name no maker.
      {"02-1a-7c-4e-00-01", local},
      {"72:b3:d5:a1:f0:01", local},
      {"DA-A1-19-00-00-01", local},
      {"01-00-5e-00-00-16", none},
      {"33:33:00:00:00:01", none},
      {"71-b3-d5-a1-f0-01", none},
      {"ff-ff-ff-ff-ff-ff", none},
      {"FF:FF:FF:FF:FF:FF", none},
      {"00-00-00-00-00-01", none},
      // Malformed.
      {"", none},
      {"00-1a-2b-3c-4d", none},
      {"00-1a-2b-3c-4d-5e-6f", none},
      {"00-1a-2b-3c-4d-5g", none},
      {"00-1a:2b-3c-4d-5e", none},
      {"00:1a:2b:3c:4d-5e", none},
      {"001a.2b3c.4d5e", none},
      {"001a2b3c4d5e", none},
      {"00_1a_2b_3c_4d_5e", none},
      {" 00-1a-2b-3c-4d-5e", none},
      {"00-1a-2b-3c-4d-5e ", none},
      {"0-1a-2b-3c-4d-5e0", none},
      {"00--1a-2b-3c-4d-5", none},
      {"+0-1a-2b-3c-4d-5e", none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vendor_of(fixture_table(), c.address), c.vendor) << c.address;
  }
}

TEST(Vendors, TableHoldsEachPrefixAndEachNameOnce) {
  // Eight prefixes (one listed twice), six names (one shared by three prefixes in two files).
  EXPECT_EQ(fixture_table().prefix_count(), 8u);
  EXPECT_EQ(fixture_table().name_count(), 6u);

  const json answer = to_json(lookup_vendors(
      fixture_table(), {"00-1a-2b-00-00-01", "ff-ff-ff-ff-ff-ff", "0a:00:27:5d:11:e8", "bad", "70:B3:D5:A1:F0:01"}));
  EXPECT_EQ(answer.dump(), R"({"vendors":["Example Networks, Inc.",null,"ローカル管理アドレス",null,"Small \"Block\" KK"]})");
  EXPECT_EQ(to_json(lookup_vendors(fixture_table(), {})).dump(), R"({"vendors":[]})");
}

TEST(Vendors, DamagedStreamIsRefused) {
  const PackedVendorTable good = fixture_vendor_table();
  const PackedVendorTable damaged[] = {
      {good.data, good.size - 1, good.raw_size},
      {good.data, good.size, good.raw_size + 1},
      {good.data, good.size, good.raw_size - 1},
  };
  for (const auto& packed : damaged) EXPECT_THROW(VendorTable{packed}, std::runtime_error);
}

// One registry file: rows of fields, quoted fields may hold commas, doubled
// quotes and line breaks.
std::vector<std::vector<std::string>> read_csv(const std::string& path) {
  const std::string text = testing::read_bytes(path);
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\n') {
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
    } else if (c != '\r') {
      field += c;
    }
  }
  if (!field.empty() || !rows.back().empty()) rows.back().push_back(field);
  if (rows.back().empty()) rows.pop_back();
  rows.erase(rows.begin());  // the header
  return rows;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string address_text(std::uint64_t value, char separator) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int shift = 40; shift >= 0; shift -= 8) {
    if (!out.empty()) out += separator;
    out += digits[(value >> (shift + 4)) & 0xF];
    out += digits[(value >> shift) & 0xF];
  }
  return out;
}

TEST(Vendors, EmbeddedTableAnswersAsTheInstalledRegistry) {
  // The registry as the package lists it: (bits, prefix) -> first name.
  std::map<std::pair<unsigned, std::uint64_t>, std::string> registry;
  std::map<std::string, int> large_blocks;  // MA-L prefixes per name
  std::vector<std::uint64_t> probes;
  const struct {
    const char* file;
    unsigned bits;
  } files[] = {{"oui.csv", 24}, {"mam.csv", 28}, {"oui36.csv", 36}};
  for (const auto& f : files) {
    const auto rows = read_csv(std::string(KORRIN_IEEE_DATA) + "/" + f.file);
    ASSERT_GT(rows.size(), 1000u) << f.file;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_GE(rows[i].size(), 3u) << f.file << " row " << i;
      const std::string name = trimmed(rows[i][2]);
      if (name.empty()) continue;
      const std::uint64_t prefix = std::stoull(rows[i][1], nullptr, 16);
      registry.emplace(std::pair{f.bits, prefix}, name);
      if (f.bits == 24) ++large_blocks[name];
      // A spread of rows of every file, each probed at the start of its block.
      if (i % 401 == 0) probes.push_back(prefix << (48 - f.bits));
    }
  }
  EXPECT_EQ(embedded_vendors().prefix_count(), registry.size());

  // The organizations holding the most MA-L prefixes: the names a worker
  // sees most, one block of each probed in its middle.
  std::vector<std::pair<int, std::string>> biggest;
  for (const auto& [name, count] : large_blocks) biggest.emplace_back(count, name);
  std::sort(biggest.rbegin(), biggest.rend());
  for (std::size_t i = 0; i < 5; ++i) {
    for (const auto& [key, name] : registry) {
      if (key.first == 24 && name == biggest[i].second) {
        probes.push_back(key.second << 24 | 0x123456);
        break;
      }
    }
  }

  ASSERT_GT(probes.size(), 100u);
  for (const auto probe : probes) {
    const auto first_octet = probe >> 40;
    std::optional<std::string> want;
    if (first_octet & 0x01) {
      want = std::nullopt;
    } else if (first_octet & 0x02) {
      want = std::string(kLocallyAdministered);
    } else {
      for (const unsigned bits : {36u, 28u, 24u}) {
        const auto it = registry.find({bits, probe >> (48 - bits)});
        if (it != registry.end()) {
          want = it->second;
          break;
        }
      }
      ASSERT_TRUE(want) << address_text(probe, ':');
    }
    EXPECT_EQ(vendor_of(embedded_vendors(), address_text(probe, '-')), want) << address_text(probe, '-');
    EXPECT_EQ(vendor_of(embedded_vendors(), address_text(probe, ':')), want) << address_text(probe, ':');
  }
}

TEST(Vendors, EmbeddedTableIsBuiltOnceForConcurrentFirstCallers) {
  std::set<const VendorTable*> seen;
  std::vector<const VendorTable*> got(4);
  std::vector<std::thread> threads;
  for (auto& slot : got) threads.emplace_back([&slot] { slot = &embedded_vendors(); });
  for (auto& t : threads) t.join();
  seen.insert(got.begin(), got.end());
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace korrin
