#pragma once
// Shared by the fuzz harnesses: the input as text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "system/utf8.hpp"

namespace korrin::fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input as a tool's output reaches the readers: decoded by the runner.
inline std::string tool_text(const std::uint8_t* data, std::size_t size) {
  return decode_utf8_lossy(text_of(data, size));
}

// The input split at its first NUL: two texts for two-argument entries.
inline std::pair<std::string_view, std::string_view> split_at_nul(std::string_view text) {
  const auto nul = text.find('\0');
  if (nul == std::string_view::npos) return {text, {}};
  return {text.substr(0, nul), text.substr(nul + 1)};
}

}  // namespace korrin::fuzz
