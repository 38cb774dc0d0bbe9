// The bounded JSON read of outside text: long arrays of objects and objects
// of many keys, which the library's own read took quadratic time on.
#include <benchmark/benchmark.h>

#include <string>

#include "base/json.hpp"
#include "readers/ip_configuration.hpp"
#include "system/json_depth.hpp"

namespace {

std::string empty_objects(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) text += "{},";
  text.back() = ']';
  return text;
}

std::string many_keys(int count) {
  std::string text = "{";
  for (int i = 0; i < count; ++i) text += "\"k" + std::to_string(i) + "\":{\"v\":" + std::to_string(i) + "},";
  text.back() = '}';
  return text;
}

void BM_Bounded400kObjects(benchmark::State& state) {
  const std::string text = empty_objects(400'000);
  for (auto _ : state) benchmark::DoNotOptimize(korrin::parse_json_bounded<korrin::json>(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Bounded400kObjects)->Unit(benchmark::kMillisecond);

void BM_Bounded200kKeys(benchmark::State& state) {
  const std::string text = many_keys(200'000);
  for (auto _ : state) benchmark::DoNotOptimize(korrin::parse_json_bounded<korrin::json>(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Bounded200kKeys)->Unit(benchmark::kMillisecond);

// The head of a page message whose arguments nest too deep.
void BM_TopLevel200kKeys(benchmark::State& state) {
  const std::string text = many_keys(200'000);
  for (auto _ : state) benchmark::DoNotOptimize(korrin::parse_json_top_level<korrin::json>(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TopLevel200kKeys)->Unit(benchmark::kMillisecond);

// The longest configuration output that is read at all: what a window
// closing during the diagnosis waits for at most, once the tool has ended.
std::string at_read_limit(const std::string& item) {
  std::string text = R"([{"InterfaceAlias":"Wi-Fi","IPv4Address":"192.168.10.5"})";
  while (text.size() + item.size() + 2 < korrin::kConfigurationReadLimit) text += "," + item;
  return text + "]";
}

void BM_ConfigurationAtTheReadLimit(benchmark::State& state, const std::string& item) {
  const std::string text = at_read_limit(item);
  for (auto _ : state) benchmark::DoNotOptimize(korrin::parse_ip_configuration(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_ConfigurationAtTheReadLimit, empty_objects, std::string("{}"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConfigurationAtTheReadLimit, dns_lists, std::string(R"({"DnsServers":["1","1","1","1","1","1","1","1"]})"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
