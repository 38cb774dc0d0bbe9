// The choice of readers and the tool path's name lookup.
#include "readers/tool_readers.hpp"

#include <gtest/gtest.h>

#include "readers/system_readers.hpp"
#include "support/fakes.hpp"

namespace korrin {
namespace {

using testing::exited;
using testing::ScriptedRunner;

TEST(ReaderChoice, OnlyToolsAsksForTheTools) {
  const struct {
    std::optional<std::string_view> setting;
    ReaderChoice choice;
  } cases[] = {
      {std::nullopt, ReaderChoice::system_apis}, {"", ReaderChoice::system_apis},
      {"tools", ReaderChoice::tools},           {" TOOLS\t", ReaderChoice::tools},
      {"tool", ReaderChoice::system_apis},      {"api", ReaderChoice::system_apis},
  };
  for (const auto& c : cases) EXPECT_EQ(reader_choice_of(c.setting), c.choice) << c.setting.value_or("(unset)");
}

TEST(ToolNameLookup, OnlyADnsNameReachesTheScript) {
  for (const std::string_view name : {"example.com", "a-b.c0", "X"}) EXPECT_TRUE(is_dns_name(name)) << name;
  for (const std::string_view name : {"", "a b", "a;b", "$(calc)", "a'b", "名前.jp", "a\nb"}) {
    EXPECT_FALSE(is_dns_name(name)) << name;
    ScriptedRunner runner{exited(0, "10.0.0.1")};
    ToolReaders readers{runner};
    EXPECT_EQ(readers.lookup_name(name).outcome, NameLookup::Outcome::not_run) << name;
    EXPECT_TRUE(runner.calls.empty()) << name;
  }
  EXPECT_FALSE(is_dns_name(std::string(254, 'a')));
}

TEST(ToolNameLookup, Outcomes) {
  const struct {
    ToolRun run;
    NameLookup lookup;
  } cases[] = {
      {exited(0, " 10.77.0.53\r\n"), {NameLookup::Outcome::resolved, "10.77.0.53"}},
      {exited(1, "", " DNS name does not exist\r\n"), {NameLookup::Outcome::refused, "DNS name does not exist"}},
      {failure("not found"), {NameLookup::Outcome::not_run, "not found"}},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner{c.run};
    ToolReaders readers{runner};
    EXPECT_EQ(readers.lookup_name("example.com"), c.lookup);
  }
}

}  // namespace
}  // namespace korrin
