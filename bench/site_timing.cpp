// The diagnosis and the survey against a stand-in site whose every tool takes
// a while (the stand-ins' delay field): wall time as a ratio to the longest
// chain of tools, and the answers compared byte for byte with the same checks
// run one after another. Run inside a network namespace with only loopback
// (bench/site.sh), so the internet probe fails at once.
//   korrin_site_timing DELAY_MS OFFICE_SITE FAILING_SITE [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagnosis/basic_diagnosis.hpp"
#include "diagnosis/configuration_checks.hpp"
#include "diagnosis/connectivity_checks.hpp"
#include "diagnosis/wifi_check.hpp"
#include "readers/tool_readers.hpp"
#include "system/clock.hpp"
#include "tools/wifi_scan.hpp"

namespace {

using namespace korrin;

// The walk as it was before its parts overlapped: every tool in turn.
std::vector<DiagnosticResult> sequential_diagnosis(ProcessRunner& runner, TcpConnector& connector, HttpClient& http) {
  const std::string ran_at = unix_seconds_text();
  ToolReaders readers{runner};
  const AdapterRead adapter = readers.ip_configuration();
  const WifiLinkRead link = readers.wifi_link();
  std::vector<DiagnosticResult> items;
  items.push_back(adapter_item(adapter, ran_at));
  items.push_back(ip_config_item(adapter, ran_at));
  items.push_back(gateway_item(adapter, ran_at));
  items.push_back(dns_item(adapter, ran_at));
  items.push_back(wifi_item(link, ran_at));
  items.push_back(gateway_ping_item(readers, gateway_of(adapter), ran_at));
  items.push_back(dns_resolve_item(readers, ran_at));
  DirectOnly direct;
  items.push_back(internet_reachability_item(connector, http, direct, ran_at));
  return items;
}

WifiScanResult sequential_survey(ProcessRunner& runner) {
  // Runs the routes in turn through a runner that replays them to the real scan.
  struct Recorded final : ProcessRunner {
    ProcessRunner& real;
    std::vector<std::pair<std::string, ToolRun>> runs;
    explicit Recorded(ProcessRunner& r) : real(r) {
      for (const auto& route : scan_routes()) {
        runs.emplace_back(route.program, real.run_tool(route.program, route.arguments));
      }
    }
    ToolRun run_tool(const std::string& program, const std::vector<std::string>&) override {
      for (const auto& [name, run] : runs) {
        if (name == program) return run;
      }
      return failure("not a route");
    }
  } recorded(runner);
  ToolReaders readers{recorded};
  return scan_nearby_wifi(readers);
}

// Apart from ranAt and the measured times, which differ from run to run.
std::string untimed(std::vector<DiagnosticResult> items) {
  for (auto& item : items) {
    item.ran_at = "-";
    for (auto& e : item.evidence) {
      if (e.label == "所要時間") e.value = "-";
    }
  }
  return to_json(items).dump();
}

double seconds_since(MonotonicClock::time_point start) {
  return std::chrono::duration<double>(MonotonicClock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Alternates the overlapping and the one-after-another runs, so that the
// machine's load falls on both alike; figures are medians.
bool measure(const char* site_name, double delay_s, int runs) {
  SystemRunner runner;
  ToolReaders readers{runner};
  SystemConnector connector;
  SystemHttpClient http;
  // The machine's proxy settings are no part of a site's figures.
  DirectOnly direct;
  std::vector<double> diagnosis_s, survey_s, plain_diagnosis_s, plain_survey_s, one_tool_s;
  bool same_diagnosis = true, same_survey = true;
  for (int run = 0; run < runs; ++run) {
    auto start = MonotonicClock::now();
    const auto diagnosis = run_basic_diagnosis(readers, connector, http, direct);
    diagnosis_s.push_back(seconds_since(start));
    start = MonotonicClock::now();
    const auto survey = scan_nearby_wifi(readers);
    survey_s.push_back(seconds_since(start));
    start = MonotonicClock::now();
    const auto plain_diagnosis = sequential_diagnosis(runner, connector, http);
    plain_diagnosis_s.push_back(seconds_since(start));
    start = MonotonicClock::now();
    const auto plain_survey = sequential_survey(runner);
    plain_survey_s.push_back(seconds_since(start));
    // One tool alone, start-up included: what a chain costs on this machine now.
    start = MonotonicClock::now();
    runner.run_tool(scan_routes().front().program, scan_routes().front().arguments);
    one_tool_s.push_back(seconds_since(start));
    same_diagnosis &= untimed(diagnosis) == untimed(plain_diagnosis);
    same_survey &= to_json(survey).dump() == to_json(plain_survey).dump();
  }
  // Longest chain: the IP configuration, then the router ping; one route.
  const double chain_s = 2 * delay_s;
  const double d = median(diagnosis_s), s = median(survey_s);
  std::printf("%s: diagnosis %.0f ms, ratio %.2f to its %.0f ms chain (one after another %.0f ms), answer %s\n",
              site_name, d * 1000, d / chain_s, chain_s * 1000, median(plain_diagnosis_s) * 1000,
              same_diagnosis ? "identical" : "DIFFERENT");
  std::printf("%s: survey %.0f ms, ratio %.2f to one %.0f ms route (one after another %.0f ms), answer %s\n",
              site_name, s * 1000, s / delay_s, delay_s * 1000, median(plain_survey_s) * 1000,
              same_survey ? "identical" : "DIFFERENT");
  const double one = median(one_tool_s);
  std::printf("%s: one tool alone takes %.0f ms here; against that, diagnosis %.2f of two, survey %.2f of one\n",
              site_name, one * 1000, d / (2 * one), s / one);
  return same_diagnosis && same_survey;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s DELAY_MS OFFICE_SITE FAILING_SITE [RUNS]\n", argv[0]);
    return 2;
  }
  const double delay_s = std::atof(argv[1]) / 1000;
  const int runs = argc == 5 ? std::atoi(argv[4]) : 5;
  std::printf("medians of %d alternating runs, every tool %.0f ms\n", runs, delay_s * 1000);
  bool same = true;
  setenv("KORRIN_STANDIN_SITE", argv[2], 1);
  same &= measure("office", delay_s, runs);
  setenv("KORRIN_STANDIN_SITE", argv[3], 1);
  same &= measure("failing", delay_s, runs);
  return same ? 0 : 1;
}
