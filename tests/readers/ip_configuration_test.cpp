#include "readers/ip_configuration.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "support/fakes.hpp"
#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::exited;
using testing::decoded_fixture;
using testing::ScriptedRunner;

TEST(IpConfigurationScript, IsTheExactBytes) {
  const std::vector<std::pair<int, std::string>> lines = {
      {0, ""},
      {0, "$OutputEncoding = [Console]::OutputEncoding = [System.Text.UTF8Encoding]::new()"},
      {0, "$items = Get-NetIPConfiguration | ForEach-Object {"},
      {2, "[PSCustomObject]@{"},
      {4, "InterfaceAlias = $_.InterfaceAlias"},
      {4, "InterfaceDescription = $_.InterfaceDescription"},
      {4, "NetAdapterStatus = $_.NetAdapter.Status"},
      {4, "IPv4Address = ($_.IPv4Address | Select-Object -First 1).IPAddress"},
      {4, "IPv4PrefixLength = ($_.IPv4Address | Select-Object -First 1).PrefixLength"},
      {4, "IPv4DefaultGateway = ($_.IPv4DefaultGateway | Select-Object -First 1).NextHop"},
      {4, "DnsServers = @($_.DNSServer.ServerAddresses)"},
      {2, "}"},
      {0, "}"},
      {0, "$items | ConvertTo-Json -Compress -Depth 4"},
  };
  std::string expected;
  for (const auto& [spaces, text] : lines) expected += std::string(spaces, ' ') + text + "\n";
  EXPECT_EQ(ip_configuration_script().size(), 615u);
  EXPECT_EQ(ip_configuration_script(), expected);
}

TEST(IpConfiguration, RecordedOutputs) {
  const auto one = parse_ip_configuration(decoded_fixture("ipconfig-json/one-adapter.json"));
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one->interface_alias, "Ethernet");
  EXPECT_EQ(one->ipv4_prefix_length, "24");
  EXPECT_EQ(adapter_score(*one), 100);

  // The virtual switch (70) comes first, the disconnected Ethernet (0) last.
  const auto three = parse_ip_configuration(decoded_fixture("ipconfig-json/three-adapters.json"));
  const AdapterConfig wifi{"Wi-Fi", "Intel(R) Wi-Fi 6E AX211 160MHz", "Up", "192.168.10.24", "24",
                           "192.168.10.1", {"192.168.10.1", "2001:db8:10::1"}};
  EXPECT_EQ(three, wifi);

  const auto japanese = parse_ip_configuration(decoded_fixture("ipconfig-json/japanese-alias.json"));
  ASSERT_TRUE(japanese.ok());
  EXPECT_EQ(japanese->interface_alias, "イーサネット 2");

  const auto isolated = parse_ip_configuration(decoded_fixture("ipconfig-json/null-gateway.json"));
  ASSERT_TRUE(isolated.ok());
  EXPECT_EQ(isolated->ipv4_default_gateway, "");
  EXPECT_TRUE(isolated->dns_servers.empty());
  EXPECT_EQ(adapter_score(*isolated), 60);
}

TEST(IpConfiguration, HighestScoreWinsAndTheLastOfEquals) {
  const std::string full_a = R"({"InterfaceAlias":"A","NetAdapterStatus":"Up","IPv4Address":"10.0.0.2","IPv4DefaultGateway":"10.0.0.1","DnsServers":["10.0.0.1"]})";
  const std::string full_b = R"({"InterfaceAlias":"B","NetAdapterStatus":"Up","IPv4Address":"10.0.1.2","IPv4DefaultGateway":"10.0.1.1","DnsServers":["10.0.1.1"]})";
  const std::string no_gateway = R"({"InterfaceAlias":"C","NetAdapterStatus":"Up","IPv4Address":"10.0.2.2","DnsServers":["10.0.2.1"]})";
  const struct {
    std::string output;
    std::string chosen;
  } cases[] = {
      {"[" + full_a + "," + full_b + "]", "B"},
      {"[" + full_b + "," + full_a + "]", "A"},
      {"[" + no_gateway + "," + full_a + "]", "A"},
      {"[" + full_a + "," + no_gateway + "]", "A"},
      {"[" + full_a + ",5]", "A"},
      // Two nothings: the later wins, even when it is not an object.
      {R"([{"InterfaceAlias":"D"},5])", ""},
      {R"([{"InterfaceAlias":"D"},{"InterfaceAlias":"E"}])", "E"},
  };
  for (const auto& c : cases) {
    const auto chosen = parse_ip_configuration(c.output);
    ASSERT_TRUE(chosen.ok()) << c.output;
    EXPECT_EQ(chosen->interface_alias, c.chosen) << c.output;
  }
}

TEST(IpConfiguration, Score) {
  const auto with = [](std::string status, std::string address, std::string gateway, std::vector<std::string> dns) {
    AdapterConfig a;
    a.net_adapter_status = std::move(status);
    a.ipv4_address = std::move(address);
    a.ipv4_default_gateway = std::move(gateway);
    a.dns_servers = std::move(dns);
    return adapter_score(a);
  };
  EXPECT_EQ(with("Up", "10.0.0.2", "10.0.0.1", {"10.0.0.1"}), 100);
  EXPECT_EQ(with("Up", "10.0.0.2", "", {"10.0.0.1"}), 70);
  EXPECT_EQ(with("UP", "", "", {}), 20);
  EXPECT_EQ(with("uP", "", "", {}), 20);
  EXPECT_EQ(with("Up ", "", "", {}), 0);
  EXPECT_EQ(with("Disconnected", "", "", {}), 0);
  EXPECT_EQ(with("", " ", "", {}), 40);  // not trimmed
  EXPECT_EQ(with("", "", "", {"x"}), 10);
}

