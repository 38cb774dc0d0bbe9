#include "system/process.hpp"
#include "system/tool_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#endif

#include "support/child_process.hpp"
#include "support/environment.hpp"
#include "support/temp_folder.hpp"
#include "support/test_paths.hpp"
#include "system/os_error.hpp"
#include "system/clock.hpp"
#include "system/wide.hpp"

namespace korrin {
namespace {

std::vector<std::string> split_nul(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\0') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

const std::string& child() {
  static const std::string path = testing::helper_path("korrin-test-child");
  return path;
}

TEST(SystemRunner, EveryArgumentArrivesAsExactlyOneArgument) {
  const std::string script =
      "\n$OutputEncoding = [Console]::OutputEncoding = [System.Text.UTF8Encoding]::new()\n"
      "Get-NetIPConfiguration | Select-Object @{n='A';e={$_.InterfaceAlias}} | ConvertTo-Json -Depth 4\n"
      "Write-Output \"quoted \\\"inner\\\" text\" 'single' \\\\server\\share\\ (x) [y] {z} a|b & c > d\n";
  const std::vector<std::string> arguments = {
      "-NoProfile", script, "", "a b", "trailing\\", "\"", "\\\"", "C:\\my dir\\", "イーサネット 2", "tab\there"};
  std::vector<std::string> call = {"argv"};
  call.insert(call.end(), arguments.begin(), arguments.end());
  SystemRunner runner;
  const auto run = runner.run_tool(child(), call);
  ASSERT_TRUE(run.ok()) << run.error();
  EXPECT_EQ(run->exit_code, 0);
  EXPECT_EQ(split_nul(run->stdout_text), arguments);
}

TEST(SystemRunner, MissingProgramIsAStartFailureWithTheSystemText) {
  SystemRunner runner;
  const auto run = runner.run_tool("korrin-no-such-tool", {"-a"});
  ASSERT_FALSE(run.ok());
  const std::string suffix = " (os error 2)";
  ASSERT_GT(run.error().size(), suffix.size());
  EXPECT_EQ(run.error().substr(run.error().size() - suffix.size()), suffix) << run.error();
#ifndef _WIN32
  EXPECT_EQ(run.error(), "No such file or directory (os error 2)");
#endif
  // The system's own message table, without its trailing line break.
  EXPECT_EQ(run.error(), os_error_text(2));
  EXPECT_EQ(run.error().find_first_of("\r\n"), std::string::npos);
}

TEST(SystemRunner, ExitCodeBothStreamsAndNullStdin) {
  SystemRunner runner;
  const auto failed = runner.run_tool(child(), {"exit", "3", "out text", "err text"});
  ASSERT_TRUE(failed.ok()) << failed.error();
  EXPECT_EQ(failed->exit_code, 3);
  EXPECT_EQ(failed->stdout_text, "out text");
  EXPECT_EQ(failed->stderr_text, "err text");

  const auto input = runner.run_tool(child(), {"stdin"});
  ASSERT_TRUE(input.ok()) << input.error();
  EXPECT_EQ(input->stdout_text, "0");
}

TEST(SystemRunner, LargeOutputOnBothStreamsDoesNotStall) {
  SystemRunner runner;
  const std::size_t four_mib = 4u << 20;
  const auto run = runner.run_tool(child(), {"flood", std::to_string(four_mib)});
  ASSERT_TRUE(run.ok()) << run.error();
  EXPECT_EQ(run->stdout_text.size(), four_mib);
  EXPECT_EQ(run->stderr_text.size(), four_mib);
  EXPECT_EQ(run->stdout_text.find_first_not_of('o'), std::string::npos);
}

TEST(SystemRunner, StreamsAreCappedAndTheRestDrained) {
  SystemRunner runner(RunnerLimits{std::chrono::milliseconds(30'000), 1000});
  const auto run = runner.run_tool(child(), {"flood", "300000"});
  ASSERT_TRUE(run.ok()) << run.error();
  EXPECT_EQ(run->exit_code, 0);
  EXPECT_EQ(run->stdout_text.size(), 1000u);
  EXPECT_EQ(run->stderr_text.size(), 1000u);
}

TEST(SystemRunner, ToolPastTheTimeLimitIsKilledAndReported) {
  SystemRunner runner(RunnerLimits{std::chrono::milliseconds(500), 1u << 20});
  const auto start = MonotonicClock::now();
  const auto run = runner.run_tool(child(), {"sleep", "20000"});
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error(), "timed out after 500 ms");
  // Killed, not waited for: far less than the child's 20 s.
  EXPECT_LT(elapsed_ms(start), 10'000u);
  EXPECT_EQ(time_limit_text(std::chrono::seconds(30)), "timed out after 30 s");
}

TEST(SystemRunner, ToolThatLeavesAGrandchildHoldingItsStreamsEndsWithIt) {
  // Windows ends the tool's job when it exits; POSIX waits a short grace
  // period for the pipes, then ends the process group. Either way the call
  // answers with the output well before the limit, and the sleeper is gone.
  SystemRunner runner(RunnerLimits{std::chrono::milliseconds(10'000), 1u << 20});
  const auto start = MonotonicClock::now();
  const auto run = runner.run_tool(child(), {"orphan", "read before the exit"});
  const auto spent = elapsed_ms(start);
  ASSERT_TRUE(run.ok()) << run.error();
  EXPECT_EQ(run->exit_code, 0);
  EXPECT_EQ(run->stdout_text, "read before the exit");
  EXPECT_LT(spent, 5'000u);
  std::printf("grandchild case answered in %llu ms\n", static_cast<unsigned long long>(spent));
}

TEST(SystemRunner, TimeLimitEndsTheToolAndTheGrandchildHoldingItsStreams) {
  testing::TempFolder folder;
  const auto family = folder.path() / "family";
  SystemRunner runner(RunnerLimits{std::chrono::milliseconds(1'000), 1u << 20});
  const auto start = MonotonicClock::now();
  const auto run = runner.run_tool(child(), {"family", testing::path_text(family), "20000"});
  const auto spent = elapsed_ms(start);
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error(), "timed out after 1 s");
  EXPECT_LT(spent, 10'000u);
  std::ifstream in(family);
  unsigned long tool = 0, grandchild = 0;
  ASSERT_TRUE(in >> tool >> grandchild) << "the tool did not start its grandchild in time";
  EXPECT_TRUE(testing::process_ends_within(tool, std::chrono::seconds(5)));
  EXPECT_TRUE(testing::process_ends_within(grandchild, std::chrono::seconds(5))) << "the grandchild stays";
}

TEST(SystemRunner, ToolThatClosesItsStreamsButKeepsRunningIsStillBounded) {
  SystemRunner runner(RunnerLimits{std::chrono::milliseconds(500), 1u << 20});
  const auto start = MonotonicClock::now();
  const auto run = runner.run_tool(child(), {"quiet", "20000"});
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error(), "timed out after 500 ms");
  EXPECT_LT(elapsed_ms(start), 10'000u);
}

TEST(SystemRunner, OutputIsDecodedWithReplacement) {
  SystemRunner runner;
  // "SSID" + Shift_JIS 名前 + " : 85%" + a lone continuation byte
  const auto run = runner.run_tool(child(), {"bytes", "53534944" "96BC914F" "203A20383525" "80"});
  ASSERT_TRUE(run.ok()) << run.error();
#ifdef _WIN32
  // Not UTF-8, so Windows reads it from the OEM code page, whichever this is.
  EXPECT_EQ(run->stdout_text, decode_oem_code_page("SSID\x96\xBC\x91\x4F : 85%\x80").value_or("?"));
#else
  EXPECT_EQ(run->stdout_text, "SSID\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "O : 85%\xEF\xBF\xBD");
#endif
  // Valid UTF-8 comes through as it is.
  const auto utf8 = runner.run_tool(child(), {"bytes", "E5908DE5898D"});
  ASSERT_TRUE(utf8.ok()) << utf8.error();
  EXPECT_EQ(utf8->stdout_text, "名前");
}

// Eight tools started at once from eight threads, each writing 1 MiB, while
// eight long-lived tools start beside them. A child that inherited another
// run's pipe end would hold that pipe open until it exits, and the run would
// not end with the output complete; the long-lived ones only exit once every
// writer has ended, so a leak shows as a writer that never ends.
TEST(SystemRunner, ConcurrentRunsKeepToThemselves) {
  testing::TempFolder folder;
  const std::string release = testing::path_text(folder.path() / "release");
  const std::size_t one_mib = 1u << 20;
  std::vector<std::future<ToolRun>> holders;
  std::vector<std::future<std::string>> writers;
  std::promise<void> go;
  std::shared_future<void> start = go.get_future().share();
  for (int i = 0; i < 8; ++i) {
    holders.push_back(std::async(std::launch::async, [&, start] {
      start.wait();
      SystemRunner runner;
      return runner.run_tool(child(), {"await", release});
    }));
    writers.push_back(std::async(std::launch::async, [&, start, i] {
      start.wait();
      SystemRunner runner;
      std::string problems;
      const char letter = static_cast<char>('a' + i);
      for (int round = 0; round < 3; ++round) {
        const auto run = runner.run_tool(child(), {"fill", std::to_string(one_mib), std::string(1, letter)});
        if (!run.ok()) {
          problems += run.error() + "; ";
        } else if (run->stdout_text != std::string(one_mib, letter)) {
          problems += "output of " + std::string(1, letter) + " incomplete or mixed; ";
        }
      }
      return problems;
    }));
  }
  go.set_value();
  for (auto& w : writers) {
    if (w.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "a run did not end: another child holds its pipe";
      continue;
    }
    EXPECT_EQ(w.get(), "");
  }
  std::ofstream(folder.path() / "release").put('1');
  for (auto& h : holders) {
    const auto run = h.get();
    EXPECT_TRUE(run.ok()) << run.error();
  }
}

#ifndef _WIN32
// The pipes are close-on-exec: a tool sees its own three streams only, even
// while other runs have their pipes open. A pipe is known by its inode: the
// runner's are the other runs' streams and those still open here (the cancel
// pipe). Pipes the sanitizers open for a moment without close-on-exec while
// a run starts are theirs, not the runner's, and so are those this test
// process was itself given to pass on.
namespace fs = std::filesystem;

std::map<int, std::string> pipes_listed(const std::string& text) {
  std::map<int, std::string> pipes;
  for (std::size_t at = 0, end; (end = text.find(' ', at)) != std::string::npos; at = end + 1) {
    const std::string entry = text.substr(at, end - at);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) pipes[std::stoi(entry.substr(0, eq))] = entry.substr(eq + 1);
  }
  return pipes;
}

TEST(SystemRunner, ChildrenInheritNoOtherPipes) {
  std::vector<std::future<ToolRun>> runs;
  for (int i = 0; i < 8; ++i) {
    runs.push_back(std::async(std::launch::async, [] {
      SystemRunner runner;
      return runner.run_tool(child(), {"pipes"});
    }));
  }
  std::vector<std::map<int, std::string>> seen;
  for (auto& r : runs) {
    const auto run = r.get();
    ASSERT_TRUE(run.ok()) << run.error();
    seen.push_back(pipes_listed(run->stdout_text));
    ASSERT_TRUE(seen.back().count(1) && seen.back().count(2)) << run->stdout_text;
  }
  std::set<std::string> runners;
  for (const auto& pipes : seen) {
    runners.insert(pipes.at(1));
    runners.insert(pipes.at(2));
  }
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    std::error_code error;
    const auto target = fs::read_symlink(entry.path(), error);
    const int flags = ::fcntl(fd, F_GETFD);
    if (!error && target.string().rfind("pipe:", 0) == 0 && flags >= 0 && (flags & FD_CLOEXEC)) {
      runners.insert(target.string());
    }
  }
  for (const auto& pipes : seen) {
    std::string extra;
    for (const auto& [fd, target] : pipes) {
      if (fd > 2 && runners.count(target)) extra += std::to_string(fd) + "=" + target + " ";
    }
    EXPECT_EQ(extra, "");
  }
}
#endif

// A bare program name is looked up on the absolute PATH entries only. Copies of
// the test child that print their own path lie in the current folder, in its
// "bin" and in a tools folder given by its full path.
TEST(SystemRunner, PathLookupSkipsEmptyAndRelativeEntries) {
#ifdef _WIN32
  const std::string exe = ".exe", sep = ";";
#else
  const std::string exe, sep = ":";
#endif
  testing::TempFolder folder;
  namespace fs = std::filesystem;
  const fs::path current = folder.path() / "current", tools = folder.path() / "tools";
  fs::create_directories(current / "bin");
  fs::create_directories(tools);
  const std::string probe = "korrin-path-probe";
  for (const auto& dir : {current, current / "bin", tools}) {
    fs::copy_file(testing::utf8_path(child()), dir / (probe + exe));
  }
  const std::string tools_dir = testing::path_text(tools);
  const std::string current_dir = testing::path_text(current);
  struct Case {
    std::string path;
    std::string found_in;  // empty: not found
  };
  std::vector<Case> cases = {
      {"", ""},
      {".", ""},
      {"bin", ""},
      {"./bin", ""},
      {sep, ""},
      {sep + tools_dir, tools_dir},
      {"." + sep + "bin" + sep + tools_dir, tools_dir},
      // An absolute entry is taken as given, even when it names the current folder.
      {current_dir, current_dir},
#ifdef _WIN32
      {".\\bin", ""},
      {"\"" + tools_dir + "\"", tools_dir},
      // Relative to the current folder of a drive, or to the current drive's root.
      {current_dir.substr(0, 2) + "bin", ""},
      {current_dir.substr(2) + "\\bin", ""},
#endif
  };
  const fs::path saved_current = fs::current_path();
  fs::current_path(current);
  const auto saved_path = testing::get_environment("PATH");
  for (const auto& c : cases) {
    std::string path = c.path;
#ifdef _WIN32
    // Wine starts programs unreliably without its own folder on PATH; it
    // holds no probe.
    wchar_t system[MAX_PATH];
    path += ";" + narrow(std::wstring(system, GetSystemDirectoryW(system, MAX_PATH)));
#endif
    testing::set_environment("PATH", path);
    SystemRunner runner;
    const auto run = runner.run_tool(probe, {"self"});
    testing::set_environment("PATH", saved_path);
    if (c.found_in.empty()) {
      EXPECT_FALSE(run.ok()) << "PATH=" << path << " ran " << (run.ok() ? run->stdout_text : "");
      if (!run.ok()) {
        EXPECT_EQ(run.error(), os_error_text(2)) << "PATH=" << path;
      }
    } else {
      ASSERT_TRUE(run.ok()) << "PATH=" << path << ": " << run.error();
      EXPECT_EQ(fs::canonical(testing::utf8_path(run->stdout_text)),
                fs::canonical(testing::utf8_path(c.found_in) / (probe + exe)))
          << "PATH=" << path;
    }
  }
  fs::current_path(saved_current);
}

class RecordingRunner : public ProcessRunner {
 public:
  ToolRun run_tool(const std::string& program, const std::vector<std::string>& arguments) override {
    program_ = program;
    arguments_ = arguments;
    return ToolOutput{};
  }
  std::string program_;
  std::vector<std::string> arguments_;
};

TEST(ProcessRunner, PowershellScriptIsTheSixthArgument) {
  RecordingRunner runner;
  runner.run_powershell_script("\nWrite-Output 1\n");
  EXPECT_EQ(runner.program_, "powershell");
  EXPECT_EQ(runner.arguments_, (std::vector<std::string>{"-NoProfile", "-NonInteractive", "-ExecutionPolicy",
                                                          "Bypass", "-Command", "\nWrite-Output 1\n"}));
}

}  // namespace
}  // namespace korrin
