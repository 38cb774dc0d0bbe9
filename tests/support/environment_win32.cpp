// Windows: the wide process environment block, the one CreateProcessW hands on.
#include <windows.h>

#include <vector>

#include "support/environment.hpp"
#include "system/wide.hpp"

namespace korrin::testing {

std::optional<std::string> get_environment(const std::string& name) {
  const std::wstring wide_name = widen(name);
  std::vector<wchar_t> buffer(256);
  while (true) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (n < buffer.size()) return narrow(std::wstring_view(buffer.data(), n));
    buffer.resize(n);
  }
}

void set_environment(const std::string& name, const std::optional<std::string>& value) {
  SetEnvironmentVariableW(widen(name).c_str(), value ? widen(*value).c_str() : nullptr);
}

}  // namespace korrin::testing