TEST(IpConfiguration, FieldRules) {
  const auto a = parse_ip_configuration(
      R"({"InterfaceAlias":" Wi-Fi ","InterfaceDescription":null,"NetAdapterStatus":true,)"
      R"("IPv4Address":["10.0.0.2"],"IPv4PrefixLength":24,"IPv4DefaultGateway":{"x":1},)"
      R"("DnsServers":["fe80::1","",5,null,["x"],"192.168.1.1"]})");
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a->interface_alias, " Wi-Fi ");
  EXPECT_EQ(a->interface_description, "");
  EXPECT_EQ(a->net_adapter_status, "true");
  EXPECT_EQ(a->ipv4_address, "");
  EXPECT_EQ(a->ipv4_prefix_length, "24");
  EXPECT_EQ(a->ipv4_default_gateway, "");
  EXPECT_EQ(a->dns_servers, (std::vector<std::string>{"fe80::1", "192.168.1.1"}));

  const auto b = parse_ip_configuration(R"({"IPv4PrefixLength":null,"DnsServers":"192.168.1.1","interfacealias":"x"})");
  EXPECT_EQ(b, AdapterConfig{});
}

// Raw controls become U+FFFD and each field is cut at 256 bytes where it is
// read (two fields of 400 KiB: the output itself stays within the read limit).
TEST(IpConfiguration, ControlsReplacedAndFieldsCapped) {
  const std::string huge(400u << 10, 'A');
  const auto a = parse_ip_configuration(R"({"InterfaceAlias":")" + huge + R"(","InterfaceDescription":"a\u0000b\u001bc",)"
                                        R"("DnsServers":[")" + huge + R"("]})");
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_EQ(a->interface_alias, std::string(253, 'A') + "…");
  EXPECT_EQ(a->interface_description, "a\uFFFDb\uFFFDc");
  EXPECT_EQ(a->dns_servers, std::vector<std::string>{std::string(253, 'A') + "…"});
}

TEST(IpConfiguration, NoCandidateIsNoAdapterWithoutError) {
  for (const std::string output : {"[]", "null", "\"Wi-Fi\"", "5", "true", " \r\n[]\r\n"}) {
    EXPECT_EQ(parse_ip_configuration(output), AdapterConfig{}) << output;
  }
}

TEST(IpConfiguration, UnreadableOutputIsAParseError) {
  for (const std::string output : {"", "\r\n", "[{}] x", "{\"InterfaceAlias\":", "[1e999]"}) {
    const auto a = parse_ip_configuration(output);
    ASSERT_FALSE(a.ok()) << output;
    EXPECT_TRUE(a.error().starts_with("JSON parse error: ")) << a.error();
    EXPECT_GT(a.error().size(), std::string("JSON parse error: ").size());
  }
}

TEST(IpConfiguration, DeeplyNestedOutputIsAParseError) {
  const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
  const auto a = parse_ip_configuration(R"([{"InterfaceAlias":"Wi-Fi","Extra":)" + deep + "}]");
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error(), "JSON parse error: nested deeper than 64 levels");
  // Within the bound the extra key is simply not read.
  const std::string fits = std::string(60, '[') + std::string(60, ']');
  EXPECT_EQ(parse_ip_configuration(R"([{"InterfaceAlias":"Wi-Fi","Extra":)" + fits + "}]")->interface_alias, "Wi-Fi");
}

TEST(IpConfiguration, OutputPastTheReadLimitIsNotRead) {
  // Valid JSON of an adapter and 400k empty objects: 1.2 MB, over the limit.
  std::string many = R"([{"InterfaceAlias":"Wi-Fi","IPv4Address":"192.168.10.5"})";
  for (int i = 0; i < 400'000; ++i) many += ",{}";
  many += "]";
  const auto a = parse_ip_configuration(many);
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error(), "JSON parse error: " + std::to_string(many.size()) + " bytes, more than 1048576 are not read");
  // Cut to the limit it is read as before.
  many.resize(kConfigurationReadLimit - 1);
  many.resize(many.rfind(','));
  many += "]";
  const auto cut = parse_ip_configuration(many);
  ASSERT_TRUE(cut.ok()) << cut.error();
  EXPECT_EQ(cut->interface_alias, "Wi-Fi");
}

TEST(IpConfiguration, ReadsThroughOnePowershellRun) {
  ScriptedRunner runner{exited(0, decoded_fixture("ipconfig-json/three-adapters.json"))};
  EXPECT_EQ(read_ip_configuration(runner)->interface_alias, "Wi-Fi");
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0], (testing::Invocation{"powershell", "-NoProfile", "-NonInteractive", "-ExecutionPolicy",
                                                   "Bypass", "-Command", std::string(ip_configuration_script())}));
}

TEST(IpConfiguration, ToolFailuresAreFailures) {
  const struct {
    ToolRun run;
    std::string error;
  } cases[] = {
      {failure("No such file or directory (os error 2)"), "No such file or directory (os error 2)"},
      {exited(1), ""},
      {exited(1, R"([{"InterfaceAlias":"A"}])", "  Get-NetIPConfiguration : 拒否されました\r\n"),
       "Get-NetIPConfiguration : 拒否されました"},
      {exited(1, "", std::string(16u << 20, 'e')), std::string(4096, 'e') + "… (16777216 bytes)"},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner{c.run};
    const auto a = read_ip_configuration(runner);
    ASSERT_FALSE(a.ok());
    EXPECT_EQ(a.error(), c.error);
  }
}

}  // namespace
}  // namespace korrin
