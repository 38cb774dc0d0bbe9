#include "system/tool_lookup.hpp"

#include <vector>

#include "system/text.hpp"

namespace korrin {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_extension(const std::string& name) {
  const auto slash = name.find_last_of("\\/");
  const auto dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// "C:\dir" or "\\server\share": never relative to the current folder or drive.
bool is_fully_qualified(const std::string& dir) {
  if (dir.size() >= 3 && dir[1] == ':' && is_separator(dir[2])) {
    const char d = dir[0];
    return (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z');
  }
  return dir.size() >= 3 && is_separator(dir[0]) && is_separator(dir[1]);
}

std::string with_separator(std::string dir) {
  if (!is_separator(dir.back())) dir += '\\';
  return dir;
}

bool is_powershell(const std::string& program) {
  const std::string name = ascii_lower(program);
  return name == "powershell" || name == "powershell.exe";
}

}  // namespace

std::string windows_tool_path(const std::string& program, const std::string& system_folder,
                              const std::string& path_list, const std::function<bool(const std::string&)>& is_file) {
  if (program.find_first_of("\\/:") != std::string::npos) return is_file(program) ? program : "";
  if (program.empty()) return "";

  std::vector<std::string> folders;
  if (is_fully_qualified(system_folder)) {
    folders.push_back(is_powershell(program) ? with_separator(system_folder) + "WindowsPowerShell\\v1.0"
                                             : system_folder);
  }
  std::size_t start = 0;
  while (start <= path_list.size()) {
    auto end = path_list.find(';', start);
    if (end == std::string::npos) end = path_list.size();
    std::string dir = path_list.substr(start, end - start);
    start = end + 1;
    if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"') dir = dir.substr(1, dir.size() - 2);
    if (is_fully_qualified(dir)) folders.push_back(dir);
  }

  for (const std::string& folder : folders) {
    const std::string base = with_separator(folder) + program;
    if (has_extension(program) && is_file(base)) return base;
    for (const char* ext : {".exe", ".com"}) {
      if (is_file(base + ext)) return base + ext;
    }
  }
  return "";
}

}  // namespace korrin
