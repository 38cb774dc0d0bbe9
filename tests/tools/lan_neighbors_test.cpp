#include "tools/lan_neighbors.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "support/fakes.hpp"
#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::decoded_fixture;
using testing::exited;
using testing::tools_of;
using testing::FakeRunner;
using testing::ToolCall;

TEST(ReadNeighborTable, RunsArpAndExplainsFailures) {
  struct Case {
    const char* name;
    std::map<std::string, ToolRun> answers;
    std::uint64_t count;
    std::string message;
  };
  const std::string rows = "Interface: 192.168.1.10 --- 0x5\n192.168.1.1 00-11-22-33-44-55 dynamic\n";
  const std::vector<Case> cases = {
      {"success", {{"arp", exited(0, rows)}}, 1, "LAN 内で既に確認済みの端末情報を読み取りました。"},
      {"success without rows", {{"arp", exited(0, "")}}, 0, "LAN 内で既に確認済みの端末情報を読み取りました。"},
      {"exit 1 with rows printed", {{"arp", exited(1, rows)}}, 0,
       "LAN 内端末情報を読み取れませんでした。終了コード 1"},
      {"negative exit code", {{"arp", exited(-1, rows)}}, 0,
       "LAN 内端末情報を読み取れませんでした。終了コード -1"},
      {"start failure", {}, 0,
       "LAN 内端末情報の読み取りに失敗しました: The system cannot find the file specified. (os error 2)"},
  };
  for (const auto& c : cases) {
    FakeRunner runner;
    runner.answers = c.answers;
    const auto result = read_neighbor_table(tools_of(runner));
    EXPECT_EQ(runner.calls, (std::vector<ToolCall>{{"arp", {"-a"}}})) << c.name;
    EXPECT_EQ(result.count, c.count) << c.name;
    EXPECT_EQ(result.devices.size(), c.count) << c.name;
    EXPECT_EQ(result.message, c.message) << c.name;
  }
}

TEST(ReadNeighborTable, JsonKeysInDeclaredOrder) {
  const LanNeighborsResult result{1, {{"192.168.1.1", "00-11-22-33-44-55", "不明", "192.168.1.10"}}, "m"};
  EXPECT_EQ(to_json(result).dump(),
            R"({"count":1,"devices":[{"ipAddress":"192.168.1.1","macAddress":"00-11-22-33-44-55",)"
            R"("entryType":"不明","interface":"192.168.1.10"}],"message":"m"})");
}

}  // namespace
}  // namespace korrin
