// The readings through the system's network APIs against the same readings
// through stand-in tools that answer at once: the diagnosis, one ping and the
// neighbour table, alternating so that the machine's load falls on both
// alike, medians and their ratios printed. Run under wine in the site of
// tests/windows/api_site.sh with the stand-ins in the prefix's system32
// (bench/api_site.sh), where the internet addresses refuse at once and the
// readings, not a time-out, decide the time.
//   korrin_api_timing.exe [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "diagnosis/basic_diagnosis.hpp"
#include "readers/system_readers.hpp"
#include "system/clock.hpp"
#include "tools/lan_neighbors.hpp"
#include "tools/ping_commands.hpp"

namespace {

using namespace korrin;

double median_ms(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double timed_ms(const std::function<void()>& work) {
  const auto start = MonotonicClock::now();
  work();
  return std::chrono::duration<double, std::milli>(MonotonicClock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  SystemConnector connector;
  SystemHttpClient http;
  // The machine's proxy settings are no part of the figures.
  DirectOnly direct;
  struct Case {
    const char* name;
    std::function<void(NetworkReaders&)> work;
    std::vector<double> api_ms, tools_ms;
  } cases[] = {
      {"run_basic_diagnosis", [&](NetworkReaders& r) { run_basic_diagnosis(r, connector, http, direct); }, {}, {}},
      {"ping_once", [](NetworkReaders& r) { (void)ping_once(r, std::string("10.77.0.1"), 1); }, {}, {}},
      {"read_lan_neighbors", [](NetworkReaders& r) { read_neighbor_table(r); }, {}, {}},
  };
  NetworkReaders& apis = system_api_readers();
  NetworkReaders& tools = system_tool_readers();
  // One warm-up of each, then the pairs in turn.
  for (auto& c : cases) {
    c.work(apis);
    c.work(tools);
  }
  for (int run = 0; run < runs; ++run) {
    for (auto& c : cases) {
      c.api_ms.push_back(timed_ms([&] { c.work(apis); }));
      c.tools_ms.push_back(timed_ms([&] { c.work(tools); }));
    }
  }
  std::printf("%-22s %10s %10s %8s   (median of %d, ms)\n", "reading", "API", "tools", "ratio", runs);
  for (const auto& c : cases) {
    const double api = median_ms(c.api_ms), tool = median_ms(c.tools_ms);
    std::printf("%-22s %10.1f %10.1f %7.2fx\n", c.name, api, tool, tool / std::max(api, 0.001));
  }
  return 0;
}
