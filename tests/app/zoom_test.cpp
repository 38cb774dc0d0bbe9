#include "app/zoom.hpp"

#include <gtest/gtest.h>

namespace korrin {
namespace {

TEST(Zoom, StepsThroughTheLevelsHeldAtTheEndsAndResetsToOne) {
  const struct {
    double from;
    ZoomStep step;
    double to;
  } cases[] = {
      {1.0, ZoomStep::in, 1.1},    {1.1, ZoomStep::in, 1.25}, {1.75, ZoomStep::in, 2.0},
      {3.0, ZoomStep::in, 3.0},    {1.0, ZoomStep::out, 0.9}, {0.5, ZoomStep::out, 0.5},
      {2.0, ZoomStep::reset, 1.0}, {0.5, ZoomStep::reset, 1.0},
      // A factor off the ladder (a webview's own, rounded) goes to its neighbours.
      {1.3, ZoomStep::in, 1.5},    {1.3, ZoomStep::out, 1.25}, {1.2499, ZoomStep::in, 1.5},
      {9.0, ZoomStep::out, 3.0},   {0.1, ZoomStep::in, 0.5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(next_zoom(c.from, c.step), c.to) << c.from << " step " << static_cast<int>(c.step);
  }
  // From 100 %, four steps in reach the 150 % and 200 % the page is laid out for.
  double z = 1.0;
  for (int i = 0; i < 3; ++i) z = next_zoom(z, ZoomStep::in);
  EXPECT_DOUBLE_EQ(z, 1.5);
}

// Windows' virtual keys: the + key (;/+ on a Japanese keyboard), the keypad's
// +, the - keys and the 0 keys, with Ctrl and without Alt; reload and the
// rest are no zoom keys.
TEST(Zoom, VirtualKeysWithCtrlZoom) {
  const struct {
    unsigned key;
    bool control, alt;
    std::optional<ZoomStep> step;
  } cases[] = {
      {0xBB, true, false, ZoomStep::in},      {0x6B, true, false, ZoomStep::in},
      {0xBD, true, false, ZoomStep::out},     {0x6D, true, false, ZoomStep::out},
      {0x30, true, false, ZoomStep::reset},   {0x60, true, false, ZoomStep::reset},
      {0xBB, false, false, std::nullopt},     {0xBD, true, true, std::nullopt},
      {'R', true, false, std::nullopt},       {0x74, false, false, std::nullopt},  // F5
      {0x74, true, false, std::nullopt},      {'A', true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zoom_virtual_key(c.key, c.control, c.alt), c.step) << c.key << " ctrl=" << c.control << " alt=" << c.alt;
  }
}

}  // namespace
}  // namespace korrin
