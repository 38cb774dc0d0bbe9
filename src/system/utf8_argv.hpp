#pragma once
// The program's command-line arguments as UTF-8 texts, and byte-exact stdio. Windows reads the
// wide command line (argv is in the ANSI code page there); POSIX takes argv.
#include <string>
#include <string_view>
#include <vector>

namespace korrin {

std::vector<std::string> utf8_arguments(int argc, char** argv);

// Standard output and error write bytes unchanged (Windows would turn "\n"
// into "\r\n"); nothing to do on POSIX.
void use_binary_stdio();

// Writes UTF-8 `text` to standard output and flushes it. Windows: a console
// gets it as UTF-16 through WriteConsoleW, readable whatever its code page;
// a pipe or a file gets the bytes unchanged. False when not all was written.
bool write_standard_output(std::string_view text);

// The same for standard error.
bool write_standard_error(std::string_view text);

}  // namespace korrin
