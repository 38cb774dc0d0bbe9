// korrin-cli as a script would run it: a real process, its streams and status.
#include <gtest/gtest.h>

#include "support/test_paths.hpp"
#include "system/process.hpp"

namespace korrin {
namespace {

ToolOutput cli(const std::vector<std::string>& arguments) {
  SystemRunner runner;
  auto run = runner.run_tool(testing::helper_path("korrin-cli"), arguments);
  EXPECT_TRUE(run.ok()) << run.error();
  return run.ok() ? run.value() : ToolOutput{-1, "", ""};
}

TEST(Cli, AnswersFailuresAndUsage) {
  const auto health = cli({"health_check"});
  EXPECT_EQ(health.exit_code, 0);
  EXPECT_EQ(health.stdout_text.rfind(R"({"status":"ok","app":"Korrin","platform":")", 0), 0u) << health.stdout_text;
  EXPECT_EQ(health.stdout_text.back(), '\n');

  const auto with_args = cli({"health_check", R"({"x":"日本"})"});
  EXPECT_EQ(with_args.exit_code, 0);

  const auto unknown = cli({"Health_Check"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.stderr_text, "Command Health_Check not found\n");
  EXPECT_EQ(unknown.stdout_text, "");

  // Into a pipe the failure text stays UTF-8 bytes, as the answer does.
  const auto japanese = cli({"診断", R"({"対象":"ルーター"})"});
  EXPECT_EQ(japanese.exit_code, 1);
  EXPECT_EQ(japanese.stderr_text, "Command 診断 not found\n");

  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {}, {"health_check", "[]"}, {"health_check", "{"}, {"health_check", "{}", "{}"}, {"health_check", "1"}}) {
    const auto usage = cli(bad);
    EXPECT_EQ(usage.exit_code, 2) << (bad.size() > 1 ? bad[1] : "");
    EXPECT_NE(usage.stderr_text.find("usage: korrin-cli COMMAND [ARGS]"), std::string::npos);
  }
}

// --progress comes before the command: progress lines on stderr (the
// diagnosis's are checked end to end, where it may run), nothing else changes.
TEST(Cli, ProgressOptionLeavesAnswersAndFailuresAsTheyAre) {
  const auto plain = cli({"health_check"});
  const auto told = cli({"--progress", "health_check"});
  EXPECT_EQ(told.exit_code, 0);
  EXPECT_EQ(told.stdout_text, plain.stdout_text);
  EXPECT_EQ(told.stderr_text, "");  // a command without progress tells nothing

  const auto unknown = cli({"--progress", "Health_Check", "{}"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.stderr_text, "Command Health_Check not found\n");

  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--progress"}, {"health_check", "--progress"}, {"--progress", "health_check", "{}", "{}"}}) {
    const auto usage = cli(bad);
    EXPECT_EQ(usage.exit_code, 2) << bad.back();
    EXPECT_NE(usage.stderr_text.find("--progress before COMMAND"), std::string::npos) << usage.stderr_text;
  }
}

std::string nested(std::size_t levels) {
  return R"({"a":)" + std::string(levels, '[') + std::string(levels, ']') + R"(,"b":1})";
}

TEST(Cli, DeeplyNestedArgumentsGetTheUsageAnswer) {
  // Past the stack of any thread when built recursively; just under one argument's size limit.
  const auto deep = cli({"health_check", nested(65'000)});
  EXPECT_EQ(deep.exit_code, 2);
  EXPECT_NE(deep.stderr_text.find("ARGS is nested deeper than 64 levels"), std::string::npos) << deep.stderr_text;
  EXPECT_EQ(cli({"health_check", nested(65)}).exit_code, 2);
  EXPECT_EQ(cli({"health_check", nested(63)}).exit_code, 0);
}

#ifndef _WIN32
TEST(Cli, AnswerThatCannotBeWrittenIsAFailure) {
  SystemRunner runner;
  const auto run = runner.run_tool("sh", {"-c", "exec \"$0\" health_check >/dev/full", testing::helper_path("korrin-cli")});
  ASSERT_TRUE(run.ok()) << run.error();
  EXPECT_EQ(run->exit_code, 1);
  EXPECT_EQ(run->stderr_text, "korrin-cli: the answer could not be written to standard output\n");
}
#endif

}  // namespace
}  // namespace korrin
