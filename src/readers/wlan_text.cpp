#include "readers/wlan_text.hpp"

#include <string>

namespace korrin {

bool mentions_location_permission(std::string_view text) {
  if (text.find("位置情報のアクセス許可") != std::string_view::npos) return true;
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find("location permission") != std::string::npos;
}

}  // namespace korrin
