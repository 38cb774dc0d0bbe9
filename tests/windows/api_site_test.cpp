// The IP helper and DNS readers against the site api_site.sh builds (its
// addresses below); skipped outside it (KORRIN_SITE unset), so the binary
// also runs on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "readers/ip_helper.hpp"
#include "readers/name_lookup.hpp"
#include "support/environment.hpp"

namespace korrin {
namespace {

using testing::get_environment;

class ApiSite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!get_environment("KORRIN_SITE")) GTEST_SKIP() << "only in the site of api_site.sh";
  }
};

TEST_F(ApiSite, IpConfigurationIsThePcsInterface) {
  const auto read = read_ip_configuration_api();
  ASSERT_TRUE(read.ok()) << read.error();
  // Wine names an interface by its Linux name, as alias and as description
  // alike. The router's end, rt0, is up too but has no gateway, and
  // loopback is left out, so pc0 is the one chosen.
  EXPECT_EQ(read->interface_alias, "pc0");
  EXPECT_EQ(read->interface_description, "pc0");
  EXPECT_EQ(read->net_adapter_status, "Up");
  EXPECT_EQ(read->ipv4_address, "10.77.0.2");
  EXPECT_EQ(read->ipv4_prefix_length, "24");
  EXPECT_EQ(read->ipv4_default_gateway, "10.77.0.1");
  EXPECT_EQ(read->dns_servers, std::vector<std::string>{"127.0.0.1"});
}

TEST_F(ApiSite, NeighborTableIsTheSitesEntries) {
  const auto read = read_neighbor_table_api();
  ASSERT_TRUE(read.ok()) << read.error();
  // 10.77.0.22 (incomplete) and 10.77.0.23 (failed) are left out; the
  // multicast entries wine adds on each interface too.
  const std::vector<LanNeighbor> expected = {
      {"10.77.0.20", "02-1a-7c-4e-00-79", "静的", "10.77.0.2"},
      {"10.77.0.21", "02-1a-7c-4e-00-7a", "動的", "10.77.0.2"},
      {"10.77.0.99", "02-00-00-00-00-99", "静的", "10.77.0.2"},
  };
  EXPECT_EQ(*read, expected);
}

TEST_F(ApiSite, NameLookupResolvesAndRefuses) {
  EXPECT_EQ(lookup_name_api("example.com"), (NameLookup{NameLookup::Outcome::resolved, "10.77.0.53"}));
  // Wine gives 9002 (server failure) for the responder's REFUSED and 123
  // (invalid name) for its NXDOMAIN, where Windows gives 9005 and 9003, and
  // has no system text for the DNS codes; so only the form is checked.
  for (const char* name : {"refused.example", "missing.example"}) {
    const auto lookup = lookup_name_api(name);
    EXPECT_EQ(lookup.outcome, NameLookup::Outcome::refused) << name << ": " << lookup.text;
    EXPECT_NE(lookup.text.find("(os error "), std::string::npos) << name << ": " << lookup.text;
  }
}

TEST_F(ApiSite, NameLookupStopsWaitingAtTheBound) {
  // The responder never answers this name, and the resolver would ask for
  // 6 s (two tries of 3 s).
  const auto start = std::chrono::steady_clock::now();
  const auto lookup = lookup_name_api("silent.example");
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(lookup.outcome, NameLookup::Outcome::refused) << lookup.text;
  EXPECT_GE(waited, kNameLookupBound - std::chrono::milliseconds(100));
  EXPECT_LT(waited, kNameLookupBound + std::chrono::seconds(1));
  // A lookup after the abandoned one still answers.
  EXPECT_EQ(lookup_name_api("example.com").outcome, NameLookup::Outcome::resolved);
}

}  // namespace
}  // namespace korrin
