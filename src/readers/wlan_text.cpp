#include "readers/wlan_text.hpp"

#include <string>

#include "system/text.hpp"

namespace korrin {

bool mentions_location_permission(std::string_view text) {
  if (text.find("位置情報のアクセス許可") != std::string_view::npos) return true;
  return ascii_lower(text).find("location permission") != std::string::npos;
}

}  // namespace korrin
