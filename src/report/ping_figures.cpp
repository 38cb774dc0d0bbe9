#include "report/ping_figures.hpp"

#include <algorithm>

namespace korrin {

namespace {

// Sums of reply times in 128 bits: a reply time is any 64-bit number a tool
// printed, and a mean of such is again one, so it never overflows here.
__extension__ typedef unsigned __int128 Wide;

std::uint64_t round_half_up_wide(Wide numerator, Wide denominator) {
  return static_cast<std::uint64_t>((2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

std::uint64_t round_half_up(std::uint64_t numerator, std::uint64_t denominator) {
  return round_half_up_wide(numerator, denominator);
}

PingRunFigures ping_run_figures(const std::vector<PingSample>& samples) {
  PingRunFigures figures;
  std::vector<std::uint64_t> times;
  for (const auto& sample : samples) {
    if (!sample.success) continue;
    ++figures.received;
    if (sample.reply_ms) times.push_back(*sample.reply_ms);
  }
  figures.sent = samples.size();
  if (figures.sent > 0) {
    figures.loss_percent = round_half_up_wide(Wide(figures.sent - figures.received) * 100, figures.sent);
  }
  if (times.empty()) return figures;

  Wide total = 0;
  Wide steps = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    total += times[i];
    if (i > 0) steps += times[i] > times[i - 1] ? times[i] - times[i - 1] : times[i - 1] - times[i];
  }
  figures.average_ms = round_half_up_wide(total, times.size());
  if (times.size() >= 2) figures.jitter_ms = round_half_up_wide(steps, times.size() - 1);

  std::vector<std::uint64_t> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  figures.min_ms = sorted.front();
  figures.max_ms = sorted.back();
  // Nearest rank: ceil(0.95 n), counted from 1, in integers.
  const std::size_t rank = (95 * sorted.size() + 99) / 100;
  figures.p95_ms = sorted[rank - 1];
  return figures;
}

}  // namespace korrin
