#pragma once
// What the report tests read back from disk.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/temp_folder.hpp"

namespace korrin::testing {

inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted.
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(path_text(entry.path().filename()));
  return names;
}

// A system message followed by " (os error N)", nothing after it.
inline bool is_os_error_text(const std::string& text) {
  const std::size_t at = text.rfind(" (os error ");
  if (at == std::string::npos || at == 0 || text.back() != ')') return false;
  const std::string code = text.substr(at + 11, text.size() - at - 12);
  if (code.empty()) return false;
  for (const char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace korrin::testing
