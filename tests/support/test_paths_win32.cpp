// Windows: GetModuleFileNameW names the running binary.
#include <windows.h>

#include "support/test_paths.hpp"
#include "system/wide.hpp"

namespace korrin::testing {

std::string binary_dir() {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
  const std::string path = narrow(std::wstring(buffer, n));
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string helper_path(const std::string& name) { return binary_dir() + name + ".exe"; }

char path_list_separator() { return ';'; }

}  // namespace korrin::testing
