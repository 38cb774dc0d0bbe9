#pragma once
// The figures of a continuous ping run, by the same rules as the page's view:
// loss and mean rounded half up, nearest-rank p95, mean jitter rounded half up.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/ping_records.hpp"

namespace korrin {

struct PingRunFigures {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  // Whole percent without a reply, halves up; 0 for an empty run.
  std::uint64_t loss_percent = 0;
  // Over the replies' own times (replyMs), a reply without one left out;
  // nothing without such times (jitter: fewer than two).
  std::optional<std::uint64_t> min_ms;
  std::optional<std::uint64_t> average_ms;
  std::optional<std::uint64_t> max_ms;
  std::optional<std::uint64_t> p95_ms;
  std::optional<std::uint64_t> jitter_ms;
  bool operator==(const PingRunFigures&) const = default;
};

// Nearest integer of numerator / denominator, halves upward; denominator > 0.
std::uint64_t round_half_up(std::uint64_t numerator, std::uint64_t denominator);

PingRunFigures ping_run_figures(const std::vector<PingSample>& samples);

}  // namespace korrin
