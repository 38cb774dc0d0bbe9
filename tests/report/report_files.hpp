#pragma once
// What the report tests read back from disk.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/environment.hpp"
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

// A folder whose "korrin" is a regular file, so no korrin\reports can be
// made in it: where a test points the fallback folder to make it fail.
class FolderWithoutRoomForReports {
 public:
  FolderWithoutRoomForReports() { std::ofstream(temp_.path() / "korrin") << "not a folder"; }
  std::string text() const { return temp_.text(); }

 private:
  TempFolder temp_;
};

#ifdef _WIN32
// Points one of the user's shell folders somewhere else for one scope, the
// way OneDrive folder backup and folder redirection do: a value of the User
// Shell Folders key ("Personal" is Documents, "Local AppData" the local
// application data). Nothing: the system's own default.
class ScopedShellFolder {
 public:
  ScopedShellFolder(const wchar_t* value, const std::optional<std::string>& folder) : value_(value) {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    DWORD size = 0;
    if (RegQueryValueExW(key_, value_, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
      saved_.resize(size);
      RegQueryValueExW(key_, value_, nullptr, &type_, saved_.data(), &size);
      had_value_ = true;
    }
    put(folder);
  }
  ~ScopedShellFolder() {
    if (had_value_) {
      RegSetValueExW(key_, value_, 0, type_, saved_.data(), static_cast<DWORD>(saved_.size()));
    } else {
      RegDeleteValueW(key_, value_);
    }
    RegCloseKey(key_);
  }
  ScopedShellFolder(const ScopedShellFolder&) = delete;
  ScopedShellFolder& operator=(const ScopedShellFolder&) = delete;

 private:
  static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  void put(const std::optional<std::string>& folder) {
    if (!folder) {
      RegDeleteValueW(key_, value_);
      return;
    }
    const std::wstring wide = widen(*folder);
    RegSetValueExW(key_, value_, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  }
  const wchar_t* value_;
  HKEY key_ = nullptr;
  DWORD type_ = REG_EXPAND_SZ;
  std::vector<BYTE> saved_;
  bool had_value_ = false;
};

struct ScopedDocumentsFolder : ScopedShellFolder {
  explicit ScopedDocumentsFolder(const std::optional<std::string>& folder) : ScopedShellFolder(L"Personal", folder) {}
};
#endif

// Points the fallback folder of saving at `folder` for one scope: its
// korrin\reports. POSIX: XDG_DATA_HOME; Windows: the local application data.
class ScopedFallbackFolder {
 public:
  explicit ScopedFallbackFolder(const std::string& folder)
#ifdef _WIN32
      : local_(L"Local AppData", folder) {
  }
#else
      : data_("XDG_DATA_HOME", folder) {
  }
#endif

 private:
#ifdef _WIN32
  ScopedShellFolder local_;
#else
  ScopedEnvironment data_;
#endif
};

}  // namespace korrin::testing
