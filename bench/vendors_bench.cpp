// Cost of the embedded vendor table: the first look-up inflates and indexes
// it (the build below), every later one is a parse and a binary search.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/vendors.hpp"

namespace {

std::uint32_t next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

void BM_VendorTableBuild(benchmark::State& state) {
  const auto packed = korrin::embedded_vendor_table();
  std::size_t prefixes = 0;
  for (auto _ : state) {
    korrin::VendorTable table(packed);
    prefixes = table.prefix_count();
    benchmark::DoNotOptimize(prefixes);
  }
  const korrin::VendorTable table(packed);
  state.counters["packed_bytes"] = static_cast<double>(packed.size);
  state.counters["raw_bytes"] = static_cast<double>(packed.raw_size);
  state.counters["prefixes"] = static_cast<double>(prefixes);
  state.counters["names"] = static_cast<double>(table.name_count());
}
BENCHMARK(BM_VendorTableBuild)->Unit(benchmark::kMillisecond);

// 100,000 addresses as arp and netsh print them: a quarter locally
// administered, the rest under prefixes of the registry or nowhere.
void BM_VendorLookups(benchmark::State& state) {
  const auto& table = korrin::embedded_vendors();
  std::vector<std::string> addresses;
  std::uint32_t seed = 11;
  char text[32];
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t a = next(seed), b = next(seed);
    unsigned first = (a >> 16) & 0xfc;
    if (i % 4 == 0) first |= 0x02;
    std::snprintf(text, sizeof text, i % 2 ? "%02x-%02x-%02x-%02x-%02x-%02x" : "%02X:%02X:%02X:%02X:%02X:%02X", first,
                  (a >> 8) & 0xff, a & 0xff, (b >> 16) & 0xff, (b >> 8) & 0xff, b & 0xff);
    addresses.emplace_back(text);
  }
  std::size_t named = 0;
  for (auto _ : state) {
    named = 0;
    for (const auto& address : addresses) {
      const auto vendor = korrin::vendor_of(table, address);
      if (vendor) ++named;
    }
    benchmark::DoNotOptimize(named);
  }
  state.counters["named"] = static_cast<double>(named);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(addresses.size()));
}
BENCHMARK(BM_VendorLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
