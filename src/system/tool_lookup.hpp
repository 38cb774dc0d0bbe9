#pragma once
// Where the Windows runner finds a tool given by its bare name. Portable so
// the order is tested on every platform; only the Windows runner uses it.
#include <functional>
#include <string>

namespace korrin {

// The full path of `program`, or "" when there is none:
//  - a name with a folder or drive in it is taken as given, if it exists;
//  - otherwise the system folder first (PowerShell: its folder under it,
//    WindowsPowerShell\v1.0), then the fully qualified entries of `path_list`
//    (';'-separated, an entry may be quoted) in order. Empty, relative and
//    drive-relative entries are skipped: they would name the current folder,
//    and a file planted there must never stand in for a system tool.
// In each folder the name as given (when it has an extension), then with
// ".exe", then with ".com". `is_file` answers whether a path is a file.
std::string windows_tool_path(const std::string& program, const std::string& system_folder,
                              const std::string& path_list, const std::function<bool(const std::string&)>& is_file);

}  // namespace korrin
