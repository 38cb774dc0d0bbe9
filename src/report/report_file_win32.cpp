// Windows report files: the Documents and local application data known
// folders (else the wide USERPROFILE and current folder), CreateDirectoryW and
// a flush-then-MoveFileExW write that never replaces a file, with
// GetLastError texts. Paths stay UTF-8 until the call.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

#include "report/report_file.hpp"
#include "system/os_error.hpp"
#include "system/wide.hpp"

namespace korrin {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_directory(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder that holds `path`; empty when there is none to create. A drive
// keeps its separator ("C:\"), so a root is never asked for as "C:".
std::string parent_of(std::string_view path) {
  while (path.size() > 1 && is_separator(path.back())) path.remove_suffix(1);
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string_view::npos) return "";
  if (slash == 0 || path[slash - 1] == ':') return std::string(path.substr(0, slash + 1));
  return std::string(path.substr(0, slash));
}

Failure abandon(HANDLE file, const std::wstring& temporary, DWORD code) {
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  DeleteFileW(temporary.c_str());
  return failure(os_error_text(static_cast<int>(code)));
}

// The known folder `id` (created when missing), else `under_profile` in
// report_base_folder().
Expected<std::string> known_folder(REFKNOWNFOLDERID id, const char* under_profile) {
  PWSTR known = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &known);
  if (SUCCEEDED(result) && known != nullptr && known[0] != L'\0') {
    std::string folder = narrow(known);
    CoTaskMemFree(known);
    return folder;
  }
  CoTaskMemFree(known);
  const auto base = report_base_folder();
  if (!base) return failure(base.error());
  return join_path(base.value(), under_profile);
}

}  // namespace

Expected<std::string> report_base_folder() {
  std::vector<wchar_t> buffer(512);
  while (true) {
    // A set but empty variable answers 0 without touching the last error.
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) break;  // not set, or set but empty: the current folder
    if (n < buffer.size()) {
      // A relative value is resolved against the current folder.
      std::vector<wchar_t> full(MAX_PATH);
      for (;;) {
        const DWORD m = GetFullPathNameW(buffer.data(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (m == 0) return failure(last_os_error_text());
        if (m < full.size()) return narrow(std::wstring_view(full.data(), m));
        full.resize(m);
      }
    }
    buffer.resize(n);
  }
  while (true) {
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) return failure(last_os_error_text());
    if (n < buffer.size()) return narrow(std::wstring_view(buffer.data(), n));
    buffer.resize(n);
  }
}

Expected<std::string> documents_folder() {
  // Where Explorer shows ドキュメント: moved by OneDrive or by policy, it is not
  // USERPROFILE\Documents.
  return known_folder(FOLDERID_Documents, "Documents");
}

Expected<std::string> fallback_report_folder() {
  const auto local = known_folder(FOLDERID_LocalAppData, "AppData\\Local");
  if (!local) return failure(local.error());
  return join_path(join_path(local.value(), "korrin"), "reports");
}

std::string join_path(std::string_view base, std::string_view name) {
  std::string path(base);
  if (!path.empty() && !is_separator(path.back())) path += '\\';
  path += name;
  return path;
}

Expected<void> create_folder_tree(const std::string& folder) {
  if (CreateDirectoryW(widen(folder).c_str(), nullptr)) return {};
  DWORD code = GetLastError();
  if (code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND) {
    const std::string parent = parent_of(folder);
    if (!parent.empty() && parent != folder) {
      if (auto made = create_folder_tree(parent); !made) return made;
      if (CreateDirectoryW(widen(folder).c_str(), nullptr)) return {};
      code = GetLastError();
    }
  }
  // Also covers a drive root and a folder made by someone else meanwhile.
  if (is_directory(folder)) return {};
  return failure(os_error_text(static_cast<int>(code)));
}

Expected<std::string> write_temporary_file(const std::string& path, std::string_view bytes) {
  // A name of our own beside the target, so the move stays in one folder
  // and two savers never share a temporary file.
  std::string temporary;
  std::wstring wide;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = path + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
    wide = widen(temporary);
    file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt == 99) {
        return failure(os_error_text(static_cast<int>(code)));
      }
    }
  }
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return abandon(file, wide, GetLastError());
    bytes.remove_prefix(written);
  }
  if (!FlushFileBuffers(file)) return abandon(file, wide, GetLastError());
  if (!CloseHandle(file)) return abandon(INVALID_HANDLE_VALUE, wide, GetLastError());
  return temporary;
}

int move_without_replacing(const std::string& from, const std::string& to) {
  if (MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  return static_cast<int>(GetLastError());
}

bool is_name_taken_error(int code) { return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS; }

bool is_momentary_error(int code) {
  return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

int remove_file(const std::string& path) {
  if (DeleteFileW(widen(path).c_str())) return 0;
  const DWORD code = GetLastError();
  return code == ERROR_FILE_NOT_FOUND ? 0 : static_cast<int>(code);
}

void remove_stale_report_temporaries(const std::string& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(widen(join_path(folder, "korrin-*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now_time;
  GetSystemTimeAsFileTime(&now_time);
  const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  const ULONGLONG hour = 3600ull * 10'000'000ull;  // in 100 ns steps
  do {
    const std::string name = narrow(found.cFileName);
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
    if (!is_report_temporary_name(name)) continue;
    if (ticks(found.ftLastWriteTime) + hour < ticks(now_time)) DeleteFileW(widen(join_path(folder, name)).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace korrin
