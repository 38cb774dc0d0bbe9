#pragma once
// The page's zoom, the same in both shells: Ctrl + wheel and Ctrl + +/-
// step through the levels a browser offers, Ctrl + 0 goes back to 100 %.
// The page is laid out in rem, so each level also keeps its lists inside
// the window.
#include <array>
#include <optional>

namespace korrin {

enum class ZoomStep { in, out, reset };

inline constexpr std::array<double, 13> kZoomLevels = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                                        1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

// The level after `current` (any factor, also one set from outside the
// ladder), held at the ladder's ends.
inline double next_zoom(double current, ZoomStep step) {
  constexpr double slack = 0.005;
  if (step == ZoomStep::reset) return 1.0;
  if (step == ZoomStep::in) {
    for (const double level : kZoomLevels) {
      if (level > current + slack) return level;
    }
    return kZoomLevels.back();
  }
  for (auto at = kZoomLevels.rbegin(); at != kZoomLevels.rend(); ++at) {
    if (*at < current - slack) return *at;
  }
  return kZoomLevels.front();
}

// The zoom step of a Windows virtual key pressed with Ctrl (without Alt):
// the + key (VK_OEM_PLUS, on a Japanese keyboard the ;/+ key), the keypad's
// +, the - keys and the 0 keys.
inline std::optional<ZoomStep> zoom_virtual_key(unsigned key, bool control, bool alt) {
  if (!control || alt) return std::nullopt;
  switch (key) {
    case 0xBB:  // VK_OEM_PLUS
    case 0x6B:  // VK_ADD
      return ZoomStep::in;
    case 0xBD:  // VK_OEM_MINUS
    case 0x6D:  // VK_SUBTRACT
      return ZoomStep::out;
    case 0x30:  // '0'
    case 0x60:  // VK_NUMPAD0
      return ZoomStep::reset;
    default:
      return std::nullopt;
  }
}

}  // namespace korrin
