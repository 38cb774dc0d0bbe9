// POSIX: /proc/<pid>/stat. A killed grandchild may stay a zombie until its new
// parent reaps it, which a container's first process may never do.
#include <fstream>
#include <string>
#include <thread>

#include "support/child_process.hpp"

namespace korrin::testing {

bool process_is_running(unsigned long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!stat || !std::getline(stat, line)) return false;
  // "<pid> (<name>) <state> ...": the name may hold spaces and parentheses.
  const auto close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return false;
  const char state = line[close + 2];
  return state != 'Z' && state != 'X';
}

bool process_ends_within(unsigned long pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (process_is_running(pid)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace korrin::testing
