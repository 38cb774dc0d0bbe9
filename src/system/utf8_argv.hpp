#pragma once
// The program's command-line arguments as UTF-8 texts, and byte-exact stdio. Windows reads the
// wide command line (argv is in the ANSI code page there); POSIX takes argv.
#include <string>
#include <vector>

namespace korrin {

std::vector<std::string> utf8_arguments(int argc, char** argv);

// Standard output and error write bytes unchanged (Windows would turn "\n"
// into "\r\n"); nothing to do on POSIX.
void use_binary_stdio();

}  // namespace korrin
