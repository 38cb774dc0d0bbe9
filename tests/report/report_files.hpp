#pragma once
// What the report tests read back from disk.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/temp_folder.hpp"

#ifdef _WIN32
#include <windows.h>

#include <optional>
#include <vector>

#include "system/wide.hpp"
#endif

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

#ifdef _WIN32
// Points the user's Documents folder somewhere else for one scope, the way
// OneDrive folder backup and folder redirection do: the "Personal" value of
// the User Shell Folders key. Nothing: the system's own default.
class ScopedDocumentsFolder {
 public:
  explicit ScopedDocumentsFolder(const std::optional<std::string>& folder) {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    DWORD size = 0;
    if (RegQueryValueExW(key_, L"Personal", nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
      saved_.resize(size);
      RegQueryValueExW(key_, L"Personal", nullptr, &type_, saved_.data(), &size);
      had_value_ = true;
    }
    put(folder);
  }
  ~ScopedDocumentsFolder() {
    if (had_value_) {
      RegSetValueExW(key_, L"Personal", 0, type_, saved_.data(), static_cast<DWORD>(saved_.size()));
    } else {
      RegDeleteValueW(key_, L"Personal");
    }
    RegCloseKey(key_);
  }
  ScopedDocumentsFolder(const ScopedDocumentsFolder&) = delete;
  ScopedDocumentsFolder& operator=(const ScopedDocumentsFolder&) = delete;

 private:
  static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  void put(const std::optional<std::string>& folder) {
    if (!folder) {
      RegDeleteValueW(key_, L"Personal");
      return;
    }
    const std::wstring wide = widen(*folder);
    RegSetValueExW(key_, L"Personal", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  }
  HKEY key_ = nullptr;
  DWORD type_ = REG_EXPAND_SZ;
  std::vector<BYTE> saved_;
  bool had_value_ = false;
};
#endif

}  // namespace korrin::testing
