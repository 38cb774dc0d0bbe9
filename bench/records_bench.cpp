// One page round trip of a diagnosis: the eight-item list the transport has
// parsed is decoded into records, and records are encoded to JSON text. The
// parse of the message text belongs to the transport and is measured apart.
#include <benchmark/benchmark.h>

#include "app/dispatcher.hpp"
#include "model/diagnostic_result.hpp"

namespace {

std::string eight_items() {
  std::vector<korrin::DiagnosticResult> items;
  for (int i = 0; i < 8; ++i) {
    items.push_back(korrin::make_result(
        "item-" + std::to_string(i), "ネットワークアダプター", korrin::DiagnosticStatus::warning,
        "有効なネットワークアダプターを確認できました。", "通信に使われている可能性が高いアダプターです。",
        "次に IP アドレスとゲートウェイを確認します。",
        {korrin::make_evidence("アダプター", "Wi-Fi"), korrin::make_evidence("状態", "Up"),
         korrin::make_evidence("IPv4", "192.168.10.24/24"), korrin::make_evidence("ゲートウェイ", "192.168.10.1")},
        "1765843200"));
  }
  return korrin::to_json(items).dump();
}

void BM_DecodeAndEncodeEightItems(benchmark::State& state) {
  const std::string text = eight_items();
  const auto parsed = korrin::json::parse(text);
  for (auto _ : state) {
    const auto decoded = korrin::decode_results(parsed);
    std::string out = korrin::encode_answer(korrin::to_json(decoded.value()));
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeAndEncodeEightItems)->Unit(benchmark::kMicrosecond);

// The steps one by one, to see where the time goes.
void BM_ParseText(benchmark::State& state) {
  const std::string text = eight_items();
  for (auto _ : state) benchmark::DoNotOptimize(korrin::json::parse(text));
}
BENCHMARK(BM_ParseText)->Unit(benchmark::kMicrosecond);

void BM_DecodeRecords(benchmark::State& state) {
  const auto value = korrin::json::parse(eight_items());
  for (auto _ : state) benchmark::DoNotOptimize(korrin::decode_results(value));
}
BENCHMARK(BM_DecodeRecords)->Unit(benchmark::kMicrosecond);

void BM_EncodeRecords(benchmark::State& state) {
  const auto records = korrin::decode_results(korrin::json::parse(eight_items())).value();
  for (auto _ : state) benchmark::DoNotOptimize(korrin::encode_answer(korrin::to_json(records)));
}
BENCHMARK(BM_EncodeRecords)->Unit(benchmark::kMicrosecond);

void BM_RecordsToTree(benchmark::State& state) {
  const auto records = korrin::decode_results(korrin::json::parse(eight_items())).value();
  for (auto _ : state) benchmark::DoNotOptimize(korrin::to_json(records));
}
BENCHMARK(BM_RecordsToTree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
