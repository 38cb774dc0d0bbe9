#pragma once
// Windows command lines: one text that the child's C runtime splits back into
// exactly the argument list we meant. Portable so the rules are tested on
// every platform; only the Windows runner uses it.
#include <string>
#include <vector>

namespace korrin {

// One argument quoted by the standard rules (backslashes doubled only before
// a quote or the closing quote).
std::string quote_windows_argument(const std::string& argument);

// program followed by every argument, each quoted as needed, space-separated.
std::string windows_command_line(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace korrin
