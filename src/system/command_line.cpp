#include "system/command_line.hpp"

namespace korrin {

std::string quote_windows_argument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string windows_command_line(const std::string& program, const std::vector<std::string>& arguments) {
  std::string line = quote_windows_argument(program);
  for (const auto& a : arguments) {
    line += ' ';
    line += quote_windows_argument(a);
  }
  return line;
}

}  // namespace korrin
