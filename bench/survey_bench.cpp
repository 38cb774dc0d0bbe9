// Parsing cost of the survey and the neighbour table as the inputs grow: an
// enterprise site can list thousands of access points, and a large LAN puts
// tens of thousands of rows in the neighbour cache.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "readers/arp.hpp"
#include "tools/wifi_scan.hpp"

namespace {

// Deterministic scatter, so sorts get real work and runs are comparable.
std::uint32_t next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// A survey in the recorded layout: 4 access points per network.
std::string survey_text(int bssids) {
  std::uint32_t seed = 7;
  std::string text = "\r\nInterface name : Wi-Fi \r\nThere are many networks currently visible. \r\n\r\n";
  char line[512];
  for (int i = 0; i < bssids; ++i) {
    if (i % 4 == 0) {
      std::snprintf(line, sizeof line,
                    "SSID %d : NET-%d\r\n    Network type            : Infrastructure\r\n"
                    "    Authentication          : WPA2-Personal\r\n    Encryption              : CCMP \r\n",
                    i / 4 + 1, i / 4);
      text += line;
    }
    const std::uint32_t r = next(seed);
    std::snprintf(line, sizeof line,
                  "    BSSID %d                 : 0a:%02x:%02x:%02x:%02x:%02x\r\n"
                  "         Signal             : %u%%  \r\n         Radio type         : 802.11ax\r\n"
                  "         Band               : 5 GHz\r\n         Channel            : %u \r\n",
                  i % 4 + 1, (i >> 24) & 0xff, (i >> 16) & 0xff, (i >> 8) & 0xff, i & 0xff, r & 0xff, r % 100,
                  36 + (r % 8) * 4);
    text += line;
    text += "         Basic rates (Mbps) : 6 12 24\r\n         Other rates (Mbps) : 9 18 36 48 54\r\n";
  }
  return text;
}

// An arp listing in the recorded layout: 8 interfaces, addresses scattered,
// every tenth row a device seen again under another interface.
std::string arp_text(int rows) {
  std::uint32_t seed = 11;
  std::string text;
  char line[256];
  std::uint32_t last = 0;
  for (int i = 0; i < rows; ++i) {
    if (i % (rows / 8 + 1) == 0) {
      std::snprintf(line, sizeof line, "\r\nInterface: 10.%d.0.1 --- 0x%x\r\n", i % 250, i % 4096);
      text += line;
      text += "  Internet Address      Physical Address      Type\r\n";
    }
    const std::uint32_t address = i % 10 == 9 ? last : (10u << 24) | (next(seed) & 0xffffff);
    last = address;
    std::snprintf(line, sizeof line, "  %u.%u.%u.%-12u  02-%02x-%02x-%02x-%02x-01     dynamic   \r\n", address >> 24,
                  (address >> 16) & 0xff, (address >> 8) & 0xff, address & 0xff, (address >> 24) & 0xff,
                  (address >> 16) & 0xff, (address >> 8) & 0xff, address & 0xff);
    text += line;
  }
  return text;
}

void BM_ParseNetworkList(benchmark::State& state) {
  const std::string text = survey_text(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(korrin::parse_network_list(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseNetworkList)->Arg(100)->Arg(1'000)->Arg(10'000)->Complexity(benchmark::oNLogN);

void BM_ParseNeighborTable(benchmark::State& state) {
  const std::string text = arp_text(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(korrin::parse_neighbor_table(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseNeighborTable)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oNLogN);

// Three routes of one large survey, merged: the dedupe must not be pairwise.
void BM_MergeNetworkLists(benchmark::State& state) {
  std::vector<korrin::WifiNetwork> all;
  std::uint32_t seed = 3;
  for (int i = 0; i < state.range(0); ++i) {
    char bssid[32];
    std::snprintf(bssid, sizeof bssid, "0a:00:%02x:%02x:%02x:%02x", (i >> 16) & 0xff, (i >> 8) & 0xff, i & 0xff,
                  next(seed) & 0xff);
    all.push_back({"NET", bssid, std::to_string(next(seed) % 100) + "%", "36", "5 GHz", "802.11ax", "Open"});
  }
  const std::vector<std::vector<korrin::WifiNetwork>> lists = {all, all, all};
  for (auto _ : state) benchmark::DoNotOptimize(korrin::merge_network_lists(lists));
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
  state.SetComplexityN(state.range(0) * 3);
}
BENCHMARK(BM_MergeNetworkLists)->Arg(100)->Arg(1'000)->Arg(10'000)->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
