#include "report/ping_figures.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace korrin {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kHalf = std::uint64_t(1) << 63;

// Reply times near the top of 64 bits (a tool may print any number): the
// sums must not wrap, the means lie between the smallest and largest time.
TEST(PingRunFigures, HugeTimesDoNotWrap) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::uint64_t>> times;  // nothing for a lost sample
    PingRunFigures expected;
  };
  const std::vector<Case> cases = {
      {"two of 2^63", {kHalf, kHalf}, {2, 2, 0, kHalf, kHalf, kHalf, kHalf, 0}},
      {"largest, zero, largest", {kMax, 0, kMax}, {3, 3, 0, 0, 12297829382473034410u, kMax, kMax, kMax}},
      // The mean is half below the largest time and rounds up to it.
      {"largest and one below", {kMax, kMax - 1}, {2, 2, 0, kMax - 1, kMax, kMax, kMax, 1}},
      {"losses between", {kMax, std::nullopt, kMax}, {3, 2, 33, kMax, kMax, kMax, kMax, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PingSample> samples;
    for (const auto& ms : c.times) {
      samples.push_back(PingSample{samples.size() + 1, ms.has_value(), 1000, ms ? "応答あり" : "応答なし", std::nullopt, ms});
    }
    EXPECT_EQ(ping_run_figures(samples), c.expected);
  }
}

TEST(RoundHalfUp, WholeRangeOfNumerators) {
  EXPECT_EQ(round_half_up(kMax, 1), kMax);
  EXPECT_EQ(round_half_up(kMax, 2), kHalf);  // 2^63 - 0.5
  EXPECT_EQ(round_half_up(kMax, kMax), 1u);
  EXPECT_EQ(round_half_up(kMax - 1, kMax), 1u);
  EXPECT_EQ(round_half_up(kHalf - 1, kMax), 0u);  // just under a half
  EXPECT_EQ(round_half_up(kHalf, kMax), 1u);      // just over a half
  EXPECT_EQ(round_half_up(5, 2), 3u);
}

}  // namespace
}  // namespace korrin
