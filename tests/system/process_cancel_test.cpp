// cancel_tool_runs is for the end of the program and cannot be undone, so it
// has a test binary of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "support/child_process.hpp"
#include "support/temp_folder.hpp"
#include "support/test_paths.hpp"
#include "system/process.hpp"
#include "system/clock.hpp"

namespace korrin {
namespace {

// "<tool pid> <grandchild pid>" once the family child has written it.
bool read_family(const std::filesystem::path& path, unsigned long& tool, unsigned long& grandchild,
                 std::chrono::milliseconds limit) {
  const auto until = MonotonicClock::now() + limit;
  while (!std::filesystem::exists(path)) {
    if (MonotonicClock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(path);
  return static_cast<bool>(in >> tool >> grandchild);
}

TEST(CancelToolRuns, EndsRunsInProgressWithWhatTheyStartedAndRefusesLaterOnes) {
  testing::TempFolder folder;
  const auto family = folder.path() / "family";
  const std::string child = testing::helper_path("korrin-test-child");
  // Two runs at once, each a 20 s tool with a grandchild holding its pipes;
  // the limit is far beyond the test, so only the cancel can end them.
  SystemRunner runner(RunnerLimits{std::chrono::milliseconds(120'000), 1u << 20});
  auto first = std::async(std::launch::async, [&] {
    return runner.run_tool(child, {"family", testing::path_text(family), "20000"});
  });
  auto second = std::async(std::launch::async, [&] {
    return runner.run_tool(child, {"family", testing::path_text(folder.path() / "family2"), "20000"});
  });
  unsigned long tool = 0, grandchild = 0, tool2 = 0, grandchild2 = 0;
  ASSERT_TRUE(read_family(family, tool, grandchild, std::chrono::seconds(30)));
  ASSERT_TRUE(read_family(folder.path() / "family2", tool2, grandchild2, std::chrono::seconds(30)));
  ASSERT_TRUE(testing::process_is_running(tool));

  const auto cancelled_at = MonotonicClock::now();
  std::thread([] { cancel_tool_runs(); }).join();
  const auto run = first.get();
  const auto run2 = second.get();
  const auto spent = elapsed_ms(cancelled_at);
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error(), cancelled_text());
  ASSERT_FALSE(run2.ok());
  EXPECT_EQ(run2.error(), cancelled_text());
  // At once, far from the tools' 20 s; generous for a loaded machine.
  EXPECT_LT(spent, 5'000u);
  std::printf("cancelled runs returned in %llu ms\n", static_cast<unsigned long long>(spent));
  for (const unsigned long pid : {tool, grandchild, tool2, grandchild2}) {
    EXPECT_TRUE(testing::process_ends_within(pid, std::chrono::seconds(5))) << "process " << pid << " stays";
  }

  // Later runs start nothing.
  const auto later_at = MonotonicClock::now();
  const auto later = runner.run_tool(child, {"family", testing::path_text(folder.path() / "later"), "20000"});
  ASSERT_FALSE(later.ok());
  EXPECT_EQ(later.error(), cancelled_text());
  EXPECT_LT(elapsed_ms(later_at), 2'000u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "later"));
}

}  // namespace
}  // namespace korrin
